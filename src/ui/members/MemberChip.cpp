/*
 * Measures and paints one pill with an icon and a line of text. The size hint and the painting add
 * up the same paddings, gap and font, so a change to one of these values moves both together.
 */
#include "ui/members/MemberChip.h"

#include "ui/theme/AppTheme.h"
#include "ui/theme/ColorMath.h"
#include "ui/theme/TypeScale.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace vorimo {
namespace {

constexpr qreal kMemberChipIconSize = 12;
constexpr qreal kMemberChipGap = 4;
constexpr qreal kMemberChipPadX = 9;
constexpr qreal kMemberChipHeight = 24;

// Shared by sizeHint and paintEvent: text drawn in another font than the one measured could
// outgrow its pill.
QFont chipFont() {
    return TypeScale::font(11.5, 700);
}

} // namespace

MemberChip::MemberChip(const Icon& icon, const QString& text, const QColor& color, QWidget* parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_text(text)
    , m_color(color) {
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize MemberChip::sizeHint() const {
    const qreal textWidth = QFontMetricsF(chipFont()).horizontalAdvance(m_text);
    // Rounded up so that a fraction of a pixel doesn't cut the text: a text 40.3 wide gives 9 + 12
    // + 4 + 40.3 + 9 = 74.3, so 75.
    return {static_cast<int>(std::ceil(kMemberChipPadX + kMemberChipIconSize + kMemberChipGap + textWidth +
                                       kMemberChipPadX)),
            static_cast<int>(kMemberChipHeight)};
}

void MemberChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    QPainterPath pill;
    pill.addRoundedRect(box, box.height() / 2, box.height() / 2);
    painter.fillPath(pill, withOpacity(m_color, 0.10));
    const QRectF iconBox(kMemberChipPadX, (box.height() - kMemberChipIconSize) / 2, kMemberChipIconSize,
                         kMemberChipIconSize);
    m_icon.paint(painter, iconBox, kMemberChipIconSize, AppTheme::ink(m_color));
    painter.setFont(chipFont());
    painter.setPen(AppTheme::ink(m_color));
    // The text starts at 9 + 12 + 4 = 25 and its box runs to the pill's edge, right padding
    // included; left alignment keeps that padding free.
    const QRectF textBox(iconBox.right() + kMemberChipGap, 0, box.width() - iconBox.right() - kMemberChipGap,
                         box.height());
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

} // namespace vorimo
