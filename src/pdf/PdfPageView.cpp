/*
 * Extends Qt's PDF view with zooming about a point and with an answer to whether the pages in view
 * have been drawn. Wheel, keys and pinches each end in zoomBy as a factor and a viewport position,
 * which turns a fitted view into one of fixed zoom; fitWidth turns it back. The sizes of rendered
 * pictures gather in m_drawn, and shownPagesDrawn compares them with the sizes worked out by
 * shownPageSize, which must therefore agree with the base view's own layout.
 */
#include "pdf/PdfPageView.h"

#include <QGestureEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QNativeGestureEvent>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfPageRenderer>
#include <QPinchGesture>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vorimo {
namespace {

constexpr qreal kMostZoom = 8;
// A share of the fitted zoom, not a zoom in itself: zoomBy multiplies the two for its lower bound.
constexpr qreal kLeastOfFitted = 0.25;

} // namespace

PdfPageView::PdfPageView(QWidget* parent)
    : QPdfView(parent) {
    setPageMode(PageMode::MultiPage);
    setZoomMode(ZoomMode::FitToWidth);
    setFocusPolicy(Qt::StrongFocus);
    // Qt delivers pinch gestures only to a widget that has grabbed them.
    viewport()->grabGesture(Qt::PinchGesture);
    m_laidOutFor = viewport()->size();

    // The base view renders through a renderer of its own, a child; its connection to the
    // renderer came first, so the picture is in the view's cache when this one runs.
    if (auto* renderer = findChild<QPdfPageRenderer*>(QString(), Qt::FindDirectChildrenOnly))
        connect(renderer, &QPdfPageRenderer::pageRendered, this,
                [this](int page, QSize size, const QImage&, QPdfDocumentRenderOptions, quint64) {
                    // A later picture of the same page replaces the earlier size, so the last one
                    // rendered counts.
                    m_drawn.insert(page, size);
                    emit pageDrawn(page);
                });
    // Each of these signals means that the pages may now be laid out or filled differently, so
    // pictures drawn before them no longer count.
    connect(this, &QPdfView::zoomModeChanged, this, &PdfPageView::forgetDrawn);
    connect(this, &QPdfView::zoomFactorChanged, this, &PdfPageView::forgetDrawn);
    connect(this, &QPdfView::pageModeChanged, this, &PdfPageView::forgetDrawn);
    connect(this, &QPdfView::pageSpacingChanged, this, &PdfPageView::forgetDrawn);
    connect(this, &QPdfView::documentMarginsChanged, this, &PdfPageView::forgetDrawn);
    connect(this, &QPdfView::documentChanged, this, [this](QPdfDocument* pdf) {
        forgetDrawn();
        if (pdf)
            connect(pdf, &QPdfDocument::statusChanged, this, &PdfPageView::forgetDrawn);
    });
}

QSize PdfPageView::shownPageSize(int page) const {
    // As the base view lays its pages out, rounding included.
    const QSizeF points = document()->pagePointSize(page);
    if (zoomMode() == ZoomMode::Custom)
        return QSizeF(points * screenResolution() * zoomFactor()).toSize();
    // Rounded to whole pixels before fitting. A page of 612 x 792 points at 96 dots per inch is
    // 816 x 1056; in a viewport 432 wide with margins of 12 each side it is scaled by 408 / 816 to
    // 408 x 528.
    QSize size = QSizeF(points * screenResolution()).toSize();
    if (size.width() <= 0)
        return size;
    const QMargins margins = documentMargins();
    if (zoomMode() == ZoomMode::FitToWidth)
        return size * (qreal(viewport()->width() - margins.left() - margins.right()) / qreal(size.width()));
    return size.scaled(viewport()->size() - QSize(margins.left() + margins.right(), pageSpacing()),
                       Qt::KeepAspectRatio);
}

bool PdfPageView::shownPagesDrawn() const {
    const QPdfDocument* pdf = document();
    if (!pdf || pdf->status() != QPdfDocument::Status::Ready || pdf->pageCount() == 0)
        return false;
    const bool single = pageMode() == PageMode::SinglePage;
    const int first = single ? pageNavigator()->currentPage() : 0;
    const int last = single ? first + 1 : pdf->pageCount();
    const int top = verticalScrollBar()->value();
    const int bottom = top + viewport()->height();
    const qreal ratio = devicePixelRatioF();
    int y = documentMargins().top();
    // Here y is the page's top edge in scrolled content, the same measure as top and bottom. The
    // walk adds up heights from the first page and stops at the first page below the viewport.
    for (int page = first; page < last && y < bottom; ++page) {
        const QSize shown = shownPageSize(page);
        if (y + shown.height() > top) {
            // The picture asked for at this size (a rounding apart); one of another size was
            // asked for before the last change.
            const auto drawn = m_drawn.constFind(page);
            // Pictures are measured in device pixels: 600 x 800 shown at a ratio of 1.5 needs 900
            // x 1200.
            const QSize wanted = shown * ratio;
            if (drawn == m_drawn.cend() || std::abs(drawn->width() - wanted.width()) > 1 ||
                std::abs(drawn->height() - wanted.height()) > 1)
                return false;
        }
        y += shown.height() + pageSpacing();
    }
    return true;
}

void PdfPageView::resizeEvent(QResizeEvent* event) {
    QPdfView::resizeEvent(event);
    // The base view empties its cache when the viewport's size changes, unless the zoom is fixed.
    if (viewport()->size() != m_laidOutFor) {
        // Recorded under a fixed zoom too, so that the next resize is compared with the current
        // size.
        m_laidOutFor = viewport()->size();
        if (zoomMode() != ZoomMode::Custom)
            forgetDrawn();
    }
}

qreal PdfPageView::screenResolution() const {
    // As the PDF view itself turns points into pixels.
    const QScreen* screen = QGuiApplication::primaryScreen();
    // A point is 1/72 inch, so 96 dots per inch give 4/3 pixels a point.
    return screen ? screen->logicalDotsPerInch() / 72.0 : 1.0;
}

// The zoom at which the widest page fills the width between the margins, or 1 when there is no
// page with a width. With 408 pixels of room and a page 816 wide at zoom 1, it is 0.5.
qreal PdfPageView::fittedZoom() const {
    const QPdfDocument* pdf = document();
    qreal widest = 0;
    if (pdf)
        for (int page = 0; page < pdf->pageCount(); ++page)
            widest = std::max(widest, pdf->pagePointSize(page).width());
    if (widest <= 0)
        return 1;
    const QMargins margins = documentMargins();
    // At least one pixel, so the zoom stays above 0 in a viewport narrower than its margins.
    const qreal room = std::max(1, viewport()->width() - margins.left() - margins.right());
    return room / (widest * screenResolution());
}

qreal PdfPageView::shownZoom() const {
    // The zoom factor does not describe a fitted view, so the scale is worked out there; zooming
    // can then start from what is on screen.
    return isFitted() ? fittedZoom() : zoomFactor();
}

QPointF PdfPageView::centre() const {
    return QPointF(viewport()->width() / 2.0, viewport()->height() / 2.0);
}

// Scales the view so that the content under `around`, a viewport position, stays under it as far
// as the scroll bars allow.
void PdfPageView::zoomBy(qreal factor, const QPointF& around) {
    if (!document() || document()->pageCount() == 0)
        return;
    const qreal before = shownZoom();
    const qreal fitted = fittedZoom();
    // The lower bound never exceeds kMostZoom and the upper never falls below it, so clamp gets a
    // valid range. A fitted zoom of 0.5 allows 0.125 to 8, and one of 10 allows 2.5 to 10.
    const qreal after = std::clamp(before * factor, std::min(fitted * kLeastOfFitted, kMostZoom),
                                   std::max(fitted, kMostZoom));
    // The negated test also stops a NaN. At a bound nothing changes, so a fitted view stays
    // fitted.
    if (!(after > 0) || qFuzzyCompare(after, before))
        return;
    const QMargins margins = documentMargins();
    const qreal width = viewport()->width();
    qreal widest = 0;
    for (int page = 0; page < document()->pageCount(); ++page)
        widest = std::max(widest, document()->pagePointSize(page).width());
    const qreal resolution = screenResolution();
    // Where the widest page starts across: centred while the pages are narrower than the view.
    const auto left = [&](qreal zoom) {
        const qreal page = widest * resolution * zoom;
        // With margins of 12 in a view 1000 wide, a page of 400 starts at 300 and a page of 1200
        // at 12.
        return std::max<qreal>(margins.left(),
                               (std::max(page + margins.left() + margins.right(), width) - page) / 2);
    };
    // Read before the zoom changes, as the new layout may move the scroll bars.
    const QPointF content(horizontalScrollBar()->value() + around.x(),
                          verticalScrollBar()->value() + around.y());
    const qreal k = after / before;
    const qreal x = left(after) + (content.x() - left(before)) * k;
    // The margin itself does not grow. With a top margin of 12 and k = 1.25, content at 412 moves
    // to 512; if it was 100 below the viewport's top, the bar goes to 412.
    const qreal y = margins.top() + (content.y() - margins.top()) * k;
    // The factor is set before the mode, so leaving a fitted mode does not first lay the pages out
    // at an old factor.
    setZoomFactor(after);
    setZoomMode(ZoomMode::Custom);
    // Scrolling comes last because setValue limits the value to the bar's range, which has to be
    // that of the new layout.
    horizontalScrollBar()->setValue(static_cast<int>(std::lround(x - around.x())));
    verticalScrollBar()->setValue(static_cast<int>(std::lround(y - around.y())));
}

void PdfPageView::fitWidth() {
    setZoomMode(ZoomMode::FitToWidth);
}

void PdfPageView::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QPdfView::wheelEvent(event);
        return;
    }
    // A notch is 120; a touch-pad sends fractions of one.
    const int delta = event->angleDelta().y();
    // The power makes steps add up: two events of 60 zoom as far as one of 120, and -120 undoes
    // it.
    if (delta != 0)
        zoomBy(std::pow(kStep, delta / 120.0), event->position());
    // Accepted even without a vertical turn, so a wheel event with Ctrl held does not scroll.
    event->accept();
}

void PdfPageView::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() & Qt::ControlModifier) {
        switch (event->key()) {
        case Qt::Key_Plus:
        // On many layouts plus shares a key with the equals sign, so Ctrl with that key works
        // without Shift.
        case Qt::Key_Equal:
            zoomBy(kStep, centre());
            event->accept();
            return;
        case Qt::Key_Minus:
            zoomBy(1 / kStep, centre());
            event->accept();
            return;
        case Qt::Key_0:
            fitWidth();
            event->accept();
            return;
        default:
            break;
        }
    }
    QPdfView::keyPressEvent(event);
}

bool PdfPageView::viewportEvent(QEvent* e) {
    // The pinches reach the viewport, under the fingers; they are the view's to handle.
    if (e->type() == QEvent::NativeGesture || e->type() == QEvent::Gesture)
        return event(e);
    return QPdfView::viewportEvent(e);
}

bool PdfPageView::event(QEvent* event) {
    if (event->type() == QEvent::NativeGesture) {
        // A touch-pad pinch: each step carries how much larger to grow, less one.
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            // A value of 0.05 gives a factor of 1.05 on the zoom of the moment. The position is
            // global and zoomBy expects one in the viewport.
            zoomBy(1 + gesture->value(), viewport()->mapFromGlobal(gesture->globalPosition()));
            event->accept();
            return true;
        }
    }
    if (event->type() == QEvent::Gesture) {
        // A touch-screen pinch: the zoom follows the fingers from where it stood at their start.
        auto* gestures = static_cast<QGestureEvent*>(event);
        if (auto* pinch = static_cast<QPinchGesture*>(gestures->gesture(Qt::PinchGesture))) {
            if (pinch->state() == Qt::GestureStarted)
                m_pinchStart = shownZoom();
            if (m_pinchStart > 0 && (pinch->changeFlags() & QPinchGesture::ScaleFactorChanged))
                zoomBy(m_pinchStart * pinch->totalScaleFactor() / shownZoom(),
                       viewport()->mapFromGlobal(pinch->centerPoint()));
            gestures->accept(pinch);
            return true;
        }
    }
    return QPdfView::event(event);
}

} // namespace vorimo
