/*
 * Measures a chip and paints it in two steps, surface and then label, from the active theme's chip
 * values. The functions keep no state between calls: measuring and painting agree because both use
 * the constants below and read the theme afresh. A size obtained under one theme may therefore not
 * fit another.
 */
#include "ui/kit/ChipFace.h"

#include "ui/theme/AppTheme.h"
#include "ui/theme/ColorMath.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace vorimo {
namespace {

constexpr int kChipPadding = 12;
constexpr qreal kChipIconSize = 18;
constexpr int kChipIconGap = 6;

} // namespace

QSize ChipFace::sizeFor(const QString& label, const Icon& icon) {
    const Theme::Chip& style = AppTheme::active().chip;
    const qreal text = QFontMetricsF(style.selectedLabelFont).horizontalAdvance(label);
    const qreal room = icon.isNull() ? 0 : kChipIconSize + kChipIconGap;
    // Rounded up so that a fraction of a pixel is not cut off: a text 50.3 wide with an icon needs
    // 50.3 + 24 + 24 = 98.3, which gives 99.
    return {static_cast<int>(std::ceil(text + room + 2 * kChipPadding)), kHeight};
}

qreal ChipFace::radius() {
    return AppTheme::active().chip.radius;
}

void ChipFace::paintSurface(QPainter& painter, const QRectF& box, bool selected) {
    const Theme::Chip& style = AppTheme::active().chip;
    // A pen straddles its path, so the outline is drawn half its width inside the box, with a
    // radius smaller by the same half. Its outer edge then meets the fill's edge and nothing
    // spills over the box.
    const qreal h = style.edgeWidth / 2;
    if (selected) {
        QPainterPath fill;
        fill.addRoundedRect(box, style.radius, style.radius);
        painter.fillPath(fill, style.selectedFill);
    }
    painter.setPen(QPen(style.edge, style.edgeWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box.adjusted(h, h, -h, -h), style.radius - h, style.radius - h);
}

void ChipFace::paintLabel(QPainter& painter, const QRectF& box, const QString& label, const Icon& icon,
                          bool selected, bool enabled) {
    const Theme& t = AppTheme::active();
    const Theme::Chip& style = t.chip;
    QColor fg = selected ? style.selectedLabel : style.label;
    if (!enabled)
        fg = withOpacity(QColor::fromRgba(t.scheme.onSurface), 0.38);
    const QFont font = selected ? style.selectedLabelFont : style.labelFont;
    const QFontMetricsF metrics(font);
    const qreal room = icon.isNull() ? 0 : kChipIconSize + kChipIconGap;
    // Icon, gap and label are centred as one group. In a box 99 wide, a label of 47 with an icon
    // starts at (99 - 47 - 24) / 2 = 14.
    qreal x = box.left() + (box.width() - metrics.horizontalAdvance(label) - room) / 2;
    if (!icon.isNull()) {
        icon.paint(
            painter, QRectF(x, box.top() + (box.height() - kChipIconSize) / 2, kChipIconSize, kChipIconSize),
            kChipIconSize, selected ? style.selectedLabel : QColor::fromRgba(t.scheme.onSurfaceVariant));
        x += room;
    }
    painter.setFont(font);
    painter.setPen(fg);
    painter.drawText(QRectF(x, box.top(), box.right() - x, box.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, label);
}

} // namespace vorimo
