#pragma once

#include "pdf/PdfExport.h"

#include <QPdfView>
#include <QPointF>

namespace vorimo {

// The PDF view of the document viewer: every page one below the other, fitted to the width at
// first, scrolling as any scroll area does. Ctrl and the wheel, a touch-pad pinch and a
// touch-screen pinch zoom around the pointer; Ctrl and plus or minus zoom around the middle of
// the view, Ctrl and 0 fits the width again (and keeps fitting as the view is resized). The zoom
// stays between a quarter of the fitted zoom and eight times the page's own size.
class VORIMO_PDF_EXPORT PdfPageView final : public QPdfView {
    Q_OBJECT

public:
    // One notch of the wheel, or one press of the keys.
    static constexpr qreal kStep = 1.25;

    explicit PdfPageView(QWidget* parent = nullptr);

    // Pixels of the screen per point of the page, as shown now (also while fitted).
    qreal shownZoom() const;
    // The zoom at which the widest page fills the view's width.
    qreal fittedZoom() const;
    bool isFitted() const { return zoomMode() == ZoomMode::FitToWidth; }

    // Zooms by `factor`, keeping the point of the page under `around` (viewport coordinates) in
    // its place.
    void zoomBy(qreal factor, const QPointF& around);
    void fitWidth();

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* e) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointF centre() const;
    // Points per pixel of the screen at zoom 1.
    qreal screenResolution() const;
    qreal m_pinchStart = 0;
};

} // namespace vorimo
