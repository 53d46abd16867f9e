#pragma once

#include <QEvent>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QVector>
#include <QWidget>

#include <functional>

class QScrollArea;
class QScrollBar;

namespace vorimo {

// A column of `count` rows, `spacing` apart, that builds a row only once it comes within a
// screen of the view of the scroll area holding the column (at any depth, inside cards too).
// The rows reaching into the view are built at once, in the turn that brings them there; the
// rest of that screen's margin is built in idle turns after the view has painted, nearest first,
// a few milliseconds a turn, so a scroll step's frame holds only what it shows. Its height is known
// from the start: a row not yet built counts as `estimatedHeight` until the
// first row is measured, then as that row; a built row counts as measured at the column's width.
// So the scroll bar is right before anything scrolls, and a list of rows of one height keeps its
// place exactly.
//
// A built row is kept with its state (hidden while out of reach) up to kKeptRows; beyond that
// the rows farthest from the view are deleted and built again when they come back. Tab and
// Shift+Tab from a row's last or first control move into the neighbouring row, building it and
// scrolling it into view. Without a scroll area around it, the column builds every row.
class LazyColumn final : public QWidget {
    Q_OBJECT

public:
    using RowFactory = std::function<QWidget*(int index)>;

    static constexpr int kKeptRows = 120;
    // How long an idle turn may build rows ahead of the view.
    static constexpr int kAheadBudgetMs = 4;
    // How long the margin waits for the view's paint before it is built regardless.
    static constexpr int kAheadUnpaintedMs = 50;

    LazyColumn(int count, RowFactory build, int estimatedHeight, int spacing = 0, QWidget* parent = nullptr);

    int count() const { return static_cast<int>(m_heights.size()); }
    // The row at `index` if it is built, else null.
    QWidget* rowAt(int index) const;
    int builtCount() const;
    // Whether rows within reach of the view wait for an idle turn to be built.
    bool isBuildingAhead() const { return m_aheadPosted || m_ahead.isActive(); }
    // Builds the row at `index` if needed and returns it, without scrolling.
    QWidget* ensureBuilt(int index);
    // Scrolls the scroll area around the column until the row at `index` is in view.
    void scrollToRow(int index);
    // The row's top edge in the column, as known now.
    int rowTop(int index) const;
    // The first row reaching into the scroll area's view; -1 when none does.
    int firstVisibleRow() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The height as known now, whatever the width: a scroll area sizes its content by it.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

signals:
    // New rows were built (after scrolling, a resize or a reload of the column).
    void rowsBuilt();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Reach {
        int first = 0;
        int last = -1;
    };
    // What a refresh builds: the rows in view only, or also the margin, within the budget.
    enum class Building { InView, Ahead };

    void watchScrollArea();
    void refresh(Building building = Building::InView);
    void queueRefresh();
    void layoutRows();
    // The rows within a screen of the view, as the heights stand now.
    Reach reach() const;
    // The rows of `within` in the order they are built: those in the view, then by distance.
    QList<int> byNearness(const Reach& within) const;
    QRect viewRect() const;
    int rowAtY(int y) const;
    int heightOf(int index) const;
    int totalHeight() const;
    void computeTops();
    QWidget* build(int index);
    void measure(int index);
    void dropFarRows(const Reach& reach);
    int rowContaining(const QWidget* widget) const;
    static QList<QWidget*> tabStopsOf(QWidget* row);
    bool leaveColumn(bool next);

    RowFactory m_build;
    int m_estimate;
    int m_spacing;
    bool m_estimateMeasured = false;
    QVector<int> m_heights;    // measured height, or -1
    QVector<int> m_measuredAt; // the width each height was measured at
    QVector<int> m_tops;
    bool m_topsDirty = true;
    QVector<QPointer<QWidget>> m_rows;
    QList<int> m_builtOrder;
    QHash<const QWidget*, int> m_indexOf;
    QPointer<QScrollArea> m_area;
    QPointer<QWidget> m_viewport;
    QPointer<QScrollBar> m_bar;
    QList<QPointer<QWidget>> m_watched;
    bool m_refreshing = false;
    bool m_again = false;
    bool m_queued = false;
    static QEvent::Type aheadEventType();
    QTimer m_ahead; // an idle turn to build the rest of the reach
    bool m_aheadPosted = false;
    bool m_aheadAfterPaint = false;
};

} // namespace vorimo
