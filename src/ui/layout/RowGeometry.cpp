/*
 * Keeps each row's height and the width it was measured at, and derives the rows' tops from them
 * on demand. A changed height only marks the tops stale, and the next query that needs them
 * rebuilds them in one pass, so several measurements in a row cost one rebuild. The view queries
 * build on this: rowAtY searches the tops, firstInView starts from its answer, and the searches
 * for whole rows walk between firstInView and lastInView.
 */
#include "ui/layout/RowGeometry.h"

#include <algorithm>

namespace vorimo {

RowGeometry::RowGeometry(int count, int estimate, int spacing)
    : m_estimate(std::max(1, estimate))
    , m_spacing(std::max(0, spacing))
    , m_heights(std::max(0, count), -1)
    , m_measuredAt(std::max(0, count), -1) {}

int RowGeometry::heightOf(int index) const {
    // Only a negative height means unmeasured, so a row measured at 0 stays at 0.
    return m_heights[index] >= 0 ? m_heights[index] : m_estimate;
}

void RowGeometry::computeTops() const {
    if (!m_topsDirty)
        return;
    m_tops.resize(count());
    int y = 0;
    for (int i = 0; i < count(); ++i) {
        // With heights 40, unmeasured and unmeasured, an estimate of 30 and a spacing of 10, the
        // tops are 0, 50 and 90. The total is 120, as no spacing follows the last row.
        m_tops[i] = y;
        y += heightOf(i) + m_spacing;
    }
    m_topsDirty = false;
}

int RowGeometry::topOf(int index) const {
    if (index < 0 || index >= count())
        return 0;
    computeTops();
    return m_tops[index];
}

int RowGeometry::totalHeight() const {
    if (count() == 0)
        return 0;
    computeTops();
    return m_tops.last() + heightOf(count() - 1);
}

int RowGeometry::rowAtY(int y) const {
    if (count() == 0)
        return -1;
    computeTops();
    // Finds the first top beyond y and steps back one row: with tops 0, 50 and 90, a y of 49 gives
    // row 0 and 50 gives row 1.
    const auto it = std::upper_bound(m_tops.cbegin(), m_tops.cend(), y);
    return std::max(0, static_cast<int>(it - m_tops.cbegin()) - 1);
}

bool RowGeometry::setMeasured(int index, int height, int width) {
    m_measuredAt[index] = width;
    // Read before the estimate can change, since an unmeasured row takes its height from it.
    const int before = heightOf(index);
    bool moved = false;
    if (!m_estimateMeasured) {
        m_estimateMeasured = true;
        if (m_estimate != height) {
            m_estimate = height;
            moved = true;
        }
    }
    m_heights[index] = height;
    moved = moved || before != height;
    if (moved)
        m_topsDirty = true;
    return moved;
}

bool RowGeometry::isMeasuredAt(int index, int width) const {
    return m_measuredAt[index] == width;
}

void RowGeometry::forgetMeasure(int index) {
    // The height itself stays, so the tops do not shift until a new measurement differs.
    m_measuredAt[index] = -1;
}

RowGeometry::Range RowGeometry::all() const {
    return {0, count() - 1};
}

RowGeometry::Range RowGeometry::reach(const QRect& view) const {
    Range r;
    if (count() == 0 || view.isEmpty())
        return r;
    const int total = totalHeight();
    // Widens the view by its own height on both sides: a view of 50 pixels at 100 covers 50 to
    // 199.
    const int top = view.top() - view.height();
    const int bottom = view.bottom() + view.height();
    if (bottom < 0 || top >= total)
        return r;
    r.first = rowAtY(std::max(0, top));
    r.last = rowAtY(std::min(total - 1, bottom));
    return r;
}

bool RowGeometry::reachesInto(int index, const QRect& view) const {
    const int top = topOf(index);
    return top <= view.bottom() && top + heightOf(index) > view.top();
}

bool RowGeometry::liesWhollyIn(int index, const QRect& view) const {
    const int top = topOf(index);
    return top >= view.top() && top + heightOf(index) - 1 <= view.bottom();
}

int RowGeometry::firstInView(const QRect& view) const {
    if (count() == 0 || view.isEmpty())
        return -1;
    const int total = totalHeight();
    const int y = std::max(0, view.top());
    if (view.bottom() < 0 || y >= total)
        return -1;
    int i = rowAtY(y);
    // A y in the spacing belongs to the row above it. If row 0 ends at 40 and y is 45, the row has
    // already passed, so the next one is taken.
    if (m_tops[i] + heightOf(i) <= y && i + 1 < count())
        ++i;
    return i;
}

int RowGeometry::lastInView(const QRect& view) const {
    int last = firstInView(view);
    if (last < 0)
        return -1;
    while (last + 1 < count() && reachesInto(last + 1, view))
        ++last;
    return last;
}

int RowGeometry::firstWhollyIn(const QRect& view) const {
    const int first = firstInView(view);
    const int last = lastInView(view);
    for (int i = std::max(0, first); first >= 0 && i <= last; ++i) {
        if (liesWhollyIn(i, view))
            return i;
    }
    return -1;
}

int RowGeometry::lastWhollyIn(const QRect& view) const {
    const int first = firstInView(view);
    // Without the test on first, a view with no rows would give -1 for both ends and the loop
    // would ask about row -1.
    for (int i = lastInView(view); first >= 0 && i >= first; --i) {
        if (liesWhollyIn(i, view))
            return i;
    }
    return -1;
}

QList<int> RowGeometry::byNearness(const Range& within, const QRect& view) const {
    QList<int> order;
    for (int i = within.first; i <= within.last; ++i)
        order << i;
    computeTops();
    const auto distance = [this, &view](int i) {
        const int top = m_tops[i];
        const int bottom = top + heightOf(i) - 1;
        // Zero for a row touching the view, else the pixels between the facing edges; the stable
        // sort keeps equal distances in row order.
        return std::max({0, view.top() - bottom, top - view.bottom()});
    };
    std::stable_sort(order.begin(), order.end(),
                     [&distance](int a, int b) { return distance(a) < distance(b); });
    return order;
}

} // namespace vorimo
