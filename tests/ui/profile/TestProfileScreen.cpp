/*
 * Drives the profile screen in a window harness, from the texts of its rule and rate rows to
 * signing out, refreshing the access and choosing a theme. The row cases call the builder
 * functions directly with a Rules value. The screen cases build a ProfileWorld, settle who the
 * user is, by a sign-in or an override, and then call open(), because the screen does not exist
 * before that. They find and press controls by label and wait for the toast, overlay or provider
 * value that shows the result. A change of rules or theme can rebuild the page, so widgets are
 * looked up again after one.
 */
#include "session/auth/SessionProviders.h"
#include "session/providers/DataProviders.h"
#include "session/secrets/FailingSecureStore.h"
#include "session/secrets/SecureStoreProvider.h"
#include "session/settings/AppSettingsController.h"
#include "support/AwaitTask.h"
#include "support/GroupFixture.h"
#include "support/WaitLimit.h"
#include "support/session/NetworkQuiet.h"
#include "support/session/SessionFixture.h"
#include "support/ui/AnimationStepper.h"
#include "support/ui/ScreenHarness.h"
#include "ui/kit/ListRow.h"
#include "ui/kit/SegmentedButton.h"
#include "ui/kit/TapSurface.h"
#include "ui/profile/ProfileRules.h"
#include "ui/profile/ProfileScreen.h"
#include "ui/routing/Router.h"
#include "ui/theme/MotionEffect.h"
#include "ui/views/AppCard.h"
#include "ui/views/StatusPill.h"

#include <QApplication>
#include <QPointer>
#include <QtTest>

#include <memory>

using namespace vorimo;
using namespace vorimo::test;

namespace {

// Local sign-ins pass this for whichever user they name, so it has to be the password the
// fixture's logins carry.
const QString kProfilePassword = QStringLiteral("Secret123");

// The member order matters: the harness is given the group's address and the router the harness's
// container, and members are destroyed in reverse, so router goes first, then harness, then group.
// The screen pointer owns nothing and turns null when the page is deleted.
struct ProfileWorld {
    explicit ProfileWorld(HarnessOptions options = {}) {
        // The group is filled before the harness learns of it. options.group is set here whatever
        // the caller put there; the caller's other options pass through.
        group.basicGroup();
        options.group = &group;
        harness = std::make_unique<ScreenHarness>(std::move(options));
        router = std::make_unique<Router>(harness->container());
    }
    // Call it once the session is settled, so that the page is built for that user.
    void open() {
        screen = new ProfileScreen(harness->container(), *router);
        harness->setPage(screen);
        harness->show();
        ScreenHarness::settle();
    }
    // Also waits for the lookups, so a page opened next finds them loaded. When the sign-in fails,
    // the && skips that wait and the result is false.
    bool signInLocal(const QString& user) {
        return harness->signInLocal(group.tenant(), user, kProfilePassword) &&
               await(harness->container().future(lookupsProvider)).ok();
    }
    bool signInServer(bool officer = false) {
        return harness->signInOnServer(meJson(QStringLiteral("ann@server.chama"), officer));
    }
    // Gives the labels in the order of the child widgets, so comparing with a list also checks the
    // order. The list is empty when the page has no pill box.
    QStringList pills() const {
        QStringList labels;
        if (auto* box = screen->findChild<QWidget*>(QStringLiteral("profilePills")))
            for (StatusPill* pill : box->findChildren<StatusPill*>())
                labels << pill->label();
        return labels;
    }
    bool has(const QString& name) const { return harness->find(name) != nullptr; }
    // Pass the log's size from before the action: a toast that was already there then cannot end
    // the wait.
    bool toasted(qsizetype before) {
        return waitUntil([&] { return harness->toastLog().size() > before; });
    }

    GroupFixture group;
    std::unique_ptr<ScreenHarness> harness;
    std::unique_ptr<Router> router;
    QPointer<ProfileScreen> screen;
};

// Starts from the default rules with a contribution of 1000 and applies the change last, so each
// table row states only what differs.
Rules rulesWith(std::function<void(Rules&)> change) {
    Rules rules;
    rules.monthlyContribution = 1000;
    change(rules);
    return rules;
}

// Joins each row as "label: value", so one list comparison covers labels, values and order.
QStringList ruleTexts(const QList<RuleRow>& rows) {
    QStringList out;
    for (const RuleRow& row : rows)
        out << row.label + QStringLiteral(": ") + row.value;
    return out;
}

} // namespace

class TestProfileScreen final : public QObject {
    Q_OBJECT

private slots:
    void ruleRows_data() {
        QTest::addColumn<Rules>("rules");
        QTest::addColumn<QStringList>("rows");
        const QString rollOver = QStringLiteral("Roll-over: Balance rounded up to the next 5");
        const QString minimum20 = QStringLiteral("Minimum repayment: 20% of the principal + the interest");
        // With the defaults the loan limit, merry-go-round fee and meeting fines have no row at
        // all, rather than a row showing zero.
        QTest::newRow("defaults, day 25, no multiplier, no fee, no fines")
            << rulesWith([](Rules&) {})
            << QStringList{"Monthly savings: KES 1,000 by the 25th", minimum20, rollOver};
        // The days in this table cover the ordinal endings: 1st, 2nd, 3rd, 21st and 25th. A whole
        // multiplier prints as 2, without decimals.
        QTest::newRow("day 1, multiplier 2")
            << rulesWith([](Rules& r) {
                   r.contributionDueDay = 1;
                   r.loanToSavingsMultiplier = 2;
               })
            << QStringList{"Monthly savings: KES 1,000 by the 1st", minimum20,
                           QStringLiteral("Loan limit: 2\u00d7 savings, less what you owe"), rollOver};
        QTest::newRow("day 2, multiplier 1.5 keeps its decimals")
            << rulesWith([](Rules& r) {
                   r.contributionDueDay = 2;
                   r.loanToSavingsMultiplier = 1.5;
               })
            << QStringList{"Monthly savings: KES 1,000 by the 2nd", minimum20,
                           QStringLiteral("Loan limit: 1.5\u00d7 savings, less what you owe"), rollOver};
        // One fine above zero is enough to show the row, and the other is then written out as KES
        // 0.
        QTest::newRow("day 3, a fee, an absent fine of 200 with no late fine")
            << rulesWith([](Rules& r) {
                   r.contributionDueDay = 3;
                   r.serviceFee = 300;
                   r.absentFine = 200;
               })
            << QStringList{"Monthly savings: KES 1,000 by the 3rd", minimum20, "Merry-go-round fee: KES 300",
                           QStringLiteral("Meeting fines: KES 200 absent \u00b7 KES 0 late"), rollOver};
        // 0.125 is exact in binary, so times 100 it is a true tie at 12.5. Away from zero gives
        // 13, where rounding half to even would give 12.
        QTest::newRow("day 21, minimum 0.125 rounds half away from zero")
            << rulesWith([](Rules& r) {
                   r.contributionDueDay = 21;
                   r.minimumRepaymentRate = 0.125;
               })
            << QStringList{"Monthly savings: KES 1,000 by the 21st",
                           "Minimum repayment: 13% of the principal + the interest", rollOver};
        // 1e20 times 100 is 1e22, while an int64 ends near 9.2e18. The percentage therefore has to
        // be formatted without passing through an integer of that size.
        QTest::newRow("a minimum far past what an int64 holds, as a server may send")
            << rulesWith([](Rules& r) { r.minimumRepaymentRate = 1e20; })
            << QStringList{
                   "Monthly savings: KES 1,000 by the 25th",
                   "Minimum repayment: 10,000,000,000,000,000,000,000% of the principal + the interest",
                   rollOver};
    }
    void ruleRows() {
        QFETCH(Rules, rules);
        QFETCH(QStringList, rows);
        // The namespace is spelled out because this slot has the same name and would hide the
        // function.
        QCOMPARE(ruleTexts(vorimo::ruleRows(rules, QStringLiteral("KES"))), rows);
    }

    void rateRows() {
        Rules rules; // 0.07 reducing and 0.1 penalty by default, no list
        QList<RateRow> fixed = vorimo::rateRows(rules);
        QCOMPARE(fixed.size(), 2);
        QCOMPARE(fixed[0].label + QStringLiteral(": ") + fixed[0].value,
                 QStringLiteral("Minimum met: 7% reducing balance"));
        QCOMPARE(fixed[1].label + QStringLiteral(": ") + fixed[1].value,
                 QStringLiteral("New loan / minimum missed: 10% penalty rate"));
        // With no list of rates the rows are made from the two plain rates in the rules, so the
        // first row carries no stored rate.
        QVERIFY(!fixed[0].rate && fixed[0].reducing && !fixed[1].reducing);

        InterestRate penalty;
        penalty.id = 4;
        penalty.rate = 0.125;
        // An inactive rate is still listed; only its label tells that it is off.
        penalty.isActive = false;
        InterestRate named;
        named.id = 5;
        named.rate = 0.05;
        named.isReducing = true;
        named.customName = QStringLiteral("Staff rate");
        // A list takes the place of the two plain rows instead of adding to them, so the size
        // stays 2.
        rules.interestRates = {penalty, named};
        QList<RateRow> listed = vorimo::rateRows(rules);
        QCOMPARE(listed.size(), 2);
        QCOMPARE(listed[0].label, QStringLiteral("New loan / minimum missed \u00b7 inactive"));
        QCOMPARE(listed[0].value, QStringLiteral("12.5% Initial / Penalty"));
        QCOMPARE(listed[1].label, QStringLiteral("Minimum met"));
        // A custom name replaces the whole value text: the 5% is not shown beside it.
        QCOMPARE(listed[1].value, QStringLiteral("Staff rate"));
        QCOMPARE(listed[1].rate->id, 5);
    }

    void demoSession() {
        ProfileWorld w;
        QVERIFY(w.harness->signInDemo(false));
        w.open();
        QVERIFY(w.pills().contains(QStringLiteral("Demo")));
        QVERIFY(!w.has(QStringLiteral("Users & roles")));
        // The demo has its own way out in place of the usual sign-out, so just one of the two
        // labels may be on the page.
        QVERIFY(w.has(QStringLiteral("Leave the demo")));
        QVERIFY(!w.has(QStringLiteral("Sign out")));
        QVERIFY(w.has(QStringLiteral("Change password")));
        w.harness->screenshots(QStringLiteral("profile-demo"));
    }

    void localOfficer() {
        ProfileWorld w;
        QVERIFY(w.signInLocal(QStringLiteral("admin")));
        w.open();
        // The rules can arrive after the page is first shown, so wait for them before judging what
        // it offers.
        QVERIFY(waitUntil([&] { return w.screen->shownRules().has_value(); }));
        QVERIFY(w.has(QStringLiteral("Users & roles")));
        QVERIFY(w.has(QStringLiteral("App recon & sync")));
        QVERIFY(w.has(QStringLiteral("Chama on this device")));
        QVERIFY(w.has(QStringLiteral("Sign out")));
        QVERIFY(!w.pills().contains(QStringLiteral("Demo")));
        QVERIFY(w.harness->tap(QStringLiteral("App recon & sync")));
        QCOMPARE(w.router->stack().last(), QStringLiteral("/recon"));
    }

    void settingsEditorsOpenTheRulesAndRateSheets() {
        ProfileWorld w;
        QVERIFY(w.signInLocal(QStringLiteral("admin")));
        w.open();
        QVERIFY(waitUntil([&] { return w.screen->shownRules().has_value(); }));
        ScreenHarness::settle();
        QVERIFY(w.has(QStringLiteral("Edit")));
        QVERIFY(w.has(QStringLiteral("Add")));
        QVERIFY(w.harness->tap(QStringLiteral("Edit")));
        QVERIFY(waitUntil([&] { return w.harness->topOverlay() != nullptr; }));
        // The first sheet must be gone before the next tap, or the last wait would be satisfied by
        // the sheet that is still open.
        w.harness->pressEscape();
        QVERIFY(waitUntil([&] { return w.harness->overlays().isEmpty(); }));
        QVERIFY(w.harness->tap(QStringLiteral("Add")));
        QVERIFY(waitUntil([&] { return w.harness->topOverlay() != nullptr; }));
    }

    void withoutTheSettingsRightNothingIsEditable() {
        ProfileWorld w;
        QVERIFY(w.signInLocal(QStringLiteral("M001")));
        w.open();
        // Without this wait the missing buttons would prove nothing, since the rules section might
        // simply not be there yet. The "Group rules" check below confirms that it is.
        QVERIFY(waitUntil([&] { return w.screen->shownRules().has_value(); }));
        ScreenHarness::settle();
        QVERIFY(w.has(QStringLiteral("Group rules")));
        QVERIFY(!w.has(QStringLiteral("Edit")));
        QVERIFY(!w.has(QStringLiteral("Add")));
    }

    void localMemberWhoIsNoOfficer() {
        ProfileWorld w;
        QVERIFY(w.signInLocal(QStringLiteral("M001")));
        w.open();
        QVERIFY(w.has(QStringLiteral("Chama on this device")));
        QVERIFY(!w.has(QStringLiteral("App recon & sync")));
        QVERIFY(!w.has(QStringLiteral("Users & roles")));
        // The comparison is exact: the role comes first, then the member number, and no further
        // pill.
        QCOMPARE(w.pills(), (QStringList{QStringLiteral("Member"), QStringLiteral("M001")}));
    }

    void serverSessionAndItsSignOutMessage() {
        ProfileWorld w;
        QVERIFY(w.signInServer());
        w.open();
        QVERIFY(!w.has(QStringLiteral("Chama on this device")));
        QVERIFY(!w.has(QStringLiteral("App recon & sync")));
        // The server sends no roles: one pill tells what the user is.
        QCOMPARE(w.pills(), QStringList{QStringLiteral("Member")});
        // No rules arrived (the server answers no pick lists): the sections are left out, quietly.
        QVERIFY(!w.screen->shownRules());
        QVERIFY(!w.has(QStringLiteral("Group rules")));
        QVERIFY(w.harness->toastLog().isEmpty());

        w.screen->signOut();
        QVERIFY(waitUntil([&] { return w.harness->topOverlay() != nullptr; }));
        // The question's text depends on the session: a server user is told about the password, a
        // local user that the records stay on the device.
        QVERIFY(w.has(QStringLiteral("You will need your password to sign in again.")));
        QVERIFY(w.harness->tap(QStringLiteral("Sign out")));
        // The session has ended once meProvider holds no user; the tests here use that as the sign
        // of a completed sign-out.
        QVERIFY(waitUntil([&] { return !w.harness->container().read(meProvider).has_value(); }));
    }

    void cancellingTheSignOutKeepsTheSession() {
        ProfileWorld w;
        QVERIFY(w.signInLocal(QStringLiteral("treasurer")));
        w.open();
        QVERIFY(w.harness->tap(QStringLiteral("Sign out")));
        QVERIFY(waitUntil([&] { return w.harness->topOverlay() != nullptr; }));
        QVERIFY(w.has(QStringLiteral("Sign out?")));
        QVERIFY(w.has(QStringLiteral("Your records stay on this device.")));
        // A second press while the question is open asks nothing more.
        w.screen->signOut();
        QCOMPARE(w.harness->overlays().size(), 1);
        QVERIFY(w.harness->tap(QStringLiteral("Cancel")));
        QVERIFY(waitUntil([&] { return w.harness->overlays().isEmpty(); }));
        // Gives a sign-out started by mistake the chance to run before the session is checked.
        ScreenHarness::settle();
        QVERIFY(w.harness->container().read(meProvider).has_value());
        // Closing the question must also lower this flag, or the screen would go on counting a
        // sign-out as under way.
        QVERIFY(!w.screen->isSigningOut());
    }

    // A sign-out the keychain refuses keeps the user signed in, says so, and lets the next press
    // try again.
    void aFailedSignOutIsToldAndCanBeTriedAgain() {
        // Starts with 0, nothing failing, so that the sign-in can use the store; removal is made
        // to fail only once the page is open.
        auto secure = std::make_shared<FailingSecureStore>(0);
        HarnessOptions options;
        // The override has to be in the options before the world is built, because the constructor
        // creates the harness and its container.
        options.overrides.push_back(secureStoreProvider.overrideWithValue(secure));
        ProfileWorld w(std::move(options));
        QVERIFY(w.signInLocal(QStringLiteral("treasurer")));
        w.open();
        secure->setFailing(FailingSecureStore::Remove);
        QVERIFY(w.harness->tap(QStringLiteral("Sign out")));
        VORIMO_TRY_VERIFY(w.has(QStringLiteral("Sign out?")));
        // The page's button and the question's button share this label. The tap has to land on the
        // one in the question, as a press on the page would confirm nothing.
        QVERIFY(w.harness->tap(QStringLiteral("Sign out")));
        QVERIFY(w.toasted(0));
        QVERIFY(w.harness->lastToast()->error);
        QVERIFY(!w.harness->lastToast()->message.isEmpty());
        QVERIFY(!w.screen->isSigningOut());
        // Removing the stored secret failed, so the user must still be there: the session may not
        // end halfway.
        QVERIFY(w.harness->container().read(meProvider).has_value());

        secure->setFailing(0);
        // The old question must have closed first, or the next tap would land on it instead of
        // opening a new one.
        VORIMO_TRY_VERIFY(w.harness->overlays().isEmpty());
        QVERIFY(w.harness->tap(QStringLiteral("Sign out")));
        VORIMO_TRY_VERIFY(w.has(QStringLiteral("Sign out?")));
        QVERIFY(w.harness->tap(QStringLiteral("Sign out")));
        VORIMO_TRY_VERIFY(!w.harness->container().read(meProvider).has_value());
    }

    void refreshingTheAccess() {
        ProfileWorld w;
        QVERIFY(w.signInLocal(QStringLiteral("treasurer")));
        w.open();
        // Taken before the tap, so that only a toast caused by the refresh ends the wait.
        const qsizetype before = w.harness->toastLog().size();
        QVERIFY(w.harness->tap(QStringLiteral("Refresh my access")));
        QVERIFY(w.toasted(before));
        QCOMPARE(w.harness->lastToast()->message, QStringLiteral("Your access is up to date."));
        QVERIFY(!w.harness->lastToast()->error);
    }

    // Every rebuild keeps the focused control: "Refresh my access" pressed by keyboard, then the
    // theme moved on by the arrow keys; each time the focus is on that control of the new page.
    void aRebuildKeepsTheFocusedControl() {
        ProfileWorld w;
        QVERIFY(w.signInLocal(QStringLiteral("treasurer")));
        w.open();
        QWidget* refresh = w.harness->find(QStringLiteral("Refresh my access"));
        QVERIFY(refresh);
        refresh->setFocus(Qt::TabFocusReason);
        // The treasurer changed the rules meanwhile: the refreshed lists rebuild the page.
        w.group.rules({{"monthlyContribution", 1500}});
        // The theme control serves as the mark of a page: a rebuild makes a new one. The waits
        // below need a control that exists and differs from this one; if the old one is deleted,
        // the pointer turns null and the first half of the condition still demands a new control.
        QPointer<SegmentedButton> shown = w.screen->themeChoice();
        const qsizetype before = w.harness->toastLog().size();
        // A key press goes through the focused control, which is the case under test.
        QTest::keyClick(refresh, Qt::Key_Space);
        QVERIFY(w.toasted(before));
        VORIMO_TRY_VERIFY(w.screen->themeChoice() && w.screen->themeChoice() != shown.data());
        ScreenHarness::settle();
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus && focus->isVisible());
        QCOMPARE(focus->accessibleName(), QStringLiteral("Refresh my access"));
        // refresh is a plain pointer into the earlier page and may dangle by now. It is followed
        // only when the live focus widget is that same object.
        QVERIFY(focus != refresh || refresh->isVisible());

        shown = w.screen->themeChoice();
        QWidget* segment = nullptr;
        // Looks for a visible child that the Tab key can reach; if several qualify, the last one
        // is kept.
        for (QWidget* child : shown->findChildren<QWidget*>())
            if ((child->focusPolicy() & Qt::TabFocus) && child->isVisible())
                segment = child;
        QVERIFY(segment);
        segment->setFocus(Qt::TabFocusReason);
        // The receiver is asked for again before each key, because a key may move the focus to
        // another segment. From index 0, Left has nowhere to go and two Rights lead over 1 to 2,
        // which is Dark.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QVERIFY(waitUntil(
            [&] { return w.harness->container().read(appSettingsProvider).themeMode == ThemeMode::Dark; }));
        VORIMO_TRY_VERIFY(w.screen->themeChoice() && w.screen->themeChoice() != shown.data());
        ScreenHarness::settle();
        focus = QApplication::focusWidget();
        QVERIFY(focus && focus->isVisible());
        // The rebuilt control must hold the focus itself: a focus left on the old page's segment
        // would fail here.
        QVERIFY(w.screen->themeChoice()->isAncestorOf(focus));
    }

    // The top cards enter on the first visit, once: a rebuild after it plays nothing again.
    void theTopCardsEnterOnceOnTheFirstVisit() {
        ProfileWorld w;
        QVERIFY(w.signInLocal(QStringLiteral("treasurer")));
        // The stepper has to exist before open(), so that the entrance started by opening the page
        // runs on its clock.
        test::AnimationStepper clock;
        w.open();
        // Climbs from the pill box to the nearest AppCard around it. It searches anew on each call
        // because a rebuild replaces the card, and gives null when there is none.
        const auto identityCard = [&]() -> QWidget* {
            QWidget* pills = w.screen->findChild<QWidget*>(QStringLiteral("profilePills"));
            for (QWidget* p = pills; p; p = p->parentWidget())
                if (qobject_cast<AppCard*>(p))
                    return p;
            return nullptr;
        };
        // A card is entering while its motion effect is below full opacity. No card, no such
        // effect, or an opacity of 1 all count as not entering.
        const auto entering = [](QWidget* card) {
            auto* effect = card ? qobject_cast<MotionEffect*>(card->graphicsEffect()) : nullptr;
            return effect && effect->opacity() < 1.0;
        };
        // A short step falls inside the entrance and the long one after it runs past its end.
        clock.step(16);
        QVERIFY(entering(identityCard()));
        clock.step(1000);
        QVERIFY(!entering(identityCard()));
        const QPointer<QWidget> first = identityCard();
        // Changing the theme is what forces the rebuild here.
        QVERIFY(
            await(w.harness->container().notifier(appSettingsProvider).setThemeMode(ThemeMode::Dark)).ok());
        VORIMO_TRY_VERIFY(identityCard() && identityCard() != first.data() && identityCard()->isVisible());
        // The same short step that caught the first entrance under way would catch a replay on the
        // new card.
        clock.step(16);
        QVERIFY(!entering(identityCard()));
    }

    void aFailedRefreshToastsAndKeepsTheLists() {
        ProfileWorld w;
        QVERIFY(w.signInServer(true));
        // Set before the page opens, so that its lookups request gets a valid, empty answer and
        // the only failure is the one set up later.
        w.harness->server().on("GET", "/v1/settings/lookups", FakeReply::success(Json::object()));
        w.open();
        QVERIFY(waitUntil([&] {
            return w.harness->server().requestsTo(QStringLiteral("/v1/settings/lookups")).size() >= 1;
        }));
        // The baseline is taken once no request is out; a late first load would otherwise look
        // like a reload after the failure.
        QVERIFY(networkQuiet());
        const qsizetype lookupsBefore =
            w.harness->server().requestsTo(QStringLiteral("/v1/settings/lookups")).size();
        w.harness->server().on("GET", "/v1/auth/me",
                               FakeReply::failure(QStringLiteral("Server fell over"), 500));
        const qsizetype before = w.harness->toastLog().size();
        w.screen->refreshAccess();
        // A second press while the first runs sends nothing.
        w.screen->refreshAccess();
        QVERIFY(w.toasted(before));
        QVERIFY(w.harness->lastToast()->error);
        // The text is built from the status 500; the server's own wording is not shown to the
        // user.
        QCOMPARE(w.harness->lastToast()->message,
                 QStringLiteral("The server ran into a problem (500). Please try again shortly."));
        // Counted once nothing is out: a second refresh, or lookups reloaded after the failure,
        // would be in the log.
        QVERIFY(networkQuiet());
        // This counts the whole log, so it also shows that neither signing in nor opening the page
        // asked for this path.
        QCOMPARE(w.harness->server().requestsTo(QStringLiteral("/v1/auth/me")).size(), 1);
        QCOMPARE(w.harness->server().requestsTo(QStringLiteral("/v1/settings/lookups")).size(),
                 lookupsBefore);
        // The flag must come down after a failure too, not just after a success.
        QVERIFY(!w.screen->isRefreshing());
    }

    void themeChoiceShowsAndStoresTheMode() {
        ProfileWorld w;
        QVERIFY(w.signInLocal(QStringLiteral("treasurer")));
        w.open();
        QCOMPARE(w.screen->themeChoice()->currentIndex(), 0);
        QVERIFY(w.harness->tap(QStringLiteral("Dark")));
        QVERIFY(waitUntil(
            [&] { return w.harness->container().read(appSettingsProvider).themeMode == ThemeMode::Dark; }));
        ScreenHarness::settle();
        // The control is fetched again because the theme change rebuilds the page. Index 2 is
        // Dark; index 0 was selected before anything was chosen.
        QCOMPARE(w.screen->themeChoice()->currentIndex(), 2);
        // The provider's value alone could be lost with the session, so the text written to the
        // preferences is checked as well.
        QCOMPARE(w.harness->world().prefs->string(QString::fromLatin1(PreferenceKey::kThemeMode)),
                 std::optional<QString>("dark"));
    }

    void rolePillFallsBackToTheKindOfUser_data() {
        QTest::addColumn<bool>("officer");
        QTest::addColumn<QString>("pill");
        QTest::newRow("officer") << true << "Officer";
        QTest::newRow("member") << false << "Member";
    }
    void rolePillFallsBackToTheKindOfUser() {
        QFETCH(bool, officer);
        QFETCH(QString, pill);
        // Only the names and the officer flag are set, so the pill has nothing but that flag to go
        // by.
        Me me;
        me.userName = QStringLiteral("x@y.chama");
        me.displayName = QStringLiteral("X Y");
        me.isOfficer = officer;
        HarnessOptions options;
        // The user comes straight from the override, which is why this case opens the page without
        // signing in.
        options.overrides.push_back(meProvider.overrideWithValue(std::optional<Me>(me)));
        ProfileWorld w(std::move(options));
        w.open();
        QCOMPARE(w.pills(), QStringList{pill});
    }

    void looks() {
        // Each brightness gets a world of its own, so nothing from the light run reaches the dark
        // one. The pictures are not compared with anything here: the case fails on the sign-in or
        // the rules.
        for (Brightness brightness : {Brightness::Light, Brightness::Dark}) {
            HarnessOptions options;
            options.brightness = brightness;
            options.size = QSize(420, 1900);
            ProfileWorld w(std::move(options));
            QVERIFY(w.signInLocal(QStringLiteral("admin")));
            w.open();
            QVERIFY(waitUntil([&] { return w.screen->shownRules().has_value(); }));
            // The rules have just arrived; let the page come to rest before the picture is taken.
            ScreenHarness::settle();
            w.harness->screenshot(brightness == Brightness::Light ? QStringLiteral("profile-tall-light")
                                                                  : QStringLiteral("profile-tall-dark"));
        }
    }
};

QTEST_MAIN(TestProfileScreen)
#include "TestProfileScreen.moc"
