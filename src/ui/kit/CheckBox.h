#pragma once

#include "ui/kit/ToggleSurface.h"

namespace vorimo {

// The Material check box: an 18 × 18 box, filled in the primary colour with a check mark when
// ticked, inside a 40 × 40 state layer. A click, Space or Enter flips it.
class CheckBox final : public ToggleSurface {
    Q_OBJECT

public:
    explicit CheckBox(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {40, 40}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vorimo
