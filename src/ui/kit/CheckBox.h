#pragma once

#include "ui/kit/TapSurface.h"

namespace vorimo {

// The Material check box: an 18 × 18 box, filled in the primary colour with a check mark when
// ticked, inside a 40 × 40 state layer. A click, Space or Enter flips it.
class CheckBox final : public TapSurface {
    Q_OBJECT

public:
    explicit CheckBox(QWidget* parent = nullptr);

    bool isChecked() const { return m_checked; }
    void setChecked(bool checked);

    QSize sizeHint() const override { return {40, 40}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void toggled(bool checked);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_checked = false;
};

} // namespace vorimo
