#pragma once

#include "ui/theme/Icon.h"

#include <QRectF>
#include <QSize>
#include <QString>

class QPainter;

namespace vorimo {

// What the kit's chips share: a 32-high rounded label with an optional icon, outlined, and when
// selected tinted in primary with a bold label. Drawn in the active theme.
class ChipFace final {
public:
    ChipFace() = delete;

    static constexpr int kHeight = 32;

    // Sized for the bold label, so selecting never changes the width.
    static QSize sizeFor(const QString& label, const Icon& icon);
    static qreal radius();
    // The fill (when selected) and the outline; the state layer goes over it.
    static void paintSurface(QPainter& painter, const QRectF& box, bool selected);
    // The icon and the label, centred.
    static void paintLabel(QPainter& painter, const QRectF& box, const QString& label, const Icon& icon,
                           bool selected, bool enabled);
};

} // namespace vorimo
