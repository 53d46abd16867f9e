#pragma once

#include <QColor>
#include <QWidget>

namespace vorimo {

class TextLabel;

// A note in a rounded box (radius 16, 14 inside) tinted with 10 % of its colour: small body
// text at weight 600.
class TintedBox final : public QWidget {
    Q_OBJECT

public:
    explicit TintedBox(const QColor& color, QWidget* parent = nullptr);

    TextLabel* label() const { return m_label; }
    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    TextLabel* m_label = nullptr;
};

} // namespace vorimo
