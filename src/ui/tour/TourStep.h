#pragma once

#include "ui/theme/Icon.h"

#include <QPointer>
#include <QString>
#include <QWidget>

namespace vorimo {

// One step of the guided tour: a card with a title, a body and an icon, spotlighting cell `slot`
// of `slotCount` equal cells of the widget `key` (none: the card shows without a spotlight).
struct TourStep {
    QString title;
    QString body;
    Icon icon;
    QPointer<QWidget> key;
    int slot = 0;
    int slotCount = 1; // "slots" is a Qt keyword
};

} // namespace vorimo
