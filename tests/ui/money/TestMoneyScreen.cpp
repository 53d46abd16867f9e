/*
 * Drives the money screen inside a routed test app and checks which face a user gets, which tab a
 * route opens and which actions the open tab offers. Each screen test builds its own RoutedWorld,
 * signs in, goes to a route and then reads the face as OfficerMoney or MyMoney. The data comes
 * from a demo sign-in, a group fixture or replies scripted on a fake server, which have to be in
 * place before the sign-in. A new tab value in the route replaces the face, so pointers to it are
 * fetched again after such a move. The table tests need no screen: they call static functions with
 * plain values.
 */
#include "support/AwaitTask.h"
#include "support/WaitLimit.h"
#include "support/session/ServerSignIn.h"
#include "support/ui/RoutedWorld.h"

#include "session/auth/AuthController.h"
#include "session/providers/DataProviders.h"
#include "ui/blocks/AsyncView.h"
#include "ui/blocks/NavDestination.h"
#include "ui/blocks/PillTab.h"
#include "ui/blocks/PillTabs.h"
#include "ui/blocks/TabController.h"
#include "ui/home/DashboardBody.h"
#include "ui/home/HomeScreen.h"
#include "ui/home/OfficerDashboard.h"
#include "ui/kit/Button.h"
#include "ui/kit/ListRow.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/TopBar.h"
#include "ui/money/ClampedText.h"
#include "ui/money/MoneyScreen.h"
#include "ui/money/MoneyTabKeys.h"
#include "ui/money/MyMoney.h"
#include "ui/money/OfficerMoney.h"
#include "ui/sheets/ApplyLoanSheet.h"
#include "ui/sheets/ContributionSheet.h"
#include "ui/shell/AppShell.h"

#include "support/ui/ViewTestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QtTest>

using namespace vorimo;
using namespace vorimo::test;

namespace {

// Index of the money branch in the routed app; the dashboard test reads HomeScreen from branch 0
// in the same way.
constexpr int kMoney = 2;

// Looks the screen up on each call instead of keeping a pointer, so a test gets the one that is
// there after the latest navigation.
MoneyScreen* moneyOf(RoutedWorld& w) {
    return w.branch<MoneyScreen>(kMoney);
}

// Hides which face is shown: it tries the officer face, then the member face, and gives null when
// there is no screen or the face is neither. The controller belongs to the present face, so ask
// again after a route change that may replace it.
TabController* tabsOf(RoutedWorld& w) {
    MoneyScreen* screen = moneyOf(w);
    if (!screen)
        return nullptr;
    if (auto* officer = qobject_cast<OfficerMoney*>(screen->face()))
        return officer->tabs();
    if (auto* member = qobject_cast<MyMoney*>(screen->face()))
        return member->tabs();
    return nullptr;
}

// Keeps a missing tab apart from an empty one: nullopt gives "/money", an empty string gives
// "/money?tab=", and "loans" gives "/money?tab=loans".
QString query(const std::optional<QString>& tab) {
    return tab ? QStringLiteral("/money?tab=") + *tab : QStringLiteral("/money");
}

} // namespace

class TestMoneyScreen final : public QObject {
    Q_OBJECT

private slots:
    void tabKeysOpenTheirTab_data() {
        QTest::addColumn<bool>("officer");
        QTest::addColumn<std::optional<QString>>("tab");
        QTest::addColumn<int>("index");
        // Stands for a route without any tab value, which is not the same input as the present but
        // empty key("") below.
        const std::optional<QString> absent;
        const auto key = [](const char* k) { return std::optional<QString>(QString::fromLatin1(k)); };
        // These four inputs lead to the same index on both faces; the keys on which the faces
        // differ have their own rows after the loop.
        for (bool officer : {true, false}) {
            const QByteArray face = officer ? "officer " : "member ";
            QTest::newRow(face + "absent") << officer << absent << 0;
            QTest::newRow(face + "empty") << officer << key("") << 0;
            QTest::newRow(face + "xyz") << officer << key("xyz") << 0;
            QTest::newRow(face + "loans") << officer << key("loans") << 1;
        }
        QTest::newRow("officer chama") << true << key("chama") << 2;
        QTest::newRow("officer applications") << true << key("applications") << 3;
        QTest::newRow("officer other") << true << key("other") << 0;
        // A key of the other face counts as unknown and falls back to the first tab: "chama" is 2
        // for an officer but 0 here, while "other" is 2 here but 0 for an officer.
        QTest::newRow("member chama") << false << key("chama") << 0;
        QTest::newRow("member applications") << false << key("applications") << 0;
        QTest::newRow("member other") << false << key("other") << 2;
    }
    void tabKeysOpenTheirTab() {
        QFETCH(bool, officer);
        QFETCH(std::optional<QString>, tab);
        QFETCH(int, index);
        // Checks the mapping alone, without a router or widgets, so a failure here points at the
        // key tables and not at the navigation.
        QCOMPARE(MoneyTabKeys::indexOf(officer ? MoneyTabKeys::officer() : MoneyTabKeys::member(), tab),
                 index);
    }

    // Every key through the router, one sign-in per face: each new value makes the face anew.
    void everyKeyOpensItsTabOnScreen_data() {
        QTest::addColumn<bool>("officer");
        QTest::newRow("officer") << true;
        QTest::newRow("member") << false;
    }
    void everyKeyOpensItsTabOnScreen() {
        QFETCH(bool, officer);
        RoutedWorld w;
        // The argument is turned round: true signs in to the member face, false to the officer
        // face. The isOfficerFace() check below would catch a mix-up.
        QVERIFY(w.signInDemo(!officer));
        // Neighbouring entries differ in their tab value, which is what makes each step replace
        // the face. Putting two equal values side by side would keep the old face and test nothing
        // new.
        const QList<std::pair<std::optional<QString>, int>> keys =
            officer ? QList<std::pair<std::optional<QString>, int>>{{std::nullopt, 0},  {QString(), 0},
                                                                    {"xyz", 0},         {"loans", 1},
                                                                    {"chama", 2},       {"other", 0},
                                                                    {"applications", 3}}
                    : QList<std::pair<std::optional<QString>, int>>{
                          {std::nullopt, 0}, {QString(), 0}, {"xyz", 0},         {"loans", 1},
                          {"chama", 0},      {"other", 2},   {"applications", 0}};
        for (const auto& [tab, index] : keys) {
            w.go(query(tab));
            // Fetched after the navigation of this round, and the face below likewise, because the
            // step before has replaced what the last round looked at.
            MoneyScreen* screen = moneyOf(w);
            QVERIFY(screen);
            QCOMPARE(screen->isOfficerFace(), officer);
            QCOMPARE(tabsOf(w)->currentIndex(), index);
            QWidget* face = screen->face();
            PillTabs* bar = officer ? qobject_cast<OfficerMoney*>(face)->tabBar()
                                    : qobject_cast<MyMoney*>(face)->tabBar();
            // The controller's index was checked above; this checks the pill as well, since the
            // bar could show another tab as selected than the one the controller holds.
            QVERIFY(bar->tabs()[index]->isSelected());
        }
    }

    // Where am I: the navigation's current destination and the tab shown are selected page tabs,
    // and a line of the dashboard that opens a tab moves focus onto that tab, not the first one.
    void theTabOpenedFromTheDashboardIsSelectedAndFocused() {
        RoutedWorld w(onBusyGroup());
        QVERIFY(w.signIn(QStringLiteral("treasurer")));
        w.go(QStringLiteral("/home"));
        auto* home = w.branch<HomeScreen>(0);
        QVERIFY(home);
        DashboardBody* body = nullptr;
        // The dashboard and its body may not be there yet on arrival, so both are asked for again
        // on each poll and the lambda leaves the found body in the outer variable.
        QVERIFY(vorimo::test::waitUntil([&] {
            body = home->dashboard() ? home->dashboard()->body() : nullptr;
            return body != nullptr;
        }));
        ListRow* applications = nullptr;
        for (ListRow* row : body->attentionRows()) {
            // Matched by a part of the title, so the number of applications in the line does not
            // matter to the test.
            if (row->titleLabel()->text().contains(QStringLiteral("loan application")))
                applications = row;
        }
        QVERIFY(applications);
        QTest::mouseClick(applications, Qt::LeftButton);
        ScreenHarness::settle(10);
        // The row has to travel through the router with the tab's key; switching the tab behind
        // the router's back would leave the location at "/home".
        QCOMPARE(w.router->location(), QStringLiteral("/money?tab=applications"));
        auto* officer = qobject_cast<OfficerMoney*>(moneyOf(w)->face());
        QVERIFY(officer);
        // Index 3 is the officer's "applications" tab, as in the key table above.
        PillTab* opened = officer->tabBar()->tabs()[3];
        // Compares the widget itself: selecting the right tab is not enough if the keyboard focus
        // stays on the first pill or on the dashboard.
        QCOMPARE(QApplication::focusWidget(), opened);
        QAccessibleInterface* tab = QAccessible::queryAccessibleInterface(opened);
        QCOMPARE(tab->role(), QAccessible::PageTab);
        QCOMPARE(tab->text(QAccessible::Name), QStringLiteral("Applications"));
        QVERIFY(tab->state().selected);
        // The first tab is the one opened when no key is given, so it is the likeliest to stay
        // selected by mistake beside the fourth.
        QVERIFY(!QAccessible::queryAccessibleInterface(officer->tabBar()->tabs()[0])->state().selected);

        auto* shell = w.router->currentPage()->findChild<AppShell*>();
        QVERIFY(shell);
        for (NavDestination* destination : shell->destinations()) {
            QAccessibleInterface* node = QAccessible::queryAccessibleInterface(destination);
            QCOMPARE(node->role(), QAccessible::PageTab);
            // Compares two truth values for each destination, so the loop fails both when "Money"
            // is not selected and when another destination is.
            QCOMPARE(node->state().selected, destination->tab().label == QLatin1String("Money"));
        }
    }

    // A new "tab" value makes the face anew, also while the branch is out of sight; the same
    // value again keeps the tab the user moved to.
    void aNewTabValueSwitchesTheSameKeepsTheUsersTab() {
        RoutedWorld w;
        QVERIFY(w.signInDemo(false));
        w.go(QStringLiteral("/money"));
        QCOMPARE(tabsOf(w)->currentIndex(), 0);
        // Kept to compare identities only. The face may be gone after the next navigation, so
        // nothing is called through this pointer.
        QWidget* first = moneyOf(w)->face();

        w.go(QStringLiteral("/money?tab=loans"));
        QCOMPARE(tabsOf(w)->currentIndex(), 1);
        QVERIFY(moneyOf(w)->face() != first);

        // Moves the tab by hand, away from the one the route asked for: the last route value is
        // still "loans" (index 1), while the user is now on index 2.
        QVERIFY(w.h().tap(QStringLiteral("Merry-go-round")));
        QCOMPARE(tabsOf(w)->currentIndex(), 2);
        QWidget* moved = moneyOf(w)->face();
        w.go(QStringLiteral("/home"));
        w.go(QStringLiteral("/money?tab=loans"));
        // The value is "loans" again, the same as before the visit to the home page, so the face
        // survives and the user's index 2 wins over the key's index 1.
        QCOMPARE(moneyOf(w)->face(), moved);
        QCOMPARE(tabsOf(w)->currentIndex(), 2);

        // An absent value and an empty one differ.
        w.go(QStringLiteral("/money?tab="));
        QVERIFY(moneyOf(w)->face() != moved);
        QCOMPARE(tabsOf(w)->currentIndex(), 0);
        QWidget* empty = moneyOf(w)->face();
        w.go(QStringLiteral("/money"));
        // Both routes open index 0, so the index cannot tell them apart; only a new face shows
        // that going from an empty value to none counts as a change.
        QVERIFY(moneyOf(w)->face() != empty);
    }

    // The floating button belongs to the tab on screen and to the user's rights.
    void theFloatingButtonFollowsTheTab_data() {
        QTest::addColumn<QString>("user");
        // The position in the list is the tab index, so each row needs four labels for the loop
        // below.
        QTest::addColumn<QStringList>("labels"); // per tab, "" for none
        QTest::newRow("treasurer, a member")
            << "treasurer" << QStringList{"Record savings", "", "", "Apply for a loan"};
        QTest::newRow("chair, a member without the right to record")
            << "chair" << QStringList{"", "", "", "Apply for a loan"};
        // Neither right is there, so this officer has no button on any of the four tabs.
        QTest::newRow("secretary, no member") << "secretary" << QStringList{"", "", "", ""};
    }
    void theFloatingButtonFollowsTheTab() {
        QFETCH(QString, user);
        QFETCH(QStringList, labels);
        RoutedWorld w(onBasicGroup());
        QVERIFY(w.signIn(user));
        w.go(QStringLiteral("/money"));
        auto* officer = qobject_cast<OfficerMoney*>(moneyOf(w)->face());
        QVERIFY(officer);
        for (int tab = 0; tab < 4; ++tab) {
            // Sets the controller directly, without the router, so one face serves the whole loop
            // and its button has to follow the tab.
            officer->tabs()->setCurrentIndex(tab);
            ScreenHarness::settle();
            const QString label = labels[tab];
            // There may be no button object at all on a tab; that is read as an empty label, which
            // matches "" in the table.
            QCOMPARE(officer->fab() ? officer->fab()->text() : QString(), label);
            // Checked apart from the text, so a button that exists but is hidden, or one that
            // stays visible where none belongs, is caught.
            QCOMPARE(officer->fab() && officer->fab()->isVisible(), !label.isEmpty());
        }
        // Only a user who may record goes on to the sheet; in this table that is the treasurer.
        if (labels[0].isEmpty())
            return;
        // The loop ended on tab 3, where the button applies for a loan, so the first tab has to be
        // brought back before "Record savings" can be pressed.
        officer->tabs()->setCurrentIndex(0);
        ScreenHarness::settle();
        QVERIFY(w.h().tap(QStringLiteral("Record savings")));
        VORIMO_TRY_VERIFY(w.h().topOverlay());
        QVERIFY(qobject_cast<ContributionSheet*>(w.h().topOverlay()->content()));
        // A second press while the sheet is open opens nothing more.
        QTest::mouseClick(officer->fab(), Qt::LeftButton);
        // The press above is sent to the button widget itself, so it arrives there although the
        // sheet is open. The count of overlays then shows whether the button opened a second one.
        ScreenHarness::settle();
        QCOMPARE(w.h().overlays().size(), 1);
    }

    void theFloatingButtonTable_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("canRecord");
        QTest::addColumn<bool>("isMember");
        QTest::addColumn<int>("fab");
        using F = OfficerMoney::Fab;
        // Savings looks at the right to record alone: this user is no member and still gets the
        // button, while the member in the next row gets none.
        QTest::newRow("savings, may record") << 0 << true << false << int(F::RecordSavings);
        QTest::newRow("savings, may not") << 0 << false << true << int(F::None);
        // Both rights are given here and in the next row, which shows that the tab itself rules
        // the button out.
        QTest::newRow("loans") << 1 << true << true << int(F::None);
        QTest::newRow("merry-go-round") << 2 << true << true << int(F::None);
        // Applications turns it round: membership decides and the right to record is ignored, so
        // the officer who is no member gets nothing in the next row.
        QTest::newRow("applications, a member") << 3 << false << true << int(F::ApplyForLoan);
        QTest::newRow("applications, an officer only") << 3 << true << false << int(F::None);
    }
    void theFloatingButtonTable() {
        QFETCH(int, tab);
        QFETCH(bool, canRecord);
        QFETCH(bool, isMember);
        QFETCH(int, fab);
        // The enum travels through the table as an int, so it needs no registration as a column
        // type.
        QCOMPARE(int(OfficerMoney::fabFor(tab, canRecord, isMember)), fab);
    }

    // Savings and Loans are made anew when shown again; the others are kept.
    void savingsAndLoansPagesStartAgain() {
        RoutedWorld w;
        QVERIFY(w.signInDemo(false));
        w.go(QStringLiteral("/money?tab=loans"));
        auto* officer = qobject_cast<OfficerMoney*>(moneyOf(w)->face());
        // A QPointer becomes null when the page is destroyed, so it can be held safely over the
        // tab changes below.
        const QPointer<QWidget> loans = officer->page(1);
        QVERIFY(loans);
        officer->tabs()->setCurrentIndex(2);
        ScreenHarness::settle();
        const QPointer<QWidget> chama = officer->page(2);
        officer->tabs()->setCurrentIndex(1);
        ScreenHarness::settle();
        // Holds whether the old page is already deleted or still waiting for it. If it is deleted,
        // the pointer is null and the check also demands that a new page exists.
        QVERIFY(officer->page(1) != loans.data());
        officer->tabs()->setCurrentIndex(2);
        ScreenHarness::settle();
        // Here the same object is expected: leaving the merry-go-round tab and coming back must
        // not cost the user the state of that page.
        QCOMPARE(officer->page(2), chama.data());
    }

    void theApplyButtonStatesTheLimit_data() {
        QTest::addColumn<std::optional<double>>("limit");
        QTest::addColumn<QString>("limitText");
        QTest::addColumn<QString>("label");
        QTest::newRow("no limit: nothing caps the loan") << std::optional<double>() << ""
                                                         << "Apply for a loan";
        // A limit of 0 is still a limit and has to be stated; testing the number for truth instead
        // of the optional for a value would merge this row with the one above.
        QTest::newRow("a limit of 0") << std::optional<double>(0) << "KES 0"
                                      << "Apply for a loan · up to KES 0";
        QTest::newRow("a limit") << std::optional<double>(5000) << "KES 5,000"
                                 << "Apply for a loan · up to KES 5,000";
    }
    void theApplyButtonStatesTheLimit() {
        QFETCH(std::optional<double>, limit);
        QFETCH(QString, limitText);
        QFETCH(QString, label);
        QCOMPARE(MyMoney::applyLabel(limit, limitText), label);
    }

    void theNotesCount_data() {
        QTest::addColumn<QList<bool>>("pending");
        QTest::addColumn<QString>("note");
        // The pending entry is left out, so two entries give "1 contribution", which also covers
        // the singular.
        QTest::newRow("one paid, one pending") << QList<bool>{false, true} << "1 contribution";
        QTest::newRow("two paid") << QList<bool>{false, false} << "2 contributions";
        QTest::newRow("none paid") << QList<bool>{true} << "0 contributions";
    }
    void theNotesCount() {
        QFETCH(QList<bool>, pending);
        QFETCH(QString, note);
        QList<Contribution> list;
        for (bool p : pending) {
            Contribution c;
            // The amount is the same throughout, so only the pending flag can change the note.
            c.amount = 100;
            c.isPending = p;
            list << c;
        }
        QCOMPARE(MyMoney::contributionNote(list), note);
        // These three do not depend on the row; they pin the plural for 0 and 2 and the singular
        // for 1.
        QCOMPARE(MyMoney::turnsNote(0), QStringLiteral("0 turns"));
        QCOMPARE(MyMoney::turnsNote(1), QStringLiteral("1 turn"));
        QCOMPARE(MyMoney::turnsNote(2), QStringLiteral("2 turns"));
    }

    // An application's purpose and notes take two lines at most, the second cut short.
    void twoLinesAtMost() {
        prepareViews();
        ClampedText text(
            QStringLiteral(
                "School fees for the first term · Approved at the March meeting after a long talk"),
            TextStyle::BodySmall, 2);
        // The text needs more than two lines at 160 wide, so it must be cut. At 2000 it fits on
        // one line, and then no ellipsis may appear.
        const QStringList lines = text.linesFor(160);
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[1].endsWith(QChar(0x2026)));
        // The height must follow the two lines shown, not the full text, or a layout would leave a
        // gap below the cut line.
        QCOMPARE(text.heightForWidth(160), 2 * QFontMetrics(text.font()).lineSpacing());
        QCOMPARE(text.linesFor(2000).size(), 1);
        QVERIFY(!text.linesFor(2000).first().endsWith(QChar(0x2026)));
    }

    // On the member's savings the note counts paid entries only; turns count the payouts made.
    void theMemberFace() {
        // The extra saving is given without a date, as the pending ones in the savings tests are,
        // so it must not raise the "2 contributions" expected below.
        RoutedWorld w(onBusyGroup([](GroupFixture& g) { g.contribution(QStringLiteral("M001"), 6, 1000); }));
        QVERIFY(w.signIn(QStringLiteral("M001")));
        w.go(QStringLiteral("/money"));
        auto* member = qobject_cast<MyMoney*>(moneyOf(w)->face());
        QVERIFY(member);
        QCOMPARE(member->topBar()->title(), QStringLiteral("My money"));
        VORIMO_TRY_COMPARE(member->pages()[0]->showing(), AsyncViewBase::Showing::Data);
        QVERIFY(w.h().find(QStringLiteral("Saved so far")));
        QVERIFY(w.h().find(QStringLiteral("2 contributions")));
        QVERIFY(w.h().tap(QStringLiteral("Loans")));
        QVERIFY(w.h().find(QStringLiteral("My loans")));
        Button* apply = nullptr;
        // Takes visible buttons only, as other pages of the face may hold buttons too, and matches
        // the beginning because the label may go on with a limit.
        for (Button* b : member->findChildren<Button*>())
            if (b->isVisible() && b->text().startsWith(QStringLiteral("Apply for a loan")))
                apply = b;
        QVERIFY(apply);
        QTest::mouseClick(apply, Qt::LeftButton);
        VORIMO_TRY_VERIFY(w.h().topOverlay());
        QVERIFY(qobject_cast<ApplyLoanSheet*>(w.h().topOverlay()->content()));
        // Asks for the sheet a second time by a direct call while the first is open; the count of
        // overlays must stay at 1.
        member->openApplication(std::nullopt);
        ScreenHarness::settle();
        QCOMPARE(w.h().overlays().size(), 1);
        w.h().pressEscape();
        // The sheet has to be gone before the next tap, which is meant for the tab bar beneath it.
        VORIMO_TRY_VERIFY(w.h().overlays().isEmpty());
        QVERIFY(w.h().tap(QStringLiteral("Fines & turns")));
        QVERIFY(w.h().find(QStringLiteral("Fines owed")));
        QVERIFY(w.h().find(QStringLiteral("1 turn")));
        w.h().screenshots(QStringLiteral("money-member-turns"));
        QVERIFY(w.h().tap(QStringLiteral("Savings")));
        w.h().screenshots(QStringLiteral("money-member-savings"));
    }

    // Whether the user is a member is watched: a refreshed access that ends or starts the
    // membership hides or shows "Apply for a loan" on the open loans tab at once.
    void applyFollowsTheMembership() {
        // Uses scripted replies instead of a group, because the test must change what the server
        // says about the user in the middle of the session.
        RoutedWorld w;
        FakeApiServer& server = w.h().server();
        acceptSignIns(server, QStringLiteral("ann@x.chama"), false);
        Json summary = Json::object(
            {{"profile", Json::object({{"member", Json::object({{"id", 3}, {"fullName", "Ann"}})}})}});
        server.on("GET", "/v1/me/summary", FakeReply::success(summary));
        QVERIFY(w.h().signIn(QStringLiteral("ann@x.chama"), QStringLiteral("Secret123")));
        QVERIFY(w.start());
        w.go(QStringLiteral("/money?tab=loans"));
        auto* member = qobject_cast<MyMoney*>(moneyOf(w)->face());
        QVERIFY(member);
        // Waits for the loans page (index 1) to hold data; before that a missing button would
        // prove nothing about the membership.
        VORIMO_TRY_COMPARE(member->pages()[1]->showing(), AsyncViewBase::Showing::Data);
        const QString label = QStringLiteral("Apply for a loan");
        QVERIFY2(w.h().find(label), qPrintable(w.h().names().join(" | ")));

        Json notMember = meJson(QStringLiteral("ann@x.chama"));
        notMember["isMember"] = false;
        // From here on the profile request gets this answer. Nothing changes on screen until
        // refreshProfile() asks for it.
        server.on("GET", "/v1/auth/me", FakeReply::success(notMember));
        AuthController& auth = w.h().container().notifier(authControllerProvider);
        QVERIFY(await(auth.refreshProfile()).ok());
        VORIMO_TRY_VERIFY(!w.h().find(label));
        // The button has to go while the face stays the same object; rebuilding the face would
        // also hide it, but would lose the user's place.
        QCOMPARE(qobject_cast<MyMoney*>(moneyOf(w)->face()), member);

        server.on("GET", "/v1/auth/me", FakeReply::success(meJson(QStringLiteral("ann@x.chama"))));
        QVERIFY(await(auth.refreshProfile()).ok());
        // The way back is checked too, so a face that only ever removes the button fails.
        VORIMO_TRY_VERIFY(w.h().find(label));
    }

    // A failed summary keeps the tab bar; the error shows inside the page.
    void theMemberTabBarStaysWhenTheSummaryFails() {
        RoutedWorld w;
        acceptSignIns(w.h().server(), QStringLiteral("ann@x.chama"), false);
        // Only the summary fails. The sign-in still works, so the member face opens and has to
        // deal with the error itself.
        w.h().server().on("GET", "/v1/me/summary",
                          FakeReply::failure(QStringLiteral("The books are closed.")));
        QVERIFY(w.h().signIn(QStringLiteral("ann@x.chama"), QStringLiteral("Secret123")));
        QVERIFY(w.start());
        w.go(QStringLiteral("/money?tab=loans"));
        auto* member = qobject_cast<MyMoney*>(moneyOf(w)->face());
        QVERIFY(member);
        VORIMO_TRY_COMPARE(member->pages()[1]->showing(), AsyncViewBase::Showing::Error);
        QVERIFY(member->tabBar()->isVisible());
        QVERIFY2(w.h().find(QStringLiteral("The books are closed.")), qPrintable(w.h().names().join(" | ")));
        QVERIFY(w.h().tap(QStringLiteral("Fines & turns")));
        // The bar is not just visible but usable: the tap moves from the failed loans page (1) to
        // the third tab (2).
        QCOMPARE(member->tabs()->currentIndex(), 2);
    }
};

QTEST_MAIN(TestMoneyScreen)
#include "TestMoneyScreen.moc"
