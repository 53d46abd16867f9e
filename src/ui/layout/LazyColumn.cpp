#include "ui/layout/LazyColumn.h"

#include "ui/kit/FocusKey.h"
#include "ui/kit/TabStop.h"
#include "ui/layout/AccessibleRowList.h"
#include "ui/layout/FocusPlace.h"
#include "ui/layout/KeptRow.h"
#include "ui/layout/RowReader.h"
#include "ui/layout/TabWeave.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <utility>

namespace vorimo {
LazyColumn::LazyColumn(int count, RowFactory build, int estimatedHeight, int spacing, QWidget* parent)
    : QWidget(parent)
    , m_build(std::move(build))
    , m_geometry(count, estimatedHeight, spacing)
    , m_weave(std::make_unique<TabWeave>(*this))
    , m_reader(std::make_unique<RowReader>(*this))
    , m_hold(std::make_unique<KeptRow>(*this))
    , m_rows(std::max(0, count)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_ahead.setSingleShot(true);
    connect(&m_ahead, &QTimer::timeout, this, [this] { refresh(Building::Ahead); });
    AccessibleRowList::install();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        m_hold->focusChanged(old, now);
        m_reader->focusChanged(old, now);
    });
}

LazyColumn::~LazyColumn() = default;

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

void LazyColumn::setRowMayTakeTab(std::function<bool(int)> mayTake) {
    m_mayTakeTab = std::move(mayTake);
}

bool LazyColumn::rowMayTakeTab(int index) const {
    return index >= 0 && index < count() && (!m_mayTakeTab || rowAt(index) || m_mayTakeTab(index));
}

QWidget* LazyColumn::nearestStop(int index) {
    const auto stopOf = [this](int i) -> QWidget* {
        if (!rowMayTakeTab(i))
            return nullptr;
        const QList<QWidget*> stops = TabStop::stopsOf(ensureBuilt(i));
        return stops.isEmpty() ? nullptr : stops.first();
    };
    for (int d = 0; index - d >= 0 || index + d < count(); ++d) {
        if (QWidget* after = stopOf(index + d))
            return after;
        if (QWidget* before = d > 0 ? stopOf(index - d) : nullptr)
            return before;
    }
    return nullptr;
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

void LazyColumn::setRowReading(FocusPick readingOf) {
    m_readingOf = std::move(readingOf);
}

void LazyColumn::setRowFocusPolicy(QWidget* row) {
    if (m_readByRow)
        row->setFocusPolicy(Qt::ClickFocus);
}

LazyColumn::RowPlace LazyColumn::placeInView() const {
    RowPlace place;
    place.index = firstVisibleRow();
    if (place.index >= 0)
        place.offset = m_geometry.topOf(place.index) - viewRect().top();
    return place;
}

void LazyColumn::keepRowAt(int index, int offset) {
    if (index < 0 || index >= count())
        return;
    m_hold->keep(index, offset);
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
    return build(index);
}

int LazyColumn::rowTop(int index) const {
    return m_geometry.topOf(index);
}

QSize LazyColumn::sizeHint() const {
    int width = 0;
    for (int i : m_builtOrder)
        if (QWidget* row = rowAt(i)) {
            width = row->sizeHint().width();
            break;
        }
    return {width, m_geometry.totalHeight()};
}

QSize LazyColumn::minimumSizeHint() const {
    return {0, m_geometry.totalHeight()};
}

int LazyColumn::heightForWidth(int) const {
    return m_geometry.totalHeight();
}

QRect LazyColumn::viewRect() const {
    if (!m_viewport || !m_viewport->isAncestorOf(this))
        return {};
    return {mapFrom(m_viewport, QPoint(0, 0)), m_viewport->size()};
}

RowGeometry::Range LazyColumn::reach() const {
    // Nothing scrolls it: every row is in view.
    return m_viewport ? m_geometry.reach(viewRect()) : m_geometry.all();
}

int LazyColumn::firstVisibleRow() const {
    return m_geometry.firstInView(viewRect());
}

bool LazyColumn::rowInView(int index) const {
    return !m_viewport || m_geometry.reachesInto(index, viewRect());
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
        m_hold->watch(m_bar);
        // After the area has moved its content: the view is where it now is.
        connect(m_bar, &QScrollBar::valueChanged, this, [this](int value) {
            m_hold->scrolled(value);
            refresh();
        });
        // The user's own scroll ends a kept row's hold on the view.
        connect(m_bar, &QScrollBar::sliderPressed, this, [this] { m_hold->letGo(); });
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
    const int totalBefore = m_geometry.totalHeight();
    bool built = false;
    bool waiting = false;
    // Built rows correct the heights, which moves what is within reach: a few rounds settle it.
    for (int round = 0; round < 4; ++round) {
        m_again = false;
        waiting = false;
        const QRect view = viewRect();
        bool changed = false;
        for (int i : m_geometry.byNearness(reach(), view)) {
            if (!rowAt(i)) {
                const bool inView = !m_viewport || m_geometry.reachesInto(i, view);
                if (!inView && (building == Building::InView || spent.elapsed() >= kAheadBudgetMs)) {
                    waiting = true;
                    continue;
                }
                build(i);
                built = true;
                changed = true;
            } else if (!m_geometry.isMeasuredAt(i, width())) {
                const int before = m_geometry.heightOf(i);
                measure(i);
                changed = changed || before != m_geometry.heightOf(i);
            }
        }
        if (!changed && !m_again)
            break;
    }
    const RowGeometry::Range r = reach();
    layoutRows();
    dropFarRows(r);
    if (!m_readByRow && m_viewport)
        m_weave->placeEntryPoints();
    const int total = m_geometry.totalHeight();
    if (total != totalBefore || height() != total) {
        updateGeometry();
        // Now, so the rows at the foot are not cut until the layout comes round to it.
        resize(width(), total);
    }
    m_refreshing = false;
    m_hold->applyKept();
    m_hold->followFocused();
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
    const RowGeometry::Range r = reach();
    QWidget* focus = QApplication::focusWidget();
    for (int i : std::as_const(m_builtOrder)) {
        QWidget* row = rowAt(i);
        if (!row)
            continue;
        if (r.contains(i) || (focus && (row == focus || row->isAncestorOf(focus)))) {
            row->setGeometry(0, m_geometry.topOf(i), width(), m_geometry.heightOf(i));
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
    if (!m_readByRow)
        m_weave->place(index, row);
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
    m_geometry.setMeasured(index, h, w);
}

void LazyColumn::dropFarRows(const RowGeometry::Range& reach) {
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
        if (reach.contains(i))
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

void LazyColumn::scrollToRow(int index) {
    if (!ensureBuilt(index))
        return;
    // Asked for a row: that row is the place now, not one kept from a reload.
    if (m_area && m_area->widget()) {
        for (LazyColumn* list : m_area->widget()->findChildren<LazyColumn*>())
            list->m_hold->forgetKept();
    }
    // The scroll range and the heights above the row may still change (rows measured, the page
    // laid out): while the row holds focus, the view goes on showing it, until someone scrolls.
    m_hold->follow(rowAt(index));
    m_hold->showInView(index);
    refresh();
}

bool LazyColumn::focusNextPrevChild(bool next) {
    QWidget* focus = QApplication::focusWidget();
    const int index = rowOf(focus);
    if (index < 0)
        return QWidget::focusNextPrevChild(next);
    if (m_readByRow) {
        m_reader->leaving(index, next);
        const bool left = m_weave->leave(next);
        m_reader->leavingDone();
        return left;
    }
    return m_weave->moveFrom(focus, index, next);
}

void LazyColumn::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (!m_readByRow) {
        // Standing in for rows in view without controls: on to the nearest row with one, else
        // past the list.
        const bool next = event->reason() != Qt::BacktabFocusReason;
        const Qt::FocusReason reason = next ? Qt::TabFocusReason : Qt::BacktabFocusReason;
        if (!hasFocus() || m_weave->enter(next, reason))
            return;
        // Nothing to press from here on: the rows are still read, from the view.
        if (m_readingOf && count() > 0)
            focusRow(m_reader->rowToEnter(reason), m_readingOf, reason);
        else
            m_weave->leave(next);
        return;
    }
    if (count() == 0)
        return;
    // The list's Tab stop: on to a row. A reader hears the list first, then the row: Qt tells of
    // the list only once this returns, after the row, and that late word is screened out as the
    // list no longer holds the focus.
    if (QAccessible::isActive()) {
        QAccessibleEvent told(this, QAccessible::Focus);
        QAccessible::updateAccessibility(&told);
    }
    focusRow(m_reader->rowToEnter(event->reason()), {}, event->reason());
}

void LazyColumn::keyPressEvent(QKeyEvent* event) {
    if (!m_reader->keyPressed(event))
        QWidget::keyPressEvent(event);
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
        row->setGeometry(0, m_geometry.topOf(pending.index), width(), m_geometry.heightOf(pending.index));
        row->show();
    }
    focusIn(row, pending.pick, pending.reason);
}

void LazyColumn::focusIn(QWidget* row, const FocusPick& pick, Qt::FocusReason reason) {
    QWidget* target = pick ? pick(row) : nullptr;
    if (!target) {
        const QList<QWidget*> stops = TabStop::stopsOf(row);
        if (!stops.isEmpty())
            target = stops.first();
        else if (row->focusPolicy() != Qt::NoFocus)
            target = row;
    }
    // A row left with nothing to press (a decided card) keeps the focus on its reading; without
    // one it hands the focus to the nearest action of the list, else to the page's heading.
    if (!target && m_readingOf)
        target = m_readingOf(row);
    if (!target && !m_readByRow && m_weave->holdsControls()) {
        target = nearestStop(rowOf(row));
        if (target)
            scrollToRow(rowOf(target));
    }
    if (!target)
        target = FocusPlace::headingFor(this);
    if (!target)
        return;
    target->setFocus(reason);
    if (m_readByRow)
        m_reader->read(rowOf(target));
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
        const RowGeometry::Range r = reach();
        for (int i = r.first; i <= r.last; ++i)
            m_geometry.forgetMeasure(i);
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
        m_hold->letGo();
        break;
    case QEvent::KeyPress:
        // A key nobody below took reaches the view: the scroll area may scroll by it.
        if (watched == m_viewport)
            m_hold->letGo();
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
