#include "support/AwaitTask.h"
#include "support/ui/RoutedWorld.h"

#include "data/util/Fmt.h"
#include "session/providers/RepositoryProvider.h"
#include "ui/blocks/AsyncView.h"
#include "ui/blocks/HeroFigure.h"
#include "ui/kit/ElidedLabel.h"
#include "ui/kit/FitLabel.h"
#include "ui/kit/TopBar.h"
#include "ui/loans/LoanDetailBody.h"
#include "ui/loans/LoanDetailScreen.h"
#include "ui/loans/LoanFigures.h"
#include "ui/loans/LoanHeaderCard.h"

#include <QtTest>

using namespace vorimo;
using namespace vorimo::test;

namespace {

QString kes(double amount) {
    return Fmt::money(amount, QStringLiteral("KES"));
}

LoanDetailBody* bodyOf(LoanDetailScreen* screen) {
    if (!screen || screen->body()->showing() != AsyncViewBase::Showing::Data)
        return nullptr;
    return qobject_cast<LoanDetailBody*>(screen->body()->content());
}

} // namespace

class TestLoanDetailScreen final : public QObject {
    Q_OBJECT

private slots:
    void theRollOverBaseIsTheBalanceUpToTheNextFive_data() {
        QTest::addColumn<double>("balance");
        QTest::addColumn<double>("base");
        QTest::newRow("1,001") << 1001.0 << 1005.0;
        QTest::newRow("1,000") << 1000.0 << 1000.0;
        QTest::newRow("0.40") << 0.40 << 5.0;
        QTest::newRow("noise above a multiple") << 1000.0000000001 << 1000.0;
        QTest::newRow("cents") << 2502.5 << 2505.0;
    }
    void theRollOverBaseIsTheBalanceUpToTheNextFive() {
        QFETCH(double, balance);
        QFETCH(double, base);
        QCOMPARE(LoanFigures::rollOverBase(balance), base);
    }

    void theFractionsNeverDivideByZero_data() {
        QTest::addColumn<double>("repaid");
        QTest::addColumn<double>("payable");
        QTest::addColumn<double>("minimumDue");
        QTest::addColumn<double>("toTotal");
        QTest::addColumn<double>("toMinimum");
        QTest::newRow("nothing payable: an empty bar") << 0.0 << 0.0 << 100.0 << 0.0 << 0.0;
        QTest::newRow("no minimum due: a full track") << 50.0 << 1000.0 << 0.0 << 0.05 << 1.0;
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
        QCOMPARE(LoanFigures::toTotal(loan), toTotal);
        QCOMPARE(LoanFigures::toMinimum(loan), toMinimum);
    }

    void theHeaderFollowsThePenaltyRate_data() {
        QTest::addColumn<bool>("penalty");
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QRgb>("first");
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
        loan.onPenaltyRate = penalty;
        loan.interestRate = rate;
        loan.isOpen = true;
        loan.dueDate = QDateTime(QDate(2025, 7, 1), QTime(0, 0));
        QCOMPARE(LoanFigures::heroNote(loan), note);
        QCOMPARE(LoanHeaderCard::gradientOf(loan).first(), first);
        loan.dueDate.reset();
        QVERIFY(!LoanFigures::heroNote(loan).contains(QStringLiteral("due")));
    }

    void anOpenLoanOnScreen() {
        RoutedWorld w(onBasicGroup([](GroupFixture& g) {
            g.loan(QStringLiteral("L1"), QStringLiteral("M001"), 5000, 350);
            g.repayment(QStringLiteral("L1"), 500);
        }));
        QVERIFY(w.signIn(QStringLiteral("treasurer")));
        const qint64 id = w.id(QStringLiteral("loans"), QStringLiteral("code"), QStringLiteral("L1"));
        w.go(QStringLiteral("/money?tab=loans"));
        w.push(QStringLiteral("/loan/") + QString::number(id));
        auto* screen = w.top<LoanDetailScreen>();
        QVERIFY(screen);
        QTRY_VERIFY(bodyOf(screen));
        LoanDetailBody* body = bodyOf(screen);
        QCOMPARE(screen->topBar()->title(), QStringLiteral("L1"));
        QCOMPARE(body->header()->hero()->labelLabel()->text(), QStringLiteral("Balance"));
        QCOMPARE(body->header()->hero()->valueLabel()->text(), kes(4850));
        QVERIFY(body->minimumCard());
        QCOMPARE(body->actions(), LoanDetailBody::Actions::Officer);
        QVERIFY(w.h().find(QStringLiteral("1 payment")));
        w.h().screenshots(QStringLiteral("loan-open"));
        QVERIFY(w.h().tap(QStringLiteral("Back")));
        ScreenHarness::settle();
        QVERIFY(!w.top<LoanDetailScreen>());
        QCOMPARE(w.router->location(), QStringLiteral("/money?tab=loans"));
    }

    void anUnknownLoanShowsTheErrorView() {
        RoutedWorld w(onBasicGroup());
        QVERIFY(w.signIn(QStringLiteral("treasurer")));
        w.go(QStringLiteral("/money"));
        w.push(QStringLiteral("/loan/999"));
        auto* screen = w.top<LoanDetailScreen>();
        QVERIFY(screen);
        QTRY_COMPARE(screen->body()->showing(), AsyncViewBase::Showing::Error);
        QCOMPARE(screen->topBar()->title(), QStringLiteral("Loan"));
        QVERIFY(w.h().find(QStringLiteral("Loan not found.")));
    }
};

QTEST_MAIN(TestLoanDetailScreen)
#include "TestLoanDetailScreen.moc"
