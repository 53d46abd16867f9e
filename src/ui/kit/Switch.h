#pragma once

#include "ui/kit/ToggleSurface.h"

namespace vorimo {

// The Material switch: a 52 × 32 track whose thumb slides and grows when switched on.
class Switch final : public ToggleSurface {
    Q_OBJECT

public:
    explicit Switch(QWidget* parent = nullptr);

    // Room around the 52 × 32 track for the 40-wide state layer of the thumb.
    QSize sizeHint() const override { return {60, 40}; }

protected:
    void showChecked(bool checked) override;
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_position = 0; // 0 off, 1 on
};

} // namespace vorimo
