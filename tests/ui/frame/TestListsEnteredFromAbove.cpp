// Every list whose rows take Tab, on the benchmarks' large group: Tab from the control above
// the list lands on its first row with a control, and does so again after the focus has left
// the list upward, whether it left from the first row at once or after walking down and back;
// whatever the window's size, also when only a part of the first row is in view or the list
// lies below the view.

#include "support/WaitLimit.h"
#include "support/ui/AccessibleEventLog.h"
#include "support/ui/FocusChecks.h"
#include "support/ui/LargeGroupWorld.h"
#include "support/ui/RoutedWorld.h"
#include "support/ui/ScreenReaderListening.h"

#include "ui/kit/TabStop.h"
#include "ui/layout/LazyColumn.h"
#include "ui/routing/Router.h"

#include <QAccessible>
#include <QApplication>
#include <QtTest>

#include <map>
#include <memory>

using namespace vorimo;
using namespace vorimo::test;

namespace {

// The page's lists shown now, in the order they were built (a replaced one waits for deletion
// beside them hidden).
QList<LazyColumn*> enteredListsOn(QWidget* page) {
    QList<LazyColumn*> shown;
    for (LazyColumn* list : page->findChildren<LazyColumn*>()) {
        if (list->isVisible())
            shown << list;
    }
    return shown;
}

// The row of `list` holding the focus; -1 when the focus is outside it.
int enteredRowOf(LazyColumn* list) {
    return list ? list->rowOf(QApplication::focusWidget()) : -1;
}

void enteredPress(Qt::Key key) {
    QTest::keyClick(QApplication::focusWidget(), key);
}

// The focus shown wholly in view once the key's work has settled; the fault otherwise.
QString enteredFocusFault() {
    waitUntil([] { return focusFault(false).isEmpty(); });
    return focusFault(false);
}

} // namespace

class TestListsEnteredFromAbove final : public QObject {
    Q_OBJECT

private slots:
    void cleanupTestCase() { m_worlds.clear(); }

    void tabFromAboveLandsOnTheFirstRow_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("location");
        QTest::addColumn<int>("listIndex");
        const QSize narrow(420, 860);
        const QSize wide(1100, 860);
        // The merry-go-round's next winners begin at the foot of the view at 1100 by 860, and
        // lie wholly below it at 420 by 500.
        for (const QSize& size : {narrow, wide, QSize(420, 500)}) {
            const auto row = [&size](const char* name, const char* location, int listIndex) {
                QTest::addRow("%dx%d: %s", size.width(), size.height(), name)
                    << size << QString::fromLatin1(location) << listIndex;
            };
            row("next winners", "/money?tab=chama", 0);
            row("loans", "/money?tab=loans", 0);
            row("applications", "/money?tab=applications", 0);
            row("members", "/members", 0);
            row("meetings", "/group?tab=meetings", 0);
            row("welfare claims", "/group?tab=welfare", 0);
        }
        // The payouts made, below the next winners: entered from the last of them.
        QTest::addRow("420x860: payouts made") << narrow << QStringLiteral("/money?tab=chama") << 1;
    }
    void tabFromAboveLandsOnTheFirstRow() {
        QFETCH(QSize, size);
        QFETCH(QString, location);
        QFETCH(int, listIndex);
        RoutedWorld* w = m_worlds.at(size);
        QVERIFY(w);
        w->go(QStringLiteral("/home"));
        w->go(location);
        ScreenHarness::settle(20);
        QWidget* page = w->router->currentPage();
        QVERIFY(page);
        LazyColumn* list = enteredListsOn(page).value(listIndex);
        QVERIFY(list && list->count() > 0);
        QWidget* first = list->nearestStop(0);
        QVERIFY(first);
        const int firstRow = list->rowOf(first);

        // The control above the list: where Shift+Tab from its first row goes.
        list->focusRow(firstRow, {}, Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), first);
        enteredPress(Qt::Key_Backtab);
        QWidget* above = QApplication::focusWidget();
        QVERIFY(above && enteredRowOf(list) < 0);
        QCOMPARE(enteredFocusFault(), QString());

        for (const int walked : {0, 0, 3}) {
            // A reader is told of the row only, never of the list standing in for it.
            AccessibleEventLog log;
            QVERIFY(setScreenReaderListening(true));
            enteredPress(Qt::Key_Tab);
            setScreenReaderListening(false);
            const QList<AccessibleEventRecord> told = log.ofType(QAccessible::Focus);
            QVERIFY(!told.isEmpty());
            QCOMPARE(told.last().object.data(), QApplication::focusWidget());
            for (const AccessibleEventRecord& event : told)
                QVERIFY(event.object.data() != list);
            QCOMPARE(enteredRowOf(list), firstRow);
            QCOMPARE(QApplication::focusWidget(), TabStop::stopsOf(list->rowAt(firstRow)).value(0));
            QCOMPARE(enteredFocusFault(), QString());
            // Down the list a few stops and back to its first row.
            for (int i = 0; i < walked; ++i)
                enteredPress(Qt::Key_Tab);
            QVERIFY(walked == 0 || enteredRowOf(list) > firstRow);
            for (int i = 0; i < walked; ++i)
                enteredPress(Qt::Key_Backtab);
            QCOMPARE(enteredRowOf(list), firstRow);
            // Out upward, where the focus came from.
            enteredPress(Qt::Key_Backtab);
            QCOMPARE(QApplication::focusWidget(), above);
            QCOMPARE(enteredFocusFault(), QString());
        }
    }

private:
    // The group takes a while to make: one world a window size for the class.
    LargeGroupWorlds m_worlds;
};

QTEST_MAIN(TestListsEnteredFromAbove)
#include "TestListsEnteredFromAbove.moc"
