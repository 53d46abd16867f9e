/*
 * Paints an image scaled by m_zoom with its top-left corner at m_origin, in widget coordinates.
 * Zooming and moving change these values, let clampOrigin correct the position and then ask for a
 * repaint. While m_fitted is set, a resize fits the image anew; a zoom or a drag clears it, and
 * fit() sets it again.
 */
#include "ui/documents/ImageView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace vorimo {
namespace {

constexpr qreal kStep = 1.25;
constexpr qreal kMaxZoom = 8;
// Widget pixels moved by one arrow key press.
constexpr int kPan = 48;

} // namespace

ImageView::ImageView(QImage image, QWidget* parent)
    : QWidget(parent)
    , m_image(std::move(image)) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::OpenHandCursor);
    setAccessibleName(QStringLiteral("Image"));
    setAccessibleDescription(QStringLiteral("Wheel, + and - zoom; drag or the arrow keys move; 0 fits"));
    fit();
}

qreal ImageView::fittedZoom() const {
    // A null image would divide by zero, and an empty view would give zoom 0, by which zoomBy
    // divides.
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return 1;
    // The smaller ratio makes both sides fit: 2000x1000 in a 500x500 view gives min(0.25, 0.5) =
    // 0.25.
    const qreal fit = std::min(qreal(width()) / m_image.width(), qreal(height()) / m_image.height());
    // A small picture is shown at its own size, not blown up.
    return std::min<qreal>(fit, 1);
}

void ImageView::fit() {
    m_fitted = true;
    m_zoom = fittedZoom();
    m_origin = QPointF((width() - m_image.width() * m_zoom) / 2, (height() - m_image.height() * m_zoom) / 2);
    update();
}

void ImageView::zoomBy(qreal factor, const QPointF& around) {
    // The lower limit follows the view: a fitted zoom of 0.25 allows 0.0625 to 8. As fittedZoom is
    // at most 1, it stays below the upper limit, as std::clamp requires.
    const qreal next = std::clamp(m_zoom * factor, fittedZoom() / 4, kMaxZoom);
    if (qFuzzyCompare(next, m_zoom))
        return;
    // The image point under `around` stays under it.
    const QPointF point = (around - m_origin) / m_zoom;
    m_zoom = next;
    // On one axis, with origin 20 and zoom 2, position 100 covers image point 40; at zoom 2.5 the
    // origin becomes 0, and 40 * 2.5 is 100 again. clampOrigin may still shift this.
    m_origin = around - point * m_zoom;
    m_fitted = false;
    clampOrigin();
    update();
}

void ImageView::clampOrigin() {
    const QSizeF shown(m_image.width() * m_zoom, m_image.height() * m_zoom);
    // Smaller than the view: centred on that axis; larger: no empty band at either edge.
    const auto axis = [](qreal origin, qreal size, qreal room) {
        if (size <= room)
            return (room - size) / 2;
        // Here size exceeds room, so the lower bound is negative: 800 in a room of 500 allows
        // origins from -300 to 0.
        return std::clamp(origin, room - size, 0.0);
    };
    m_origin =
        QPointF(axis(m_origin.x(), shown.width(), width()), axis(m_origin.y(), shown.height(), height()));
}

void ImageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // From zoom 2 up smoothing is off, so enlarged pixels keep hard edges.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, m_zoom < 2);
    painter.drawImage(QRectF(m_origin, QSizeF(m_image.width() * m_zoom, m_image.height() * m_zoom)), m_image);
}

void ImageView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_fitted)
        fit();
    else
        clampOrigin();
}

void ImageView::wheelEvent(QWheelEvent* event) {
    // A usual wheel notch reports 120. Finer devices send fractions: 60 is half a step, a factor
    // of about 1.118.
    const qreal steps = event->angleDelta().y() / 120.0;
    // A purely horizontal scroll is left for the parent widget.
    if (steps == 0) {
        event->ignore();
        return;
    }
    zoomBy(std::pow(kStep, steps), event->position());
    event->accept();
}

void ImageView::keyPressEvent(QKeyEvent* event) {
    const QPointF centre(width() / 2.0, height() / 2.0);
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        zoomBy(kStep, centre);
        return;
    case Qt::Key_Minus:
        zoomBy(1 / kStep, centre);
        return;
    case Qt::Key_0:
        fit();
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        if (event->modifiers() & Qt::AltModifier)
            break; // Alt+Left is "back"
        // The image moves against the arrow, so Right brings its right part into view.
        const QPointF move(event->key() == Qt::Key_Left    ? kPan
                           : event->key() == Qt::Key_Right ? -kPan
                                                           : 0,
                           event->key() == Qt::Key_Up     ? kPan
                           : event->key() == Qt::Key_Down ? -kPan
                                                          : 0);
        // m_fitted can stay set: a fitted image is no larger than the view, so clampOrigin centres
        // it again.
        m_origin += move;
        clampOrigin();
        update();
        return;
    }
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void ImageView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_dragging = true;
    m_dragFrom = event->position();
    setCursor(Qt::ClosedHandCursor);
}

void ImageView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging)
        return;
    m_origin += event->position() - m_dragFrom;
    // Each move is measured from the previous event, so the start point must advance or earlier
    // movement would be added again.
    m_dragFrom = event->position();
    m_fitted = false;
    clampOrigin();
    update();
}

void ImageView::mouseReleaseEvent(QMouseEvent* event) {
    m_dragging = false;
    setCursor(Qt::OpenHandCursor);
    QWidget::mouseReleaseEvent(event);
}

} // namespace vorimo
