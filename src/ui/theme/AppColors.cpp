#include "ui/theme/AppColors.h"

#include "ui/theme/ColorMath.h"

#include <QColor>

namespace vorimo {

QLinearGradient AppColors::brandGradient(const QRectF& box) {
    QLinearGradient gradient(box.topLeft(), box.bottomRight());
    gradient.setColorAt(0.0, QColor::fromRgba(amber));
    gradient.setColorAt(0.55, QColor::fromRgba(brand));
    gradient.setColorAt(1.0, QColor::fromRgba(brown));
    return gradient;
}

QColor AppColors::brandLightest() {
    // The ornaments' circles are white at 6 %.
    return blend(QColor::fromRgba(amber), Qt::white, 0.06);
}

QRgb AppColors::forLabel(QStringView label) {
    if (label.isEmpty())
        return brand;
    // Kept to 31 bits after every step, so the hash never overflows or turns negative.
    quint32 h = 0;
    for (const QChar c : label)
        h = (h * 31u + c.unicode()) & 0x7FFFFFFFu;
    return labelPalette[h % labelPalette.size()];
}

} // namespace vorimo
