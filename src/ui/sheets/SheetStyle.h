#pragma once

#include "ui/theme/AppColors.h"

#include <QColor>

namespace vorimo {

// The accent colours of the record sheets.
struct SheetStyle {
    static inline const QColor kGreen = QColor::fromRgba(AppColors::green);
    static inline const QColor kRed = QColor::fromRgba(AppColors::red);
    static inline const QColor kAmber = QColor::fromRgba(AppColors::orange);
    static inline const QColor kSlateBlue = QColor::fromRgba(AppColors::indigo);
};

} // namespace vorimo
