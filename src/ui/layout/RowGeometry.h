#pragma once

#include <QList>
#include <QRect>
#include <QVector>

namespace vorimo {

// Where the rows of a lazily built column stand, in the column's own coordinates: `count` rows
// `spacing` apart, each as high as it was last measured, else as the estimate. The estimate is
// taken from the first row measured (rows of one list are mostly of one height), so the height
// is known before the rows are built. A view is a rectangle in the same coordinates (its
// bottom() the last pixel row inside it, as QRect has it). No widgets: what the column builds,
// keeps and scrolls to is decided on these answers.
class RowGeometry final {
public:
    // A run of rows, first to last; empty when last < first.
    struct Range {
        int first = 0;
        int last = -1;
        bool isEmpty() const { return last < first; }
        bool contains(int index) const { return index >= first && index <= last; }
    };

    RowGeometry(int count, int estimate, int spacing);

    int count() const { return static_cast<int>(m_heights.size()); }
    int spacing() const { return m_spacing; }
    int estimate() const { return m_estimate; }
    // The row's height as known now: measured, else the estimate.
    int heightOf(int index) const;
    // The row's top edge; 0 for an index outside the rows.
    int topOf(int index) const;
    int totalHeight() const;
    // The last row starting at or above y (the first row for y above it); -1 without rows.
    int rowAtY(int y) const;

    // Records the row's height measured at `width`; answers whether the rows' tops moved.
    bool setMeasured(int index, int height, int width);
    // Whether the row was measured at `width` and not forgotten since.
    bool isMeasuredAt(int index, int width) const;
    // The row's height is measured again next time it is asked (its content changed).
    void forgetMeasure(int index);

    // Every row: what a column with nothing scrolling it holds within reach.
    Range all() const;
    // The rows within a screen above and below the view, so a scroll step finds its rows ready.
    Range reach(const QRect& view) const;
    // Whether the row reaches into the view.
    bool reachesInto(int index, const QRect& view) const;
    // Whether the whole row lies inside the view.
    bool liesWhollyIn(int index, const QRect& view) const;
    // The first row reaching into the view; -1 when none does.
    int firstInView(const QRect& view) const;
    // The last row of the run reaching into the view that starts at firstInView; -1 when none.
    int lastInView(const QRect& view) const;
    // The first (or last) row lying wholly inside the view; -1 when none does.
    int firstWhollyIn(const QRect& view) const;
    int lastWhollyIn(const QRect& view) const;
    // The rows of `within`, those in the view first, then by their distance from it.
    QList<int> byNearness(const Range& within, const QRect& view) const;

private:
    void computeTops() const;

    int m_estimate;
    int m_spacing;
    bool m_estimateMeasured = false;
    QVector<int> m_heights;    // measured height, or -1
    QVector<int> m_measuredAt; // the width each height was measured at, or -1
    mutable QVector<int> m_tops;
    mutable bool m_topsDirty = true;
};

} // namespace vorimo
