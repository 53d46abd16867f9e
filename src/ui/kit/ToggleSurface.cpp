/*
 * Turns a click into a change of the checked state, unless the owner has switched that off.
 * setChecked() stores the state before it repaints, tells screen readers and emits toggled, so
 * listeners read the new value.
 */
#include "ui/kit/ToggleSurface.h"

#include "ui/kit/KitAccessibility.h"

namespace vorimo {

ToggleSurface::ToggleSurface(QWidget* parent)
    : TapSurface(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setRadius(-1);
    // Connected during construction, so slots added later to clicked run after the flip.
    connect(this, &TapSurface::clicked, this, [this] {
        if (m_togglesOnTap)
            setChecked(!m_checked);
    });
}

void ToggleSurface::setChecked(bool checked) {
    if (m_checked == checked)
        return;
    m_checked = checked;
    showChecked(checked);
    KitAccessibility::checkedChanged(this);
    emit toggled(checked);
}

void ToggleSurface::showChecked(bool) {
    update();
}

} // namespace vorimo
