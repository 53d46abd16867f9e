#include "ui/layout/LazyColumn.h"

#include "ui/kit/FocusKey.h"
#include "ui/layout/FocusPlace.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>

#include <algorithm>
#include <utility>

namespace vorimo {
namespace {

// How many rows without a Tab stop a Tab looks past before it leaves the column.
constexpr int kLazyTabProbe = 32;

// Gives `widget` a Tab focus policy for as long as it lives: setTabOrder moves only widgets that
// take focus, and the column and a row's first link are mostly plain containers.
class LazyTabPolicy final {
public:
    explicit LazyTabPolicy(QWidget* widget)
        : m_widget(widget)
        , m_policy(widget->focusPolicy()) {
        if (m_policy == Qt::NoFocus)
            m_widget->setFocusPolicy(Qt::TabFocus);
    }
    ~LazyTabPolicy() { m_widget->setFocusPolicy(m_policy); }
    LazyTabPolicy(const LazyTabPolicy&) = delete;
    LazyTabPolicy& operator=(const LazyTabPolicy&) = delete;

private:
    QWidget* m_widget;
    Qt::FocusPolicy m_policy;
};

// Puts `stop` right after `previous` in the focus chain. setTabOrder takes the order for right
// already when only widgets without focus lie between the two, and leaves `stop` where it is:
// another list among those widgets would then put its rows before it. One of them is given a Tab
// policy while it moves (not one with a focus proxy, which would take the policy too).
void followInFocusChain(QWidget* previous, QWidget* stop) {
    if (previous->nextInFocusChain() == stop)
        return;
    QWidget::setTabOrder(previous, stop);
    if (previous->nextInFocusChain() == stop)
        return;
    for (QWidget* w = stop->previousInFocusChain(); w && w != previous; w = w->previousInFocusChain()) {
        if (w->focusPolicy() == Qt::NoFocus && !w->focusProxy() && !w->isWindow()) {
            const LazyTabPolicy policy(w);
            QWidget::setTabOrder(previous, stop);
            return;
        }
    }
}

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
    // A followed row is followed until the focus leaves it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        const auto inFollowed = [this](const QWidget* w) {
            return w && (w == m_followed || m_followed->isAncestorOf(w));
        };
        if (m_followed && inFollowed(old) && !inFollowed(now))
            m_followed = nullptr;
    });
}

QWidget* LazyColumn::rowAt(int index) const {
    if (index < 0 || index >= count())
        return nullptr;
    QWidget* row = m_rows[index];
    return row && row->parentWidget() == this ? row : nullptr;
}

void LazyColumn::setRowKeys(RowKey keyOf) {
    m_keyOf = std::move(keyOf);
    for (int i : std::as_const(m_builtOrder)) {
        if (QWidget* row = rowAt(i); row && m_keyOf && FocusKey::of(row).isEmpty())
            FocusKey::set(row, m_keyOf(i));
    }
}

QString LazyColumn::keyOf(int index) const {
    if (index < 0 || index >= count())
        return {};
    if (QWidget* row = rowAt(index))
        return FocusKey::of(row);
    return m_keyOf ? m_keyOf(index) : QString();
}

void LazyColumn::setReadByRow(bool on) {
    m_readByRow = on;
    // The list itself is the Tab stop, at its place in the order; it hands focus to a row.
    setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
    for (int i : std::as_const(m_builtOrder)) {
        if (QWidget* row = rowAt(i))
            setRowFocusPolicy(row);
    }
}

void LazyColumn::setRowFocusPolicy(QWidget* row) {
    if (m_readByRow)
        row->setFocusPolicy(Qt::ClickFocus);
}

LazyColumn::RowPlace LazyColumn::placeInView() const {
    RowPlace place;
    place.index = firstVisibleRow();
    if (place.index >= 0)
        place.offset = rowTop(place.index) - viewRect().top();
    return place;
}

void LazyColumn::keepRowAt(int index, int offset) {
    if (index < 0 || index >= count())
        return;
    m_kept = {index, offset};
    applyKeptRow();
}

void LazyColumn::applyKeptRow() {
    if (m_kept.index < 0 || !m_area || !m_area->widget() || !m_bar || !isVisible() || width() <= 0)
        return;
    // A move of the view not yet told (the area moves its content first): told, it decides.
    if (m_bar->value() != m_lastValue)
        return;
    computeTops();
    const int y = mapTo(m_area->widget(), QPoint(0, m_tops[m_kept.index])).y() - m_kept.offset;
    const QScopedValueRollback moving(m_movingView, true);
    m_bar->setValue(std::clamp(y, m_bar->minimum(), m_bar->maximum()));
}

int LazyColumn::indexOfKey(const QString& key) const {
    if (key.isEmpty())
        return -1;
    if (m_keyOf) {
        for (int i = 0; i < count(); ++i) {
            if (m_keyOf(i) == key)
                return i;
        }
        return -1;
    }
    for (int i : m_builtOrder) {
        if (FocusKey::of(rowAt(i)) == key)
            return i;
    }
    return -1;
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
        m_lastValue = m_bar->value();
        // After the area has moved its content: the view is where it now is.
        connect(m_bar, &QScrollBar::valueChanged, this, [this](int value) {
            // Moved by someone else (the user, another list, a control taking focus), not by a
            // range grown short: neither a kept row nor a followed one holds the view any longer.
            const bool clamped = value == m_bar->maximum() && m_lastValue > value;
            if (!m_movingView && !clamped)
                leaveTheView();
            m_lastValue = value;
            refresh();
        });
        // The user's own scroll ends a kept row's hold on the view.
        connect(m_bar, &QScrollBar::sliderPressed, this, [this] { leaveTheView(); });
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
    placeEntryPoints();
    const int total = totalHeight();
    if (total != totalBefore || height() != total) {
        updateGeometry();
        // Now, so the rows at the foot are not cut until the layout comes round to it.
        resize(width(), total);
    }
    m_refreshing = false;
    applyKeptRow();
    followFocusedRow();
    takePendingFocus();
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
    if (m_keyOf && FocusKey::of(row).isEmpty())
        FocusKey::set(row, m_keyOf(index));
    row->ensurePolished();
    m_rows[index] = row;
    m_indexOf.insert(row, index);
    m_builtOrder.removeOne(index);
    m_builtOrder << index;
    setRowFocusPolicy(row);
    placeInTabOrder(index, row);
    measure(index);
    return row;
}

void LazyColumn::placeInTabOrder(int index, QWidget* row) {
    if (m_readByRow)
        return;
    const QList<QWidget*> stops = tabStopsOf(row);
    if (stops.isEmpty())
        return;
    // After the last control of the nearest row above that has one, else after the column.
    QWidget* anchor = nullptr;
    for (int j = index - 1, probed = 0; j >= 0 && !anchor && probed < kLazyTabProbe; --j) {
        if (QWidget* above = rowAt(j)) {
            ++probed;
            const QList<QWidget*> aboveStops = tabStopsOf(above);
            if (!aboveStops.isEmpty())
                anchor = aboveStops.last();
        }
    }
    QWidget* previous = anchor ? anchor : this;
    const LazyTabPolicy policy(this);
    for (QWidget* stop : stops) {
        followInFocusChain(previous, stop);
        previous = stop;
    }
}

void LazyColumn::placeEntryPoints() {
    if (m_readByRow || !m_viewport)
        return;
    const int first = firstVisibleRow();
    if (first < 0)
        return;
    int last = first;
    while (last + 1 < count() && rowInView(last + 1))
        ++last;
    if (first == m_entryRows.first && last == m_entryRows.last && m_head && m_tail)
        return;
    QWidget* head = nullptr;
    QWidget* tail = nullptr;
    for (int i = first; i <= last; ++i) {
        const QList<QWidget*> stops = rowAt(i) ? tabStopsOf(rowAt(i)) : QList<QWidget*>();
        if (stops.isEmpty())
            continue;
        if (!head)
            head = stops.first();
        tail = stops.last();
    }
    if (!head)
        return;
    // Tab from the control before the list goes to the first stop after the column: the first row
    // in view; Shift+Tab from the one after it to the last stop of the column's run.
    {
        const LazyTabPolicy policy(this);
        followInFocusChain(this, head);
    }
    QWidget* end = head;
    for (QWidget* w = head->nextInFocusChain(); w && w != this && isAncestorOf(w); w = w->nextInFocusChain())
        end = w;
    if (end != tail)
        followInFocusChain(end, tail);
    m_entryRows = {first, last};
    m_head = head;
    m_tail = tail;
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

int LazyColumn::rowOf(const QWidget* widget) const {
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
    // Asked for a row: that row is the place now, not one kept from a reload.
    if (m_area && m_area->widget()) {
        for (LazyColumn* list : m_area->widget()->findChildren<LazyColumn*>())
            list->m_kept = {};
    }
    // The scroll range and the heights above the row may still change (rows measured, the page
    // laid out): while the row holds focus, the view goes on showing it, until someone scrolls.
    m_followed = rowAt(index);
    showInView(index);
    refresh();
}

bool LazyColumn::focusNextPrevChild(bool next) {
    QWidget* focus = QApplication::focusWidget();
    const int index = rowOf(focus);
    if (index < 0)
        return QWidget::focusNextPrevChild(next);
    if (m_readByRow)
        return leaveColumn(next);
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

bool LazyColumn::rowInView(int index) const {
    if (!m_viewport)
        return true;
    const QRect view = viewRect();
    const int top = rowTop(index);
    return top <= view.bottom() && top + heightOf(index) > view.top();
}

bool LazyColumn::enter(bool next, Qt::FocusReason reason) {
    if (count() == 0)
        return false;
    computeTops();
    // The rows in view, in the walk's direction, then on past the view's edge.
    QList<int> order;
    const int first = firstVisibleRow();
    if (first >= 0) {
        for (int i = first; i < count() && rowInView(i); ++i)
            order << i;
    }
    if (!next)
        std::reverse(order.begin(), order.end());
    const int step = next ? 1 : -1;
    const int from = order.isEmpty() ? (next ? 0 : count() - 1) : order.last() + step;
    for (int j = from, probed = 0; j >= 0 && j < count() && probed < kLazyTabProbe; j += step, ++probed)
        order << j;
    for (int i : std::as_const(order)) {
        const QList<QWidget*> stops = tabStopsOf(ensureBuilt(i));
        if (stops.isEmpty())
            continue;
        scrollToRow(i);
        (next ? stops.first() : stops.last())->setFocus(reason);
        return true;
    }
    return false;
}

void LazyColumn::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (!m_readByRow || count() == 0)
        return;
    // The list's Tab stop: on to the row read last while it is in view, else the first in view
    // (coming back with Shift+Tab, the last in view).
    int row = m_readRow >= 0 && m_readRow < count() && rowInView(m_readRow) ? m_readRow : -1;
    if (row < 0) {
        row = std::max(0, firstVisibleRow());
        if (event->reason() == Qt::BacktabFocusReason) {
            while (row + 1 < count() && rowInView(row + 1))
                ++row;
        }
    }
    focusRow(row, {}, event->reason());
}

int LazyColumn::rowForKey(int from, int key) const {
    const int last = count() - 1;
    const int page = std::max(1, viewRect().height());
    switch (key) {
    case Qt::Key_Up:
        return from > 0 ? from - 1 : -1;
    case Qt::Key_Down:
        return from < last ? from + 1 : -1;
    case Qt::Key_Home:
        return 0;
    case Qt::Key_End:
        return last;
    case Qt::Key_PageUp:
        return from > 0 ? rowAtY(std::max(0, rowTop(from) - page)) : -1;
    case Qt::Key_PageDown: {
        if (from >= last)
            return -1;
        const int to = rowAtY(std::min(totalHeight() - 1, rowTop(from) + page));
        return std::max(from + 1, to);
    }
    default:
        return -1;
    }
}

void LazyColumn::keyPressEvent(QKeyEvent* event) {
    const int from = m_readByRow ? rowOf(QApplication::focusWidget()) : -1;
    if (from < 0 || event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int key = event->key();
    const bool moves = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Home ||
                       key == Qt::Key_End || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
    if (!moves) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    const int to = rowForKey(from, key);
    // A keyboard move: the row shows the focus layer as a Tab to it would.
    if (to >= 0)
        focusRow(to, {}, Qt::TabFocusReason);
}

void LazyColumn::leaveTheView() {
    m_kept = {};
    m_followed = nullptr;
}

void LazyColumn::followFocusedRow() {
    // A move of the view not yet told (the area moves its content first): told, it decides.
    if (!m_followed || (m_bar && m_bar->value() != m_lastValue))
        return;
    QWidget* focus = QApplication::focusWidget();
    const int index = rowOf(m_followed);
    // Not before the focus has arrived: a row is scrolled to before it is focused.
    if (index >= 0 && focus && (focus == m_followed || m_followed->isAncestorOf(focus)))
        showInView(index);
}

void LazyColumn::showInView(int index) {
    if (!m_area || !m_area->widget())
        return;
    computeTops();
    const int h = heightOf(index);
    const QPoint at = mapTo(m_area->widget(), QPoint(0, m_tops[index]));
    const QScopedValueRollback moving(m_movingView, true);
    m_area->ensureVisible(at.x(), at.y() + h / 2, 0, h / 2 + 1);
}

void LazyColumn::focusRow(int index, FocusPick pick, Qt::FocusReason reason) {
    if (index < 0 || index >= count())
        return;
    m_pendingFocus = {index, std::move(pick), reason};
    takePendingFocus();
}

void LazyColumn::takePendingFocus() {
    if (m_pendingFocus.index < 0 || !isVisible() || !testAttribute(Qt::WA_Resized) || width() <= 0)
        return;
    PendingFocus pending = std::move(m_pendingFocus);
    m_pendingFocus = {};
    QWidget* row = ensureBuilt(pending.index);
    scrollToRow(pending.index);
    if (row->isHidden()) {
        row->setGeometry(0, rowTop(pending.index), width(), heightOf(pending.index));
        row->show();
    }
    focusIn(row, pending.pick, pending.reason);
}

void LazyColumn::focusIn(QWidget* row, const FocusPick& pick, Qt::FocusReason reason) {
    QWidget* target = pick ? pick(row) : nullptr;
    if (!target) {
        const QList<QWidget*> stops = tabStopsOf(row);
        if (!stops.isEmpty())
            target = stops.first();
        else if (row->focusPolicy() != Qt::NoFocus)
            target = row;
    }
    // A row left with nothing to focus (a decided card) hands the focus to the page's heading.
    if (!target)
        target = FocusPlace::headingFor(this);
    if (!target)
        return;
    target->setFocus(reason);
    if (m_readByRow)
        m_readRow = rowOf(target);
}

bool LazyColumn::leaveColumn(bool next) {
    // The rows join the focus chain at their column, in list order, but a row built later than
    // its neighbours may lack its place: past the column's ends, the next stop is the first one
    // outside it, and another list is entered by its rows in view.
    const Qt::FocusReason reason = next ? Qt::TabFocusReason : Qt::BacktabFocusReason;
    QSet<const LazyColumn*> entered;
    QWidget* w = this;
    for (;;) {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == this)
            return QWidget::focusNextPrevChild(next);
        if (isAncestorOf(w) || w->window() != window())
            continue;
        // A list stands at its own place in the chain, wherever its rows' controls went.
        LazyColumn* other = qobject_cast<LazyColumn*>(w);
        if (other && !other->isAncestorOf(this) && other->isVisible() && !other->isReadByRow()) {
            if (!entered.contains(other)) {
                entered.insert(other);
                if (other->enter(next, reason))
                    return true;
            }
            continue;
        }
        // Another list's row control: that list is entered by its rows in view. A part of a row
        // that takes no focus stays behind in the chain where the row was built: it says nothing.
        other = nullptr;
        const bool stop = (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
        for (QWidget* up = w->parentWidget(); up && !other && stop; up = up->parentWidget())
            other = qobject_cast<LazyColumn*>(up);
        if (other && other != this && !other->isAncestorOf(this)) {
            if (!entered.contains(other) && other->isVisible()) {
                entered.insert(other);
                if (other->enter(next, reason))
                    return true;
            }
            continue;
        }
        if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isVisible() && w->isEnabled() &&
            !w->focusProxy()) {
            w->setFocus(reason);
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
    case QEvent::Wheel:
        leaveTheView();
        break;
    case QEvent::KeyPress:
        // A key nobody below took reaches the view: the scroll area may scroll by it.
        if (watched == m_viewport)
            leaveTheView();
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
