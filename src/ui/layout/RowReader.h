#pragma once

#include <Qt>

class QKeyEvent;

namespace vorimo {

class LazyColumn;

// The keys of a LazyColumn read by row (rows without actions of their own): the list is one Tab
// stop that hands focus to a row, and Up, Down, Page Up, Page Down, Home and End move the focus
// between the rows, building them as they come.
class RowReader final {
public:
    explicit RowReader(LazyColumn& column);

    // The row the list hands focus to when it takes it: the one read last while it is in view,
    // else the first in view (coming back with Shift+Tab, the last in view).
    int rowToEnter(Qt::FocusReason reason) const;
    // The row now read (focused); -1 for none.
    void read(int index) { m_readRow = index; }
    // Moves the focus by the key when it is one of the list's; false for a key it leaves alone.
    bool keyPressed(QKeyEvent* event);
    // The row `key` moves the focus to from row `from`; -1 for none.
    int rowForKey(int from, int key) const;

private:
    LazyColumn& m_column;
    int m_readRow = -1;
};

} // namespace vorimo
