#pragma once

#include "ui/kit/TapSurface.h"

namespace vorimo {

// The part the kit's on/off controls share: a surface that holds one checked state, flipped by
// a click, Space or Enter. Screen readers know it as a check box.
class ToggleSurface : public TapSurface {
    Q_OBJECT

public:
    bool isChecked() const { return m_checked; }
    // Tells `toggled` only of a real change.
    void setChecked(bool checked);
    // Off: a tap only tells `clicked`, and the owner sets the state it stores (one change for
    // screen readers, not a flip, a flip back and the stored value).
    void setTogglesOnTap(bool toggles) { m_togglesOnTap = toggles; }

    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void toggled(bool checked);

protected:
    explicit ToggleSurface(QWidget* parent = nullptr);

    // Shows the new state (the change is made, `toggled` not yet told): a repaint, unless the
    // control moves to it.
    virtual void showChecked(bool checked);

private:
    bool m_checked = false;
    bool m_togglesOnTap = true;
};

} // namespace vorimo
