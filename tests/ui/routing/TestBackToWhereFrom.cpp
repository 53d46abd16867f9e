#include "support/WaitLimit.h"
#include "support/ui/FocusChecks.h"
#include "support/ui/RoutedWorld.h"

#include "ui/blocks/QuickAction.h"
#include "ui/blocks/TabController.h"
#include "ui/home/HomeScreen.h"
#include "ui/money/MoneyScreen.h"
#include "ui/money/OfficerMoney.h"

#include <QApplication>
#include <QtTest>

using namespace vorimo;
using namespace vorimo::test;

namespace {

// Home's quick action of that name (its label broken over two lines).
QuickAction* homeQuickAction(RoutedWorld& w, const QString& name) {
    auto* home = w.branch<HomeScreen>(0);
    if (!home)
        return nullptr;
    for (QuickAction* action : home->findChildren<QuickAction*>()) {
        if (action->isVisible() && action->accessibleName().simplified() == name)
            return action;
    }
    return nullptr;
}

// The officer's money view shown in the money branch.
OfficerMoney* officerMoneyOf(RoutedWorld& w) {
    auto* money = w.branch<MoneyScreen>(2);
    return money ? money->findChild<OfficerMoney*>() : nullptr;
}

} // namespace

class TestBackToWhereFrom final : public QObject {
    Q_OBJECT

private slots:
    // Home's "Loan repayment" opens Loans with the focus on its tab; Alt+Left there is back to
    // Home, on the quick action it left from, not the Savings tab beside Loans.
    void altLeftFromLoansOpenedByHomeIsHome() {
        RoutedWorld w(onBasicGroup());
        QVERIFY(w.signIn(QStringLiteral("treasurer")));
        w.go(QStringLiteral("/home"));
        QuickAction* repayment = nullptr;
        VORIMO_TRY_VERIFY((repayment = homeQuickAction(w, QStringLiteral("Loan repayment"))));
        repayment->setFocus(Qt::TabFocusReason);
        QTest::keyClick(repayment, Qt::Key_Return);
        VORIMO_TRY_COMPARE(w.router->location(), QStringLiteral("/money?tab=loans"));
        OfficerMoney* money = nullptr;
        VORIMO_TRY_VERIFY((money = officerMoneyOf(w)));
        QCOMPARE(money->tabs()->currentIndex(), 1);
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus && w.router->navigationShell()->branchPage(2)->isAncestorOf(focus));

        QTest::keyClick(focus, Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(w.router->location(), QStringLiteral("/home"));
        QCOMPARE(w.router->currentBranch(), 0);
        // Loans stays the money view's tab for the next visit.
        QCOMPARE(money->tabs()->currentIndex(), 1);
        VORIMO_TRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(repayment));
        const QString fault = focusFault();
        QVERIFY2(fault.isEmpty(), qPrintable(fault));

        // Home is where the user started: back again goes nowhere and Home stays.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(w.router->location(), QStringLiteral("/home"));
    }
};

QTEST_MAIN(TestBackToWhereFrom)
#include "TestBackToWhereFrom.moc"
