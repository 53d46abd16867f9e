#pragma once

#include "ui/kit/TapSurface.h"

namespace vorimo {

// A tab of a tab bar or a destination of the navigation: a surface that is the selected one of
// its set or not. Screen readers meet it as a page tab, selected while it is, and hear when that
// changes.
class TabSurface : public TapSurface {
    Q_OBJECT

public:
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

protected:
    explicit TabSurface(QWidget* parent = nullptr);
    // Shows the new state (made already): a repaint unless a subclass does more.
    virtual void showSelected(bool selected);

private:
    bool m_selected = false;
};

} // namespace vorimo
