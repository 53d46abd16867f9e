#pragma once

#include <QColor>
#include <QMargins>
#include <QWidget>

namespace vorimo {

// A rounded panel of translucent navy under what it holds, so that white text reads on the
// brand gradient: the gradient's amber end gives white only about 2.4:1.
class BrandBacking final : public QWidget {
    Q_OBJECT

public:
    BrandBacking(QWidget* child, const QMargins& padding, qreal radius, QWidget* parent = nullptr);

    // Navy as strong as `ink` (at its own alpha) needs to stand out by 4.5:1 where the brand
    // gradient is lightest (by a little more: the grabbed pixels round), with `veil` (a focus
    // layer, at its alpha) laid under the ink.
    static QColor navyFor(const QColor& ink, const QColor& veil = Qt::transparent);

    QWidget* child() const { return m_child; }
    QColor color() const { return m_color; }
    // Transparent for none, where the ground under it is dark enough.
    void setColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_child;
    qreal m_radius;
    QColor m_color;
};

} // namespace vorimo
