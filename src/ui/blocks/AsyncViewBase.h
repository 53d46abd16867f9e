#pragma once

#include "ui/layout/ContentSlot.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <exception>
#include <functional>

class QAbstractScrollArea;
class QVBoxLayout;

namespace vorimo {

class ErrorState;
class RefreshIndicator;

// What AsyncView shows, without its type: the loading placeholder, the data's view inside
// pull-to-refresh, or the error view with a retry. A refresh started here (a pull, F5 or "Try
// again") runs one at a time: another asked for meanwhile starts nothing. Its failure ends it
// quietly: the error reaches the view through the value it shows.
//
// Pull-to-refresh works on the data view's outermost scroll area: a drag down of at least
// kPullDistance that starts with the area at its top, or wheel turns upwards of kWheelOverscroll
// in all while it is at its top. F5 refreshes while the focus is inside the view.
class AsyncViewBase : public QWidget {
    Q_OBJECT

public:
    using Refresh = std::function<QCoro::Task<void>()>;
    enum class Showing { Nothing, Placeholder, Data, Error };

    static constexpr int kPullDistance = 72;
    static constexpr int kWheelOverscroll = 240;

    Showing showing() const { return m_showing; }
    // The view shown now: placeholder, data view or error view.
    QWidget* content() const { return m_content; }
    // Null unless the error view is shown.
    ErrorState* errorState() const;
    // The outermost scroll area of the data view; null when it has none or data is not shown.
    QAbstractScrollArea* pullArea() const;

    void setOnRefresh(Refresh onRefresh) { m_onRefresh = std::move(onRefresh); }
    // Replaces the default placeholder (a ListSkeleton); the view takes it.
    void setLoading(QWidget* placeholder);

    // Runs the refresh unless one of this view's own runs, showing the spinner over data (or the
    // retry button busy) until it ends. False when nothing started.
    bool startRefresh();
    bool isRefreshing() const { return m_refreshing; }
    bool isSpinnerShown() const;

signals:
    void refreshFinished();

protected:
    explicit AsyncViewBase(QWidget* parent = nullptr);
    ~AsyncViewBase() override;

    void showPlaceholder();
    // The three replace what is shown in the view's content slot (ContentSlot): focus inside it is
    // kept in place, over earlier data the scroll place too (at the same row of a keyed list,
    // LazyColumn::setRowKeys, else at the same offset), and no entrance plays again.
    void showData(QWidget* view);
    // The same with the view `build` makes, begun before it is built: building it may take over
    // widgets of the view shown (cards kept across a reload, a part that lives on), which would
    // move the focus.
    void showData(const std::function<QWidget*()>& build);
    void showError(const std::exception_ptr& error);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setContent(ContentSlot::Swap& swap, QWidget* view, Showing showing);
    void endRefresh();
    void placeIndicator();
    bool inPullArea(QObject* watched) const;
    bool atTop() const;
    bool handleMouse(QObject* watched, QEvent* event);
    bool handleWheel(QObject* watched, QEvent* event);

    static QCoro::Task<void> runRefresh(QPointer<AsyncViewBase> self, Refresh refresh);

    QVBoxLayout* m_layout = nullptr;
    ContentSlot m_slot;
    QWidget* m_content = nullptr;
    QWidget* m_placeholder = nullptr;
    RefreshIndicator* m_indicator = nullptr;
    Showing m_showing = Showing::Nothing;
    Refresh m_onRefresh;
    bool m_refreshing = false;
    bool m_filtering = false;
    // The drag of a pull: where it started, and whether it went far enough.
    bool m_dragging = false;
    qreal m_dragStart = 0;
    bool m_dragArmed = false;
    int m_overscroll = 0;
};

} // namespace vorimo
