#include "ui/tour/TourGeometry.h"

#include <algorithm>

namespace vorimo {
namespace {

constexpr qreal kInset = 4;
constexpr qreal kSide = 16;
constexpr qreal kMaxCardWidth = 440;
constexpr qreal kGap = 14;

} // namespace

std::optional<QRectF> spotlightRect(const QRectF& box, int slot, int cellCount) {
    if (box.isEmpty() || cellCount < 1 || box.width() < box.height())
        return std::nullopt;
    const qreal cell = box.width() / cellCount;
    const QRectF rect(box.left() + slot * cell, box.top(), cell, box.height());
    return rect.adjusted(kInset, kInset, -kInset, -kInset);
}

QRectF cardRect(const QSizeF& size, const std::optional<QRectF>& spotlight, qreal cardHeight) {
    const qreal width = std::min(kMaxCardWidth, std::max<qreal>(0, size.width() - 2 * kSide));
    const qreal left = (size.width() - width) / 2;
    qreal top = 0.3 * size.height();
    if (spotlight) {
        if (spotlight->center().y() < 0.55 * size.height())
            top = spotlight->bottom() + kGap;
        else
            top = spotlight->top() - kGap - cardHeight;
    }
    return QRectF(left, top, width, cardHeight);
}

} // namespace vorimo
