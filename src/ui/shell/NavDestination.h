#pragma once

#include "ui/kit/TabSurface.h"
#include "ui/shell/ShellTabs.h"

namespace vorimo {

// One destination of the bottom bar or the side rail: the icon in its indicator pill (the
// selected icon while selected) over the label, always shown.
class NavDestination final : public TabSurface {
    Q_OBJECT

public:
    explicit NavDestination(const ShellTab& tab, QWidget* parent = nullptr);

    const ShellTab& tab() const { return m_tab; }

    QSize sizeHint() const override { return {80, 64}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ShellTab m_tab;
};

} // namespace vorimo
