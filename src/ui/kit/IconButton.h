#pragma once

#include "ui/kit/TapSurface.h"
#include "ui/theme/Icon.h"

namespace vorimo {

// A round, borderless button that shows one icon: back arrows, the password eye, bar actions.
// A checkable one is an on/off toggle (the eye: the password shown): screen readers meet it as a
// check box; its owner sets the state, a click only asks.
class IconButton final : public TapSurface {
    Q_OBJECT

public:
    explicit IconButton(const Icon& icon, QWidget* parent = nullptr);

    void setIcon(const Icon& icon);
    Icon icon() const { return m_icon; }
    // On-surface-variant when not set.
    void setIconColor(const QColor& color);
    void setIconSize(qreal size);
    void setEdge(int edge);

    bool isCheckable() const { return m_checkable; }
    void setCheckable(bool checkable);
    bool isChecked() const { return m_checked; }
    void setChecked(bool checked);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Icon m_icon;
    QColor m_color;
    qreal m_iconSize = 24;
    int m_edge = 40;
    bool m_checkable = false;
    bool m_checked = false;
};

} // namespace vorimo
