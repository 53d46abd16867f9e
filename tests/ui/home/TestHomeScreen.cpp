#include "HomeWorld.h"

#include "data/groups/LocalRoles.h"
#include "session/providers/RepositoryProvider.h"
#include "support/CountingRepository.h"
#include "support/WaitLimit.h"
#include "support/ui/ViewTestSupport.h"
#include "ui/blocks/QuickAction.h"
#include "ui/home/DemoPill.h"
#include "ui/home/HomeHeader.h"
#include "ui/kit/FocusKey.h"

#include <QApplication>
#include <QPointer>
#include <QScrollBar>
#include <QtTest>

using namespace vorimo;
using namespace vorimo::test;

namespace {

// Saves the whole page at `width`, as tall as it is, for a look at every section.
void saveWholePage(HomeWorld& w, QScrollArea* body, const QString& name, int width) {
    const QSize before = w.h().frame().size();
    w.h().frame().resize(width, 860);
    ScreenHarness::settle(3);
    const int extra = body->widget()->height() - body->viewport()->height();
    w.h().frame().resize(width, 860 + std::max(0, extra));
    ScreenHarness::settle(3);
    saveScreenshot(w.h().frame(), name, w.h().frame().size());
    w.h().frame().resize(before);
    ScreenHarness::settle(3);
}

} // namespace

class TestHomeScreen final : public QObject {
    Q_OBJECT

private slots:
    // The home tab follows the user's officer standing at once: a member made treasurer, once
    // the profile is refreshed, gets the dashboard, and the member home again when it is taken.
    void switchesWithTheOfficerStanding() {
        HomeWorld w;
        QVERIFY(w.signInLocal(QStringLiteral("M001")));
        QVERIFY(w.memberHome());
        QVERIFY(!w.home()->dashboard());
        const auto setRoles = [&w](const QStringList& roles) {
            w.group.store().update(QStringLiteral("users"), QStringLiteral("userName"),
                                   QStringLiteral("M001"),
                                   {{QStringLiteral("role"), LocalRoles::join(roles)}});
            return await(w.h().world().auth().refreshProfile()).ok();
        };
        QVERIFY(setRoles({QStringLiteral("member"), QStringLiteral("treasurer")}));
        QVERIFY(w.container().read(isOfficerProvider));
        DashboardBody* dashboard = w.dashboard();
        QVERIFY(dashboard);
        QVERIFY(!w.home()->memberHome());
        QVERIFY(w.h().find(QStringLiteral("Record savings")));
        QVERIFY(setRoles({QStringLiteral("member")}));
        QVERIFY(w.memberHome());
        QVERIFY(!w.home()->dashboard());
        QVERIFY(w.h().find(QStringLiteral("Apply for a loan")));
    }

    // A refreshed profile that changes the user builds the dashboard's page anew: the quick action
    // the user stood on keeps the focus (its counterpart in the new page), and the page its place.
    void aRebuiltHomeKeepsTheFocus() {
        HomeWorld w;
        QVERIFY(w.signInLocal(QStringLiteral("treasurer")));
        DashboardBody* dashboard = w.dashboard();
        QVERIFY(dashboard);
        ScreenHarness::settle(3);
        QVERIFY(!dashboard->quickActions().isEmpty());
        QPointer<QWidget> before = dashboard->quickActions().first();
        const QString key = FocusKey::of(before);
        QVERIFY(!key.isEmpty());
        before->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), before.data());
        w.group.store().update(
            QStringLiteral("users"), QStringLiteral("userName"), QStringLiteral("treasurer"),
            {{QStringLiteral("role"),
              LocalRoles::join({QStringLiteral("treasurer"), QStringLiteral("secretary")})}});
        QVERIFY(await(w.h().world().auth().refreshProfile()).ok());
        ScreenHarness::settle(5);
        QCOMPARE(w.dashboard(), dashboard);
        QVERIFY(!dashboard->quickActions().isEmpty() && dashboard->quickActions().first() != before.data());
        QWidget* focus = QApplication::focusWidget();
        QVERIFY2(focus && focus->isVisible() && FocusKey::of(focus) == key,
                 focus ? qPrintable(FocusKey::of(focus) + QLatin1Char(' ') + focus->accessibleName())
                       : "no focus");
    }

    // An officer's home asks for the dashboard alone: the member home is never built on the way,
    // so its summary is never asked for; a member's home asks for the summary alone.
    void eachHomeAsksOnlyForItsOwnData_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("officer");
        QTest::newRow("officer") << "treasurer" << true;
        QTest::newRow("member") << "M001" << false;
    }
    void eachHomeAsksOnlyForItsOwnData() {
        QFETCH(QString, user);
        QFETCH(bool, officer);
        auto calls = std::make_shared<RepositoryCalls>();
        std::vector<Override> counted;
        counted.push_back(
            repositoryProvider.overrideWith([calls](Ref& ref) -> std::shared_ptr<ChamaRepository> {
                return std::make_shared<CountingRepository>(buildRepository(ref), calls);
            }));
        HomeWorld w({}, std::move(counted));
        QVERIFY(w.signInLocal(user));
        if (officer)
            QVERIFY(w.dashboard());
        else
            QVERIFY(w.memberHome());
        ScreenHarness::settle(5);
        QCOMPARE(calls->count(QStringLiteral("mySummary")) > 0, !officer);
        QCOMPARE(calls->count(QStringLiteral("dashboard")) > 0, officer);
    }

    // Just after a sign-out there is no user: the screen shows nothing and does not fail.
    void showsNothingWithoutAUser_data() {
        QTest::addColumn<QString>("user");
        QTest::newRow("officer") << "treasurer";
        QTest::newRow("member") << "M001";
    }
    void showsNothingWithoutAUser() {
        QFETCH(QString, user);
        HomeWorld w;
        QVERIFY(w.signInLocal(user));
        // A home screen of its own, outside the router, so it outlives the shell the sign-out ends.
        QPointer<HomeScreen> home = new HomeScreen(w.container(), *w.router);
        home->resize(420, 860);
        home->show();
        QVERIFY(waitUntil(
            [&home] { return home->findChild<DashboardBody*>() || home->findChild<MyHomeBody*>(); }));
        QVERIFY(w.h().signOut());
        ScreenHarness::settle(5);
        QVERIFY(home);
        QVERIFY(!home->dashboard() && !home->memberHome());
        QVERIFY(!home->findChild<HomeHeader*>());
        delete home;
    }

    // The members' pages keep their place and entrances when only the user object changes.
    void aNewUserObjectKeepsTheScrollPlace() {
        HomeWorld w;
        QVERIFY(w.signInLocal(QStringLiteral("treasurer")));
        DashboardBody* body = w.dashboard();
        QVERIFY(body);
        body->verticalScrollBar()->setValue(300);
        const int before = body->verticalScrollBar()->value();
        QVERIFY(before > 0);
        QVERIFY(await(w.h().world().auth().refreshProfile()).ok());
        ScreenHarness::settle(5);
        QCOMPARE(w.dashboard(), body);
        QCOMPARE(body->verticalScrollBar()->value(), before);
    }

    // Both homes with busy data, in both looks and both widths, and whole.
    void screenshots_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("name");
        QTest::newRow("treasurer") << "treasurer"
                                   << "home-dashboard";
        QTest::newRow("member") << "M001"
                                << "home-member";
    }
    void screenshots() {
        QFETCH(QString, user);
        QFETCH(QString, name);
        HomeWorld w({Brightness::Light, QSize(420, 860),
                     [](GroupFixture& g) { g.contribution(QStringLiteral("M001"), 6, 10000); }});
        QVERIFY(w.signInLocal(user));
        QScrollArea* body = user == QLatin1String("M001") ? static_cast<QScrollArea*>(w.memberHome())
                                                          : static_cast<QScrollArea*>(w.dashboard());
        QVERIFY(body);
        const QStringList paths = w.h().screenshots(name);
        QCOMPARE(paths.size(), 4);
        for (const QString& path : paths)
            QVERIFY2(!path.isEmpty(), qPrintable(name));
        saveWholePage(w, body, name + QStringLiteral("-whole-narrow"), 420);
        saveWholePage(w, body, name + QStringLiteral("-whole-wide"), 1280);
    }

    // The demo group, as the sign-in screen's buttons open it: the "DEMO" pill on both homes.
    void theDemoGroup_data() {
        QTest::addColumn<bool>("member");
        QTest::newRow("treasurer") << false;
        QTest::newRow("member") << true;
    }
    void theDemoGroup() {
        QFETCH(bool, member);
        HomeWorld w;
        QVERIFY(w.h().signInDemo(member));
        QVERIFY(w.atHome());
        HomePage* body =
            member ? static_cast<HomePage*>(w.memberHome()) : static_cast<HomePage*>(w.dashboard());
        QVERIFY(body);
        QVERIFY(w.h().find(DemoPill::text()));
        w.h().screenshots(member ? QStringLiteral("home-demo-member")
                                 : QStringLiteral("home-demo-treasurer"));
        saveWholePage(w, body,
                      member ? QStringLiteral("home-demo-member-whole")
                             : QStringLiteral("home-demo-treasurer-whole"),
                      420);
    }
};

QTEST_MAIN(TestHomeScreen)
#include "TestHomeScreen.moc"
