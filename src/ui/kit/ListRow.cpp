/*
 * Lays out an optional leading widget, a column of two wrapping texts and an optional trailing
 * widget in one horizontal row, and paints the state layers, leading icon and chevron itself. The
 * painted parts take no room in the layout, so a spacer or a wider right margin is kept free for
 * them. The height comes from sizeHint(), which depends on the width, so a resize that changes the
 * width asks for the hint again.
 */
#include "ui/kit/ListRow.h"

#include "ui/kit/TextLabel.h"
#include "ui/theme/AppTheme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace vorimo {
namespace {

constexpr int kRowIconSize = 24;
constexpr int kIconColumn = 40;

} // namespace

ListRow::ListRow(const QString& title, const QString& subtitle, QWidget* parent)
    : TapSurface(parent) {
    setInteractive(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setRadius(AppTheme::active().listTile.radius);

    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(16, 10, 16, 10);
    m_row->setSpacing(16);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    m_title = new TextLabel(title, TextStyle::BodyLarge, this);
    m_subtitle = new TextLabel(subtitle, TextStyle::BodyMedium, this);
    m_subtitle->setColorOf(TextLabel::onSurfaceVariant());
    // An empty subtitle is hidden, which takes it and its spacing out of the column; sizeHint()
    // reads the same flag to choose the minimum height.
    m_subtitle->setVisible(!subtitle.isEmpty());
    m_title->setWordWrap(true);
    m_subtitle->setWordWrap(true);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    m_row->addLayout(texts, 1);
}

void ListRow::setTitle(const QString& title) {
    m_title->setText(title);
}

void ListRow::setSubtitle(const QString& subtitle) {
    m_subtitle->setText(subtitle);
    m_subtitle->setVisible(!subtitle.isEmpty());
    updateGeometry();
}

void ListRow::setLeadingIcon(const Icon& icon) {
    m_leadingIcon = icon;
    // The icon is painted; an empty column keeps the texts clear of it.
    auto* spacer = new QWidget(this);
    // The spacer is 40 - 16 = 24 wide, the icon's own size: after the left margin of 16 and the
    // spacing of 16, the texts start at 56.
    spacer->setFixedSize(kIconColumn - 16, kRowIconSize);
    spacer->setAttribute(Qt::WA_TransparentForMouseEvents);
    replace(m_leading, spacer, 0);
    update();
}

void ListRow::setLeading(QWidget* widget) {
    // Cleared because paintEvent() draws the icon whenever one is set and the slot is filled,
    // which would put it over this widget.
    m_leadingIcon = Icon{};
    replace(m_leading, widget, 0);
}

void ListRow::setTrailing(QWidget* widget) {
    replace(m_trailing, widget, -1);
}

void ListRow::setChevron(bool shown) {
    m_chevron = shown;
    // The 40 on the right is the chevron's 24 plus its distance of 16 from the edge, so a trailing
    // widget ends where the chevron begins.
    m_row->setContentsMargins(16, 10, shown ? 40 : 16, 10);
    update();
}

// Swaps what a slot holds and updates the caller's member through the reference. The row becomes
// the parent of the new widget; null just empties the slot. A negative index appends after the
// texts, 0 puts the widget before them.
void ListRow::replace(QWidget*& slot, QWidget* widget, int index) {
    if (slot) {
        m_row->removeWidget(slot);
        // Deleted later, since the old widget may still be handling the event that led here.
        slot->deleteLater();
    }
    slot = widget;
    if (!widget)
        return;
    widget->setParent(this);
    if (index < 0)
        m_row->addWidget(widget, 0, Qt::AlignVCenter);
    else
        m_row->insertWidget(index, widget, 0, Qt::AlignVCenter);
    widget->show();
}

QSize ListRow::sizeHint() const {
    QSize s = TapSurface::sizeHint();
    int height = s.height();
    // The row's height is fixed to this hint: wrapped texts need their height at the row's width.
    if (testAttribute(Qt::WA_Resized) && width() > 0 && hasHeightForWidth())
        height = std::max(height, heightForWidth(width()));
    // At least 56 high with a title alone and 72 with a subtitle; wrapped texts that need 90 get
    // 90. isHidden() also answers rightly before the row itself is on screen, when isVisible()
    // would be false for both texts.
    s.setHeight(std::max(height, m_subtitle->isHidden() ? 56 : 72));
    return s;
}

// Only a change of width asks for a new hint, so the change of height that follows does not set
// off another round.
void ListRow::resizeEvent(QResizeEvent* event) {
    TapSurface::resizeEvent(event);
    // A new width may wrap the texts onto another number of lines.
    if (event->oldSize().width() != width() && hasHeightForWidth())
        updateGeometry();
}

void ListRow::paintEvent(QPaintEvent*) {
    const Theme& t = AppTheme::active();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintStates(painter);
    if (!m_leadingIcon.isNull() && m_leading) {
        const QRect slot = m_leading->geometry();
        const QRectF box(16, slot.center().y() - kRowIconSize / 2.0, kRowIconSize, kRowIconSize);
        m_leadingIcon.paint(painter, box, kRowIconSize, t.listTile.icon);
    }
    if (m_chevron) {
        const QRectF box(width() - 16 - kRowIconSize, (height() - kRowIconSize) / 2.0, kRowIconSize,
                         kRowIconSize);
        Icon::named("chevron_right").paint(painter, box, kRowIconSize, t.listTile.icon);
    }
}

} // namespace vorimo
