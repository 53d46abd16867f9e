#pragma once

#include <QPointer>
#include <Qt>

class QWidget;

namespace vorimo {

class LazyColumn;

// Weaves the rows of a LazyColumn into the window's Tab order, however and whenever they were
// built: a row's controls stand after the row before it (or the column itself), Tab and
// Shift+Tab from a row's last or first control move into the neighbouring row with a control,
// building it and scrolling it into view, and past the ends into the next control outside
// (into another column by its first or last row in view). Tab from outside lands on the first
// row in view (Shift+Tab from after it on the last), never on one off screen.
class TabWeave final {
public:
    explicit TabWeave(LazyColumn& column);

    // Puts a row just built after the last control of the nearest row above that has one.
    void place(int index, QWidget* row);
    // Keeps the first control of the first row in view right after the column in the focus
    // chain, and the last of the last row in view at the end of the column's run.
    void placeEntryPoints();
    // Tab (next) or Shift+Tab from `focus`, a control in row `index`.
    bool moveFrom(QWidget* focus, int index, bool next);
    // Tab or Shift+Tab arriving from outside: the first or last row in view with a control.
    bool enter(bool next, Qt::FocusReason reason);
    // Past the column's ends: the next stop outside it.
    bool leave(bool next);
    // Whether the list may hold controls: a row built so far had one, or the records tell.
    bool holdsControls() const;

private:
    LazyColumn& m_column;
    int m_entryFirst = 0;
    int m_entryLast = -1;
    QPointer<QWidget> m_head;
    QPointer<QWidget> m_tail;
    bool m_placedStops = false; // a row built so far had a control
};

} // namespace vorimo
