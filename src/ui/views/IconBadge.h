#pragma once

#include "ui/theme/Icon.h"

#include <QColor>
#include <QWidget>

namespace vorimo {

// A tinted rounded square of `size` × `size` holding an icon in the tint.
class IconBadge final : public QWidget {
    Q_OBJECT

public:
    IconBadge(const Icon& icon, const QColor& color, qreal size, QWidget* parent = nullptr);

    void setIcon(const Icon& icon);
    void setColor(const QColor& color);
    QColor color() const { return m_color; }
    // The icon's colour and the square's fill in the active theme.
    QColor foreground() const;
    QColor background() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Icon m_icon;
    QColor m_color;
    qreal m_size;
};

} // namespace vorimo
