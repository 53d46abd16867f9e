#pragma once

#include <QAccessibleWidget>

namespace vorimo {

class Overlay;

// One open sheet or dialog's layer. An overlay opened above another (a date picker over its
// sheet) stands inside the panel below it: a screen reader that comes back from the picker to
// the sheet has not left the sheet's dialog, and does not read it and its introduction again.
class AccessibleOverlay final : public QAccessibleWidget {
public:
    explicit AccessibleOverlay(Overlay* overlay);

    // The panel of the overlay below, else the layer of sheets and dialogs.
    QAccessibleInterface* parent() const override;

    // The open overlay just above `overlay`'s, or nullptr.
    static Overlay* above(const Overlay* overlay);
    // The open overlay just below `overlay`'s, or nullptr.
    static Overlay* below(const Overlay* overlay);
};

} // namespace vorimo
