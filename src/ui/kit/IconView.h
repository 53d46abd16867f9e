#pragma once

#include "ui/theme/ColorScheme.h"
#include "ui/theme/Icon.h"

#include <QColor>
#include <QWidget>

#include <variant>

namespace vorimo {

// One icon of the kit's set in a square box: in a colour role of the active theme (read at every
// paint, so it follows a theme change) or in a fixed colour. Never takes the mouse, so a press
// on it reaches the row or card that holds it.
class IconView final : public QWidget {
    Q_OBJECT

public:
    using Role = QRgb ColorScheme::*;

    // The glyph is `glyphSize` logical pixels, centred in a box of `boxSize`.
    IconView(Icon icon, Role role, int glyphSize, int boxSize, QWidget* parent = nullptr);
    IconView(Icon icon, const QColor& color, int glyphSize, int boxSize, QWidget* parent = nullptr);

    const Icon& icon() const { return m_icon; }
    void setIcon(const Icon& icon);
    // The colour it paints in now.
    QColor color() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Icon m_icon;
    std::variant<Role, QColor> m_tint;
    int m_glyphSize;
};

} // namespace vorimo
