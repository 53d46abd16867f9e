/*
 * Places the tour's spotlight and card by arithmetic alone; the overlay passes the spotlight found
 * first into the card's placement.
 */
#include "ui/tour/TourGeometry.h"

#include <algorithm>

namespace vorimo {
namespace {

constexpr qreal kTourInset = 4;
constexpr qreal kTourSide = 16;
constexpr qreal kMaxCardWidth = 440;
constexpr qreal kTourGap = 14;

} // namespace

std::optional<QRectF> spotlightRect(const QRectF& box, int slot, int cellCount) {
    if (box.isEmpty() || cellCount < 1 || box.width() < box.height())
        return std::nullopt;
    const qreal cell = box.width() / cellCount;
    // A box 400 by 80 at (0, 700) with 5 cells and slot 2 gives a cell from x 160 to 240, inset to
    // 72 by 72 at (164, 704).
    const QRectF rect(box.left() + slot * cell, box.top(), cell, box.height());
    return rect.adjusted(kTourInset, kTourInset, -kTourInset, -kTourInset);
}

QRectF cardRect(const QSizeF& size, const std::optional<QRectF>& spotlight, qreal cardHeight) {
    const qreal width = std::min(kMaxCardWidth, std::max<qreal>(0, size.width() - 2 * kTourSide));
    const qreal left = (size.width() - width) / 2;
    qreal top = 0.3 * size.height();
    if (spotlight) {
        // In an overlay 800 high the limit is 440: that spotlight's centre, 740, lies below it, so
        // a card 200 high gets its top at 704 - 14 - 200 = 490.
        if (spotlight->center().y() < 0.55 * size.height())
            top = spotlight->bottom() + kTourGap;
        else
            top = spotlight->top() - kTourGap - cardHeight;
    }
    return QRectF(left, top, width, cardHeight);
}

} // namespace vorimo
