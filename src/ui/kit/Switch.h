#pragma once

#include "ui/kit/TapSurface.h"

namespace vorimo {

// The Material switch: a 52 × 32 track whose thumb slides and grows when switched on.
class Switch final : public TapSurface {
    Q_OBJECT

public:
    explicit Switch(QWidget* parent = nullptr);

    bool isChecked() const { return m_checked; }
    void setChecked(bool checked);

    // Room around the 52 × 32 track for the 40-wide state layer of the thumb.
    QSize sizeHint() const override { return {60, 40}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void toggled(bool checked);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_checked = false;
    qreal m_position = 0; // 0 off, 1 on
};

} // namespace vorimo
