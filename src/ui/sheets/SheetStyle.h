#pragma once

#include <QColor>

namespace vorimo {

// The accent colours of the record sheets.
struct SheetStyle {
    static inline const QColor kGreen = QColor(0x06, 0xA7, 0x7D);
    static inline const QColor kRed = QColor(0xD6, 0x45, 0x45);
    static inline const QColor kAmber = QColor(0xE8, 0x89, 0x0F);
    static inline const QColor kSlateBlue = QColor(0x3D, 0x5A, 0x99);
};

} // namespace vorimo
