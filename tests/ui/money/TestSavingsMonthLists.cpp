// The savings tab's month lists of the benchmarks' large group (3,000 savings a month name), at
// 420 wide, by keys: a list is entered again on the row it was left from, by the side it was
// left by, whatever the view did meanwhile; entered afresh from above, on its first row; and
// whatever row takes the focus lies wholly in view, clear of the floating "Record savings".

#include "support/WaitLimit.h"
#include "support/ui/FocusChecks.h"
#include "support/ui/LargeGroupWorld.h"
#include "support/ui/RoutedWorld.h"

#include "ui/kit/Chip.h"
#include "ui/layout/LazyColumn.h"
#include "ui/money/SavingsTab.h"
#include "ui/routing/Router.h"

#include <QApplication>
#include <QtTest>

#include <memory>

using namespace vorimo;
using namespace vorimo::test;

namespace {

// Where the focus is: "<month> row <i>" in a month's list, "chip" on the filter chip, else the
// control's class and name.
QString monthListPlace() {
    QWidget* focus = QApplication::focusWidget();
    if (qobject_cast<Chip*>(focus))
        return QStringLiteral("chip");
    for (QWidget* up = focus; up; up = up->parentWidget()) {
        if (auto* list = qobject_cast<LazyColumn*>(up))
            return list->accessibleName() + QStringLiteral(" row ") + QString::number(list->rowOf(focus));
    }
    return focus ? QString::fromLatin1(focus->metaObject()->className()) + QLatin1Char(' ') +
                       focus->accessibleName()
                 : QStringLiteral("nothing");
}

// The large group at 420 by 860, its window the active one; each test its own, so the lists
// remember nothing of another test's walk.
std::unique_ptr<RoutedWorld> monthListsWorld() {
    std::unique_ptr<RoutedWorld> world = largeGroupWorld(QSize(420, 860));
    if (!world)
        return nullptr;
    world->h().frame().activateWindow();
    if (!QTest::qWaitForWindowActive(&world->h().frame(), waitLimitMs()))
        return nullptr;
    return world;
}

struct MonthStep {
    Qt::Key key;
    QString lands;
};

} // namespace

class TestSavingsMonthLists final : public QObject {
    Q_OBJECT

private slots:
    void theMonthListsKeepTheRowLeftAndShowIt() {
        const std::unique_ptr<RoutedWorld> world = monthListsWorld();
        RoutedWorld* w = world.get();
        QVERIFY(w);
        w->go(QStringLiteral("/money?tab=savings"));
        ScreenHarness::settle(20);
        QWidget* page = w->router->currentPage();
        QVERIFY(page);
        auto* chip = page->findChild<Chip*>();
        QVERIFY(chip);
        chip->setFocus(Qt::TabFocusReason);

        const QList<MonthStep> steps{
            {Qt::Key_Tab, QStringLiteral("December row 0")},
            {Qt::Key_Down, QStringLiteral("December row 1")},
            {Qt::Key_Down, QStringLiteral("December row 2")},
            {Qt::Key_Down, QStringLiteral("December row 3")},
            {Qt::Key_Down, QStringLiteral("December row 4")},
            // Left downward from row 4: November is entered afresh from above, on its first row.
            {Qt::Key_Tab, QStringLiteral("November row 0")},
            {Qt::Key_Down, QStringLiteral("November row 1")},
            {Qt::Key_Down, QStringLiteral("November row 2")},
            // Back up into December, far above the view now: the row left.
            {Qt::Key_Backtab, QStringLiteral("December row 4")},
            // November, left upward from row 2, entered again from above.
            {Qt::Key_Tab, QStringLiteral("November row 2")},
            {Qt::Key_Tab, QStringLiteral("October row 0")},
            {Qt::Key_Backtab, QStringLiteral("November row 2")},
            {Qt::Key_Backtab, QStringLiteral("December row 4")},
            {Qt::Key_Backtab, QStringLiteral("chip")},
            // December, left upward from row 4, entered again from above.
            {Qt::Key_Tab, QStringLiteral("December row 4")},
        };
        int pressed = 0;
        for (const MonthStep& step : steps) {
            QTest::keyClick(QApplication::focusWidget(), step.key);
            ++pressed;
            QCOMPARE(monthListPlace(), step.lands);
            waitUntil([] { return focusFault(false).isEmpty(); });
            QVERIFY2(focusFault(false).isEmpty(),
                     qPrintable(QStringLiteral("key %1: %2").arg(pressed).arg(focusFault(false))));
        }

        // Entered afresh from above (the focus came to the chip by other means): the first row.
        chip->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(chip, Qt::Key_Tab);
        QCOMPARE(monthListPlace(), QStringLiteral("December row 0"));
    }

    // Tab through every month's list to the floating button and back: each row that takes the
    // focus lies wholly in view, clear of the button, once what the key started has settled.
    void tabBetweenTheMonthListsShowsTheRow() {
        const std::unique_ptr<RoutedWorld> world = monthListsWorld();
        RoutedWorld* w = world.get();
        QVERIFY(w);
        w->go(QStringLiteral("/money?tab=savings"));
        ScreenHarness::settle(20);
        QWidget* page = w->router->currentPage();
        QVERIFY(page);
        auto* chip = page->findChild<Chip*>();
        QVERIFY(chip);
        chip->setFocus(Qt::TabFocusReason);
        const QStringList months{
            QStringLiteral("December"),  QStringLiteral("November"), QStringLiteral("October"),
            QStringLiteral("September"), QStringLiteral("August"),   QStringLiteral("July"),
            QStringLiteral("June"),      QStringLiteral("May"),      QStringLiteral("April"),
            QStringLiteral("March"),     QStringLiteral("February"), QStringLiteral("January")};
        QStringList walk = months;
        walk << QStringLiteral("vorimo::Button Record savings");
        for (auto it = months.crbegin(); it != months.crend(); ++it)
            walk << *it;
        walk << QStringLiteral("chip");
        for (int i = 0; i < walk.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), i <= months.size() ? Qt::Key_Tab : Qt::Key_Backtab);
            const QString lands = months.contains(walk[i]) ? walk[i] + QStringLiteral(" row 0") : walk[i];
            QCOMPARE(monthListPlace(), lands);
            waitUntil([] { return focusFault(false).isEmpty(); });
            QVERIFY2(focusFault(false).isEmpty(),
                     qPrintable(lands + QStringLiteral(": ") + focusFault(false)));
        }
    }
};

QTEST_MAIN(TestSavingsMonthLists)
#include "TestSavingsMonthLists.moc"
