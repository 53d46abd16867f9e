/*
 * Draws the surface of a sheet or dialog and works out how tall it wants to be. The content fills
 * a vertical layout, with a band kept free at the top of a sheet for the handle. The overlay asks
 * preferredHeight() for a width, caps the answer and sets the geometry; the theme's change signal
 * repaints the panel.
 */
#include "ui/frame/OverlayPanel.h"

#include "ui/theme/AppTheme.h"
#include "ui/theme/ColorMath.h"
#include "ui/theme/ThemeSignals.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace vorimo {
namespace {

constexpr QSizeF kHandle{32, 4};
constexpr qreal kHandleTop = 22;

} // namespace

OverlayPanel::OverlayPanel(OverlayKind kind, QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_content(content)
    , m_layout(new QVBoxLayout(this)) {
    // Holds focus while nothing inside has it, so keys still reach the overlay; never a Tab stop.
    setFocusPolicy(Qt::ClickFocus);
    m_layout->setContentsMargins(0, kind == OverlayKind::Sheet ? kHandleBand : 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(content, 1);
    connect(&ThemeSignals::instance(), &ThemeSignals::changed, this, qOverload<>(&QWidget::update));
}

// Asks the content for its height at the inner width, so wrapped text counts, and never goes below
// its minimum: a hint of 100 with a minimum of 120 gives 120 plus the margins. Without content
// only the margins remain.
int OverlayPanel::preferredHeight(int width) const {
    const QMargins margins = m_layout->contentsMargins();
    const int inner = width - margins.left() - margins.right();
    if (!m_content)
        return margins.top() + margins.bottom();
    const int content =
        m_content->hasHeightForWidth() ? m_content->heightForWidth(inner) : m_content->sizeHint().height();
    return std::max(content, m_content->minimumSizeHint().height()) + margins.top() + margins.bottom();
}

void OverlayPanel::paintEvent(QPaintEvent*) {
    const Theme& theme = AppTheme::active();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF box(rect());
    QPainterPath shape;
    if (m_kind == OverlayKind::Sheet) {
        // Rounded at the top only: the bottom corners sit on the window's edge.
        const qreal r = theme.bottomSheet.topRadius;
        // The path runs one radius past the bottom and is clipped there: with a height of 500 and
        // a radius of 28 it reaches 528, so the lower curves are cut off.
        shape.addRoundedRect(box.adjusted(0, 0, 0, r), r, r);
        painter.setClipRect(box);
        painter.fillPath(shape, theme.bottomSheet.background);
        if (theme.bottomSheet.dragHandle) {
            const QRectF handle(QPointF((box.width() - kHandle.width()) / 2, kHandleTop), kHandle);
            painter.setBrush(withOpacity(QColor::fromRgba(theme.scheme.onSurfaceVariant), 0.4));
            painter.drawRoundedRect(handle, kHandle.height() / 2, kHandle.height() / 2);
        }
        return;
    }
    shape.addRoundedRect(box, theme.dialog.radius, theme.dialog.radius);
    painter.fillPath(shape, theme.dialog.background);
}

} // namespace vorimo
