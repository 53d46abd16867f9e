#pragma once

#include <QColor>

namespace vorimo {

// `color` with its alpha replaced by `opacity` (0 to 1).
QColor withOpacity(const QColor& color, qreal opacity);

// Each channel of `from` moved towards `to` by the fraction `t`.
QColor blend(const QColor& from, const QColor& to, qreal t);

// Standard sRGB relative luminance: channels linearised, then 0.2126 R + 0.7152 G + 0.0722 B.
qreal relativeLuminance(const QColor& color);

// How far two opaque colours stand apart: (lighter + 0.05) / (darker + 0.05), 1 to 21.
qreal contrastRatio(const QColor& a, const QColor& b);

// `top`, at its own alpha, laid over the opaque `bottom`.
QColor composite(const QColor& top, const QColor& bottom);

// The least opacity, in hundredths, at which `backing` laid over `ground` lets `ink` (at its own
// alpha) stand out from it by `ratio`, with `veil` (a state layer, at its own alpha) laid over the
// backing under the ink; 1 when no opacity does.
qreal leastBacking(const QColor& backing, const QColor& ground, const QColor& ink, qreal ratio,
                   const QColor& veil = Qt::transparent);

} // namespace vorimo
