#pragma once

#include "pdf/PdfExport.h"

#include <QHash>
#include <QPdfView>
#include <QPointF>
#include <QSize>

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

    // True once every page that shows in the view is drawn at the size it shows at now. Pages are
    // rendered on a thread, after the paint that asks for them: after a resize or a zoom a page
    // is a blank sheet until its new picture arrives (pageDrawn).
    bool shownPagesDrawn() const;

signals:
    // A page's picture arrived and is in the view's cache; the view repaints next.
    void pageDrawn(int page);

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* e) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointF centre() const;
    // Points per pixel of the screen at zoom 1.
    qreal screenResolution() const;
    // The size each page is shown at now, as the view lays the pages out.
    QSize shownPageSize(int page) const;
    // QPdfView empties its cache of pictures whenever the layout changes; so do these.
    void forgetDrawn() { m_drawn.clear(); }

    qreal m_pinchStart = 0;
    // The pixel size of each page's picture rendered since the layout last changed.
    QHash<int, QSize> m_drawn;
    QSize m_laidOutFor;
};

} // namespace vorimo
