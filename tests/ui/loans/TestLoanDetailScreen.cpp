/*
 * Drives the loan detail screen from its pure figures up to whole journeys by mouse and keyboard.
 * Slots on LoanFigures fill a bare Loan, while screen slots build a RoutedWorld, sign in, push the
 * loan's route and wait until bodyOf finds a loaded body. Data comes either from a local group
 * fixture, which a test changes and then refreshes, or from a fake server whose replies are set
 * before the request they answer. A reload can replace the body, so a body pointer taken earlier
 * then serves only for comparison and the current one is asked for again.
 */
#include "support/AwaitTask.h"
#include "support/WaitLimit.h"
#include "support/session/CountedRepository.h"
#include "support/session/ServerSignIn.h"
#include "support/ui/AccessibleEventLog.h"
#include "support/ui/RoutedWorld.h"

#include "data/models/PaymentPurpose.h"
#include "data/util/Fmt.h"
#include "session/auth/AuthController.h"
#include "session/providers/DataProviders.h"
#include "session/providers/RepositoryProvider.h"
#include "session/reporting/ErrorReporter.h"
#include "ui/blocks/AsyncView.h"
#include "ui/blocks/HeroFigure.h"
#include "ui/frame/Overlay.h"
#include "ui/kit/Button.h"
#include "ui/kit/ElidedLabel.h"
#include "ui/kit/FitLabel.h"
#include "ui/kit/ReadingStop.h"
#include "ui/kit/TextField.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/TopBar.h"
#include "ui/loans/LoanDetailBody.h"
#include "ui/loans/LoanDetailScreen.h"
#include "ui/loans/LoanFigures.h"
#include "ui/loans/LoanHeaderCard.h"
#include "ui/sheets/AmountField.h"
#include "ui/sheets/MpesaSheet.h"
#include "ui/sheets/RepaySheet.h"
#include "ui/theme/AppColors.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QtTest>

using namespace vorimo;
using namespace vorimo::test;

namespace {

// Gives the expected text of amounts and is also handed to LoanFigures as its formatter.
QString kes(double amount) {
    return Fmt::money(amount, QStringLiteral("KES"));
}

// Answers nullptr for a missing screen and for one still loading or showing an error, so it can be
// polled straight from a wait.
LoanDetailBody* bodyOf(LoanDetailScreen* screen) {
    // The content is cast only while data is showing; in other states it need not be a loan body.
    if (!screen || screen->body()->showing() != AsyncViewBase::Showing::Data)
        return nullptr;
    // The cast gives nullptr for content of another type, which callers treat like a body that is
    // not there yet.
    return qobject_cast<LoanDetailBody*>(screen->body()->content());
}

// A group whose M001 owes on loan "L1" (5,000 at 350 interest).
RoutedWorldOptions withLoanL1() {
    // Nothing is repaid yet, so the balance starts at 5,000 + 350 = 5,350, and a repayment of 500
    // leaves 4,850.
    return onBasicGroup(
        [](GroupFixture& g) { g.loan(QStringLiteral("L1"), QStringLiteral("M001"), 5000, 350); });
}

// "L1" pushed from the loans tab: its screen once its body shows the loan; nullptr otherwise.
LoanDetailScreen* pushLoanL1(RoutedWorld& w) {
    // The route takes the row's id, not the loan's code, so the id is looked up first. The caller
    // must have signed in already.
    const qint64 id = w.id(QStringLiteral("loans"), QStringLiteral("code"), QStringLiteral("L1"));
    // The loans tab is opened first so that Back has a page to return to; one test checks that
    // very location after the pop.
    w.go(QStringLiteral("/money?tab=loans"));
    w.push(QStringLiteral("/loan/") + QString::number(id));
    auto* screen = w.top<LoanDetailScreen>();
    // The push only starts the load, so the screen is handed out once its body exists. A load that
    // ends in an error gives nullptr when the wait runs out.
    if (!screen || !waitUntil([screen] { return bodyOf(screen) != nullptr; }))
        return nullptr;
    return screen;
}

// Ann signed in on the server, loan 7 pushed over the money screen: its screen once its body
// shows the loan; nullptr when the sign-in, the start or the load fails.
LoanDetailScreen* pushServerLoan7(RoutedWorld& w) {
    // The fake server has to know the sign-in and the loan before this runs. The || keeps the
    // start from being tried after a failed sign-in.
    if (!w.h().signIn(QStringLiteral("ann@server.chama"), kGroupPassword) || !w.start())
        return nullptr;
    w.go(QStringLiteral("/money"));
    w.push(QStringLiteral("/loan/7"));
    auto* screen = w.top<LoanDetailScreen>();
    // The loan arrives by a request to the fake server, so the screen may exist for a while
    // without a body.
    if (!screen || !waitUntil([screen] { return bodyOf(screen) != nullptr; }))
        return nullptr;
    return screen;
}

// The penalty flag sets both the rate (0.1 or 0.07) and onPenaltyRate, so the two agree. The other
// figures are fixed: 4,000 + 400 interest gives 4,400, none of it repaid.
Json loanJson(qint64 id, const char* code, bool penalty) {
    return Json::object({{"id", id},
                         {"code", code},
                         {"memberName", "Ann Server"},
                         {"amount", 4000},
                         {"interestRate", penalty ? 0.1 : 0.07},
                         {"interest", 400},
                         {"totalPayable", 4400},
                         {"totalRepaid", 0},
                         {"balance", 4400},
                         {"minimumDue", 1200},
                         {"minimumOutstanding", 1200},
                         {"metMinimum", false},
                         {"isOpen", true},
                         {"onPenaltyRate", penalty},
                         {"status", Json::object({{"name", "Active"}})}});
}

// An officer with "canManageLoans" on the fake server, and the open loan 7 for them.
FakeApiServer& serverOfficer(RoutedWorld& w) {
    // The server belongs to the harness inside w, so the returned reference must not outlive w.
    FakeApiServer& server = w.h().server();
    acceptSignIns(server,
                  meGranted(QStringLiteral("ann@server.chama"), true, {QStringLiteral("canManageLoans")}));
    // Tests that need another loan or another answer call on() again for the same path, and the
    // later reply is the one served.
    server.on("GET", "/v1/loans/7",
              FakeReply::success(
                  Json::object({{"loan", loanJson(7, "L7", false)}, {"repayments", Json::array()}})));
    return server;
}

// An overdue loan 7 on the fake server, of 40,000 at 2,800 interest with 12,000 repaid.
Json overdueLoanJson(double balance) {
    // Starts from the plain loan 7 and overwrites figures, so the member's name and the open flag
    // stay as they were.
    Json loan = loanJson(7, "L7", false);
    loan["amount"] = 40000;
    loan["interest"] = 2800;
    loan["totalPayable"] = 42800;
    // Derived from the balance so that both add up to the payable 42,800: a balance of 30,800
    // means 12,000 repaid, one of 25,800 means 17,000.
    loan["totalRepaid"] = 42800 - balance;
    loan["balance"] = balance;
    loan["freshDisbursement"] = 40000;
    loan["dateIssued"] = "2026-11-02T00:00:00";
    loan["dueDate"] = "2026-12-02T00:00:00";
    loan["rate"] = Json::object({{"name", "7% Reducing Balance"}});
    loan["status"] = Json::object({{"name", "Overdue"}, {"overdue", true}});
    return loan;
}

// The names of the controls Tab reaches from the page's heading, in order, up to and including
// the first that contains `last` (at most 40 keys).
QStringList loanReadByTab(LoanDetailScreen* screen, const QString& last) {
    // Starting from the heading gives every caller the same first stop, wherever the focus was
    // before.
    screen->topBar()->titleLabel()->setFocus(Qt::OtherFocusReason);
    QStringList read;
    // The limit ends the walk when the wanted name never comes. The list is returned all the same,
    // so callers have to check its last entry or its size.
    for (int i = 0; i < 40 && QApplication::focusWidget(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
        // A control without an accessible interface adds an empty name instead of being skipped,
        // so a silent stop shows up in the list.
        read << (face ? face->text(QAccessible::Name) : QString());
        if (read.last().contains(last))
            break;
    }
    return read;
}

// Whether a live notification named `message` was shown.
bool loanNoticeHeard(const AccessibleEventLog& log, const QString& message) {
    // The whole message has to match, and either role will do. Only events recorded since the log
    // was made count, so the log must exist before the action that speaks.
    for (const AccessibleEventRecord& e : log.events())
        if ((e.role == QAccessible::Notification || e.role == QAccessible::AlertMessage) &&
            e.type == QAccessible::ObjectShow && e.name == message)
            return true;
    return false;
}

} // namespace

// Slots that need a screen each build their own world, so signed-in users, loans and toasts do not
// carry over from one to the next.
class TestLoanDetailScreen final : public QObject {
    Q_OBJECT

private slots:
    void theRollOverBaseIsTheBalanceUpToTheNextFive_data() {
        QTest::addColumn<double>("balance");
        QTest::addColumn<double>("base");
        // 1,001 / 5 = 200.2, rounded up to 201 fives, gives 1,005.
        QTest::newRow("1,001") << 1001.0 << 1005.0;
        // An exact multiple stays as it is and does not move up to 1,005.
        QTest::newRow("1,000") << 1000.0 << 1000.0;
        QTest::newRow("0.40") << 0.40 << 5.0;
        // A plain round-up would turn the tiny excess of a floating-point sum into five more
        // shillings, so noise of this size has to be ignored.
        QTest::newRow("noise above a multiple") << 1000.0000000001 << 1000.0;
        QTest::newRow("cents") << 2502.5 << 2505.0;
    }
    void theRollOverBaseIsTheBalanceUpToTheNextFive() {
        QFETCH(double, balance);
        QFETCH(double, base);
        // QCOMPARE compares doubles with a small relative tolerance, so only a difference that
        // matters fails here.
        QCOMPARE(LoanFigures::rollOverBase(balance), base);
    }

    void theFractionsNeverDivideByZero_data() {
        QTest::addColumn<double>("repaid");
        QTest::addColumn<double>("payable");
        QTest::addColumn<double>("minimumDue");
        QTest::addColumn<double>("toTotal");
        QTest::addColumn<double>("toMinimum");
        // With nothing payable the share of the total is 0, not a division of 0 by 0.
        QTest::newRow("nothing payable: an empty bar") << 0.0 << 0.0 << 100.0 << 0.0 << 0.0;
        // The two zero cases differ: no payable gives 0, no minimum due gives 1, since there is
        // nothing left to meet. The total is still a plain share, 50 / 1,000 = 0.05.
        QTest::newRow("no minimum due: a full track") << 50.0 << 1000.0 << 0.0 << 0.05 << 1.0;
        // 3,000 of 1,000 would be 3 and 3,000 of 200 would be 15; both stop at 1 so that a bar
        // cannot overrun its track.
        QTest::newRow("over both: clamped") << 3000.0 << 1000.0 << 200.0 << 1.0 << 1.0;
        QTest::newRow("halfway") << 100.0 << 400.0 << 200.0 << 0.25 << 0.5;
    }
    void theFractionsNeverDivideByZero() {
        QFETCH(double, repaid);
        QFETCH(double, payable);
        QFETCH(double, minimumDue);
        QFETCH(double, toTotal);
        QFETCH(double, toMinimum);
        Loan loan;
        loan.totalRepaid = repaid;
        loan.totalPayable = payable;
        loan.minimumDue = minimumDue;
        // The tolerance of QCOMPARE is relative, so an expected 0 is met by an exact 0 only.
        QCOMPARE(LoanFigures::toTotal(loan), toTotal);
        QCOMPARE(LoanFigures::toMinimum(loan), toMinimum);
    }

    void theHeaderFollowsThePenaltyRate_data() {
        QTest::addColumn<bool>("penalty");
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QRgb>("first");
        // The colours are written as alpha, red, green, blue; the leading FF makes them opaque.
        QTest::newRow("penalty: navy")
            << true << 0.1 << "10% penalty rate · due 1 Jul 2025" << QRgb(0xFF0B4A8F);
        QTest::newRow("reducing: the brand")
            << false << 0.07 << "7% reducing rate · due 1 Jul 2025" << QRgb(0xFFF08A0C);
    }
    void theHeaderFollowsThePenaltyRate() {
        QFETCH(bool, penalty);
        QFETCH(double, rate);
        QFETCH(QString, note);
        QFETCH(QRgb, first);
        Loan loan;
        // The flag is set apart from the rate, since it chooses the wording and the gradient while
        // the rate gives only the percentage.
        loan.onPenaltyRate = penalty;
        loan.interestRate = rate;
        loan.isOpen = true;
        loan.dueDate = QDateTime(QDate(2025, 7, 1), QTime(0, 0));
        QCOMPARE(LoanFigures::heroNote(loan), note);
        QCOMPARE(LoanHeaderCard::gradientOf(loan).first(), first);
        // The due date is optional; without one the note has to drop its "due" part.
        loan.dueDate.reset();
        QVERIFY(!LoanFigures::heroNote(loan).contains(QStringLiteral("due")));
    }

    void anOpenLoanOnScreen() {
        // 5,000 + 350 interest - 500 repaid leaves the 4,850 expected as the balance below.
        RoutedWorld w(onBasicGroup([](GroupFixture& g) {
            g.loan(QStringLiteral("L1"), QStringLiteral("M001"), 5000, 350);
            g.repayment(QStringLiteral("L1"), 500);
        }));
        QVERIFY(w.signIn(QStringLiteral("treasurer")));
        LoanDetailScreen* screen = pushLoanL1(w);
        QVERIFY(screen);
        LoanDetailBody* body = bodyOf(screen);
        QCOMPARE(screen->topBar()->title(), QStringLiteral("L1"));
        // A screen reader's heading says whose loan it is.
        QAccessibleInterface* heading = QAccessible::queryAccessibleInterface(screen->topBar()->titleLabel());
        QCOMPARE(heading->role(), QAccessible::Heading);
        // The visible title is only the code; the accessible name adds the member, because a bare
        // "L1" says nothing about whose loan it is.
        QCOMPARE(heading->text(QAccessible::Name), QStringLiteral("L1, Jane Wanjiku Doe"));
        QCOMPARE(body->header()->hero()->labelLabel()->text(), QStringLiteral("Balance"));
        QCOMPARE(body->header()->hero()->valueLabel()->text(), kes(4850));
        QVERIFY(body->minimumCard());
        QCOMPARE(body->actions(), LoanDetailBody::Actions::Officer);
        QVERIFY(w.h().find(QStringLiteral("1 payment")));
        w.h().screenshots(QStringLiteral("loan-open"));
        QVERIFY(w.h().tap(QStringLiteral("Back")));
        ScreenHarness::settle();
        // top() gives nullptr when the page on top is of another type, which is how the pop is
        // seen.
        QVERIFY(!w.top<LoanDetailScreen>());
        QCOMPARE(w.router->location(), QStringLiteral("/money?tab=loans"));
    }

    // A screen reader follows the focus: from the heading, Tab reaches the balance and this
    // month's minimum, each static text named with its label, before the first action.
    void theBalanceAndTheMinimumAreTabStopsReadWithTheirLabels() {
        RoutedWorld w(withLoanL1());
        QVERIFY(w.signIn(QStringLiteral("treasurer")));
        LoanDetailScreen* screen = pushLoanL1(w);
        QVERIFY(screen);
        LoanDetailBody* body = bodyOf(screen);
        const QString minimum = body->minimumNote()->text();
        QVERIFY(minimum.startsWith(QStringLiteral("Minimum this month: ")));
        screen->topBar()->titleLabel()->setFocus(Qt::OtherFocusReason);
        // The keys go to whichever widget has the focus, so there must be one before the first
        // Tab.
        VORIMO_TRY_VERIFY(QApplication::focusWidget());
        QStringList read;
        // Stops at the first action, or after twelve keys if it is not reached; the check of its
        // index below then fails.
        for (int i = 0; i < 12 && !read.contains(QStringLiteral("Repayment")); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
            QVERIFY(face);
            read << face->text(QAccessible::Name);
            // The focus tint, for a look.
            if (read.last().startsWith(QStringLiteral("Balance")))
                w.h().screenshots(QStringLiteral("loan-balance-focused"));
            // Every stop before the action must be plain text that really holds the focus. The
            // Whitespace role keeps a reader from adding a control's role to the text.
            if (!read.last().contains(QStringLiteral("Repayment")))
                QVERIFY2(face->role() == QAccessible::Whitespace && face->state().focused,
                         qPrintable(read.last()));
        }
        const qsizetype repay = read.indexOf(QStringLiteral("Repayment"));
        // The index is -1 when the action was not reached and 0 when nothing came before it; both
        // fail, and the message lists what was read.
        QVERIFY2(repay > 0, qPrintable(read.join(u'|')));
        const QString balance = QStringLiteral("Balance ") + kes(5350);
        // Finds the first stop containing the text, unlike indexOf, which wants the whole name.
        // Both returns are qsizetype because a lambda with a deduced type needs them to agree.
        const auto at = [&read](const QString& start) {
            for (qsizetype i = 0; i < read.size(); ++i)
                if (read[i].contains(start))
                    return i;
            return qsizetype(-1);
        };
        QVERIFY2(at(balance) >= 0 && at(balance) < repay, qPrintable(read.join(u'|')));
        // Together with the check above this fixes the order: balance, then minimum, then the
        // first action.
        QVERIFY2(at(minimum) > at(balance) && at(minimum) < repay, qPrintable(read.join(u'|')));
        // Title and note are one stop, joined by a full stop, so the reader pauses between them.
        QCOMPARE(read.at(at(minimum)), body->minimumTitle()->text() + QStringLiteral(". ") + minimum);
    }

    // Every figure the loan shows is reached by Tab where it stands, and read with what it is: the
    // status with the title, the balance, the repaid share, the minimum, then after the actions
    // each line of the details.
    void everyFigureIsAReadingStopInItsOrder() {
        RoutedWorld w;
        FakeApiServer& server = serverOfficer(w);
        // Replaces the plain loan 7 with the overdue one, which has dates, a rate name and a
        // repaid part, so each line of the details has something to show.
        server.on("GET", "/v1/loans/7",
                  FakeReply::success(
                      Json::object({{"loan", overdueLoanJson(30800)}, {"repayments", Json::array()}})));
        LoanDetailScreen* screen = pushServerLoan7(w);
        QVERIFY(screen);
        // A reference into the body's own loan, good only while this body stands; nothing here
        // reloads the screen.
        const Loan& loan = bodyOf(screen)->loan();
        // Both dates are optional and are dereferenced further down, so they are checked first.
        QVERIFY(loan.dateIssued && loan.dueDate);
        const QStringList read = loanReadByTab(screen, QStringLiteral("Interest type"));
        const QString joined = read.join(u'|');
        // The full walk in order. An extra stop, a missing one or two swapped ones fail, and the
        // two buttons stand between the header's figures and the details.
        const QStringList expected{
            QStringLiteral("Ann Server, Overdue"),
            QStringLiteral("Balance ") + kes(30800),
            kes(12000) + QStringLiteral(" repaid of ") + kes(42800),
            bodyOf(screen)->minimumTitle()->text(),
            QStringLiteral("Repayment"),
            QStringLiteral("Roll over"),
            QStringLiteral("Principal: ") + kes(40000),
            QStringLiteral("Interest: ") + kes(2800) + QStringLiteral(" (7%)"),
            QStringLiteral("Fresh cash out: ") + kes(40000),
            QStringLiteral("Issued: ") + Fmt::date(*loan.dateIssued),
            QStringLiteral("Due: ") + Fmt::date(*loan.dueDate),
            QStringLiteral("Interest type: 7% Reducing Balance"),
        };
        // Compared before the loop, which uses the same index on both lists.
        QCOMPARE(read.size(), expected.size());
        // Only the beginning is compared, since some stops say more: the due line goes on with how
        // far off the day is.
        for (qsizetype i = 0; i < expected.size(); ++i)
            QVERIFY2(read[i].startsWith(expected[i]),
                     qPrintable(expected[i] + QStringLiteral(" in ") + joined));
        // The stops read only: a node named by its reading, said with no role after it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
        QVERIFY(face);
        // The second half depends on today's date, so it is worked out by the formatter and not
        // written as fixed text.
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Due: ") + Fmt::date(*loan.dueDate) +
                                                    QStringLiteral(" · ") + Fmt::untilDay(*loan.dueDate));
        QCOMPARE(face->role(), QAccessible::Whitespace);
        QVERIFY(face->state().focused);
        QVERIFY(QApplication::focusWidget()->isVisible());
        w.h().screenshots(QStringLiteral("loan-detail-stop-focused"));
        // The header's stops on the gradient, for a look.
        screen->topBar()->titleLabel()->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        w.h().screenshots(QStringLiteral("loan-title-focused"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The third Tab from the heading: the title with its status, the balance, then the repaid
        // share, which is entry 2 of the expected list.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QAccessible::queryAccessibleInterface(QApplication::focusWidget())->text(QAccessible::Name),
                 expected[2]);
        w.h().screenshots(QStringLiteral("loan-repaid-focused"));
    }

    // A reload that builds the body anew keeps the focus on the same line of the details, and the
    // repaid line reads the new figures.
    void aReloadKeepsTheFocusOnItsDetailLine() {
        RoutedWorld w(withLoanL1());
        QVERIFY(w.signIn(QStringLiteral("treasurer")));
        LoanDetailScreen* screen = pushLoanL1(w);
        QVERIFY(screen);
        // Kept only to tell the old body from the new one; it must not be dereferenced after the
        // reload.
        LoanDetailBody* before = bodyOf(screen);
        const QString principal = QStringLiteral("Principal: ") + kes(5000);
        const QStringList read = loanReadByTab(screen, principal);
        // The helper stops at a name containing the text; this asks for exactly that name, because
        // the same line has to be found again after the reload.
        QVERIFY2(read.last() == principal, qPrintable(read.join(u'|')));
        // Written straight to the group's data, behind the screen's back, so the refresh below is
        // what brings it on screen.
        w.group->repayment(QStringLiteral("L1"), 500);
        refreshChama(w.h().container());
        // Waits for a different body, not just for a body: the old one would satisfy a plain check
        // at once.
        VORIMO_TRY_VERIFY(bodyOf(screen) && bodyOf(screen) != before);
        ScreenHarness::settle(5);
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        // The focus has to lie inside the new body; focus on the heading or the back button would
        // mean the reader lost its place.
        QVERIFY2(bodyOf(screen)->isAncestorOf(focus), focus->metaObject()->className());
        QCOMPARE(QAccessible::queryAccessibleInterface(focus)->text(QAccessible::Name), principal);
        // Shows that the kept focus did not come from a stale body: the repaid line already counts
        // the 500.
        QCOMPARE(QAccessible::queryAccessibleInterface(bodyOf(screen)->header()->repaidStop())
                     ->text(QAccessible::Name),
                 kes(500) + QStringLiteral(" repaid of ") + kes(5350));
    }

    // After a repayment the user hears the balance it leaves, from the loan the server answered;
    // an answer that is not the loan tells no figure, nor does a balance out of range or not given
    // as a number (the repayment landed all the same: no error).
    void aRepaymentIsHeardWithTheNewBalance_data() {
        QTest::addColumn<bool>("answersTheLoan");
        QTest::addColumn<QByteArray>("balance"); // as the answer's text has it; empty: none at all
        QTest::addColumn<QString>("heard");
        const QString told = QStringLiteral("Repayment recorded.");
        // The balance comes from the answer: 30,800 less the 5,000 typed below is 25,800.
        QTest::newRow("the loan answered")
            << true << QByteArray("25800") << "Repayment recorded. Balance KES 25,800.";
        // A zero balance is a real figure and is told, unlike a missing one.
        QTest::newRow("paid off") << true << QByteArray("0") << "Repayment recorded. Balance KES 0.";
        // The answer holds a balance and nothing else of a loan, so the figure is not trusted.
        QTest::newRow("no loan answered") << false << QByteArray("25800") << told;
        // A finite number, yet far outside what an amount of money can be.
        QTest::newRow("1e300") << true << QByteArray("1e300") << told;
        QTest::newRow("-1e300") << true << QByteArray("-1e300") << told;
        // Beyond the largest double, about 1.8e308, so no finite double can hold it.
        QTest::newRow("1e400") << true << QByteArray("1e400") << told;
        // NaN and the infinities are not valid JSON numbers; the server is made to send them bare
        // all the same.
        QTest::newRow("NaN") << true << QByteArray("NaN") << told;
        QTest::newRow("Infinity") << true << QByteArray("Infinity") << told;
        QTest::newRow("-Infinity") << true << QByteArray("-Infinity") << told;
        // The quotes are part of the bytes, so the answer holds a string; its digits must not be
        // read as a balance.
        QTest::newRow("a text of the number") << true << QByteArray(R"("25800")") << told;
        QTest::newRow("a text of no number") << true << QByteArray(R"("abc")") << told;
        QTest::newRow("null") << true << QByteArray("null") << told;
        // Empty bytes leave the key out altogether, a different case from a null under that key.
        QTest::newRow("no balance") << true << QByteArray() << told;
    }
    void aRepaymentIsHeardWithTheNewBalance() {
        QFETCH(bool, answersTheLoan);
        QFETCH(QByteArray, balance);
        QFETCH(QString, heard);
        RoutedWorld w;
        FakeApiServer& server = serverOfficer(w);
        server.on("GET", "/v1/loans/7",
                  FakeReply::success(
                      Json::object({{"loan", overdueLoanJson(30800)}, {"repayments", Json::array()}})));
        // The sheet states the group's rules; these have none of their own.
        server.on("GET", "/v1/settings/lookups", FakeReply::success(Json::object()));
        // The GET above keeps answering 30,800, so the 25,800 in the message can only come from
        // this reply to the POST.
        Json answered = answersTheLoan ? overdueLoanJson(25800) : Json::object();
        // Removed first so that the empty case really has no such key; the other cases put a
        // marker in its place.
        answered.erase("balance");
        if (!balance.isEmpty())
            answered["balance"] = "@balance@";
        // The answer is finished as text because a JSON value built in code cannot carry 1e400 or
        // a bare NaN as a number.
        QByteArray text = QByteArray::fromStdString(Json{{"success", true}, {"data", answered}}.dump());
        // The marker is replaced together with its quotes, so the bytes stand raw in the answer.
        // When there is no balance there is no marker, and nothing is replaced.
        text.replace("\"@balance@\"", balance);
        server.on("POST", "/v1/loans/7/repayments", FakeReply::bytes(text, "application/json"));
        LoanDetailScreen* screen = pushServerLoan7(w);
        QVERIFY(screen);
        const QStringList read = loanReadByTab(screen, QStringLiteral("Repayment"));
        // Checks that Tab really reached the button before Return is sent to whatever has the
        // focus.
        QVERIFY2(read.last() == QStringLiteral("Repayment"), qPrintable(read.join(u'|')));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        VORIMO_TRY_VERIFY(w.h().topOverlay());
        auto* sheet = qobject_cast<RepaySheet*>(w.h().topOverlay()->content());
        QVERIFY(sheet);
        QLineEdit* amount = sheet->amountField()->field()->editor();
        amount->setFocus(Qt::TabFocusReason);
        // The typed digits must replace an amount already in the field, not be added to it.
        amount->selectAll();
        QTest::keyClicks(amount, QStringLiteral("5000"));
        // Made just before the saving key, so it holds only what is said from here on.
        AccessibleEventLog log;
        // The count taken before the key lets the wait recognise a new toast.
        const qsizetype toasts = w.h().toastLog().size();
        QTest::keyClick(amount, Qt::Key_Return);
        QVERIFY(w.toasted(toasts));
        QCOMPARE(w.h().lastToast()->message, heard);
        // An unreadable balance must not turn a saved repayment into a failure, or the user might
        // pay twice.
        QVERIFY(!w.h().lastToast()->error);
        // The spoken notice is an event apart from the toast and may come later, so it is waited
        // for.
        VORIMO_TRY_VERIFY(loanNoticeHeard(log, heard));
    }

    // A page pushed for one record lands on its heading, which says whose it is, also where the
    // page has tabs (the member record): a reader first hears the member's name, not "Savings".
    void aPushedRecordLandsOnItsHeading_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("heading");
        // The first three values find the record's id, which is then appended to the route; that
        // is why the routes end in a slash.
        QTest::newRow("member record") << "members"
                                       << "memberNumber"
                                       << "M001"
                                       << "/member/"
                                       << "Jane Wanjiku Doe";
        QTest::newRow("loan detail") << "loans"
                                     << "code"
                                     << "L1"
                                     << "/loan/"
                                     << "L1, Jane Wanjiku Doe";
    }
    void aPushedRecordLandsOnItsHeading() {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(QString, route);
        QFETCH(QString, heading);
        RoutedWorld w(withLoanL1());
        QVERIFY(w.signIn(QStringLiteral("treasurer")));
        w.go(QStringLiteral("/members"));
        w.push(route + QString::number(w.id(table, column, value)));
        // The focus moves to the heading some time after the push, so the role is polled. The &&
        // keeps the query from running while nothing has the focus.
        VORIMO_TRY_VERIFY(QApplication::focusWidget() &&
                          QAccessible::queryAccessibleInterface(QApplication::focusWidget())->role() ==
                              QAccessible::Heading);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
        QCOMPARE(face->text(QAccessible::Name), heading);
        QVERIFY(QApplication::focusWidget()->isVisible());
    }

    // A repayment made by keyboard reloads the loan and builds its body anew: the focus goes back
    // to the new body's "Repayment", not to the page's heading.
    void theFocusReturnsToRepaymentAfterTheReload() {
        RoutedWorld w(withLoanL1());
        QVERIFY(w.signIn(QStringLiteral("treasurer")));
        LoanDetailScreen* screen = pushLoanL1(w);
        QVERIFY(screen);
        LoanDetailBody* before = bodyOf(screen);
        QWidget* repay = w.h().find(QStringLiteral("Repayment"));
        QVERIFY(repay);
        // The focus is put on the button before Return, because this is the place it has to come
        // back to.
        repay->setFocus(Qt::TabFocusReason);
        QTest::keyClick(repay, Qt::Key_Return);
        VORIMO_TRY_VERIFY(w.h().topOverlay());
        auto* sheet = qobject_cast<RepaySheet*>(w.h().topOverlay()->content());
        QVERIFY(sheet);
        // Set directly, as the keyboard path under test is the opening and the saving, not the
        // typing.
        sheet->amountField()->setText(QStringLiteral("500"));
        QWidget* save = w.h().find(QStringLiteral("Save repayment"));
        QVERIFY(save);
        save->setFocus(Qt::TabFocusReason);
        const qsizetype toasts = w.h().toastLog().size();
        QTest::keyClick(save, Qt::Key_Return);
        QVERIFY(w.toasted(toasts));
        // Waits for a new body that already shows 5,350 - 500 = 4,850; either sign alone could
        // come from a state in between.
        VORIMO_TRY_VERIFY(bodyOf(screen) && bodyOf(screen) != before &&
                          bodyOf(screen)->header()->hero()->valueLabel()->text() == kes(4850));
        ScreenHarness::settle(5);
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        QVERIFY(focus->isVisible());
        // The old button went with the old body, so the focus has to be found inside the new one,
        // and on the button of the same name.
        QVERIFY2(bodyOf(screen)->isAncestorOf(focus), focus->metaObject()->className());
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(focus);
        QVERIFY(face);
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Repayment"));
    }

    // The body is built from the screen's first show: pushed again after a pop, over the loan
    // still loaded, the loan is built anew, and later changes of the loan still reach it.
    void aLoanPushedAgainIsBuiltAnewAndFollowsTheLoan() {
        RoutedWorld w(withLoanL1());
        QVERIFY(w.signIn(QStringLiteral("treasurer")));
        const qint64 id = w.id(QStringLiteral("loans"), QStringLiteral("code"), QStringLiteral("L1"));
        w.go(QStringLiteral("/money?tab=loans"));
        const QString location = QStringLiteral("/loan/") + QString::number(id);
        w.push(location);
        // The top screen may be missing or still loading while this polls; bodyOf answers nullptr
        // for both.
        VORIMO_TRY_VERIFY(bodyOf(w.top<LoanDetailScreen>()));
        QVERIFY(w.h().tap(QStringLiteral("Back")));
        QVERIFY(!w.top<LoanDetailScreen>());
        // The same location again, with the loan's data already loaded: the case where no fresh
        // load comes to trigger the building of the body.
        w.push(location);
        auto* screen = w.top<LoanDetailScreen>();
        QVERIFY(screen);
        VORIMO_TRY_VERIFY(bodyOf(screen));
        QCOMPARE(screen->topBar()->title(), QStringLiteral("L1"));
        QCOMPARE(bodyOf(screen)->header()->hero()->valueLabel()->text(), kes(5350));
        QVERIFY(w.h().find(QStringLiteral("No repayments yet")));
        // The second half of the test: a body built from data already there must still be bound to
        // later changes.
        w.group->repayment(QStringLiteral("L1"), 500);
        refreshChama(w.h().container());
        // The body can be absent for a moment during the reload; the empty text keeps the
        // comparison polling instead of dereferencing nullptr.
        VORIMO_TRY_COMPARE(
            bodyOf(screen) ? bodyOf(screen)->header()->hero()->valueLabel()->text() : QString(), kes(4850));
        QVERIFY(w.h().find(QStringLiteral("1 payment")));
    }

    void anUnknownLoanShowsTheErrorView() {
        RoutedWorld w(onBasicGroup());
        QVERIFY(w.signIn(QStringLiteral("treasurer")));
        w.go(QStringLiteral("/money"));
        // The fixture has no loan with this id.
        w.push(QStringLiteral("/loan/999"));
        auto* screen = w.top<LoanDetailScreen>();
        QVERIFY(screen);
        VORIMO_TRY_COMPARE(screen->body()->showing(), AsyncViewBase::Showing::Error);
        // Without a loan there is no code to show, so the title falls back to the general word.
        QCOMPARE(screen->topBar()->title(), QStringLiteral("Loan"));
        QVERIFY(w.h().find(QStringLiteral("Loan not found.")));
    }
    // Who sees which actions on an open loan; a closed loan offers none to anybody.
    void theActionsByRoleAndSignIn_data() {
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("officer");
        QTest::addColumn<bool>("canManageLoans");
        QTest::addColumn<bool>("isMember");
        QTest::addColumn<bool>("isLocal");
        QTest::addColumn<int>("actions");
        using A = LoanDetailBody::Actions;
        // The enum is carried as an int on both sides of the comparison.
        QTest::newRow("officer with the right") << true << true << true << true << true << int(A::Officer);
        // An officer who is also a member on the server still gets nothing: the officer's side is
        // decided first, and M-Pesa is no fallback for a missing right.
        QTest::newRow("officer without it") << true << true << false << true << false << int(A::None);
        QTest::newRow("server member") << true << false << false << true << false << int(A::Mpesa);
        // M-Pesa goes through the group's server, so a member signed in locally has no such
        // button.
        QTest::newRow("local member") << true << false << false << true << true << int(A::None);
        QTest::newRow("no member") << true << false << false << false << false << int(A::None);
        // A closed loan overrules the role and the right, both of which are present here.
        QTest::newRow("closed, officer") << false << true << true << true << false << int(A::None);
        QTest::newRow("closed, server member") << false << false << false << true << false << int(A::None);
    }
    void theActionsByRoleAndSignIn() {
        QFETCH(bool, open);
        QFETCH(bool, officer);
        QFETCH(bool, canManageLoans);
        QFETCH(bool, isMember);
        QFETCH(bool, isLocal);
        QFETCH(int, actions);
        QCOMPARE(int(LoanDetailBody::actionsFor(open, officer, canManageLoans, isMember, isLocal)), actions);
    }

    void theMpesaAmount_data() {
        QTest::addColumn<double>("minimumOutstanding");
        QTest::addColumn<double>("balance");
        QTest::addColumn<double>("amount");
        // Only what is still missing from the minimum is offered, 800 of the 4,000 owed.
        QTest::newRow("the outstanding minimum") << 800.0 << 4000.0 << 800.0;
        // A zero outstanding would make a useless payment of 0, so the balance takes its place.
        QTest::newRow("minimum met: the whole balance") << 0.0 << 4000.0 << 4000.0;
    }
    void theMpesaAmount() {
        QFETCH(double, minimumOutstanding);
        QFETCH(double, balance);
        QFETCH(double, amount);
        Loan loan;
        loan.minimumOutstanding = minimumOutstanding;
        loan.balance = balance;
        QCOMPARE(LoanFigures::mpesaAmount(loan), amount);
    }

    // Officers without "canManageLoans" and local members get no buttons on screen.
    void noButtonsForAChairOrALocalMember_data() {
        QTest::addColumn<QString>("user");
        // The two reach the same empty result by different ways: an officer lacking the right, and
        // a member not on the server.
        QTest::newRow("chair") << "chair";
        QTest::newRow("local member") << "M001";
    }
    void noButtonsForAChairOrALocalMember() {
        QFETCH(QString, user);
        RoutedWorld w(withLoanL1());
        QVERIFY(w.signIn(user));
        w.go(QStringLiteral("/money"));
        w.push(QStringLiteral("/loan/") +
               QString::number(w.id(QStringLiteral("loans"), QStringLiteral("code"), QStringLiteral("L1"))));
        auto* screen = w.top<LoanDetailScreen>();
        VORIMO_TRY_VERIFY(bodyOf(screen));
        LoanDetailBody* body = bodyOf(screen);
        // Without buttons the user still sees what is due; only the actions are withheld.
        QVERIFY(body->minimumCard());
        QCOMPARE(body->actions(), LoanDetailBody::Actions::None);
        QVERIFY(!w.h().find(QStringLiteral("Repayment")));
        QVERIFY(!w.h().find(QStringLiteral("Repay with M-Pesa")));
        // A member's own loan carries the rate's name, not the member's.
        if (user == QLatin1String("M001"))
            QVERIFY(body->header()->titleLabel()->text() != QStringLiteral("Jane Wanjiku Doe"));
    }

    // A closed loan: the principal, no minimum card, no buttons; no repayments, no subtitle.
    void aClosedLoan() {
        // Both sides of the fixture are set to agree: the status says paid, and the 1,070 repaid
        // equals 1,000 + 70.
        RoutedWorld w(onBasicGroup([](GroupFixture& g) {
            g.loan(QStringLiteral("L1"), QStringLiteral("M001"), 1000, 70,
                   {{QStringLiteral("status"), QStringLiteral("Fully Paid")}});
            g.repayment(QStringLiteral("L1"), 1070);
        }));
        QVERIFY(w.signIn(QStringLiteral("treasurer")));
        w.go(QStringLiteral("/money"));
        w.push(QStringLiteral("/loan/") +
               QString::number(w.id(QStringLiteral("loans"), QStringLiteral("code"), QStringLiteral("L1"))));
        auto* screen = w.top<LoanDetailScreen>();
        VORIMO_TRY_VERIFY(bodyOf(screen));
        LoanDetailBody* body = bodyOf(screen);
        QVERIFY(!body->loan().isOpen);
        // On a closed loan the hero changes its label along with its figure, from the balance to
        // the sum once lent.
        QCOMPARE(body->header()->hero()->labelLabel()->text(), QStringLiteral("Principal"));
        QCOMPARE(body->header()->hero()->valueLabel()->text(), kes(1000));
        QVERIFY(!body->minimumCard());
        QCOMPARE(body->actions(), LoanDetailBody::Actions::None);
        // The buttons are not built at all, so these are null; code using them has to check first.
        QVERIFY(!body->repaymentButton() && !body->rollOverButton());
        QVERIFY(w.h().find(QStringLiteral("1 payment")));
        w.h().screenshots(QStringLiteral("loan-closed"));
    }

    // The minimum card and the roll-over question state the group's own rates; the roll-over
    // toasts the new loan and the screen stays on the old one, reloaded and closed.
    void theGroupsRatesAndARollOver() {
        // Each rate differs from the app's defaults (20%, 7%), so a text that ignored the group's
        // rules would show.
        RoutedWorld w(onBasicGroup([](GroupFixture& g) {
            g.rules({{"monthlyContribution", 1000},
                     {"minimumRepaymentRate", 0.25},
                     {"reducingBalanceRate", 0.05},
                     {"initialPenaltyRate", 0.12}});
            g.rates({{1, 0.05, true}, {2, 0.12, false}});
            g.loan(QStringLiteral("L1"), QStringLiteral("M001"), 5000, 351);
        }));
        QVERIFY(w.signIn(QStringLiteral("treasurer")));
        const qint64 id = w.id(QStringLiteral("loans"), QStringLiteral("code"), QStringLiteral("L1"));
        w.go(QStringLiteral("/money?tab=loans"));
        w.push(QStringLiteral("/loan/") + QString::number(id));
        auto* screen = w.top<LoanDetailScreen>();
        VORIMO_TRY_VERIFY(bodyOf(screen));
        LoanDetailBody* body = bodyOf(screen);
        // 25% of 5,000 is 1,250, plus 351 interest is 1,601. The title is polled because the rules
        // can arrive after the loan and until then the defaults stand.
        VORIMO_TRY_COMPARE(body->minimumTitle()->text(), QStringLiteral("KES 1,601 to the 25% minimum"));
        QCOMPARE(body->minimumNote()->text(),
                 QStringLiteral(
                     "Minimum this month: KES 1,601 (25% of KES 5,000 + KES 351 interest). If it is not "
                     "met, the balance rolls over at the 12% penalty rate."));

        QVERIFY(w.h().tap(QStringLiteral("Roll over")));
        VORIMO_TRY_VERIFY(w.h().find(QStringLiteral("Roll over L1?")));
        // The balance of 5,351 rounds up to 5,355. With nothing repaid the minimum is not met,
        // hence the penalty rate and its reason.
        QVERIFY(w.h().find(
            QStringLiteral("KES 5,355 (the balance rounded up to the next 5) moves into a new loan for "
                           "next month at the 12% penalty rate (the minimum was not met).")));
        w.h().screenshots(QStringLiteral("loan-roll-over-question"));
        // The same words now belong to the question's own button, which confirms.
        QVERIFY(w.h().tap(QStringLiteral("Roll over")));
        QVERIFY(w.toasted(0));
        QVERIFY(!w.h().lastToast()->error);
        // The new loan's code is left open: only the start and the end of the message are fixed.
        QVERIFY(w.h().lastToast()->message.startsWith(QStringLiteral("Rolled over into ")));
        QVERIFY(w.h().lastToast()->message.endsWith(QStringLiteral(" at 12%.")));
        // Looks at the stored data as well: the old loan is marked and exactly one new loan stands
        // beside it.
        QCOMPARE(w.group->find(QStringLiteral("loans"), QStringLiteral("code"), QStringLiteral("L1"))
                     .value(QStringLiteral("status"))
                     .toString(),
                 QStringLiteral("Rolled Over"));
        QCOMPARE(w.group->rows(QStringLiteral("loans")).size(), 2);
        // The same screen object is still on top, so the roll-over did not move on to the new
        // loan.
        QCOMPARE(w.top<LoanDetailScreen>(), screen);
        // First the reload has to bring in the changed status; the card and the rolling flag are
        // checked after it.
        VORIMO_TRY_VERIFY(bodyOf(screen) && !bodyOf(screen)->loan().isOpen);
        QVERIFY(!bodyOf(screen)->minimumCard());
        QVERIFY(!screen->isRolling());
    }

    void theRulesDefaultsStandUntilTheRulesArrive() {
        Loan loan;
        loan.code = QStringLiteral("L1");
        loan.balance = 1001;
        // With the minimum met, the title says so and the roll-over names the reducing rate
        // without the reason given for a penalty.
        loan.metMinimum = true;
        loan.minimumDue = 300;
        loan.amount = 1000;
        loan.interest = 70;
        const Rules defaults;
        QCOMPARE(LoanFigures::minimumTitle(loan, kes, defaults), QStringLiteral("20% minimum met"));
        // The balance of 1,001 becomes 1,005, and 7% is the default reducing rate.
        QCOMPARE(
            LoanFigures::rollOverMessage(loan, kes, defaults),
            QStringLiteral("KES 1,005 (the balance rounded up to the next 5) moves into a new loan for next "
                           "month at the 7% reducing rate."));
        Rules odd;
        // A rate that is no whole percentage must keep its decimal: 12.5%, not 12% or 13%.
        odd.minimumRepaymentRate = 0.125;
        QVERIFY(LoanFigures::minimumNote(loan, kes, odd).contains(QStringLiteral("(12.5% of KES 1,000")));
        QVERIFY(
            LoanFigures::minimumNote(loan, kes, odd).endsWith(QStringLiteral("at the 7% reducing rate.")));
    }

    // On the server: pick lists that fail stop the roll-over before its question, with a toast.
    void aRollOverWithoutTheRulesRollsNothing() {
        RoutedWorld w;
        FakeApiServer& server = serverOfficer(w);
        // Only the pick lists fail; the loan itself still loads, so the button is there to press.
        server.on("GET", "/v1/settings/lookups", FakeReply::failure(QStringLiteral("Lookups are down.")));
        LoanDetailScreen* screen = pushServerLoan7(w);
        QVERIFY(screen);
        QTest::mouseClick(bodyOf(screen)->rollOverButton(), Qt::LeftButton);
        QVERIFY(w.toasted(0));
        QVERIFY(w.h().lastToast()->error);
        QCOMPARE(w.h().lastToast()->message, QStringLiteral("Lookups are down."));
        // The question quotes the group's rates, so without them it must not be asked at all.
        QVERIFY(w.h().overlays().isEmpty());
        // Nothing may have been sent either: the failure comes before any change on the server.
        QVERIFY(server.requestsTo(QStringLiteral("/v1/loans/7/rollover")).isEmpty());
    }

    // Once the server is back, the next press asks for the pick lists again and asks its question;
    // a pull on the screen asks for them again too.
    void aRollOverAfterThePickListsRecover() {
        RoutedWorld w;
        FakeApiServer& server = serverOfficer(w);
        server.on("GET", "/v1/settings/lookups", FakeReply::failure(QStringLiteral("Lookups are down.")));
        LoanDetailScreen* screen = pushServerLoan7(w);
        QVERIFY(screen);
        QTest::mouseClick(bodyOf(screen)->rollOverButton(), Qt::LeftButton);
        QVERIFY(w.toasted(0));
        QCOMPARE(w.h().lastToast()->message, QStringLiteral("Lookups are down."));
        // Counted after the failure, so that any further request can be told from those already
        // made.
        const qsizetype asked = server.requestsTo(QStringLiteral("/v1/settings/lookups")).size();

        server.on("GET", "/v1/settings/lookups", FakeReply::success(Json::object()));
        QTest::mouseClick(bodyOf(screen)->rollOverButton(), Qt::LeftButton);
        VORIMO_TRY_VERIFY(w.h().find(QStringLiteral("Roll over L7?")));
        const qsizetype again = server.requestsTo(QStringLiteral("/v1/settings/lookups")).size();
        // The failed answer must not be kept: the second press has to go to the server again.
        QVERIFY(again > asked);
        // Still the one toast of the first press, so the second try raised no error.
        QCOMPARE(w.h().toastLog().size(), 1);
        QVERIFY(w.h().tap(QStringLiteral("Cancel")));
        // The question has to be gone before the pull, or it would still lie over the screen.
        VORIMO_TRY_VERIFY(w.h().overlays().isEmpty());

        QVERIFY(screen->body()->startRefresh());
        VORIMO_TRY_VERIFY(!screen->body()->isRefreshing());
        // The pull asks for the lists even though the last answer was good, so changed rules reach
        // the screen too.
        QVERIFY(server.requestsTo(QStringLiteral("/v1/settings/lookups")).size() > again);
    }

    // From the question's "Roll over" until the call ends both buttons are off: one request.
    void aRollOverRunsOnce() {
        RoutedWorld w;
        FakeApiServer& server = serverOfficer(w);
        server.on("GET", "/v1/settings/lookups", FakeReply::success(Json::object()));
        // The reply is held back until answerPending, which leaves time to look at the screen
        // while the call is running.
        server.defer("POST", "/v1/loans/7/rollover");
        LoanDetailScreen* screen = pushServerLoan7(w);
        QVERIFY(screen);
        LoanDetailBody* body = bodyOf(screen);
        // No repayments: the empty view and no subtitle.
        QVERIFY(w.h().find(QStringLiteral("No repayments yet")));
        QVERIFY(!w.h().find(QStringLiteral("0 payments")));
        QTest::mouseClick(body->rollOverButton(), Qt::LeftButton);
        VORIMO_TRY_VERIFY(w.h().find(QStringLiteral("Roll over L7?")));
        // Pressed again while asking: still one question.
        screen->startRollOver(body->loan());
        ScreenHarness::settle();
        // startRollOver was called directly, past the button, so the screen itself must know that
        // it is already asking.
        QCOMPARE(w.h().overlays().size(), 1);
        QVERIFY(w.h().tap(QStringLiteral("Roll over")));
        VORIMO_TRY_COMPARE(server.pendingCount(), 1);
        QVERIFY(screen->isRolling());
        // The two buttons are off in different ways: the pressed one is busy, the other is
        // disabled.
        QVERIFY(body->rollOverButton()->isBusy());
        QVERIFY(!body->repaymentButton()->isEnabled());
        // Both ways in are tried while the call runs, the click and the direct call; neither may
        // open a question or send a second request.
        QTest::mouseClick(body->rollOverButton(), Qt::LeftButton);
        screen->startRollOver(body->loan());
        ScreenHarness::settle();
        QVERIFY(w.h().overlays().isEmpty());
        QCOMPARE(server.pendingCount(), 1);
        Json next = loanJson(8, "L8", true);
        // Lets the held call finish; the new loan has the penalty rate 0.1, which the toast shows
        // as 10%.
        QVERIFY(server.answerPending(FakeReply::success(next)));
        QVERIFY(w.toasted(0));
        QCOMPARE(w.h().lastToast()->message, QStringLiteral("Rolled over into L8 at 10%."));
        QVERIFY(!screen->isRolling());
        // The total over the whole test, so a repeated request sent after the answer would show as
        // well.
        QCOMPARE(server.requestsTo(QStringLiteral("/v1/loans/7/rollover")).size(), 1);
    }

    // A roll-over the server answered is done, whatever figures its answer holds: the toast says
    // so without a figure that is none ("inf%", three hundred digits), never that the answer
    // could not be read, and the loan is asked for again.
    void aRollOverAnsweredWithFiguresOutOfRangeIsDone_data() {
        QTest::addColumn<QByteArray>("rate");
        QTest::addColumn<QString>("toast");
        // A finite rate, but as a percentage it would be 1e302, a figure of some three hundred
        // digits.
        QTest::newRow("a rate of 1e300") << QByteArray("1e300") << QStringLiteral("Rolled over into L8.");
        // The rate still fits a double, but 1e307 * 100 is above the limit of about 1.8e308 and
        // becomes infinite, so checking the rate alone is not enough.
        QTest::newRow("a rate of 1e307") << QByteArray("1e307") << QStringLiteral("Rolled over into L8.");
        QTest::newRow("a raw rate of 1e400") << QByteArray("1e400") << QStringLiteral("Rolled over into L8.");
        QTest::newRow("a raw rate of -1e400")
            << QByteArray("-1e400") << QStringLiteral("Rolled over into L8.");
        // The ordinary case among the odd ones: the figure is left out only when it is unusable.
        QTest::newRow("a rate of 0.1") << QByteArray("0.1") << QStringLiteral("Rolled over into L8 at 10%.");
        QTest::newRow("a bare NaN") << QByteArray("NaN") << QStringLiteral("Rolled over into L8.");
        QTest::newRow("a bare Infinity") << QByteArray("Infinity") << QStringLiteral("Rolled over into L8.");
        QTest::newRow("a bare -Infinity")
            << QByteArray("-Infinity") << QStringLiteral("Rolled over into L8.");
        // Not given as a number: no figure, never "0%" or the number a text spells.
        QTest::newRow("a text of 0.1") << QByteArray(R"("0.1")") << QStringLiteral("Rolled over into L8.");
        QTest::newRow("a text of no number")
            << QByteArray(R"("abc")") << QStringLiteral("Rolled over into L8.");
        QTest::newRow("null") << QByteArray("null") << QStringLiteral("Rolled over into L8.");
    }
    void aRollOverAnsweredWithFiguresOutOfRangeIsDone() {
        QFETCH(QByteArray, rate);
        QFETCH(QString, toast);
        RoutedWorld w;
        FakeApiServer& server = serverOfficer(w);
        server.on("GET", "/v1/settings/lookups", FakeReply::success(Json::object()));
        // Written as text so that any bytes can stand as the rate. The balance is 1e400 in every
        // row, so even the row with a good rate has one figure out of range.
        server.on("POST", "/v1/loans/7/rollover",
                  FakeReply::bytes(R"({"success":true,"data":{"id":8,"code":"L8","balance":1e400,)"
                                   R"("interestRate":)" +
                                       rate + "}}",
                                   "application/json"));
        LoanDetailScreen* screen = pushServerLoan7(w);
        QVERIFY(screen);
        // Taken before the press, so that the reload after the roll-over can be told from the
        // first load.
        const qsizetype loads = server.requestsTo(QStringLiteral("/v1/loans/7")).size();
        QTest::mouseClick(bodyOf(screen)->rollOverButton(), Qt::LeftButton);
        VORIMO_TRY_VERIFY(w.h().find(QStringLiteral("Roll over L7?")));
        QVERIFY(w.h().tap(QStringLiteral("Roll over")));
        QVERIFY(w.toasted(0));
        QCOMPARE(w.h().lastToast()->message, toast);
        QVERIFY(!w.h().lastToast()->error);
        // The reload matters most when the answer is odd: it is how the screen learns the loan's
        // true state.
        VORIMO_TRY_VERIFY(server.requestsTo(QStringLiteral("/v1/loans/7")).size() > loads);
        QCOMPARE(server.requestsTo(QStringLiteral("/v1/loans/7/rollover")).size(), 1);
    }

    // By keys: the roll-over's button keeps the focus while it runs (busy, not disabled, which
    // would hand the focus on), a second press runs nothing, and after the reload the focus is on
    // a control of the screen, not lost.
    void theRollOverKeepsTheFocusOnItsButton() {
        RoutedWorld w;
        FakeApiServer& server = serverOfficer(w);
        server.on("GET", "/v1/settings/lookups", FakeReply::success(Json::object()));
        server.defer("POST", "/v1/loans/7/rollover");
        LoanDetailScreen* screen = pushServerLoan7(w);
        QVERIFY(screen);
        LoanDetailBody* body = bodyOf(screen);
        body->rollOverButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        VORIMO_TRY_VERIFY(w.h().find(QStringLiteral("Roll over L7?")));
        // The question needs a moment to take the focus; the next Space goes to whatever holds it.
        ScreenHarness::settle();
        // Confirms by key, so the question must open with the focus on its confirming button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        VORIMO_TRY_COMPARE(server.pendingCount(), 1);
        // The focus can return to the screen only once the question has closed, so this comes
        // before the checks on the button.
        VORIMO_TRY_VERIFY(w.h().overlays().isEmpty());
        ScreenHarness::settle();
        QVERIFY(screen->isRolling());
        QCOMPARE(QApplication::focusWidget(), body->rollOverButton());
        // Qt moves the focus away from a widget that gets disabled, so the running button stays
        // enabled and only ignores presses.
        QVERIFY(body->rollOverButton()->isEnabled() && body->rollOverButton()->isBusy());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        ScreenHarness::settle();
        QVERIFY(w.h().overlays().isEmpty());
        QCOMPARE(QApplication::focusWidget(), body->rollOverButton());
        // From here on the loan is reloaded and the body may be replaced, so the checks below ask
        // bodyOf again instead of using the pointer from above.
        QVERIFY(server.answerPending(FakeReply::success(loanJson(8, "L8", true))));
        QVERIFY(w.toasted(0));
        VORIMO_TRY_VERIFY(!screen->body()->isRefreshing());
        ScreenHarness::settle();
        QCOMPARE(server.requestsTo(QStringLiteral("/v1/loans/7/rollover")).size(), 1);
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus && focus->isVisible() && screen->isAncestorOf(focus));
        // The focus is tied to the button only if the reloaded loan still offers one; otherwise
        // any visible control of the screen will do.
        if (bodyOf(screen)->rollOverButton())
            QCOMPARE(focus, bodyOf(screen)->rollOverButton());
    }

    // A programming error inside the roll-over goes to the reporter, and the screen's buttons
    // come back: the next press asks again.
    void aProgrammingErrorInARollOverLeavesTheButtonsAlive() {
        // Shared between the test and the repository put in its place, so the calls can be counted
        // from out here.
        auto calls = std::make_shared<RepositoryCalls>();
        calls->broken << QStringLiteral("rollOver");
        RoutedWorldOptions options = onBasicGroup(
            [](GroupFixture& g) { g.loan(QStringLiteral("L1"), QStringLiteral("M001"), 5000, 351); });
        // The override has to be in the options before the world is built from them.
        options.overrides.push_back(countedRepository(calls));
        RoutedWorld w(std::move(options));
        QVERIFY(w.signIn(QStringLiteral("treasurer")));
        // Points the error reports at the fake server for as long as this object lives, so it has
        // to stay in scope until the end of the test.
        const ReportsToServer reports(w.h().server().baseUrl());
        const qint64 id = w.id(QStringLiteral("loans"), QStringLiteral("code"), QStringLiteral("L1"));
        w.go(QStringLiteral("/money?tab=loans"));
        w.push(QStringLiteral("/loan/") + QString::number(id));
        auto* screen = w.top<LoanDetailScreen>();
        VORIMO_TRY_VERIFY(bodyOf(screen));
        QVERIFY(w.h().tap(QStringLiteral("Roll over")));
        VORIMO_TRY_VERIFY(w.h().find(QStringLiteral("Roll over L1?")));
        QVERIFY(w.h().tap(QStringLiteral("Roll over")));
        // The report goes out after the failure, so its key is waited for. That also marks the
        // point where the roll-over has ended.
        VORIMO_TRY_VERIFY(
            ErrorReporter::sentKeys().join(QLatin1Char('|')).contains(QStringLiteral("broken: rollOver")));
        // The error is reported, not answered with another try.
        QCOMPARE(calls->count(QStringLiteral("rollOver")), 1);
        QVERIFY(!screen->isRolling());
        VORIMO_TRY_VERIFY(bodyOf(screen));
        LoanDetailBody* body = bodyOf(screen);
        QVERIFY(body->rollOverButton()->isEnabled());
        QVERIFY(body->repaymentButton()->isEnabled());
        // Being enabled is not enough: the press has to open the question again, which shows that
        // no rolling state was left behind.
        QTest::mouseClick(body->rollOverButton(), Qt::LeftButton);
        VORIMO_TRY_VERIFY(w.h().find(QStringLiteral("Roll over L1?")));
        QVERIFY(w.h().tap(QStringLiteral("Cancel")));
        VORIMO_TRY_VERIFY(w.h().overlays().isEmpty());
        // The repayment button was disabled during the roll-over, so it is pressed too.
        QTest::mouseClick(body->repaymentButton(), Qt::LeftButton);
        VORIMO_TRY_VERIFY(!w.h().overlays().isEmpty());
    }

    // The hero's note is the shared hero block's white on the brand gradient, as on the home
    // screens, where the gold could not be read.
    void theNoteIsTheHerosWhite() {
        RoutedWorld w(withLoanL1());
        QVERIFY(w.signIn(QStringLiteral("treasurer")));
        const qint64 id = w.id(QStringLiteral("loans"), QStringLiteral("code"), QStringLiteral("L1"));
        w.go(QStringLiteral("/money?tab=loans"));
        w.push(QStringLiteral("/loan/") + QString::number(id));
        auto* screen = w.top<LoanDetailScreen>();
        VORIMO_TRY_VERIFY(bodyOf(screen));
        // Makes sure the loan is on the brand gradient and not on the penalty one, since the
        // reading problem concerns that ground.
        QVERIFY(!bodyOf(screen)->header()->gradient().contains(AppColors::navy));
        ElidedLabel* note = bodyOf(screen)->header()->hero()->noteLabel();
        QVERIFY(!note->text().isEmpty());
        // The label is grabbed by itself, without the gradient of the header behind it. That
        // matters, as the brand colour F08A0C (240, 138, 12) would itself count as gold below.
        const QImage look = note->grab().toImage();
        int white = 0;
        int gold = 0;
        for (int x = 0; x < look.width(); ++x)
            for (int y = 0; y < look.height(); ++y) {
                const QColor c = look.pixelColor(x, y);
                // Leaves out the empty ground and the thin edges of the letters, whose colour says
                // little.
                if (c.alpha() < 200)
                    continue;
                // Nearly white is enough, as smoothing can shift a letter's pixels slightly.
                if (c.red() > 245 && c.green() > 245 && c.blue() > 245)
                    ++white;
                if (c.red() > 200 && c.green() > 130 && c.green() < 190 && c.blue() < 80)
                    ++gold;
            }
        // A few white pixels could be chance; more than ten show that text was painted, without
        // which the absence of gold would prove nothing.
        QVERIFY2(white > 10, qPrintable(QString::number(white)));
        QCOMPARE(gold, 0);
    }

    // The header's title follows the role: a refreshed access that ends the officer's role shows
    // the loan as the member's own, without waiting for different data.
    void theHeaderTitleFollowsTheRole() {
        RoutedWorld w;
        FakeApiServer& server = serverOfficer(w);
        // The member's own path gets its answer beforehand, because the change of role switches
        // the screen from the officer's path to this one.
        server.on("GET", "/v1/me/loans/7",
                  FakeReply::success(
                      Json::object({{"loan", loanJson(7, "L7", false)}, {"repayments", Json::array()}})));
        LoanDetailScreen* screen = pushServerLoan7(w);
        QVERIFY(screen);
        LoanDetailBody* body = bodyOf(screen);
        QCOMPARE(body->header()->titleLabel()->text(), QStringLiteral("Ann Server"));

        // The next profile carries no officer's role any more; the loan's own data stay the same.
        server.on("GET", "/v1/auth/me", FakeReply::success(meJson(QStringLiteral("ann@server.chama"))));
        AuthController& auth = w.h().container().notifier(authControllerProvider);
        // The result is checked first, so that a failed refresh is not mistaken for a title that
        // did not follow.
        QVERIFY(await(auth.refreshProfile()).ok());
        VORIMO_TRY_VERIFY(server.requestsTo(QStringLiteral("/v1/me/loans/7")).size() >= 1);
        // Asks for the body anew on each try, since the load from the other path may replace it.
        VORIMO_TRY_VERIFY(bodyOf(screen) &&
                          bodyOf(screen)->header()->titleLabel()->text() == QStringLiteral("My loan"));
    }

    // A member on the group's server pays by M-Pesa: the sheet opens with the loan's amount.
    void aServerMemberRepaysWithMpesa() {
        RoutedWorld w;
        FakeApiServer& server = w.h().server();
        // Signed in as a plain member, so the loan is served under the member's path and not the
        // officer's.
        acceptSignIns(server, QStringLiteral("ann@server.chama"), false);
        Json loan = loanJson(7, "L7", false);
        // With no minimum outstanding the sheet must propose the whole balance, 4,200.
        loan["minimumOutstanding"] = 0;
        loan["balance"] = 4200;
        server.on("GET", "/v1/me/loans/7",
                  FakeReply::success(Json::object({{"loan", loan}, {"repayments", Json::array()}})));
        LoanDetailScreen* screen = pushServerLoan7(w);
        QVERIFY(screen);
        QCOMPARE(bodyOf(screen)->actions(), LoanDetailBody::Actions::Mpesa);
        QCOMPARE(bodyOf(screen)->header()->titleLabel()->text(), QStringLiteral("My loan"));
        QVERIFY(w.h().tap(QStringLiteral("Repay with M-Pesa")));
        VORIMO_TRY_VERIFY(w.h().topOverlay());
        // The cast also proves that the M-Pesa sheet opened and not the officer's repayment sheet.
        auto* sheet = qobject_cast<MpesaSheet*>(w.h().topOverlay()->content());
        QVERIFY(sheet);
        QCOMPARE(sheet->purpose(), PaymentPurpose::repayment());
        // The field holds bare digits, without the currency or the thousands separator used
        // elsewhere on the screen.
        QCOMPARE(sheet->amountField()->text(), QStringLiteral("4200"));
    }
};

// QTEST_MAIN supplies the application object that the widgets need and runs the private slots,
// each one with a _data partner once per row.
QTEST_MAIN(TestLoanDetailScreen)
#include "TestLoanDetailScreen.moc"
