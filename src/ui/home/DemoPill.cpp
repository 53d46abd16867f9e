/*
 * Paints a capsule as wide as its text needs. sizeHint() measures with the same pillFont() that
 * paintEvent() draws with, so a change of font changes both together.
 */
#include "ui/home/DemoPill.h"

#include "ui/theme/AppColors.h"
#include "ui/theme/TypeScale.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace vorimo {
namespace {

QFont pillFont() {
    return TypeScale::font(11, 800, 1.2);
}

constexpr qreal kDemoPillPadX = 10;
constexpr qreal kDemoPillHeight = 24;

} // namespace

DemoPill::DemoPill(QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text());
}

QSize DemoPill::sizeHint() const {
    // Rounded up below, since a whole number cut short would clip the text: an advance of 40.3 and
    // 20 of padding give 61, not 60.
    const qreal w = QFontMetricsF(pillFont()).horizontalAdvance(text()) + 2 * kDemoPillPadX;
    return {static_cast<int>(std::ceil(w)), static_cast<int>(kDemoPillHeight)};
}

void DemoPill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The one-pixel outline is centred on the path, so half a pixel of inset keeps it inside the
    // widget. At a height of 24 the box is 23 high and the radius 11.5, a full half circle.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal r = box.height() / 2;
    // Honey on the brand gradient, with dark ink: it reads on both themes, the header never changes.
    painter.setPen(QPen(QColor(255, 255, 255, 150), 1));
    painter.setBrush(QColor::fromRgba(AppColors::honey));
    painter.drawRoundedRect(box, r, r);
    painter.setPen(QColor::fromRgba(AppColors::ink));
    painter.setFont(pillFont());
    painter.drawText(box, Qt::AlignCenter, text());
}

} // namespace vorimo
