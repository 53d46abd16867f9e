/*
 * Does the theme's colour arithmetic on 8-bit channels and on linear light. composite builds on
 * blend, contrastRatio on relativeLuminance, and leastBacking joins the two to search for an
 * opacity that makes ink readable.
 */
#include "ui/theme/ColorMath.h"

#include <algorithm>
#include <cmath>

namespace vorimo {
namespace {

qreal linearised(qreal channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// Rounds to the nearest step and clamps, so a t beyond 0 to 1 still gives a valid channel: 200 to
// 250 at 1.5 is 275, kept at 255.
int lerp(int a, int b, qreal t) {
    return std::clamp(static_cast<int>(std::lround(a + (b - a) * t)), 0, 255);
}

} // namespace

QColor withOpacity(const QColor& color, qreal opacity) {
    QColor result = color;
    result.setAlphaF(static_cast<float>(std::clamp(opacity, 0.0, 1.0)));
    return result;
}

QColor blend(const QColor& from, const QColor& to, qreal t) {
    return QColor(lerp(from.red(), to.red(), t), lerp(from.green(), to.green(), t),
                  lerp(from.blue(), to.blue(), t), lerp(from.alpha(), to.alpha(), t));
}

qreal relativeLuminance(const QColor& color) {
    return 0.2126 * linearised(color.redF()) + 0.7152 * linearised(color.greenF()) +
           0.0722 * linearised(color.blueF());
}

qreal contrastRatio(const QColor& a, const QColor& b) {
    const qreal la = relativeLuminance(a);
    const qreal lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor composite(const QColor& top, const QColor& bottom) {
    QColor laid = blend(bottom, top, top.alphaF());
    // blend mixes the alphas too: a top at 128 over an opaque bottom would come out at 191.
    laid.setAlpha(255);
    return laid;
}

qreal leastBacking(const QColor& backing, const QColor& ground, const QColor& ink, qreal ratio,
                   const QColor& veil) {
    // Counts upwards, so the first opacity that reaches the ratio is the least.
    for (int hundredths = 0; hundredths <= 100; ++hundredths) {
        const QColor backed = composite(veil, composite(withOpacity(backing, hundredths / 100.0), ground));
        if (contrastRatio(composite(ink, backed), backed) >= ratio)
            return hundredths / 100.0;
    }
    return 1;
}

} // namespace vorimo
