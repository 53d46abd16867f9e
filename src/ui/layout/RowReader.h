#pragma once

#include <QRect>
#include <QString>
#include <Qt>

class QKeyEvent;
class QWidget;

namespace vorimo {

class LazyColumn;

// The keys that move the focus between the rows of a LazyColumn, building the rows as they come:
// Page Up and Page Down move it with the view, a page up to the first row wholly in it or a page
// down to the last, Home and End to the list's first and last rows; in a list read by row (rows
// without actions of their own: the list is one Tab stop that hands focus to a row) also Up and
// Down, and so in a list whose rows are read besides their controls (to their readings). The row
// the focus lands on is scrolled wholly into view. Down or Page Down past the last row tells a
// screen reader the list ends there.
class RowReader final {
public:
    // What a reader is told when Down finds no row below.
    static QString endOfTheList();

    explicit RowReader(LazyColumn& column);

    // The row the list hands focus to when it takes it. Tab back from the side the list was left
    // by (Shift+Tab from below after a Tab out of it, Tab from above after a Shift+Tab out):
    // the row left, wherever the view has gone. Tab from above otherwise: the first row in view
    // (the first row when none is); Shift+Tab from below: the last in view (the last row). Any
    // other way in: the row read last while it is in view, else the first in view.
    int rowToEnter(Qt::FocusReason reason) const;
    // The row now read (focused); -1 for none.
    void read(int index) { m_readRow = index; }
    // Tab (next) or Shift+Tab leaves the list from row `index`, until leavingDone().
    void leaving(int index, bool next);
    void leavingDone() { m_leaving = false; }
    // The focus moved from `old` to `now`: out of the list other than by leaving(), it keeps no
    // row to come back to.
    void focusChanged(const QWidget* old, const QWidget* now);
    // Moves the focus by the key when it is one of the list's; false for a key it leaves alone.
    bool keyPressed(QKeyEvent* event);
    // The row `key` moves the focus to from row `from`, the view standing at `view` (the
    // column's own view when empty); -1 for none.
    int rowForKey(int from, int key, QRect view = {}) const;

private:
    // Builds the rows a page key aims at (a view's height beyond the view's edge), so that the
    // page is reckoned by their heights, not by the estimate; the view as it stands among the
    // rows so measured.
    QRect measurePage(int key);
    // In a list of controls: the row with one nearest `to` on the way back to `from`, else the
    // first beyond `to`; -1 for none.
    int rowWithControl(int from, int to, int key) const;

    LazyColumn& m_column;
    int m_readRow = -1;
    // The row the focus left the list from by Tab or Shift+Tab, and which way.
    struct LeftRow {
        int index = -1;
        bool downward = false;
    };
    LeftRow m_left;
    bool m_leaving = false; // the focus is leaving the list by Tab or Shift+Tab now
};

} // namespace vorimo
