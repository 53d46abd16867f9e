#pragma once

#include "ui/layout/RowGeometry.h"

#include <QEvent>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QVector>
#include <QWidget>

#include <functional>
#include <memory>

class QScrollArea;
class QScrollBar;

namespace vorimo {

class KeptRow;
class RowReader;
class TabWeave;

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
// the rows farthest from the view are deleted and built again when they come back; a row holding
// focus is never let go.
//
// The keyboard walks the rows in list order, however and whenever they were built: a row's
// controls take their place in the Tab order after the row before it (or the column itself),
// Tab and Shift+Tab from a row's last or first control move into the neighbouring row, building
// it and scrolling it into view, and past the ends into the next control outside (into another
// column by its first or last row in view); every row's controls are reached so, however many
// rows without controls lie between. Tab from outside lands on the first row in view
// (Shift+Tab from after it on the last), never on one off screen. Rows named by setRowKeys carry their key
// (FocusKey), so FocusPlace finds a row again, built or not. Without a scroll area around it,
// the column builds every row.
//
// Its parts: RowGeometry (where the rows stand), TabWeave (the Tab order), RowReader (the keys of
// a list read by row) and KeptRow (the row that holds the view).
class LazyColumn final : public QWidget {
    Q_OBJECT

public:
    using RowFactory = std::function<QWidget*(int index)>;
    using RowKey = std::function<QString(int index)>;
    // Picks the control of a row to focus; null for none.
    using FocusPick = std::function<QWidget*(QWidget* row)>;

    static constexpr int kKeptRows = 120;
    // How long an idle turn may build rows ahead of the view.
    static constexpr int kAheadBudgetMs = 4;
    // How long the margin waits for the view's paint before it is built regardless.
    static constexpr int kAheadUnpaintedMs = 50;

    LazyColumn(int count, RowFactory build, int estimatedHeight, int spacing = 0, QWidget* parent = nullptr);

    ~LazyColumn() override;

    int count() const { return m_geometry.count(); }
    // Names row i across rebuilds ("member:M011"): its FocusKey, and what indexOfKey looks for.
    void setRowKeys(RowKey keyOf);
    // The row whose key is `key`, built or not; -1 when none is.
    int indexOfKey(const QString& key) const;
    // The index of the built row that is `widget` or holds it; -1 when none does.
    int rowOf(const QWidget* widget) const;
    // The key setRowKeys gives row i; empty without keys.
    QString keyOf(int index) const;
    // Tells from the records which rows may hold a Tab stop (false only for a row that certainly
    // holds none, a decided card): Tab, and the search for the nearest action, pass the others
    // without building them. Without it every row may.
    void setRowMayTakeTab(std::function<bool(int index)> mayTake);
    bool rowMayTakeTab(int index) const;
    // The first Tab stop of the row nearest `index` that has one, `index` itself first, then at
    // each distance the row after before the row before; the rows it finds are built. Null when
    // no row has one.
    QWidget* nearestStop(int index);
    // Rows without actions of their own, read one at a time: the column is one Tab stop that
    // hands focus to a row (back from the side it was left by, the row left; else the first row
    // in view, or with Shift+Tab the last: RowReader::rowToEnter), the
    // arrow keys, Page Up, Page Down, Home and End move between the rows, building them as they
    // come, and Tab and Shift+Tab leave the list. Each row (or its focus proxy) takes focus. A
    // reader knows the column as a list, named by its accessible name (its section's heading),
    // told before the row it hands focus to. In a list of controls Page Up, Page Down, Home and
    // End move the focus to a row's control the same way.
    void setReadByRow(bool on);
    bool isReadByRow() const { return m_readByRow; }
    // Rows of controls that also tell something (a card's figures above its buttons), `readingOf`
    // picking the part of a row that reads it (it takes focus, by Tab only where the row has
    // controls, before them). Up and Down move the focus from row to row to their readings, and
    // Page Up, Page Down, Home and End move it to the row they aim at, whatever controls the rows
    // hold; Tab walks the controls, past rows without any. Tab from outside, with no control in
    // view or beyond, lands on the reading of the first row in view (Shift+Tab on the last), and
    // a row left without controls keeps the focus on its reading.
    void setRowReading(FocusPick readingOf);
    bool readsRows() const { return bool(m_readingOf); }

    // A row in the view: the first row reaching into it, and how far its top lies below the
    // view's top (negative when it starts above). index is -1 when no row is in view.
    struct RowPlace {
        int index = -1;
        int offset = 0;
    };
    RowPlace placeInView() const;
    // Scrolls so that the row's top lies `offset` below the view's top, and keeps it there while
    // the rows around it are built and measured, until something else moves the view (the user,
    // a row scrolled to, a control outside the list taking focus): a reload reopens the list at
    // the row the user was at, whatever the heights of the rows above it.
    void keepRowAt(int index, int offset);

    // Builds the row, scrolls it into view and focuses what `pick` chooses in it (its first
    // control when `pick` chooses nothing, else the row itself if it takes focus). Before the
    // column is laid out, this waits for it; a later call replaces a waiting one.
    void focusRow(int index, FocusPick pick = {}, Qt::FocusReason reason = Qt::OtherFocusReason);
    // The row at `index` if it is built, else null.
    QWidget* rowAt(int index) const;
    int builtCount() const;
    // Whether rows within reach of the view wait for an idle turn to be built.
    bool isBuildingAhead() const { return m_aheadPosted || m_ahead.isActive(); }
    // Builds the row at `index` if needed and returns it, without scrolling.
    QWidget* ensureBuilt(int index);
    // Scrolls the scroll area around the column until the row at `index` is in view; while the
    // row (or a control in it) holds focus, the view follows it as heights and the scroll range
    // settle, until something else moves the view.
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
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    friend class TabWeave;
    friend class RowReader;
    friend class KeptRow;

    // What a refresh builds: the rows in view only, or also the margin, within the budget.
    enum class Building { InView, Ahead };

    void watchScrollArea();
    void refresh(Building building = Building::InView);
    void queueRefresh();
    void layoutRows();
    // The rows within a screen of the view, as the heights stand now.
    RowGeometry::Range reach() const;
    // The view of the scroll area in the column's coordinates; empty without one.
    QRect viewRect() const;
    QWidget* build(int index);
    void measure(int index);
    void dropFarRows(const RowGeometry::Range& reach);
    bool rowInView(int index) const;
    void takePendingFocus();
    void setRowFocusPolicy(QWidget* row);
    void focusIn(QWidget* row, const FocusPick& pick, Qt::FocusReason reason);

    RowFactory m_build;
    RowKey m_keyOf;
    FocusPick m_readingOf;
    std::function<bool(int)> m_mayTakeTab;
    struct PendingFocus {
        int index = -1;
        FocusPick pick;
        Qt::FocusReason reason = Qt::OtherFocusReason;
    };
    PendingFocus m_pendingFocus;
    bool m_readByRow = false;
    RowGeometry m_geometry;
    std::unique_ptr<TabWeave> m_weave;
    std::unique_ptr<RowReader> m_reader;
    std::unique_ptr<KeptRow> m_hold;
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
