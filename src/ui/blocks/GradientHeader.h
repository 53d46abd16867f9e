#pragma once

#include <QImage>
#include <QLinearGradient>
#include <QWidget>

#include <functional>

namespace vorimo {

// The page header on a gradient: its bottom corners rounded by 30, the header ornaments behind
// the content and clipped to the same shape, and the child inside 20 left and right, 12 above
// and 24 below. As tall as its content needs.
class GradientHeader final : public QWidget {
    Q_OBJECT

public:
    // The gradient for a box; screens pass the brand gradient.
    using Gradient = std::function<QLinearGradient(const QRectF& box)>;

    explicit GradientHeader(QWidget* child, Gradient gradient = {}, QWidget* parent = nullptr);

    QWidget* child() const { return m_child; }
    QPainterPath outline() const;
    // What the header paints behind its content, shared by every header of one size, gradient
    // and pixel ratio.
    QImage picture() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_child;
    Gradient m_gradient;
};

} // namespace vorimo
