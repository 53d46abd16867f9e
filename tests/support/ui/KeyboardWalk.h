#pragma once

// A keyboard user's walk through a screen: real key presses through QTest on whatever holds the
// focus, each followed by the check of FocusChecks.h once the work the key started has settled.

#include "support/WaitLimit.h"
#include "support/ui/FocusChecks.h"

#include "ui/kit/FocusLanding.h"
#include "ui/layout/LazyColumn.h"

#include <QApplication>
#include <QKeySequence>
#include <QList>
#include <QString>
#include <QtTest>

namespace vorimo::test {

struct WalkKey {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = {};
    int times = 1;
};

// Whether every list shown in `window` has built the rows within reach of its view: rows built
// after the focus arrived may still move it.
inline bool walkListsBuilt(const QWidget* window) {
    for (const LazyColumn* list : window->findChildren<LazyColumn*>()) {
        if (list->isVisible() && list->isBuildingAhead())
            return false;
    }
    return true;
}

inline QString walkKeyName(const WalkKey& k) {
    return QKeySequence(int(k.modifiers) | int(k.key)).toString();
}

// Presses the keys on the focus (on `window` while nothing holds it) and checks the focus after
// each: the first fault, with the key that brought it, or empty when every press was right.
inline QString walkByKeys(QWidget* window, const QList<WalkKey>& keys) {
    int pressed = 0;
    for (const WalkKey& k : keys) {
        for (int i = 0; i < k.times; ++i) {
            QWidget* target = QApplication::focusWidget();
            QTest::keyClick(target ? target : window, k.key, k.modifiers);
            ++pressed;
            // What the key started (rows built, a view scrolled to the focus) settles first.
            waitUntil([window] { return walkListsBuilt(window); });
            waitUntil([] { return focusFault(false).isEmpty(); });
            const QString fault = focusFault(true);
            if (!fault.isEmpty())
                return QStringLiteral("after %1 (key %2): %3").arg(walkKeyName(k)).arg(pressed).arg(fault);
        }
    }
    return {};
}

// Where a walk starts: the focus where the page put it, else where it lands on the page.
inline QString startWalkOn(QWidget* page) {
    if (!QApplication::focusWidget())
        FocusLanding::focusIn(page);
    waitUntil([] { return focusFault(false).isEmpty(); });
    return focusFault(true);
}

} // namespace vorimo::test
