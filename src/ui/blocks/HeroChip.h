#pragma once

#include "ui/kit/TapSurface.h"
#include "ui/theme/Icon.h"

#include <functional>

namespace vorimo {

class ElidedLabel;
class FitLabel;

// A chip on a gradient header, on translucent navy: a white icon, a small caption and a figure. With
// `onTap` the whole chip is a tap surface (radius 18) that takes focus and calls it; it is named
// by its caption and figure.
class HeroChip final : public TapSurface {
    Q_OBJECT

public:
    HeroChip(const Icon& icon, const QString& label, const QString& value, std::function<void()> onTap = {},
             QWidget* parent = nullptr);

    Icon icon() const { return m_icon; }
    ElidedLabel* labelLabel() const { return m_label; }
    FitLabel* valueLabel() const { return m_value; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Icon m_icon;
    ElidedLabel* m_label = nullptr;
    FitLabel* m_value = nullptr;
    std::function<void()> m_onTap;
};

} // namespace vorimo
