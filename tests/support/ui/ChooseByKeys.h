#pragma once

// Choosing in a drop-down by keys, as a user does: Down opens the list on its current row (the
// chosen item, else the first), Down or Up walks the list, Return chooses the row reached.

#include "support/WaitLimit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTest>

namespace vorimo::test {

// Where the keys of an open list go: the focused widget inside its pop-up, else the list.
inline QWidget* keysOfOpenList(QComboBox* combo) {
    QWidget* focus = QApplication::focusWidget();
    QWidget* popup = combo->view()->window();
    return focus && (focus == popup || popup->isAncestorOf(focus)) ? focus : combo->view();
}

// Opens `combo`'s list by Down, walks to `row` and chooses it by Return; true once the list has
// closed on that row.
inline bool chooseRowByKeys(QComboBox* combo, int row) {
    QWidget* active = QApplication::activeWindow();
    QTest::keyClick(combo, Qt::Key_Down);
    QAbstractItemView* list = combo->view();
    if (!waitUntil([list] { return list->isVisible(); }))
        return false;
    for (int i = 0; i < combo->count() && list->currentIndex().row() != row; ++i)
        QTest::keyClick(keysOfOpenList(combo), list->currentIndex().row() < row ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(keysOfOpenList(combo), Qt::Key_Return);
    if (!waitUntil([list] { return !list->isVisible(); }) || combo->currentIndex() != row)
        return false;
    // The offscreen platform leaves no window active once a pop-up closed; a real one gives the
    // activation back to the window the pop-up was opened from.
    QCoreApplication::processEvents();
    if (active && QApplication::activeWindow() != active) {
        active->activateWindow();
        QApplication::setActiveWindow(active);
    }
    return !active || waitUntil([active] { return QApplication::activeWindow() == active; });
}

} // namespace vorimo::test
