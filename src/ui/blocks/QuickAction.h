#pragma once

#include "ui/kit/TapSurface.h"
#include "ui/theme/Icon.h"

#include <QColor>

#include <functional>

namespace vorimo {

class TextLabel;

// A square tinted button: the icon in a 54 × 54 rounded square of its colour, over a caption of
// up to two lines, named by its caption. With `onTap` it takes focus and acts on a click, Enter
// or Space.
class QuickAction final : public TapSurface {
    Q_OBJECT

public:
    QuickAction(const Icon& icon, const QString& label, const QColor& color, std::function<void()> onTap = {},
                QWidget* parent = nullptr);

    Icon icon() const { return m_icon; }
    TextLabel* labelLabel() const { return m_label; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF squareBox() const;

    Icon m_icon;
    QColor m_color;
    TextLabel* m_label = nullptr;
    std::function<void()> m_onTap;
};

} // namespace vorimo
