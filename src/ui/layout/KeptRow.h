#pragma once

#include "ui/layout/LazyColumn.h"

#include <QPointer>

class QScrollBar;

namespace vorimo {

// Which row of a LazyColumn holds its scroll area's view, and keeps holding it while the rows
// around it are built and measured and the scroll range settles: a row kept at an offset below
// the view's top (a reload reopening the list where the user was), or the row scrolled to last,
// followed while it holds focus. Either lets go once something else moves the view: the user,
// a wheel, a key the view takes, another list, a control outside taking focus.
class KeptRow final {
public:
    explicit KeptRow(LazyColumn& column);

    // The row to keep `offset` below the view's top, until the view is moved by someone else.
    void keep(int index, int offset);
    void forgetKept() { m_kept = {}; }
    // Puts the kept row back at its place, as the heights stand now.
    void applyKept();
    // Follows `row` while it (or a control in it) holds focus.
    void follow(QWidget* row) { m_followed = row; }
    // Scrolls the followed row back into view while it holds focus.
    void followFocused();
    // Scrolls the view until the row is in view, as the view's own move.
    void showInView(int index);
    // The user moves the view: neither a kept row nor a followed one holds it any longer.
    void letGo();

    // The scroll bar that moves the view; its moves are told through scrolled().
    void watch(QScrollBar* bar);
    void scrolled(int value);
    void focusChanged(QWidget* old, QWidget* now);

private:
    // A move of the view not yet told (the area moves its content first): told, it decides.
    bool moveUntold() const;

    LazyColumn& m_column;
    LazyColumn::RowPlace m_kept;
    QPointer<QWidget> m_followed;
    bool m_movingView = false; // the column itself is moving the view
    int m_lastValue = 0;
};

} // namespace vorimo
