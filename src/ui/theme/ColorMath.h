#pragma once

#include <QColor>

namespace vorimo {

// `color` with its alpha replaced by `opacity` (0 to 1).
QColor withOpacity(const QColor& color, qreal opacity);

// Each channel of `from` moved towards `to` by the fraction `t`.
QColor blend(const QColor& from, const QColor& to, qreal t);

// Standard sRGB relative luminance: channels linearised, then 0.2126 R + 0.7152 G + 0.0722 B.
qreal relativeLuminance(const QColor& color);

} // namespace vorimo
