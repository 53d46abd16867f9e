/*
 * Runs the app shell inside a whole routed window and checks that its tabs, the router's location
 * and what a screen reader is told stay in step. Each test starts a RouterWorld, signs in, and
 * then looks up the shell on the router's current page, in that order. Taps and key presses go in
 * at the destinations and are judged by the location that results, while go() moves the router and
 * the selected tab is checked. A destination's position counts only the tabs now shown, so it
 * shifts when a permission hides one.
 */
#include "support/ui/RouterWorld.h"
#include "support/ui/ScreenshotLooks.h"
#include "ui/blocks/NavDestination.h"
#include "ui/routing/NavigationShell.h"
#include "ui/shell/AppShell.h"

#include <QAccessible>
#include <QtTest>

using namespace vorimo;
using namespace vorimo::test;

namespace {

// Tries the page itself first, because findChild searches only below the widget it is called on.
// Gives null when there is no page or no shell on it.
AppShell* shellOf(RouterWorld& w) {
    // The shell sits inside the tour's launcher.
    QWidget* page = w.router->currentPage();
    if (auto* shell = qobject_cast<AppShell*>(page))
        return shell;
    return page ? page->findChild<AppShell*>() : nullptr;
}

// Keeps the order of destinations(), so comparing the list checks the tabs' order as well as which
// are there.
QStringList labelsOf(const AppShell& shell) {
    QStringList out;
    for (NavDestination* d : shell.destinations())
        out << d->tab().label;
    return out;
}

} // namespace

class TestAppShell final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { prepareViews(); }

    // A tap gives a selection click, then shows the branch where the user left it; a second tap
    // on the current tab drops the query.
    void taps() {
        RouterWorld w;
        QVERIFY(w.start());
        QVERIFY(w.signInDemo(false));
        AppShell* shell = shellOf(w);
        QVERIFY(shell);
        QCOMPARE(labelsOf(*shell), (QStringList{"Home", "Members", "Money", "Group", "Profile"}));
        w.router->go(QStringLiteral("/money?tab=loans"));
        QCOMPARE(shell->selectedPosition(), 2);
        QVERIFY(shell->destinations()[2]->isSelected());
        QTest::mouseClick(shell->destinations()[3], Qt::LeftButton);
        QCOMPARE(w.router->location(), QStringLiteral("/group"));
        // One click so far, for the tap on Group: moving by go() gives none.
        QCOMPARE(w.haptics->count(HapticKind::SelectionClick), 1);
        QTest::mouseClick(shell->destinations()[2], Qt::LeftButton);
        QCOMPARE(w.router->location(), QStringLiteral("/money?tab=loans"));
        QTest::mouseClick(shell->destinations()[2], Qt::LeftButton);
        QCOMPARE(w.router->location(), QStringLiteral("/money"));
        // Three taps, three clicks: the tap on the tab that was already current counts too.
        QCOMPARE(w.haptics->count(HapticKind::SelectionClick), 3);
        // The keyboard works the same way.
        shell->destinations()[4]->setFocus();
        QTest::keyClick(shell->destinations()[4], Qt::Key_Space);
        QCOMPARE(w.router->location(), QStringLiteral("/profile"));
    }

    // Widening across 840 switches bar and rail without losing any branch's place.
    void barAndRail() {
        RouterWorld w;
        QVERIFY(w.start());
        QVERIFY(w.signInDemo(false));
        w.router->go(QStringLiteral("/money?tab=loans"));
        w.router->go(QStringLiteral("/group"));
        AppShell* shell = shellOf(w);
        // The page pointers are taken before the resizes. Finding the same ones afterwards shows
        // that the branches were kept and not built again, which would lose their state.
        QWidget* money = w.router->navigationShell()->branchPage(2);
        QWidget* group = w.router->navigationShell()->branchPage(3);
        // 839 and 840 are the two sides of the switch: the last width with the bar and the first
        // with the rail. Events are processed after each resize so that the shell has acted on it.
        w.window.resize(839, 800);
        QCoreApplication::processEvents();
        QVERIFY(!shell->isRail());
        QVERIFY(shell->navBar()->isVisible());
        w.window.resize(840, 800);
        QCoreApplication::processEvents();
        QVERIFY(shell->isRail());
        QVERIFY(!shell->navBar()->isVisible());
        QCOMPARE(w.router->navigationShell()->branchPage(2), money);
        QCOMPARE(w.router->navigationShell()->branchPage(3), group);
        QCOMPARE(w.router->location(), QStringLiteral("/group"));
        QVERIFY(shell->destinations()[3]->isSelected());
        // The rail's tour has no spotlight; the bar's highlights its cells.
        for (const TourStep& step : shell->tourSteps())
            QVERIFY(step.key.isNull());
        w.window.resize(420, 860);
        QCoreApplication::processEvents();
        QVERIFY(!shell->isRail());
        const QList<TourStep> steps = shell->tourSteps();
        QCOMPARE(steps.size(), 5);
        // A bar step points at the whole bar and names the cell by its slot, so Money has slot 2.
        QCOMPARE(steps[2].key.data(), shell->navBar());
        QCOMPARE(steps[2].slot, 2);
        QTest::mouseClick(shell->destinations()[2], Qt::LeftButton);
        // Money still has its query after going from bar to rail and back, though Group was the
        // branch shown meanwhile.
        QCOMPARE(w.router->location(), QStringLiteral("/money?tab=loans"));
    }

    // The rail's and the bar's destinations stand in a page-tab list, as a screen's own tabs
    // do: a reader hears each as a page tab of the list, "4 of 5", selected while it is.
    void theDestinationsAreAPageTabList_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("rail") << 1280;
        QTest::newRow("bar") << 420;
    }
    void theDestinationsAreAPageTabList() {
        QFETCH(int, width);
        RouterWorld w;
        QVERIFY(w.start());
        QVERIFY(w.signInDemo(false));
        w.window.resize(width, 800);
        QCoreApplication::processEvents();
        w.router->go(QStringLiteral("/group"));
        AppShell* shell = shellOf(w);
        QVERIFY(shell);
        const QList<NavDestination*> destinations = shell->destinations();
        QCOMPARE(destinations.size(), 5);
        // The list is reached through the first tab's accessible parent, the way a reader climbs
        // the tree, so it does not matter whether bar or rail is showing.
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(destinations[0])->parent();
        QVERIFY(list);
        QCOMPARE(list->role(), QAccessible::PageTabList);
        QCOMPARE(list->childCount(), 5);
        for (int i = 0; i < destinations.size(); ++i) {
            QAccessibleInterface* tab = QAccessible::queryAccessibleInterface(destinations[i]);
            QCOMPARE(tab->role(), QAccessible::PageTab);
            // Comparing pointers works because Qt keeps one accessible interface for each object
            // and hands out the same one again.
            QCOMPARE(list->child(i), tab);
            QCOMPARE(list->indexOfChild(tab), i);
            // Group, at position 3, is the current location, so that tab alone may be selected.
            // The state is a bit field, hence the cast to bool before comparing.
            QCOMPARE(bool(tab->state().selected), i == 3);
        }
        QTest::mouseClick(destinations[1], Qt::LeftButton);
        QVERIFY(QAccessible::queryAccessibleInterface(destinations[1])->state().selected);
        QVERIFY(!QAccessible::queryAccessibleInterface(destinations[3])->state().selected);
    }

    // The tabs follow the signed-in user; a branch without a tab selects the first one.
    void tabsFollowThePermissions() {
        RouterWorld w;
        QVERIFY(w.start());
        QVERIFY(w.signInServer(meWith(true, {"canViewMembers"})));
        AppShell* shell = shellOf(w);
        QCOMPARE(labelsOf(*shell), (QStringList{"Home", "Members", "Money", "Group", "Profile"}));
        w.router->go(QStringLiteral("/members"));
        QCOMPARE(shell->selectedPosition(), 1);
        // The permission withdrawn: before the redirect acts the first tab shows selected.
        w.session.server.on("GET", "/v1/auth/me", FakeReply::success(meWith(true, {})));
        QVERIFY(await(w.auth().refreshProfile()).ok());
        QCoreApplication::processEvents();
        QCOMPARE(labelsOf(*shell), (QStringList{"Home", "Money", "Group", "Profile"}));
        QCOMPARE(w.router->location(), QStringLiteral("/home"));
        QCOMPARE(shell->selectedPosition(), 0);
        w.router->go(QStringLiteral("/money"));
        // Money was at position 2 while Members was shown; with that tab gone it is at 1.
        QCOMPARE(shell->selectedPosition(), 1);
        // With false as the first argument the labels change to the member's own wording, and
        // Members stays away even though canViewMembers is granted.
        w.session.server.on("GET", "/v1/auth/me", FakeReply::success(meWith(false, {"canViewMembers"})));
        QVERIFY(await(w.auth().refreshProfile()).ok());
        QCoreApplication::processEvents();
        QCOMPARE(labelsOf(*shell), (QStringList{"My chama", "My money", "Group", "Profile"}));
        for (NavDestination* d : shell->destinations())
            QCOMPARE(d->accessibleName(), d->tab().label);
    }

    void screenshots_data() { addScreenshotLookTable(); }
    void screenshots() {
        QFETCH(bool, dark);
        QFETCH(QSize, size);
        // The look is set before the world is built, and the call at the end without arguments
        // puts back the one the other tests start from.
        prepareViews(dark ? Brightness::Dark : Brightness::Light);
        RouterWorld w(false);
        QVERIFY(w.start());
        QVERIFY(w.signInDemo(false));
        w.router->go(QStringLiteral("/money"));
        const QString name = ScreenshotLook{dark, size}.sized(QStringLiteral("shell"));
        QVERIFY(!saveScreenshot(w.window, name, size).isEmpty());
        prepareViews();
    }
};

QTEST_MAIN(TestAppShell)
#include "TestAppShell.moc"
