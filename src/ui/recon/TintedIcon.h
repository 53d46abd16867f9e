#pragma once

#include "ui/theme/Icon.h"

#include <QColor>
#include <QWidget>

#include <optional>

namespace vorimo {

// An icon of `size` in a colour of its own, or in the muted text colour of the active theme.
class TintedIcon final : public QWidget {
    Q_OBJECT

public:
    TintedIcon(Icon icon, std::optional<QColor> color, int size, QWidget* parent = nullptr);

    void setIcon(Icon icon);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Icon m_icon;
    std::optional<QColor> m_color;
    int m_size;
};

} // namespace vorimo
