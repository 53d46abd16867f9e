#pragma once

#include "ui/kit/TabSurface.h"
#include "ui/theme/Icon.h"

#include <QString>

namespace vorimo {

// One destination of the navigation bar or rail.
struct NavTab {
    int branch = 0; // 0-4, the router's branch
    Icon icon;
    QString label;
    Icon selectedIcon;
};

// One destination of the bottom bar or the side rail: the icon in its indicator pill (the
// selected icon while selected) over the label, always shown.
class NavDestination final : public TabSurface {
    Q_OBJECT

public:
    explicit NavDestination(const NavTab& tab, QWidget* parent = nullptr);

    const NavTab& tab() const { return m_tab; }

    QSize sizeHint() const override { return {80, 64}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    NavTab m_tab;
};

} // namespace vorimo
