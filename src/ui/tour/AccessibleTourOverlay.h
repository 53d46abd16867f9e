#pragma once

#include <QAccessibleWidget>

namespace vorimo {

class TourOverlay;

// The guided tour for screen readers: a modal dialog named "App tour" (its card tells each step
// as it appears).
class AccessibleTourOverlay final : public QAccessibleWidget {
public:
    explicit AccessibleTourOverlay(TourOverlay* overlay);

    // Puts the tour's interface factory in place, once.
    static void install();

    QAccessible::State state() const override;
};

} // namespace vorimo
