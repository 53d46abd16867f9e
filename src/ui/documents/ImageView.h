#pragma once

#include <QImage>
#include <QPointF>
#include <QWidget>

namespace vorimo {

// An image that pans and zooms: it starts fitted and centred; the wheel zooms around the pointer,
// "+" and "-" zoom around the centre, "0" fits again, a drag or the arrow keys pan. The zoom
// stays between the fitted size (or 1:1 when smaller) divided by 4 and 8 times the picture's own
// size.
class ImageView final : public QWidget {
    Q_OBJECT

public:
    explicit ImageView(QImage image, QWidget* parent = nullptr);

    const QImage& image() const { return m_image; }
    // Pixels of the screen per pixel of the image.
    qreal zoom() const { return m_zoom; }
    qreal fittedZoom() const;
    // Where the image's top-left corner is drawn.
    QPointF origin() const { return m_origin; }

    void zoomBy(qreal factor, const QPointF& around);
    void fit();

    QSize sizeHint() const override { return {400, 400}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void clampOrigin();

    QImage m_image;
    qreal m_zoom = 1;
    QPointF m_origin;
    bool m_fitted = true;
    bool m_dragging = false;
    QPointF m_dragFrom;
};

} // namespace vorimo
