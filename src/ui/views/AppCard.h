#pragma once

#include "ui/kit/TapSurface.h"
#include "ui/theme/Theme.h"

#include <QColor>
#include <QMargins>

#include <functional>
#include <optional>

namespace vorimo {

// The card of every screen: the theme's card (radius 20, a thin outline, no elevation) holding
// one child within `padding`, clipped to the inside of the rounded outline (a child that reaches
// a corner is cut along the curve and never paints over the edge). With `onTap` the whole card is
// a tap surface that takes focus and acts on a click, Enter or Space; without it the card shows
// no hover, press or ripple.
class AppCard final : public TapSurface {
    Q_OBJECT

public:
    explicit AppCard(QWidget* child, QMargins padding = QMargins(18, 18, 18, 18),
                     std::function<void()> onTap = {}, std::optional<QColor> color = std::nullopt,
                     QWidget* parent = nullptr);

    QWidget* child() const { return m_child; }
    // The card's fill in the active theme.
    QColor fill() const;
    // A fill taken from the active theme at every paint, so it follows a theme change.
    void setColorOf(std::function<QColor(const Theme&)> colorOf);
    bool isTappable() const { return static_cast<bool>(m_onTap); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Masks the child to the card's inner outline where it reaches past it; else no mask.
    void clipChild();

    QWidget* m_child;
    std::function<void()> m_onTap;
    std::optional<QColor> m_color;
    std::function<QColor(const Theme&)> m_colorOf;
};

} // namespace vorimo
