/*
 * Switches one content slot between placeholder, data and error views, and turns pulls, upward
 * wheel turns and F5 into refreshes. The show methods open a swap on the slot and pass it to
 * setContent, which records the new state and drops any gesture under way. Mouse and wheel input
 * comes through a filter on the application, installed while the view is shown. Every trigger ends
 * in startRefresh, which launches runRefresh detached; that finishes in endRefresh. The
 * m_refreshing flag ties these together, so a view swapped in halfway still shows the running
 * refresh.
 */
#include "ui/blocks/AsyncViewBase.h"

#include "data/errors/DescribeError.h"
#include "session/reporting/DetachedTask.h"
#include "ui/blocks/Entrance.h"
#include "ui/blocks/RefreshIndicator.h"
#include "ui/kit/Button.h"
#include "ui/views/ErrorState.h"
#include "ui/views/ListSkeleton.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace vorimo {
namespace {

constexpr int kIndicatorTop = 16;

} // namespace

AsyncViewBase::AsyncViewBase(QWidget* parent)
    : QWidget(parent) {
    // A click on the content focuses the view, so that F5 reaches it.
    setFocusPolicy(Qt::ClickFocus);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_slot = ContentSlot(m_layout);
    // Kept out of the layout, so it floats over the content and takes no space; placeIndicator
    // gives it its position.
    m_indicator = new RefreshIndicator(this);
    m_indicator->hide();
    auto* f5 =
        new QShortcut(QKeySequence(Qt::Key_F5), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, this, [this] { startRefresh(); });
}

AsyncViewBase::~AsyncViewBase() {
    if (m_filtering)
        qApp->removeEventFilter(this);
}

ErrorState* AsyncViewBase::errorState() const {
    return m_showing == Showing::Error ? qobject_cast<ErrorState*>(m_content) : nullptr;
}

QAbstractScrollArea* AsyncViewBase::pullArea() const {
    return m_showing == Showing::Data ? ScrollPlace::outermostIn(m_content) : nullptr;
}

void AsyncViewBase::setLoading(QWidget* placeholder) {
    // A placeholder on screen is not deleted here, because it is still m_content. By the time
    // showPlaceholder swaps it out, m_placeholder names the new one, so setContent does not spare
    // the old one for a later load.
    const bool shown = m_showing == Showing::Placeholder;
    if (m_placeholder && m_placeholder != placeholder && !shown)
        m_placeholder->deleteLater();
    m_placeholder = placeholder;
    if (m_placeholder) {
        m_placeholder->setParent(this);
        m_placeholder->hide();
    }
    if (shown)
        showPlaceholder();
}

bool AsyncViewBase::isSpinnerShown() const {
    return !m_indicator->isHidden();
}

bool AsyncViewBase::startRefresh() {
    if (m_refreshing || !m_onRefresh)
        return false;
    // During the first load there is nothing to refresh yet.
    if (m_showing != Showing::Data && m_showing != Showing::Error)
        return false;
    // Set before the task starts: a refresh that finishes without suspending reaches endRefresh
    // inside startDetached, and the flag must already be there for it to clear.
    m_refreshing = true;
    if (m_showing == Showing::Data) {
        placeIndicator();
        m_indicator->show();
        m_indicator->raise();
    }
    if (ErrorState* error = errorState(); error && error->retryButton())
        error->retryButton()->setBusy(true);
    startDetached(runRefresh(QPointer<AsyncViewBase>(this), m_onRefresh));
    return true;
}

// Static, with its arguments held by value: the coroutine keeps its own copy of the callback and
// may outlive the view. If the view is gone when the wait ends, `self` is null and nothing is
// touched.
QCoro::Task<void> AsyncViewBase::runRefresh(QPointer<AsyncViewBase> self, Refresh refresh) {
    try {
        QCoro::Task<void> running = refresh();
        co_await std::move(running);
    } catch (...) {
        // The failure shows through the value: the provider holds it as its error.
    }
    if (self)
        self->endRefresh();
}

void AsyncViewBase::endRefresh() {
    m_refreshing = false;
    m_indicator->hide();
    // Looked up again, since the content may have been swapped while the refresh ran. The signal
    // comes last, so a listener can already start another refresh.
    if (ErrorState* error = errorState(); error && error->retryButton())
        error->retryButton()->setBusy(false);
    emit refreshFinished();
}

void AsyncViewBase::showPlaceholder() {
    if (m_showing == Showing::Placeholder && m_content == m_placeholder && m_placeholder)
        return;
    if (!m_placeholder)
        m_placeholder = new ListSkeleton(8, QMargins(16, 8, 16, 16), this);
    ContentSlot::Swap swap(m_slot, this);
    setContent(swap, m_placeholder, Showing::Placeholder);
}

void AsyncViewBase::showData(QWidget* view) {
    showData([view] { return view; });
}

void AsyncViewBase::showData(const std::function<QWidget*()>& build) {
    ContentSlot::Swap swap(m_slot, this);
    setContent(swap, build(), Showing::Data);
}

void AsyncViewBase::showError(const std::exception_ptr& error) {
    ContentSlot::Swap swap(m_slot, this);
    auto* view = new ErrorState(describeError(error), [this] { startRefresh(); });
    // An error can land before the refresh that caused it has ended; its new button then starts
    // busy, and endRefresh frees it.
    if (m_refreshing && view->retryButton())
        view->retryButton()->setBusy(true);
    setContent(swap, view, Showing::Error);
}

void AsyncViewBase::setContent(ContentSlot::Swap& swap, QWidget* view, Showing showing) {
    QWidget* old = m_content;
    m_content = view;
    m_showing = showing;
    // The pull was measured against the old view's scroll area, so it does not carry over: 120 of
    // wheel travel gathered before a swap counts for nothing after it.
    m_dragging = false;
    m_overscroll = 0;
    // The placeholder is kept for the next load.
    if (old && old == m_placeholder)
        swap.spare(old);
    if (old != view) {
        swap.put(view);
    } else if (view && isVisible()) {
        view->show();
    }
    // The spinner belongs to data only. Data that lands while a refresh still runs gets it back,
    // and it is raised because a newly added view would otherwise cover it.
    if (showing != Showing::Data)
        m_indicator->hide();
    else if (m_refreshing)
        m_indicator->show();
    m_indicator->raise();
    // Data already on screen: what replaces it does not enter again.
    if (showing == Showing::Data && isVisible())
        settleEntrances(this);
}

void AsyncViewBase::placeIndicator() {
    m_indicator->move((width() - RefreshIndicator::kEdge) / 2, kIndicatorTop);
}

void AsyncViewBase::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeIndicator();
}

void AsyncViewBase::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_showing == Showing::Data)
        settleEntrances(this);
    if (!m_filtering) {
        qApp->installEventFilter(this);
        m_filtering = true;
    }
}

void AsyncViewBase::hideEvent(QHideEvent* event) {
    if (m_filtering) {
        qApp->removeEventFilter(this);
        m_filtering = false;
    }
    // With the filter gone the release would never arrive here, so the drag is given up.
    m_dragging = false;
    QWidget::hideEvent(event);
}

bool AsyncViewBase::inPullArea(QObject* watched) const {
    if (!watched->isWidgetType())
        return false;
    QAbstractScrollArea* area = pullArea();
    if (!area)
        return false;
    // The type check above makes this cast valid, as an application filter also sees objects that
    // are not widgets. Scroll bars lie outside the viewport, so dragging one is no pull.
    auto* widget = static_cast<QWidget*>(watched);
    return widget == area->viewport() || area->viewport()->isAncestorOf(widget);
}

bool AsyncViewBase::atTop() const {
    QAbstractScrollArea* area = pullArea();
    return area && area->verticalScrollBar()->value() <= area->verticalScrollBar()->minimum();
}

bool AsyncViewBase::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        return handleMouse(watched, event);
    case QEvent::Wheel:
        return handleWheel(watched, event);
    default:
        return false;
    }
}

bool AsyncViewBase::handleMouse(QObject* watched, QEvent* event) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    // Global, so that positions compare even when events arrive through different widgets.
    const qreal y = mouse->globalPosition().y();
    if (event->type() == QEvent::MouseButtonPress) {
        // The same press passes here again for each parent it propagates to.
        if (!m_dragging && mouse->button() == Qt::LeftButton && inPullArea(watched) && atTop()) {
            m_dragging = true;
            m_dragArmed = false;
            m_dragStart = y;
        }
        return false;
    }
    if (!m_dragging)
        return false;
    if (event->type() == QEvent::MouseMove) {
        // Worked out anew on each move: pressed at 300, the pull arms at 380 (80 is at least 72)
        // and disarms when dragged back to 340.
        m_dragArmed = y - m_dragStart >= kPullDistance;
        return false;
    }
    if (mouse->button() != Qt::LeftButton)
        return false;
    // Cleared before the release sent below, which passes through this filter too and must go on
    // to the control.
    m_dragging = false;
    // The release position counts as well, in case no move event reported the last stretch.
    if (!m_dragArmed && y - m_dragStart < kPullDistance)
        return false;
    m_dragArmed = false;
    // The drag was a pull, not a click: the pressed control is released away from itself.
    if (watched->isWidgetType()) {
        QMouseEvent away(QEvent::MouseButtonRelease, QPointF(-1e6, -1e6), QPointF(-1e6, -1e6), Qt::LeftButton,
                         Qt::NoButton, mouse->modifiers());
        QCoreApplication::sendEvent(watched, &away);
    }
    startRefresh();
    return true;
}

bool AsyncViewBase::handleWheel(QObject* watched, QEvent* event) {
    QAbstractScrollArea* area = pullArea();
    // Counted once, where it reaches the area's viewport after every child let it pass.
    if (!area || watched != area->viewport())
        return false;
    const int dy = static_cast<QWheelEvent*>(event)->angleDelta().y();
    // A downward or purely sideways turn, or one away from the top, starts the count over. Two
    // usual notches of 120 in a row reach 240 and refresh. The event is passed on either way.
    if (dy <= 0 || !atTop()) {
        m_overscroll = 0;
        return false;
    }
    m_overscroll += dy;
    if (m_overscroll >= kWheelOverscroll) {
        m_overscroll = 0;
        startRefresh();
    }
    return false;
}

} // namespace vorimo
