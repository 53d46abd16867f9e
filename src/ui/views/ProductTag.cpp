/*
 * Paints a short fixed text in a capsule that is sized to fit it. sizeHint() measures with the
 * same font() and padding that paintEvent() draws with, and the fixed size policy makes layouts
 * keep to the result, so the measuring and the drawing have to change together.
 */
#include "ui/views/ProductTag.h"

#include "ui/theme/AppColors.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/ColorMath.h"
#include "ui/theme/TypeScale.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace vorimo {
namespace {

constexpr qreal kPadX = 8;
constexpr qreal kPadY = 3;

} // namespace

ProductTag::ProductTag(bool onDark, QWidget* parent)
    : QWidget(parent)
    , m_onDark(onDark) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The text is painted, not held by a label, so assistive tools need it set here.
    setAccessibleName(text());
}

// Hides QWidget::font(), so calls in this class get this font and not the widget's. The letter
// spacing of 1.4 is repeated in sizeHint() and must match it.
QFont ProductTag::font() {
    return TypeScale::font(9, 700, 1.4);
}

QColor ProductTag::fillColor() const {
    return m_onDark ? withOpacity(Qt::white, 0.16) : withOpacity(QColor::fromRgba(AppColors::amber), 0.1);
}

// The dark-background variant ignores the theme. Otherwise the theme decides at each call, unlike
// fillColor(), which depends on m_onDark alone.
QColor ProductTag::textColor() const {
    if (m_onDark)
        return withOpacity(Qt::white, 0.9);
    return AppTheme::active().isDark() ? QColor::fromRgba(0xFFFFC27A) : QColor::fromRgba(AppColors::brown);
}

QSize ProductTag::sizeHint() const {
    // For an advance of 101.4 and a font height of 11, the capsule is 101.4 - 1.4 + 16 = 116 wide
    // and 11 + 6 = 17 high.
    const QFontMetricsF metrics(font());
    // Letter spacing follows the last letter too; the capsule keeps it out of the right margin.
    const qreal w = metrics.horizontalAdvance(text()) - 1.4 + 2 * kPadX;
    const qreal h = metrics.height() + 2 * kPadY;
    return {static_cast<int>(std::ceil(w)), static_cast<int>(std::ceil(h))};
}

void ProductTag::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    // Half the height as radius makes both ends full semicircles.
    const qreal r = box.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(fillColor());
    painter.drawRoundedRect(box, r, r);
    painter.setFont(font());
    painter.setPen(textColor());
    // Only the left side is inset. The text starts at the padding, and the spacing after its last
    // letter can run into the right one without being cut.
    painter.drawText(box.adjusted(kPadX, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     text());
}

} // namespace vorimo
