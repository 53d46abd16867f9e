/*
 * Drives the officer's home dashboard as a user would, with taps, keys and scrolling, and compares
 * what it shows and where it leads with the data behind it. Some tests sign in on the device and
 * take their expected values from the local repository; the others describe the dashboard as JSON
 * and let a fake server reply with it. On the server path the JSON builders make the reply,
 * signInOfficer registers it and signs in, and small readers turn the loaded page back into lists
 * of strings. Replies, held ones included, are registered before sign-in, because the page starts
 * loading by itself. Each test builds its own HomeWorld, but the error reporter's settings outlive
 * a test and are reset around it.
 */
#include "HomeWorld.h"
#include "support/WaitLimit.h"
#include "support/session/NetworkQuiet.h"
#include "support/ui/ChooseByKeys.h"
#include "support/ui/TypeInto.h"

#include "data/util/Fmt.h"
#include "session/reporting/ErrorReporter.h"
#include "ui/blocks/FigureGrid.h"
#include "ui/blocks/FigureTile.h"
#include "ui/blocks/HeroChip.h"
#include "ui/blocks/HeroFigure.h"
#include "ui/blocks/QuickAction.h"
#include "ui/home/DemoPill.h"
#include "ui/home/HomeHeader.h"
#include "ui/home/MemberPickerSheet.h"
#include "ui/kit/ElidedLabel.h"
#include "ui/kit/FitLabel.h"
#include "ui/kit/ListRow.h"
#include "ui/kit/SelectField.h"
#include "ui/kit/TextField.h"
#include "ui/kit/TextLabel.h"
#include "ui/sheets/AmountField.h"
#include "ui/sheets/ContributionSheet.h"
#include "ui/sheets/MpesaSheet.h"
#include "ui/sheets/SheetFrame.h"
#include "ui/tiles/ContributionTile.h"
#include "ui/tiles/LoanTile.h"
#include "ui/tiles/RotationWheel.h"
#include "ui/views/AppCard.h"
#include "ui/views/SectionHeader.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QtTest>

using namespace vorimo;
using namespace vorimo::test;

namespace {

// The default rights of signInOfficer. Tests that need fewer pass their own list; leaving out
// canViewMembers, for example, is what makes the router refuse /members.
const QStringList kOfficerRights{QStringLiteral("canRecordContributions"), QStringLiteral("canManageLoans"),
                                 QStringLiteral("canViewMembers")};

// Gives the accessible names in the order of the buttons, with their line breaks kept. A
// comparison with "Record\nsavings" therefore checks the order of the actions and the place where
// each label breaks, not just the words.
QStringList dashboardActionLabels(const DashboardBody& body) {
    QStringList out;
    for (const QuickAction* action : body.quickActions())
        out << action->accessibleName();
    return out;
}

// Reads the titles through attentionRows(), so a comparison with a whole list checks the wording,
// the order and that no extra row is there.
QStringList rowTexts(const DashboardBody& body) {
    QStringList out;
    for (const ListRow* row : body.attentionRows())
        out << row->titleLabel()->text();
    return out;
}

// Collects the headers with findChildren, which follows the object tree and pays no heed to
// visibility. The order compared in the tests is thus the order of the widgets in the tree, not of
// their positions on screen.
QStringList dashboardSectionTitles(const QWidget& body) {
    QStringList out;
    for (const SectionHeader* header : body.findChildren<SectionHeader*>())
        out << header->titleLabel()->text();
    return out;
}

// The figures of a dashboard with every count and amount at 0 but those given.
Json figures(const Json& given) {
    // Starts from a full set of zeros and lays the given keys over it, so a test names just the
    // figures it is about. With {"openLoans": 3}, openLoans becomes 3, the other amounts and
    // counts stay 0 and membersOnPenaltyRate stays an empty array.
    Json out = Json::object();
    for (const char* key :
         {"trueCashAvailable", "groupNetWorth", "totalContributions", "outstandingBalance",
          "pendingLoanApplications", "pendingWelfareClaims", "overdueLoans", "overdueAmount",
          "pendingContributions", "totalRepaid", "totalChama", "freshPrincipalDisbursed",
          "interestPlusMonthlyFee", "activeMembers", "openLoans"})
        out[key] = 0;
    // This one is a list of names, not a number, so it gets an empty array instead of the 0 of the
    // loop above.
    out["membersOnPenaltyRate"] = Json::array();
    for (const auto& [key, value] : given.items())
        out[key] = value;
    return out;
}

// An open loan whose code follows from its id: id 41 gives "L41". The tests vary just the id,
// which ends up in the loan's address, and the member, which ends up in the tile's accessible
// name.
Json dashboardLoanJson(qint64 id, const std::string& member) {
    return Json::object({{"id", id},
                         {"code", "L" + std::to_string(id)},
                         {"memberName", member},
                         {"amount", 5000},
                         {"interestRate", 0.07},
                         {"balance", 3000},
                         {"minimumDue", 1000},
                         {"minimumOutstanding", 400},
                         {"isOpen", true},
                         {"dueDate", "2025-06-20"},
                         {"status", Json::object({{"name", "Active"}})}});
}

// Entry i is told apart by its name, code and amount: i = 2 gives "Member 2", "C2" and 1002. The
// day is i % 9 + 1, which stays between 1 and 9 for any i from 0 up, so the single digit after
// "2025-06-0" always makes a valid date; i = 9 starts again at the 1st.
Json contributionJson(int i) {
    return Json::object({{"memberName", "Member " + std::to_string(i)},
                         {"code", "C" + std::to_string(i)},
                         {"amount", 1000 + i},
                         {"paidOn", "2025-06-0" + std::to_string(i % 9 + 1)},
                         {"month", "June"}});
}

// Builds the whole reply: figureValues goes through figures(), while extra replaces top-level keys
// afterwards. The replacement is not a deep merge: an extra "rotation" drops the default cycle,
// members and owed together, so a test that passes one has to give whatever parts of it it needs.
Json dashboardJson(const Json& figureValues, const Json& extra = Json::object()) {
    Json out = Json::object(
        {{"figures", figures(figureValues)},
         {"cashFlow", Json::array()},
         {"dueSoon", Json::array()},
         {"rotation", Json::object({{"cycle", 2}, {"members", Json::array()}, {"owed", Json::array()}})},
         {"recentContributions", Json::array()}});
    for (const auto& [key, value] : extra.items())
        out[key] = value;
    return out;
}

// One entry of the "members" pick list. The phone is a Json value and not a string so that a test
// can pass nullptr for a member without a phone.
Json memberOption(qint64 id, const std::string& name, const Json& phone) {
    return Json::object(
        {{"id", id}, {"name", name}, {"memberNumber", "M00" + std::to_string(id)}, {"phone", phone}});
}

// An officer of the server group "Umoja" with the usual rights, its dashboard and pick lists.
bool signInOfficer(HomeWorld& w, const Json& dashboard, const Json& lookups = Json::object(),
                   const QStringList& rights = kOfficerRights) {
    // Both replies are in place before the sign-in, since the page asks for the dashboard and the
    // pick lists without further action. The result is returned for the caller to wrap in QVERIFY:
    // that macro leaves only the function it stands in, so a check in here would not stop the
    // test.
    w.server().on("GET", "/v1/dashboard", FakeReply::success(dashboard));
    w.server().on("GET", "/v1/settings/lookups", FakeReply::success(lookups));
    return w.signInServer(serverMe(true, rights, QStringLiteral("Umoja")));
}

} // namespace

// Qt Test runs each private slot as a test, apart from init, cleanup and the slots ending in
// _data. A slot X_data fills a table, and X then runs once per row, reading its columns with
// QFETCH. A failed QVERIFY returns from the slot at once, which is why pointers are checked that
// way before they are used.
class TestOfficerDashboard final : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test and before each row of a data table, so no row inherits the server
    // address or token set by another one.
    void init() { ErrorReporter::resetForTests(); }
    // Runs after the test function has returned, when its HomeWorld and fake server are already
    // gone. Without the reset the reporter would keep the address of that server.
    void cleanup() { ErrorReporter::resetForTests(); }

    // A treasurer signed in on the device: the dashboard as the offline repository computes it,
    // three quick actions and no M-Pesa request, whose repository refuses payment requests.
    void theTreasurersDashboardOnTheDevice() {
        HomeWorld w;
        QVERIFY(w.signInLocal(QStringLiteral("treasurer")));
        DashboardBody* body = w.dashboard();
        QVERIFY(body);
        // The expected values come from the same repository method that serves the page, so the
        // test holds whatever the local group contains. It checks how the figures are laid out and
        // formatted, not whether they are right.
        const Dashboard expected = w.computed(QStringLiteral("treasurer"), &LocalChamaRepository::dashboard);
        const Figures& f = expected.figures;
        QCOMPARE(dashboardActionLabels(*body),
                 (QStringList{"Record\nsavings", "Loan\nrepayment", "Merry-go-\nround"}));
        QCOMPARE(body->header()->figure()->valueLabel()->text(), Fmt::money(f.trueCashAvailable()));
        QCOMPARE(body->header()->figure()->noteLabel()->text(),
                 QStringLiteral("Group net worth ") + Fmt::money(f.groupNetWorth()));
        // The chips are read by position: 0 is the savings, 1 the loans. They use the compact
        // money format, while the hero figure and its note above use the full one.
        QCOMPARE(body->header()->chips()[0]->valueLabel()->text(), Fmt::moneyCompact(f.totalContributions()));
        QCOMPARE(body->header()->chips()[1]->valueLabel()->text(), Fmt::moneyCompact(f.outstandingBalance()));
        QCOMPARE(body->header()->subtitleLabel()->text(), QStringLiteral("Good morning, treasurer"));
        QVERIFY(!body->header()->demoPill());

        // Every waiting item of the busy group, with its count.
        QStringList rows;
        // Only exactly 1 goes without the "s"; a 0 would take it, but no row is written for 0.
        const auto plural = [](qint64 n) { return n == 1 ? QString() : QStringLiteral("s"); };
        // The three rows below are added without a condition, so the local group must have at
        // least one of each. If its data changed, the test would stop here and not with a
        // confusing difference between lists.
        QVERIFY(f.pendingLoanApplications() > 0 && f.pendingWelfareClaims() > 0 && f.overdueLoans() > 0);
        rows << QStringLiteral("%1 loan application%2 to decide")
                    .arg(f.pendingLoanApplications())
                    .arg(plural(f.pendingLoanApplications()));
        rows << QStringLiteral("%1 welfare claim%2 waiting")
                    .arg(f.pendingWelfareClaims())
                    .arg(plural(f.pendingWelfareClaims()));
        // The count fills %1 first; the call with two arguments then fills %2 and %3 in one pass,
        // so nothing inside the first inserted text can be taken for a placeholder.
        rows << QStringLiteral("%1 overdue loan%2 \u00B7 %3")
                    .arg(f.overdueLoans())
                    .arg(plural(f.overdueLoans()), Fmt::money(f.overdueAmount()));
        // The last two rows depend on the data and are added under the same conditions the page is
        // expected to apply, in the same order: penalty names first, pending savings last.
        if (!f.membersOnPenaltyRate().isEmpty())
            rows << QStringLiteral("On the 10% penalty rate: ") +
                        f.membersOnPenaltyRate().join(QStringLiteral(", "));
        if (f.pendingContributions() > 0)
            rows << QStringLiteral("%1 savings still pending this month").arg(f.pendingContributions());
        QCOMPARE(rowTexts(*body), rows);

        QStringList values;
        // tiles() hands out plain QWidget pointers and the cast is unchecked, so it relies on the
        // books holding FigureTile widgets and nothing else.
        for (QWidget* tile : body->books()->tiles())
            values << static_cast<FigureTile*>(tile)->valueLabel()->text();
        QCOMPARE(values,
                 (QStringList{Fmt::money(f.totalRepaid()), Fmt::money(f.totalChama()),
                              Fmt::money(f.freshPrincipalDisbursed()), Fmt::money(f.interestPlusMonthlyFee()),
                              QString::number(f.activeMembers()), QString::number(f.openLoans())}));
        // The page shows six savings at most, so a shorter list is compared by its own length. The
        // template argument is spelled out because size() is a qsizetype and 6 an int, from which
        // std::min could not deduce one type.
        QCOMPARE(body->findChildren<ContributionTile*>().size(),
                 std::min<qsizetype>(6, expected.recentContributions.size()));
        QCOMPARE(body->findChildren<LoanTile*>().size(), expected.dueSoon.size());
        // Compares two truth values, so it fails both when the section is missing although there
        // is cash flow and when it is shown without any.
        QCOMPARE(dashboardSectionTitles(*body).contains(QStringLiteral("Cash in the box")),
                 !expected.cashFlow.isEmpty());

        // "Record savings" opens the contribution sheet without a member.
        QVERIFY(w.h().tap(QStringLiteral("Record savings")));
        auto* sheet = w.sheet<ContributionSheet>();
        QVERIFY(sheet);
        // No member may be chosen yet, since the quick action belongs to the group and not to one
        // person.
        QVERIFY(!sheet->memberId());
        w.h().pressEscape();
        // Closing may take some turns of the event loop. The next tap is meant for the dashboard,
        // so the sheet has to be gone first.
        QVERIFY(waitUntil([&w] { return w.h().overlays().isEmpty(); }));
        QVERIFY(w.h().tap(QStringLiteral("Loan repayment")));
        QVERIFY(w.isAt(QStringLiteral("/money?tab=loans")));
    }

    // A sheet opened from a quick action by keyboard and saved: once the dashboard has reloaded,
    // focus is back on that quick action (its counterpart in the rebuilt page), shown.
    void aSavedSheetGivesTheFocusBackToItsQuickAction() {
        HomeWorld w;
        QVERIFY(w.signInLocal(QStringLiteral("treasurer")));
        DashboardBody* body = w.dashboard();
        QVERIFY(body);
        // Found by name and not by index, as the set of actions depends on the rights.
        // simplified() turns the line break in "Record\nsavings" into a space, which makes the
        // comparison independent of how the label is broken.
        QuickAction* record = nullptr;
        for (QuickAction* action : body->quickActions()) {
            if (action->accessibleName().simplified() == QStringLiteral("Record savings"))
                record = action;
        }
        QVERIFY(record);
        // The keyboard focus is the starting point of this test: the action has to hold it when
        // the sheet opens, so that there is something to give back after saving.
        record->setFocus(Qt::TabFocusReason);
        QTest::keyClick(record, Qt::Key_Return);
        auto* sheet = w.sheet<ContributionSheet>();
        QVERIFY(sheet);
        QComboBox* member = sheet->memberField()->comboBox();
        member->setFocus(Qt::TabFocusReason);
        QVERIFY(test::chooseRowByKeys(member, 0));
        // Confirms that choosing a row by keys really set the member, before the amount is typed
        // and the sheet is saved.
        QVERIFY(sheet->memberId());
        QLineEdit* amount = sheet->amountField()->field()->editor();
        amount->setFocus(Qt::TabFocusReason);
        typeInto(amount, QStringLiteral("1250"), Typing::OverSelection);
        // Counted before Return is pressed, so the wait below ends only with a toast that came
        // after it, not with an older one.
        const qsizetype toasts = w.h().toastLog().size();
        QTest::keyClick(amount, Qt::Key_Return);
        VORIMO_TRY_VERIFY(w.h().toastLog().size() > toasts);
        QCOMPARE(w.h().lastToast()->message, QStringLiteral("Savings recorded."));
        VORIMO_TRY_VERIFY(w.h().overlays().isEmpty());
        // The reload lands: a new page, and focus on its "Record savings".
        VORIMO_TRY_VERIFY(w.home()->dashboard()->body() != body);
        // body and record belong to the page that has been replaced and are not used from here on.
        // focus is assigned again inside the condition below, so each evaluation looks at the
        // current focus widget; the null test comes first because nothing may hold the focus for a
        // moment during the rebuild.
        QWidget* focus = QApplication::focusWidget();
        VORIMO_TRY_VERIFY((focus = QApplication::focusWidget()) &&
                          focus->accessibleName().simplified() == QStringLiteral("Record savings") &&
                          focus->isVisible());
        // The name alone would also fit the action of the old page. This makes sure that the
        // focused widget sits in the page shown now.
        QVERIFY(w.home()->dashboard()->body()->isAncestorOf(focus));
    }

    // The secretary may record nothing and manage no loans: the merry-go-round alone.
    void theSecretarySeesOnlyTheMerryGoRound() {
        HomeWorld w;
        QVERIFY(w.signInLocal(QStringLiteral("secretary")));
        DashboardBody* body = w.dashboard();
        QVERIFY(body);
        // A list of one entry: it would fail on a missing merry-go-round as well as on any action
        // the secretary has no right to.
        QCOMPARE(dashboardActionLabels(*body), QStringList{"Merry-go-\nround"});
        QVERIFY(w.h().tap(QStringLiteral("Merry-go-round")));
        QVERIFY(w.isAt(QStringLiteral("/money?tab=chama")));
    }

    // On the server the same right that records savings asks for M-Pesa payments.
    void quickActionsOnTheServer_data() {
        // The four rows try both recording rights together, each alone, and neither.
        // "Merry-go-round" stays in all of them because it needs neither right; "M-Pesa request"
        // comes and goes with canRecordContributions, never with canManageLoans.
        QTest::addColumn<QStringList>("rights");
        QTest::addColumn<QStringList>("actions");
        QTest::newRow("all") << kOfficerRights
                             << QStringList{"Record\nsavings", "Loan\nrepayment", "M-Pesa\nrequest",
                                            "Merry-go-\nround"};
        QTest::newRow("records only")
            << QStringList{"canRecordContributions"}
            << QStringList{"Record\nsavings", "M-Pesa\nrequest", "Merry-go-\nround"};
        QTest::newRow("loans only") << QStringList{"canManageLoans"}
                                    << QStringList{"Loan\nrepayment", "Merry-go-\nround"};
        QTest::newRow("none") << QStringList() << QStringList{"Merry-go-\nround"};
    }
    // The figures are all 0 and the pick lists empty, so nothing but the rights can change the
    // list of actions.
    void quickActionsOnTheServer() {
        QFETCH(QStringList, rights);
        QFETCH(QStringList, actions);
        HomeWorld w;
        QVERIFY(signInOfficer(w, dashboardJson(Json::object()), Json::object(), rights));
        DashboardBody* body = w.dashboard();
        QVERIFY(body);
        QCOMPARE(dashboardActionLabels(*body), actions);
    }

    // "Needs your attention" lists what waits, in its order, and is absent when nothing does.
    void attentionRows_data() {
        // Each row carries its figures as JSON text, which the test parses and passes through
        // figures(). What a row leaves out is therefore 0 or an empty list, and "{}" means that
        // nothing waits.
        QTest::addColumn<QByteArray>("given");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("nothing") << QByteArray("{}") << QStringList();
        // With every count at 1 the nouns are singular. The amount is whole and shows no cents:
        // 1500 becomes "KES 1,500".
        QTest::newRow("one of each")
            << QByteArray(R"({"pendingLoanApplications": 1, "pendingWelfareClaims": 1, "overdueLoans": 1,
                             "overdueAmount": 1500, "membersOnPenaltyRate": ["Jane Doe"], "pendingContributions": 1})")
            << QStringList{"1 loan application to decide", "1 welfare claim waiting",
                           "1 overdue loan \u00B7 KES 1,500", "On the 10% penalty rate: Jane Doe",
                           "1 savings still pending this month"};
        // The same rows in the plural. 3250.5 gets two decimals, "KES 3,250.50", and the names are
        // joined with a comma in the order given. "savings" reads the same for 1 and 2.
        QTest::newRow("two of each")
            << QByteArray(R"({"pendingLoanApplications": 2, "pendingWelfareClaims": 2, "overdueLoans": 2,
                             "overdueAmount": 3250.5, "membersOnPenaltyRate": ["Jane Doe", "Peter Otieno"],
                             "pendingContributions": 2})")
            << QStringList{"2 loan applications to decide", "2 welfare claims waiting",
                           "2 overdue loans \u00B7 KES 3,250.50",
                           "On the 10% penalty rate: Jane Doe, Peter Otieno",
                           "2 savings still pending this month"};
        // A name that looks like markup has to appear letter for letter. The plain text format
        // checked at the end of the test is what keeps the label from reading it as bold.
        QTest::newRow("names only") << QByteArray(R"({"membersOnPenaltyRate": ["<b>Amina</b>"]})")
                                    << QStringList{"On the 10% penalty rate: <b>Amina</b>"};
        // The count decides whether the overdue row is there, not the amount: 900 overdue with
        // overdueLoans at 0 gives no row.
        QTest::newRow("an overdue amount without a count")
            << QByteArray(R"({"overdueAmount": 900, "pendingWelfareClaims": 3})")
            << QStringList{"3 welfare claims waiting"};
    }
    void attentionRows() {
        QFETCH(QByteArray, given);
        QFETCH(QStringList, rows);
        HomeWorld w;
        QVERIFY(signInOfficer(w, dashboardJson(Json::parse(given.toStdString()))));
        DashboardBody* body = w.dashboard();
        QVERIFY(body);
        QCOMPARE(rowTexts(*body), rows);
        // The heading is tied to the rows in both directions: shown when there is at least one,
        // absent when there is none, so no empty section is left behind.
        const QStringList titles = dashboardSectionTitles(*body);
        QCOMPARE(titles.contains(QStringLiteral("Needs your attention")), !rows.isEmpty());
        // Without a row, "The books" follows the quick actions.
        QCOMPARE(titles.first(),
                 rows.isEmpty() ? QStringLiteral("The books") : QStringLiteral("Needs your attention"));
        for (const ListRow* row : body->attentionRows())
            QCOMPARE(row->titleLabel()->textFormat(), Qt::PlainText);
    }

    // Each row goes where its business is done.
    void attentionRowsGoWhereTheWorkIs() {
        HomeWorld w;
        QVERIFY(signInOfficer(
            w, dashboardJson(Json::parse(R"({"pendingLoanApplications": 1, "pendingWelfareClaims": 1,
                "overdueLoans": 1, "membersOnPenaltyRate": ["Jane"], "pendingContributions": 1})"))));
        QVERIFY(w.dashboard());
        // Index i is the place of the row on the page, in the order applications, claims, overdue
        // loans, penalty names, pending savings. The third and fourth both lead to the loans tab.
        // Adding or moving a row on the page means changing this list too.
        const QStringList locations{"/money?tab=applications", "/group?tab=welfare", "/money?tab=loans",
                                    "/money?tab=loans", "/money?tab=savings"};
        for (int i = 0; i < locations.size(); ++i) {
            // Each click leaves the dashboard, so every round goes home first and fetches the body
            // anew instead of keeping a pointer from the round before.
            w.router->go(QStringLiteral("/home"));
            DashboardBody* body = w.dashboard();
            QVERIFY(body);
            QTest::mouseClick(body->attentionRows()[i], Qt::LeftButton);
            // isAt only says yes or no; the message adds which of the five locations was missed.
            QVERIFY2(w.isAt(locations[i]), qPrintable(locations[i]));
        }
    }

    // The penalty rate is the group's own as soon as the pick lists bring the rules; 10 % before.
    void thePenaltyRateFollowsTheRules() {
        HomeWorld w;
        w.server().on(
            "GET", "/v1/dashboard",
            FakeReply::success(dashboardJson(Json::parse(R"({"membersOnPenaltyRate": ["Jane", "Peter"]})"))));
        // The pick lists are held back while the dashboard is answered at once. That keeps the
        // state before the rules arrive open long enough to be checked.
        w.server().defer("GET", "/v1/settings/lookups");
        QVERIFY(w.signInServer(serverMe(true, kOfficerRights, QStringLiteral("Umoja"))));
        DashboardBody* body = w.dashboard();
        QVERIFY(body);
        QCOMPARE(rowTexts(*body), QStringList{"On the 10% penalty rate: Jane, Peter"});
        // answerPending needs a request that has already reached the server, so the test waits for
        // one before it answers.
        QVERIFY(waitUntil([&w] { return w.server().pendingCount() > 0; }));
        QVERIFY(w.server().answerPending(
            FakeReply::success(Json::object({{"rules", Json::object({{"initialPenaltyRate", 0.12}})}}))));
        // The rate comes as a fraction and is shown as a percentage: 0.12 gives "12%". The lambda
        // keeps reading the body fetched earlier, so the row is expected to change in the page
        // already shown, not in a rebuilt one.
        QVERIFY(waitUntil(
            [body] { return rowTexts(*body) == QStringList{"On the 12% penalty rate: Jane, Peter"}; }));
    }

    // The hero figure shows cents only when there are some; the chips go compact from 100,000.
    void headerFigures_data() {
        QTest::addColumn<double>("cash");
        QTest::addColumn<double>("savings");
        QTest::addColumn<double>("loans");
        QTest::addColumn<QString>("cashText");
        QTest::addColumn<QString>("savingsText");
        QTest::addColumn<QString>("loansText");
        // 99,999 is the largest whole amount a chip still writes in full; 100,000 in the next row
        // is the first to turn compact, as "KES 100K".
        QTest::newRow("cents, small") << 1500.5 << 99999.0 << 2500.0 << "KES 1,500.50"
                                      << "KES 99,999"
                                      << "KES 2,500";
        // The hero figure stays in full at 161,790, although a chip would be compact from 100,000
        // on. 2,500,000 shows that millions keep a decimal: "KES 2.5M".
        QTest::newRow("whole, compact") << 161790.0 << 100000.0 << 2500000.0 << "KES 161,790"
                                        << "KES 100K"
                                        << "KES 2.5M";
        // The minus sign stands between the currency and the digits, and a negative amount keeps
        // its cents. A chip at 0 reads "KES 0" and is not left blank.
        QTest::newRow("negative") << -250.25 << 438000.0 << 0.0 << "KES -250.25"
                                  << "KES 438K"
                                  << "KES 0";
    }
    void headerFigures() {
        QFETCH(double, cash);
        QFETCH(double, savings);
        QFETCH(double, loans);
        QFETCH(QString, cashText);
        QFETCH(QString, savingsText);
        QFETCH(QString, loansText);
        HomeWorld w;
        QVERIFY(signInOfficer(w, dashboardJson(Json::object({{"trueCashAvailable", cash},
                                                             {"groupNetWorth", 200000.75},
                                                             {"totalContributions", savings},
                                                             {"outstandingBalance", loans}}))));
        DashboardBody* body = w.dashboard();
        QVERIFY(body);
        QCOMPARE(body->header()->figure()->labelLabel()->text(), QStringLiteral("True cash available"));
        QCOMPARE(body->header()->figure()->valueLabel()->text(), cashText);
        QCOMPARE(body->header()->figure()->noteLabel()->text(),
                 QStringLiteral("Group net worth KES 200,000.75"));
        QCOMPARE(body->header()->chips()[0]->labelLabel()->text(), QStringLiteral("Total savings"));
        QCOMPARE(body->header()->chips()[0]->valueLabel()->text(), savingsText);
        QCOMPARE(body->header()->chips()[1]->labelLabel()->text(), QStringLiteral("Loans out"));
        QCOMPARE(body->header()->chips()[1]->valueLabel()->text(), loansText);
        QTest::mouseClick(body->header()->chips()[1], Qt::LeftButton);
        QVERIFY(w.isAt(QStringLiteral("/money?tab=loans")));
        // The first click has left the dashboard. After going home the header is fetched again
        // through w.dashboard() rather than through body, which may belong to an earlier page.
        w.router->go(QStringLiteral("/home"));
        QTest::mouseClick(w.dashboard()->header()->chips()[0], Qt::LeftButton);
        QVERIFY(w.isAt(QStringLiteral("/money?tab=savings")));
    }

    // The group's name on one line, or the product's name; the greeting's first word of the name.
    void groupNameAndGreeting_data() {
        // The optional tells a group without a name from one whose name is blank. QFETCH has to
        // name exactly the type given here, or the row cannot be read.
        QTest::addColumn<std::optional<QString>>("group");
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("greeting");
        QTest::newRow("no name") << std::optional<QString>() << "Ann Njeri Kamau"
                                 << "Vorimo: Group Savings"
                                 << "Good morning, Ann";
        // The name is a single space, so a name of nothing but white space counts as none and the
        // product title takes its place.
        QTest::newRow("empty name") << std::optional<QString>(" ") << "Ann"
                                    << "Vorimo: Group Savings"
                                    << "Good morning, Ann";
        QTest::newRow("a long name") << std::optional<QString>(
                                            "Umoja Wa Akina Mama Wa Kisumu Mashariki Self Help Group")
                                     << "Wanjiru"
                                     << "Umoja Wa Akina Mama Wa Kisumu Mashariki Self Help Group"
                                     << "Good morning, Wanjiru";
    }
    // The reply is registered by hand because signInOfficer fixes the group name and takes no
    // display name, and these two are what varies here.
    void groupNameAndGreeting() {
        QFETCH(std::optional<QString>, group);
        QFETCH(QString, displayName);
        QFETCH(QString, title);
        QFETCH(QString, greeting);
        HomeWorld w;
        w.server().on("GET", "/v1/dashboard", FakeReply::success(dashboardJson(Json::object())));
        QVERIFY(w.signInServer(serverMe(true, kOfficerRights, group, displayName)));
        DashboardBody* body = w.dashboard();
        QVERIFY(body);
        // text() keeps the full title even when it is cut, so it can be compared with the expected
        // one; shownText() is what fits on the line.
        ElidedLabel* shown = body->header()->titleLabel();
        QCOMPARE(shown->text(), title);
        QCOMPARE(body->header()->subtitleLabel()->text(), greeting);
        // One line, cut with an ellipsis where the window is too narrow.
        QVERIFY(shown->height() < 2 * shown->fontMetrics().height());
        // Only the long name, with 55 characters, passes this limit and must be cut; the product
        // title has 21 and is not checked for an ellipsis.
        if (title.size() > 40)
            QVERIFY(shown->shownText().endsWith(QChar(0x2026)));
        QVERIFY(!body->header()->demoPill());
    }

    // The books: plain digits without separators, the overdue note, and only "Active members" taps.
    void theBooks_data() {
        QTest::addColumn<int>("overdue");
        QTest::addColumn<QString>("note");
        QTest::newRow("none") << 0 << "none overdue";
        QTest::newRow("one") << 1 << "1 overdue";
        // 1203 is written without a thousands separator, unlike the money amounts, which would
        // read 1,203.
        QTest::newRow("many") << 1203 << "1203 overdue";
    }
    void theBooks() {
        QFETCH(int, overdue);
        QFETCH(QString, note);
        HomeWorld w;
        QVERIFY(signInOfficer(w, dashboardJson(Json::object({{"totalRepaid", 125000.5},
                                                             {"totalChama", 1500},
                                                             {"freshPrincipalDisbursed", 80000},
                                                             {"interestPlusMonthlyFee", 7200},
                                                             {"activeMembers", 1234},
                                                             {"openLoans", 12345},
                                                             {"overdueLoans", overdue}}))));
        DashboardBody* body = w.dashboard();
        QVERIFY(body);
        QStringList labels;
        QStringList values;
        QList<bool> taps;
        // Labels, values and taps are gathered in one pass, so the same index means the same tile
        // in all three lists. The tap belongs to the card inside the tile, which is why the click
        // below goes to card() too.
        for (QWidget* widget : body->books()->tiles()) {
            auto* tile = static_cast<FigureTile*>(widget);
            labels << tile->labelLabel()->text();
            values << tile->valueLabel()->text();
            taps << tile->card()->isTappable();
        }
        QCOMPARE(labels, (QStringList{"Repaid", "Merry-go-round paid", "Fresh loans out", "Interest earned",
                                      "Active members", "Open loans"}));
        QCOMPARE(values,
                 (QStringList{"KES 125,000.50", "KES 1,500", "KES 80,000", "KES 7,200", "1234", "12345"}));
        QCOMPARE(taps, (QList<bool>{false, false, false, false, true, false}));
        auto* openLoans = static_cast<FigureTile*>(body->books()->tiles().last());
        QCOMPARE(openLoans->noteLabel()->text(), note);
        // Index 4 is "Active members", the fifth label and the single true in the list of taps.
        QTest::mouseClick(static_cast<FigureTile*>(body->books()->tiles()[4])->card(), Qt::LeftButton);
        QVERIFY(w.isAt(QStringLiteral("/members")));
    }

    // An officer who may not see the members stays on the dashboard: the router refuses them.
    void activeMembersWithoutTheRightStaysHome() {
        HomeWorld w;
        // The rights leave out canViewMembers, while the tile with its 9 members is still there to
        // be clicked.
        QVERIFY(signInOfficer(w, dashboardJson(Json::object({{"activeMembers", 9}})), Json::object(),
                              {QStringLiteral("canRecordContributions")}));
        DashboardBody* body = w.dashboard();
        QVERIFY(body);
        QTest::mouseClick(static_cast<FigureTile*>(body->books()->tiles()[4])->card(), Qt::LeftButton);
        // A refused tap gives no sign to wait for. The events are given time to run first, so that
        // a late change of page would be caught by the check of the location.
        ScreenHarness::settle(5);
        QCOMPARE(w.router->location(), QStringLiteral("/home"));
        QVERIFY(w.home()->dashboard());
    }

    // The sections that depend on data: cash flow, loans falling due, the merry-go-round (always)
    // and the first six of the recent savings.
    void optionalSections_data() {
        // The first three columns are the lengths of the lists sent, the last one the headings
        // expected, in page order. "The books" and "Merry-go-round" stand in every row; the other
        // headings come with the first entry of their list.
        QTest::addColumn<int>("months");
        QTest::addColumn<int>("dueLoans");
        QTest::addColumn<int>("recent");
        QTest::addColumn<QStringList>("sections");
        QTest::newRow("nothing") << 0 << 0 << 0 << QStringList{"The books", "Merry-go-round"};
        QTest::newRow("everything") << 4 << 2 << 8
                                    << QStringList{"The books", "Cash in the box", "Loans due soon",
                                                   "Merry-go-round", "Recent savings"};
        QTest::newRow("one saving") << 0 << 0 << 1
                                    << QStringList{"The books", "Merry-go-round", "Recent savings"};
        QTest::newRow("one month") << 1 << 0 << 0
                                   << QStringList{"The books", "Cash in the box", "Merry-go-round"};
    }
    void optionalSections() {
        QFETCH(int, months);
        QFETCH(int, dueLoans);
        QFETCH(int, recent);
        QFETCH(QStringList, sections);
        Json cashFlow = Json::array();
        // Four months run from 1000 to 4000 in contributions and from 20000 to 29000 in running
        // cash; only the number of months matters to the checks.
        for (int i = 0; i < months; ++i)
            cashFlow.push_back(Json::object({{"label", "M" + std::to_string(i)},
                                             {"contributions", 1000 * (i + 1)},
                                             {"repayments", 500},
                                             {"runningCash", 20000 + 3000 * i}}));
        Json due = Json::array();
        // The ids start at 40, so the second loan is 41, which the address checked at the end
        // relies on.
        for (int i = 0; i < dueLoans; ++i)
            due.push_back(dashboardLoanJson(40 + i, "Member " + std::to_string(i)));
        Json saved = Json::array();
        for (int i = 0; i < recent; ++i)
            saved.push_back(contributionJson(i));
        HomeWorld w;
        QVERIFY(
            signInOfficer(w, dashboardJson(Json::object(), Json::object({{"cashFlow", cashFlow},
                                                                         {"dueSoon", due},
                                                                         {"recentContributions", saved}}))));
        DashboardBody* body = w.dashboard();
        QVERIFY(body);
        QCOMPARE(dashboardSectionTitles(*body), sections);
        const QList<ContributionTile*> tiles = body->findChildren<ContributionTile*>();
        // Eight savings sent give six tiles, one gives one. The titles checked next, "Member 0"
        // onwards, show that the first six are kept in the server's order.
        QCOMPARE(tiles.size(), std::min(recent, 6));
        for (int i = 0; i < tiles.size(); ++i)
            QCOMPARE(tiles[i]->title(), QStringLiteral("Member %1").arg(i));
        const QList<LoanTile*> loans = body->findChildren<LoanTile*>();
        QCOMPARE(loans.size(), dueLoans);
        // The second loan is looked at, which needs at least two; rows with fewer skip this part.
        if (dueLoans > 1) {
            // Each loan shows its member and opens above the shell.
            QVERIFY(loans[1]->card()->accessibleName().startsWith(QStringLiteral("Member 1")));
            QTest::mouseClick(loans[1]->card(), Qt::LeftButton);
            QVERIFY(w.isAt(QStringLiteral("/loan/41")));
            // Two entries mean that the loan was put on top of the home page, which is still there
            // to go back to, and did not replace it.
            QCOMPARE(w.router->stack().size(), 2);
        }
    }

    // An empty list of owed members gives the sentence about equal turns; otherwise the names
    // follow in the order sent, joined with commas.
    void theMerryGoRoundLine_data() {
        QTest::addColumn<QStringList>("owed");
        QTest::addColumn<QString>("line");
        QTest::newRow("nobody owed") << QStringList() << "Everyone has had the same number of turns.";
        QTest::newRow("two owed") << QStringList{"Jane", "Peter"} << "Next in line: Jane, Peter";
    }
    void theMerryGoRoundLine() {
        QFETCH(QStringList, owed);
        QFETCH(QString, line);
        Json names = Json::array();
        for (const QString& name : owed)
            names.push_back(name.toStdString());
        HomeWorld w;
        // This rotation replaces the default one as a whole and has no "members" key, so the test
        // also expects the dashboard to load without it and to take the line from "owed" alone.
        QVERIFY(signInOfficer(
            w, dashboardJson(Json::object(),
                             Json::object({{"rotation", Json::object({{"cycle", 3}, {"owed", names}})}}))));
        DashboardBody* body = w.dashboard();
        QVERIFY(body);
        QVERIFY(w.h().find(line));
        // Named by what it opens, as a reader hears it alone.
        QVERIFY(w.h().tap(QStringLiteral("Open the merry-go-round")));
        QVERIFY(w.isAt(QStringLiteral("/money?tab=chama")));
    }

    // The wheel, a few widgets per member, is built only when its place comes near the view: not
    // on a short window's first screen, then whole, with a block per member, once scrolled to.
    void theWheelArrivesWhenScrolledTo() {
        Json members = Json::array();
        for (int i = 1; i <= 3; ++i)
            members.push_back(Json::object({{"memberId", i},
                                            {"memberName", "Member " + std::to_string(i)},
                                            {"turns", 1},
                                            {"isOwed", false}}));
        // Six loans above the merry-go-round make the page long, and the window of 420 by 300
        // below is low. Together they keep the wheel's place well away from the first screen; with
        // fewer loans or a taller window it could be built at once.
        Json dueSoon = Json::array();
        for (int i = 1; i <= 6; ++i)
            dueSoon.push_back(dashboardLoanJson(40 + i, "Member " + std::to_string(i)));
        HomeWorldOptions options;
        options.size = QSize(420, 300);
        HomeWorld w(options);
        QVERIFY(signInOfficer(
            w, dashboardJson(Json::object(),
                             Json::object({{"dueSoon", dueSoon},
                                           {"rotation", Json::object({{"cycle", 2},
                                                                      {"members", members},
                                                                      {"owed", Json::array()}})}}))));
        DashboardBody* body = w.dashboard();
        QVERIFY(body);
        QVERIFY(!body->findChild<RotationWheel*>());
        // The sentence of the section is there from the start, so only the wheel itself is put
        // off.
        QVERIFY(w.h().find(QStringLiteral("Everyone has had the same number of turns.")));

        QScrollBar* bar = body->verticalScrollBar();
        // Taken before the wheel exists and compared again at the end of the test. If the space
        // kept free differed from the wheel's real height, building it would move the end of the
        // page. The value must be above 0, or there would be nothing to scroll.
        const int end = bar->maximum();
        QVERIFY(end > 0);
        bar->setValue(end);
        // The wheel is not expected in the same instant as the scrolling, so the test waits until
        // it exists and is visible as well.
        QVERIFY(waitUntil([body] {
            auto* wheel = body->findChild<RotationWheel*>();
            return wheel && wheel->isVisible();
        }));
        // Three members on the wheel, as a screen reader finds them.
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(body->findChild<RotationWheel*>());
        QVERIFY(face);
        QStringList onWheel;
        // The interface may have other children than the member blocks, so only names containing "
        // turn" are kept. Each gives the member and the count, as in "Member 1: 1 turn", with the
        // singular for 1.
        for (int i = 0; i < face->childCount(); ++i) {
            const QString name = face->child(i)->text(QAccessible::Name);
            if (name.contains(QStringLiteral(" turn")))
                onWheel.append(name);
        }
        QCOMPARE(onWheel, (QStringList{"Member 1: 1 turn", "Member 2: 1 turn", "Member 3: 1 turn"}));
        // Its height was known before it was built: the page's end stays where it was.
        QCOMPARE(bar->maximum(), end);
    }

    // The picker lists the members in order with their phones, reachable by keyboard; a choice
    // opens the request for that member, and the request goes out with the member's id.
    void thePickerRequestsFromTheChosenMember() {
        HomeWorld w;
        // Three kinds of phone: bare digits with the country code, which the picker shows as "+254
        // 712 345 678"; a number with spaces, shown as it was given; and null, which leaves the
        // subtitle empty.
        const Json lookups =
            Json::object({{"members", Json::array({memberOption(7, "Jane Wanjiku", "254712345678"),
                                                   memberOption(9, "Peter Otieno", "0722 000 111"),
                                                   memberOption(11, "No Phone", nullptr)})}});
        QVERIFY(signInOfficer(w, dashboardJson(Json::object()), lookups));
        w.server().on("POST", "/v1/mpesa/request", FakeReply::success(Json::object({{"message", "Asked."}})));
        QVERIFY(w.dashboard());
        QVERIFY(w.h().tap(QStringLiteral("M-Pesa request")));
        auto* picker = w.sheet<MemberPickerSheet>();
        QVERIFY(picker);
        QCOMPARE(picker->frame()->title(), QStringLiteral("Request payment from"));
        QStringList shown;
        // Name and phone are joined into one string per row, so a phone shown beside the wrong
        // member fails the comparison. The member without a phone ends in " / " with nothing after
        // it.
        for (const ListRow* row : picker->rows())
            shown << row->titleLabel()->text() + QStringLiteral(" / ") + row->subtitleLabel()->text();
        QCOMPARE(shown, (QStringList{"Jane Wanjiku / +254 712 345 678", "Peter Otieno / 0722 000 111",
                                     "No Phone / "}));
        QCOMPARE(w.h().roleOf(picker->rows()[1]), QAccessible::ListItem);
        // Tab reaches the rows in order; Enter chooses.
        for (int i = 0; i < 2 && QApplication::focusWidget() != picker->rows()[1]; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The loop presses Tab twice at most and stops on the second row, so it works whether the
        // focus starts on the first row or just before it. If anything else came in between, this
        // comparison would fail.
        QCOMPARE(QApplication::focusWidget(), picker->rows()[1]);
        QTest::keyClick(picker->rows()[1], Qt::Key_Return);
        auto* request = w.sheet<MpesaSheet>();
        QVERIFY(request);
        // The phone is handed over as the member has it, spaces included. The purpose is set to a
        // contribution beforehand, and the amount is left for the officer to fill in.
        QCOMPARE(request->phoneField()->text(), QStringLiteral("0722 000 111"));
        QCOMPARE(request->purpose(), PaymentPurpose::contribution());
        QCOMPARE(request->amountField()->text(), QString());
        // One overlay means that the picker has closed and the request sheet does not lie on top
        // of it.
        QCOMPARE(w.h().overlays().size(), 1);
        request->amountField()->setText(QStringLiteral("500"));
        request->save();
        QVERIFY(waitUntil(
            [&w] { return !w.server().requestsTo(QStringLiteral("/v1/mpesa/request")).isEmpty(); }));
        const Json body = w.server().requestsTo(QStringLiteral("/v1/mpesa/request")).first().json;
        // value() returns the default when the key is missing, so a request without a member fails
        // as 0 against 9 and does not throw.
        QCOMPARE(body.value("memberId", 0), 9);
        QCOMPARE(QString::fromStdString(body.value("phone", std::string())), QStringLiteral("0722 000 111"));
        QVERIFY(waitUntil([&w] { return w.h().overlays().isEmpty(); }));
        QCOMPARE(w.h().lastToast()->message, QStringLiteral("Asked."));
        // isPicking() covers the whole course from the tap to the end of the request and may drop
        // a little after the sheet has gone, hence the wait.
        QVERIFY(waitUntil([&w] { return !w.home()->dashboard()->isPicking(); }));
    }

    // No members: only the heading. Dismissing (Escape or the scrim) opens nothing.
    void thePickerWithoutAChoice_data() {
        // Two rows cover both ways of dismissing, and at the same time a picker without members
        // and one with some.
        QTest::addColumn<int>("members");
        QTest::addColumn<bool>("escape");
        QTest::newRow("none, escape") << 0 << true;
        QTest::newRow("two, scrim") << 2 << false;
    }
    // The rows are counted before dismissing, so an empty pick list is shown to open the sheet
    // with no rows rather than not at all.
    void thePickerWithoutAChoice() {
        QFETCH(int, members);
        QFETCH(bool, escape);
        Json list = Json::array();
        for (int i = 0; i < members; ++i)
            list.push_back(memberOption(i + 1, "Member " + std::to_string(i), "0711000000"));
        HomeWorld w;
        QVERIFY(signInOfficer(w, dashboardJson(Json::object()), Json::object({{"members", list}})));
        QVERIFY(w.dashboard());
        QVERIFY(w.h().tap(QStringLiteral("M-Pesa request")));
        auto* picker = w.sheet<MemberPickerSheet>();
        QVERIFY(picker);
        QCOMPARE(picker->rows().size(), members);
        if (escape)
            w.h().pressEscape();
        else
            w.h().tapScrim();
        QVERIFY(waitUntil([&w] { return w.h().overlays().isEmpty(); }));
        // The first wait ends as soon as the picker is gone. Running the events a little longer
        // and looking again catches a request sheet that would open just after it.
        ScreenHarness::settle(5);
        QVERIFY(w.h().overlays().isEmpty());
        // The page must have ended the pick, or it would take the tap below for a repeated one and
        // open nothing.
        QVERIFY(!w.home()->dashboard()->isPicking());
        // The action works again.
        QVERIFY(w.h().tap(QStringLiteral("M-Pesa request")));
        QVERIFY(w.sheet<MemberPickerSheet>());
    }

    // Leaving while the pick lists load opens nothing; a second tap meanwhile starts nothing more.
    void leavingWhileThePickListsLoad() {
        HomeWorld w;
        w.server().on("GET", "/v1/dashboard", FakeReply::success(dashboardJson(Json::object())));
        w.server().defer("GET", "/v1/settings/lookups");
        QVERIFY(w.signInServer(serverMe(true, kOfficerRights, QStringLiteral("Umoja"))));
        QVERIFY(w.dashboard());
        // The dashboard has been answered, so the one request still out is that for the pick
        // lists, made before any tap. The taps below have to wait for this load instead of
        // starting their own.
        QVERIFY(waitUntil([&w] { return w.server().pendingCount() == 1; }));
        QVERIFY(w.h().tap(QStringLiteral("M-Pesa request")));
        QVERIFY(w.h().tap(QStringLiteral("M-Pesa request")));
        QVERIFY(w.home()->dashboard()->isPicking());
        w.router->go(QStringLiteral("/members"));
        QVERIFY(w.isAt(QStringLiteral("/members")));
        const Json lookups = Json::object({{"members", Json::array({memberOption(1, "Jane", "0711")})}});
        QVERIFY(w.server().answerPending(FakeReply::success(lookups)));
        // The pick ends once the answer has arrived, although the officer is on another page by
        // then. Only after that does the absence of an overlay mean anything.
        QVERIFY(waitUntil([&w] { return !w.home()->dashboard()->isPicking(); }));
        // Checked once nothing is out: a second load from the second tap would be in the log.
        QVERIFY(networkQuiet());
        QVERIFY(w.h().overlays().isEmpty());
        // Exactly one request in the log: neither the first tap nor the second loaded the pick
        // lists again.
        QCOMPARE(w.server().requestsTo(QStringLiteral("/v1/settings/lookups")).size(), 1);
    }

    // Pick lists that fail: an error toast saying why, a report to the error log, and the
    // dashboard stays usable.
    void aFailingPickListLoad() {
        HomeWorld w;
        // The log address needs a reply of its own, because the failure below is reported to the
        // same fake server.
        w.server().on("POST", "/v1/logs", FakeReply::success());
        w.server().on("GET", "/v1/dashboard", FakeReply::success(dashboardJson(Json::object())));
        w.server().on("GET", "/v1/settings/lookups",
                      FakeReply::failure(QStringLiteral("Lookups are resting")));
        QVERIFY(w.signInServer(serverMe(true, kOfficerRights, QStringLiteral("Umoja"))));
        // Points the reporter, which is shared by all tests, at this test's server, or no report
        // would arrive there. cleanup() undoes both settings.
        ErrorReporter::setServerUrl(w.server().baseUrl());
        ErrorReporter::setToken(QStringLiteral("tok-h"));
        QVERIFY(w.dashboard());
        const qsizetype before = w.h().toastLog().size();
        QVERIFY(w.h().tap(QStringLiteral("M-Pesa request")));
        // The toast count from before the tap is captured by value, so only a toast raised after
        // it ends the wait.
        QVERIFY(waitUntil([&w, before] { return w.h().toastLog().size() > before; }));
        QCOMPARE(w.h().lastToast()->message, QStringLiteral("Lookups are resting"));
        QVERIFY(w.h().lastToast()->error);
        QVERIFY(waitUntil([&w] { return !w.server().requestsTo(QStringLiteral("/v1/logs")).isEmpty(); }));
        const Json report = w.server().requestsTo(QStringLiteral("/v1/logs")).first().json;
        // Searches the whole report as text, so the test does not depend on which field holds the
        // message.
        QVERIFY(QString::fromStdString(report.dump()).contains(QStringLiteral("Lookups are resting")));
        QVERIFY(w.h().overlays().isEmpty());
        QVERIFY(!w.home()->dashboard()->isPicking());
        // A sheet that opens from another action shows that the failed pick has left nothing
        // behind to block the page.
        QVERIFY(w.h().tap(QStringLiteral("Record savings")));
        QVERIFY(w.sheet<ContributionSheet>());
    }

    // While the first load runs, the dashboard's own placeholder; a failure, the error view with
    // a retry that loads again.
    void loadingAndFailure() {
        HomeWorld w;
        // With the reply held back the page stays in its loading state until answerPending, so the
        // placeholder can be checked without a race.
        w.server().defer("GET", "/v1/dashboard");
        QVERIFY(w.signInServer(serverMe(true, kOfficerRights, QStringLiteral("Umoja"))));
        // The page itself is taken here, not its body, as nothing has been loaded yet that could
        // fill one.
        OfficerDashboard* page = w.home()->dashboard();
        QVERIFY(page);
        QVERIFY(waitUntil([&w] { return w.server().pendingCount() == 1; }));
        QCOMPARE(page->view()->showing(), AsyncViewBase::Showing::Placeholder);
        QVERIFY(w.h().find(QStringLiteral("Loading the dashboard")));
        w.h().screenshots(QStringLiteral("home-dashboard-skeleton"));
        QVERIFY(w.server().answerPending(FakeReply::failure(QStringLiteral("The books are closed"))));
        // The page object stays the same from placeholder to error, which lets the lambda go on
        // using the pointer.
        QVERIFY(waitUntil([page] { return page->view()->showing() == AsyncViewBase::Showing::Error; }));
        QVERIFY(w.h().find(QStringLiteral("The books are closed")));
        // Set only after the error is on screen: from now on a request for the dashboard succeeds,
        // so the content that follows can only come from the retry.
        w.server().on("GET", "/v1/dashboard",
                      FakeReply::success(dashboardJson(Json::object({{"trueCashAvailable", 42}}))));
        QVERIFY(w.h().tap(QStringLiteral("Try again")));
        DashboardBody* body = w.dashboard();
        QVERIFY(body);
        // 42 differs from the default of 0, so this figure proves that the new reply is shown.
        QCOMPARE(body->header()->figure()->valueLabel()->text(), QStringLiteral("KES 42"));
    }
};

// Supplies main() with the application object the widgets need and runs the class above. As the
// class has Q_OBJECT and is declared in a .cpp file, the moc output has to be included here, after
// the declaration.
QTEST_MAIN(TestOfficerDashboard)
#include "TestOfficerDashboard.moc"
