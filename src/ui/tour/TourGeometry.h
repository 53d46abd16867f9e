#pragma once

#include <QRect>
#include <QRectF>

#include <optional>

namespace vorimo {

// Where the tour's spotlight and card go, in the overlay's coordinates.

// Cell `slot` of `cellCount` equal cells across `box`, shrunk by 4 on every side; none for an empty
// box, one taller than wide, or no cells.
std::optional<QRectF> spotlightRect(const QRectF& box, int slot, int cellCount);

// The card's box for a card `cardHeight` high (and at most 440 wide, 16 from the sides) in an
// overlay of `size`: with no spotlight its top at 0.3 of the height; under the spotlight when
// its centre lies above 0.55 of the height, 14 below it; otherwise 14 above it.
QRectF cardRect(const QSizeF& size, const std::optional<QRectF>& spotlight, qreal cardHeight);

inline constexpr qreal kSpotlightRadius = 26;

} // namespace vorimo
