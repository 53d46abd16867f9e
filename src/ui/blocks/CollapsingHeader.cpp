#include "ui/blocks/CollapsingHeader.h"

#include "ui/blocks/PinnedCopyFocus.h"
#include "ui/kit/ElidedLabel.h"
#include "ui/kit/IconButton.h"
#include "ui/kit/TextLabel.h"
#include "ui/theme/AppColors.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/ColorMath.h"
#include "ui/theme/Icon.h"
#include "ui/theme/TypeScale.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace vorimo {

qreal CollapsingHeader::collapseFraction(int height, int extent, int barHeight) {
    const int travel = std::max(1, height - barHeight);
    return std::clamp(qreal(height - extent) / travel, 0.0, 1.0);
}

CollapsingHeader::Opacities CollapsingHeader::opacitiesAt(qreal fraction, int travel, int barHeight) {
    const qreal collapsed = std::clamp(fraction, 0.0, 1.0);
    const qreal fadeStart = std::max(0.0, 1.0 - qreal(barHeight) / std::max(1, travel));
    // A bar of no height has no stretch to fade over: it comes in whole at the end.
    const qreal opacity = fadeStart >= 1.0
                              ? (collapsed >= 1.0 ? 1.0 : 0.0)
                              : std::clamp((collapsed - fadeStart) / (1.0 - fadeStart), 0.0, 1.0);
    Opacities out;
    out.bar = opacity;
    out.title = opacity;
    return out;
}

CollapsingHeader::CollapsingHeader(const QString& title, int barHeight, QWidget* page)
    : QWidget(page)
    , m_barHeight(barHeight) {
    const QColor white(Qt::white);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 8, 0);
    row->setSpacing(4);
    m_back = new IconButton(Icon::named("arrow_back"), this);
    m_back->setIconColor(white);
    m_back->setToolTip(QStringLiteral("Back"));
    m_back->setAccessibleName(QStringLiteral("Back"));
    connect(m_back, &IconButton::clicked, this, &CollapsingHeader::backRequested);
    row->addWidget(m_back);
    // The title shows in the bar only once the header that carries it has collapsed.
    m_title = new ElidedLabel(title, TypeScale::font(TextStyle::TitleLarge, 700),
                              TextLabel::fixed(withOpacity(white, 0)), this);
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_title, 1);
    m_actions = new QWidget(this);
    auto* actions = new QHBoxLayout(m_actions);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(4);
    row->addWidget(m_actions);
}

void CollapsingHeader::follow(QScrollArea* scroll, QWidget* header) {
    // The scroll area is read here only: its viewport and scroll bar are watched on their own, so
    // that nothing calls into the area once it has started to go (its children go after it, and
    // their events still reach the filter).
    m_viewport = scroll->viewport();
    m_scrollBar = scroll->verticalScrollBar();
    m_header = header;
    connect(m_scrollBar, &QScrollBar::valueChanged, this, [this] { place(); });
    m_viewport->installEventFilter(this);
}

void CollapsingHeader::pinBelow(QWidget* inContent, std::function<QWidget*()> makeCopy) {
    m_strip = inContent;
    m_makeCopy = std::move(makeCopy);
    // The strip moves as the page is laid out, before any scroll.
    inContent->installEventFilter(this);
}

int CollapsingHeader::extent() const {
    if (!m_viewport || !m_header)
        return 0;
    const int bottom = m_header->mapTo(m_viewport, QPoint(0, m_header->height())).y();
    return std::max(m_barHeight, bottom);
}

bool CollapsingHeader::isPinned() const {
    return m_pinned && !m_pinned->isHidden();
}

void CollapsingHeader::setOpacities(const Opacities& opacities) {
    if (!qFuzzyCompare(opacities.bar + 1, m_opacities.bar + 1))
        update();
    // Each scroll step places the bar again: the title is restyled only when its colour changes.
    if (opacities.title != m_opacities.title)
        m_title->setColorOf(TextLabel::fixed(withOpacity(Qt::white, opacities.title)));
    m_opacities = opacities;
}

void CollapsingHeader::place() {
    if (!m_viewport || !m_scrollBar || !m_header)
        return;
    QWidget* viewport = m_viewport;
    setGeometry(QRect(viewport->mapTo(parentWidget(), QPoint(0, 0)), QSize(viewport->width(), m_barHeight)));
    // The bar shows the header's ground as it moves under it.
    if (m_header->mapTo(viewport, QPoint(0, 0)).y() < 0 || m_groundShown) {
        m_groundShown = m_header->mapTo(viewport, QPoint(0, 0)).y() < 0;
        update();
    }
    // As the header collapses, its colours give way to the navy bar over the last stretch, and
    // the title moves from the header into the bar.
    const int height = m_header->height();
    setOpacities(
        opacitiesAt(collapseFraction(height, extent(), m_barHeight), height - m_barHeight, m_barHeight));
    raise();

    if (!m_strip)
        return;
    const int top = m_strip->mapTo(viewport, QPoint(0, 0)).y();
    // Before the first layout the strip has no place yet: unscrolled, it lies below the header.
    const bool pin = m_scrollBar->value() > 0 && top < m_barHeight;
    // The copy is made the first time the strip goes by.
    if (!pin && !m_pinned)
        return;
    if (!m_pinned && m_makeCopy) {
        m_pinned = m_makeCopy();
        m_pinned->setParent(viewport);
        m_pinned->hide();
        m_pinnedFocus = new PinnedCopyFocus(m_strip, m_pinned);
    }
    if (!m_pinned)
        return;
    m_pinned->setGeometry(0, m_barHeight, viewport->width(), m_strip->height());
    // Only one strip is there for the keyboard and for readers at a time: the focus goes with
    // the strip on screen, so it is never left on one scrolled out of sight.
    if (pin) {
        m_pinned->setVisible(true);
        m_pinned->raise();
        if (m_pinnedFocus)
            m_pinnedFocus->pin();
    } else {
        if (m_pinnedFocus)
            m_pinnedFocus->unpin();
        m_pinned->setVisible(false);
    }
}

void CollapsingHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // What has scrolled up under the bar (the avatar, the name) goes under it: the bar shows the
    // header's own ground where it lies now, so that its buttons are never drawn over the content.
    if (m_viewport && m_header) {
        const QPoint at = m_header->mapTo(m_viewport, QPoint(0, 0));
        if (at.y() < 0) {
            // Past the header's rounded corners, the page's own background.
            painter.fillRect(rect(), AppTheme::active().pageBackground);
            const QRect under(QPoint(-at.x(), -at.y()), size());
            m_header->render(&painter, QPoint(0, 0), QRegion(under), QWidget::RenderFlags());
        }
    }
    if (m_opacities.bar > 0)
        painter.fillRect(rect(), withOpacity(QColor::fromRgba(AppColors::navy), m_opacities.bar));
}

bool CollapsingHeader::eventFilter(QObject* watched, QEvent* event) {
    const bool placed = (m_viewport && watched == m_viewport.data()) || (m_strip && watched == m_strip);
    if (placed && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        place();
    return QWidget::eventFilter(watched, event);
}

} // namespace vorimo
