#include "ui/layout/LazyColumn.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <utility>

namespace vorimo {
namespace {

// How many rows without a Tab stop a Tab looks past before it leaves the column.
constexpr int kLazyTabProbe = 32;

} // namespace

LazyColumn::LazyColumn(int count, RowFactory build, int estimatedHeight, int spacing, QWidget* parent)
    : QWidget(parent)
    , m_build(std::move(build))
    , m_estimate(std::max(1, estimatedHeight))
    , m_spacing(std::max(0, spacing))
    , m_heights(std::max(0, count), -1)
    , m_measuredAt(std::max(0, count), -1)
    , m_rows(std::max(0, count)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_ahead.setSingleShot(true);
    connect(&m_ahead, &QTimer::timeout, this, [this] { refresh(Building::Ahead); });
}

QWidget* LazyColumn::rowAt(int index) const {
    if (index < 0 || index >= count())
        return nullptr;
    QWidget* row = m_rows[index];
    return row && row->parentWidget() == this ? row : nullptr;
}

int LazyColumn::builtCount() const {
    int n = 0;
    for (int i : m_builtOrder)
        if (rowAt(i))
            ++n;
    return n;
}

QWidget* LazyColumn::ensureBuilt(int index) {
    if (index < 0 || index >= count())
        return nullptr;
    if (QWidget* row = rowAt(index))
        return row;
    QWidget* row = build(index);
    computeTops();
    return row;
}

int LazyColumn::rowTop(int index) const {
    const_cast<LazyColumn*>(this)->computeTops();
    return index >= 0 && index < count() ? m_tops[index] : 0;
}

QSize LazyColumn::sizeHint() const {
    int width = 0;
    for (int i : m_builtOrder)
        if (QWidget* row = rowAt(i)) {
            width = row->sizeHint().width();
            break;
        }
    return {width, totalHeight()};
}

QSize LazyColumn::minimumSizeHint() const {
    return {0, totalHeight()};
}

int LazyColumn::heightForWidth(int) const {
    return totalHeight();
}

int LazyColumn::heightOf(int index) const {
    return m_heights[index] >= 0 ? m_heights[index] : m_estimate;
}

void LazyColumn::computeTops() {
    if (!m_topsDirty)
        return;
    m_tops.resize(count());
    int y = 0;
    for (int i = 0; i < count(); ++i) {
        m_tops[i] = y;
        y += heightOf(i) + m_spacing;
    }
    m_topsDirty = false;
}

int LazyColumn::totalHeight() const {
    if (count() == 0)
        return 0;
    const_cast<LazyColumn*>(this)->computeTops();
    return m_tops.last() + heightOf(count() - 1);
}

int LazyColumn::rowAtY(int y) const {
    // The last row starting at or above y.
    const auto it = std::upper_bound(m_tops.cbegin(), m_tops.cend(), y);
    return std::max(0, static_cast<int>(it - m_tops.cbegin()) - 1);
}

QRect LazyColumn::viewRect() const {
    if (!m_viewport || !m_viewport->isAncestorOf(this))
        return {};
    return {mapFrom(m_viewport, QPoint(0, 0)), m_viewport->size()};
}

LazyColumn::Reach LazyColumn::reach() const {
    Reach r;
    if (count() == 0)
        return r;
    const int total = totalHeight();
    if (!m_viewport) {
        // Nothing scrolls it: every row is in view.
        r.last = count() - 1;
        return r;
    }
    const QRect view = viewRect();
    if (view.isEmpty())
        return r;
    // A screen above and below the view, so a scroll step finds its rows ready.
    const int top = view.top() - view.height();
    const int bottom = view.bottom() + view.height();
    if (bottom < 0 || top >= total)
        return r;
    r.first = rowAtY(std::max(0, top));
    r.last = rowAtY(std::min(total - 1, bottom));
    return r;
}

QList<int> LazyColumn::byNearness(const Reach& within) const {
    QList<int> order;
    for (int i = within.first; i <= within.last; ++i)
        order << i;
    if (!m_viewport)
        return order;
    const QRect view = viewRect();
    const auto distance = [this, &view](int i) {
        const int top = m_tops[i];
        const int bottom = top + heightOf(i) - 1;
        return std::max({0, view.top() - bottom, top - view.bottom()});
    };
    std::stable_sort(order.begin(), order.end(),
                     [&distance](int a, int b) { return distance(a) < distance(b); });
    return order;
}

int LazyColumn::firstVisibleRow() const {
    const QRect view = viewRect();
    if (count() == 0 || view.isEmpty())
        return -1;
    const int total = totalHeight();
    const int y = std::max(0, view.top());
    if (view.bottom() < 0 || y >= total)
        return -1;
    int i = rowAtY(y);
    if (m_tops[i] + heightOf(i) <= y && i + 1 < count())
        ++i;
    return i;
}

void LazyColumn::watchScrollArea() {
    QWidget* viewport = nullptr;
    QScrollArea* area = nullptr;
    QList<QPointer<QWidget>> chain;
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        chain << w;
        auto* candidate = qobject_cast<QScrollArea*>(w->parentWidget());
        if (candidate && candidate->viewport() == w) {
            viewport = w;
            area = candidate;
            break;
        }
    }
    if (!viewport)
        chain.clear();
    for (const QPointer<QWidget>& w : std::as_const(m_watched))
        if (w && !chain.contains(w))
            w->removeEventFilter(this);
    for (const QPointer<QWidget>& w : std::as_const(chain))
        if (!m_watched.contains(w))
            w->installEventFilter(this);
    m_watched = chain;
    if (m_bar && (!area || m_bar != area->verticalScrollBar()))
        disconnect(m_bar, nullptr, this, nullptr);
    m_viewport = viewport;
    m_area = area;
    if (area && m_bar != area->verticalScrollBar()) {
        m_bar = area->verticalScrollBar();
        // After the area has moved its content: the view is where it now is.
        connect(m_bar, &QScrollBar::valueChanged, this, [this] { refresh(); });
        connect(m_bar, &QScrollBar::rangeChanged, this, [this] { queueRefresh(); });
    } else if (!area) {
        m_bar = nullptr;
    }
}

void LazyColumn::queueRefresh() {
    if (m_queued)
        return;
    m_queued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_queued = false;
            refresh();
        },
        Qt::QueuedConnection);
}

void LazyColumn::refresh(Building building) {
    if (m_refreshing) {
        m_again = true;
        return;
    }
    // Not before the layout has given the column its width: rows measured at a guess are wasted.
    if (!isVisible() || !testAttribute(Qt::WA_Resized) || width() <= 0 || count() == 0)
        return;
    m_refreshing = true;
    QElapsedTimer spent;
    spent.start();
    const int totalBefore = totalHeight();
    bool built = false;
    bool waiting = false;
    // Built rows correct the heights, which moves what is within reach: a few rounds settle it.
    for (int round = 0; round < 4; ++round) {
        m_again = false;
        waiting = false;
        computeTops();
        const QRect view = viewRect();
        bool changed = false;
        for (int i : byNearness(reach())) {
            if (!rowAt(i)) {
                const bool inView =
                    !m_viewport || (m_tops[i] <= view.bottom() && m_tops[i] + heightOf(i) > view.top());
                if (!inView && (building == Building::InView || spent.elapsed() >= kAheadBudgetMs)) {
                    waiting = true;
                    continue;
                }
                build(i);
                built = true;
                changed = true;
            } else if (m_measuredAt[i] != width()) {
                const int before = m_heights[i];
                measure(i);
                changed = changed || before != m_heights[i];
            }
        }
        if (!changed && !m_again)
            break;
    }
    computeTops();
    const Reach r = reach();
    layoutRows();
    dropFarRows(r);
    const int total = totalHeight();
    if (total != totalBefore || height() != total) {
        updateGeometry();
        // Now, so the rows at the foot are not cut until the layout comes round to it.
        resize(width(), total);
    }
    m_refreshing = false;
    // The rest of the reach in later turns, once the view has painted what this turn brought into
    // it (a paint waits for the window's update timer, which a timer of no delay would beat).
    if (!waiting) {
        m_ahead.stop();
        m_aheadAfterPaint = false;
    } else if (building == Building::Ahead) {
        m_ahead.start(0);
    } else if (!m_aheadPosted) {
        m_aheadAfterPaint = true;
        // Should nothing paint, the margin is built all the same.
        m_ahead.start(kAheadUnpaintedMs);
    }
    if (m_again)
        queueRefresh();
    if (built)
        emit rowsBuilt();
}

void LazyColumn::layoutRows() {
    const Reach r = reach();
    QWidget* focus = QApplication::focusWidget();
    for (int i : std::as_const(m_builtOrder)) {
        QWidget* row = rowAt(i);
        if (!row)
            continue;
        const bool inReach = i >= r.first && i <= r.last;
        if (inReach || (focus && (row == focus || row->isAncestorOf(focus)))) {
            row->setGeometry(0, m_tops[i], width(), heightOf(i));
            if (row->isHidden())
                row->show();
        } else if (!row->isHidden()) {
            row->hide();
        }
    }
}

QWidget* LazyColumn::build(int index) {
    QWidget* row = m_build(index);
    if (!row)
        row = new QWidget();
    row->setParent(this);
    row->ensurePolished();
    m_rows[index] = row;
    m_indexOf.insert(row, index);
    m_builtOrder.removeOne(index);
    m_builtOrder << index;
    measure(index);
    return row;
}

void LazyColumn::measure(int index) {
    QWidget* row = m_rows[index];
    const int w = width();
    int h = row->hasHeightForWidth() ? row->heightForWidth(w) : -1;
    if (h < 0)
        h = row->sizeHint().height();
    h = std::clamp(h, row->minimumHeight(), row->maximumHeight());
    m_measuredAt[index] = w;
    if (!m_estimateMeasured) {
        // Rows of one list are mostly of one height: the first one stands for the rest.
        m_estimateMeasured = true;
        if (m_estimate != h) {
            m_estimate = h;
            m_topsDirty = true;
        }
    }
    if (m_heights[index] != h) {
        m_heights[index] = h;
        m_topsDirty = true;
    }
}

void LazyColumn::dropFarRows(const Reach& reach) {
    if (m_builtOrder.size() <= kKeptRows)
        return;
    QWidget* focus = QApplication::focusWidget();
    const auto distance = [&reach](int i) { return i < reach.first ? reach.first - i : i - reach.last; };
    QList<int> order = m_builtOrder;
    std::sort(order.begin(), order.end(), [&distance](int a, int b) { return distance(a) > distance(b); });
    qsizetype excess = m_builtOrder.size() - kKeptRows;
    for (int i : std::as_const(order)) {
        if (excess <= 0)
            break;
        if (i >= reach.first && i <= reach.last)
            continue;
        QWidget* row = rowAt(i);
        if (row && focus && (row == focus || row->isAncestorOf(focus)))
            continue;
        if (row) {
            // Now, not later: whoever keeps the row by a QPointer must not hand it back meanwhile.
            m_indexOf.remove(row);
            delete row;
        }
        m_rows[i] = nullptr;
        m_builtOrder.removeOne(i);
        --excess;
    }
}

int LazyColumn::rowContaining(const QWidget* widget) const {
    while (widget && widget->parentWidget() != this)
        widget = widget->parentWidget();
    if (!widget)
        return -1;
    const int index = m_indexOf.value(widget, -1);
    return rowAt(index) == widget ? index : -1;
}

QList<QWidget*> LazyColumn::tabStopsOf(QWidget* row) {
    QList<QWidget*> stops;
    const auto takesTab = [row](QWidget* w) {
        return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy() && w->isEnabled() &&
               (w == row || w->isVisibleTo(row));
    };
    if (takesTab(row))
        stops << row;
    for (QWidget* w : row->findChildren<QWidget*>())
        if (takesTab(w))
            stops << w;
    return stops;
}

void LazyColumn::scrollToRow(int index) {
    if (!ensureBuilt(index))
        return;
    if (m_area && m_area->widget()) {
        computeTops();
        const int h = heightOf(index);
        const QPoint at = mapTo(m_area->widget(), QPoint(0, m_tops[index]));
        m_area->ensureVisible(at.x(), at.y() + h / 2, 0, h / 2 + 1);
    }
    refresh();
}

bool LazyColumn::focusNextPrevChild(bool next) {
    QWidget* focus = QApplication::focusWidget();
    const int index = rowContaining(focus);
    if (index < 0)
        return QWidget::focusNextPrevChild(next);
    const Qt::FocusReason reason = next ? Qt::TabFocusReason : Qt::BacktabFocusReason;
    const QList<QWidget*> stops = tabStopsOf(rowAt(index));
    const qsizetype at = stops.indexOf(focus);
    const qsizetype to = at + (next ? 1 : -1);
    if (at >= 0 && to >= 0 && to < stops.size()) {
        stops[to]->setFocus(reason);
        return true;
    }
    const int step = next ? 1 : -1;
    for (int j = index + step, probed = 0; j >= 0 && j < count() && probed < kLazyTabProbe;
         j += step, ++probed) {
        QWidget* row = ensureBuilt(j);
        const QList<QWidget*> found = tabStopsOf(row);
        if (found.isEmpty())
            continue;
        scrollToRow(j);
        (next ? found.first() : found.last())->setFocus(reason);
        return true;
    }
    return leaveColumn(next);
}

bool LazyColumn::leaveColumn(bool next) {
    // The rows join the focus chain in the order they were built, not their own: past the
    // column's ends, the next stop is the first one outside it.
    QWidget* w = this;
    for (;;) {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == this)
            return QWidget::focusNextPrevChild(next);
        if (isAncestorOf(w) || w->window() != window())
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isVisible() && w->isEnabled() &&
            !w->focusProxy()) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
}

QEvent::Type LazyColumn::aheadEventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

bool LazyColumn::event(QEvent* event) {
    if (event->type() == aheadEventType()) {
        m_aheadPosted = false;
        m_ahead.start(0);
        return true;
    }
    if (event->type() == QEvent::LayoutRequest) {
        // A row changed what it needs: measure again what is within reach.
        computeTops();
        const Reach r = reach();
        for (int i = r.first; i <= r.last; ++i)
            m_measuredAt[i] = -1;
        refresh();
    }
    return QWidget::event(event);
}

bool LazyColumn::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Paint:
        // After the paint, not before: a low-priority event comes after the rest of this turn.
        if (watched == m_viewport && m_aheadAfterPaint && !m_aheadPosted) {
            m_aheadAfterPaint = false;
            m_aheadPosted = true;
            QCoreApplication::postEvent(this, new QEvent(aheadEventType()), Qt::LowEventPriority);
        }
        break;
    case QEvent::Move:
    case QEvent::Resize:
        // Something between the column and the view moved it within the view.
        if (watched->isWidgetType())
            refresh();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void LazyColumn::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    refresh();
}

void LazyColumn::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    watchScrollArea();
    refresh();
}

} // namespace vorimo
