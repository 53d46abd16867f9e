// The savings tab's month lists of the benchmarks' large group (3,000 savings a month name), at
// 420 wide, by keys: a list is entered again on the row it was left from, by the side it was
// left by, whatever the view did meanwhile; entered afresh from above, on its first row; and
// whatever row takes the focus lies wholly in view, clear of the floating "Record savings".

#include "support/WaitLimit.h"
#include "support/ui/FocusChecks.h"
#include "support/ui/LargeGroupWorld.h"
#include "support/ui/RoutedWorld.h"

#include "ui/kit/Chip.h"
#include "ui/kit/TextLabel.h"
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

// The large group (or the demo group) at 420 by 860, its window the active one; each test its
// own, so the lists remember nothing of another test's walk.
std::unique_ptr<RoutedWorld> monthListsWorld(bool demo = false) {
    std::unique_ptr<RoutedWorld> world;
    if (demo) {
        world = std::make_unique<RoutedWorld>();
        if (!world->signInDemo(false))
            return nullptr;
    } else {
        world = largeGroupWorld(QSize(420, 860));
    }
    if (!world)
        return nullptr;
    world->h().frame().activateWindow();
    if (!QTest::qWaitForWindowActive(&world->h().frame(), waitLimitMs()))
        return nullptr;
    return world;
}

// The savings tab of `w` on screen with the focus on its filter chip, above the month lists;
// null when no chip shows.
Chip* focusOnSavingsChip(RoutedWorld& w) {
    w.go(QStringLiteral("/money?tab=savings"));
    ScreenHarness::settle(20);
    QWidget* page = w.router->currentPage();
    auto* chip = page ? page->findChild<Chip*>() : nullptr;
    if (chip)
        chip->setFocus(Qt::TabFocusReason);
    return chip;
}

// Whether every list of the page has built the rows within reach of the view.
bool monthListsBuilt(QWidget* page) {
    for (const LazyColumn* list : page->findChildren<LazyColumn*>()) {
        if (list->isVisible() && list->isBuildingAhead())
            return false;
    }
    return true;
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
        Chip* chip = focusOnSavingsChip(*w);
        QVERIFY(chip);
        QWidget* page = w->router->currentPage();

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
            waitUntil([page] { return monthListsBuilt(page); });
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
    // focus lies wholly in view, clear of the button, once what the key started has settled. On
    // the large group and on the demo group, whose long names wrap on some rows: rows built
    // after the focus arrived move it.
    void tabBetweenTheMonthListsShowsTheRow_data() {
        QTest::addColumn<bool>("demo");
        QTest::newRow("large group") << false;
        QTest::newRow("demo group") << true;
    }
    void tabBetweenTheMonthListsShowsTheRow() {
        QFETCH(bool, demo);
        const std::unique_ptr<RoutedWorld> world = monthListsWorld(demo);
        RoutedWorld* w = world.get();
        QVERIFY(w);
        Chip* chip = focusOnSavingsChip(*w);
        QVERIFY(chip);
        QWidget* page = w->router->currentPage();
        // Down the months, each entered on its first row, and out past the last (the button
        // stands before the chip); then back up, each entered again on the row it was left from.
        QStringList walked{QStringLiteral("chip")};
        const auto step = [&walked, page](Qt::Key key) -> QString {
            QTest::keyClick(QApplication::focusWidget(), key);
            walked << monthListPlace();
            // The rows built after the focus arrived, then the view.
            waitUntil([page] { return monthListsBuilt(page); });
            waitUntil([] { return focusFault(false).isEmpty(); });
            const QString fault = focusFault(false);
            return fault.isEmpty() ? QString() : walked.last() + QStringLiteral(": ") + fault;
        };
        auto* savings = page->findChild<SavingsTab*>();
        QVERIFY(savings);
        while (walked.size() < 40 && savings->isAncestorOf(QApplication::focusWidget())) {
            QCOMPARE(step(Qt::Key_Tab), QString());
            QVERIFY2(walked.last().endsWith(QStringLiteral(" row 0")) ||
                         !savings->isAncestorOf(QApplication::focusWidget()),
                     qPrintable(walked.join(QStringLiteral(", "))));
        }
        QVERIFY2(walked.size() > 5, qPrintable(walked.join(QStringLiteral(", "))));
        const QStringList down = walked;
        for (qsizetype i = down.size() - 2; i >= 0; --i) {
            QCOMPARE(step(Qt::Key_Backtab), QString());
            QCOMPARE(walked.last(), down[i]);
        }
    }
};

QTEST_MAIN(TestSavingsMonthLists)
#include "TestSavingsMonthLists.moc"
