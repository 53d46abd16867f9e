#include "support/WaitLimit.h"
#include "support/ui/AccessibleEventLog.h"
#include "support/ui/ChamaTabOf.h"
#include "support/ui/RoutedWorld.h"
#include "support/ui/WhollyInView.h"

#include "ui/blocks/AsyncView.h"
#include "ui/frame/Toast.h"
#include "ui/frame/ToastHost.h"
#include "ui/kit/ListRow.h"
#include "ui/layout/LazyColumn.h"
#include "ui/money/ChamaTab.h"
#include "ui/money/MoneyScreen.h"
#include "ui/money/OfficerMoney.h"
#include "ui/tiles/PayoutTile.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QScrollBar>
#include <QtTest>

using namespace vorimo;
using namespace vorimo::test;

namespace {

// The payout tile holding the focus; null when focus is elsewhere.
PayoutTile* focusedPayoutTile() {
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (auto* tile = qobject_cast<PayoutTile*>(w))
            return tile;
    }
    return nullptr;
}

QString chamaFocusName() {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
    return face ? face->text(QAccessible::Name) : QString();
}

// Presses Tab until the focused control is named `name`; false when a round found none.
bool tabToNamed(const QString& name) {
    for (int i = 0; i < 60; ++i) {
        if (chamaFocusName() == name)
            return true;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    return chamaFocusName() == name;
}

// The tab's lists on screen: the next winners, then the payouts made.
LazyColumn* chamaList(ChamaTab* tab, int index) {
    QList<LazyColumn*> shown;
    for (LazyColumn* list : tab->findChildren<LazyColumn*>()) {
        if (list->isVisible())
            shown << list;
    }
    return shown.value(index);
}

// Whether the focused widget is shown, inside the tab and within its view.
bool chamaFocusShown(ChamaTab* tab) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !focus->isVisible() || !tab->isAncestorOf(focus))
        return false;
    auto* area = tab->body()->pullArea();
    if (!area)
        return false;
    const QRect box(focus->mapTo(area->viewport(), QPoint(0, 0)), focus->size());
    return area->viewport()->rect().intersects(box);
}

// Whether the focused widget lies whole within the tab's view.
bool chamaFocusWhollyInView(ChamaTab* tab) {
    QWidget* focus = QApplication::focusWidget();
    auto* area = tab->body()->pullArea();
    return focus && area && area->isAncestorOf(focus) && focusWhollyInView(*area);
}

// The chama tab of `w` with the treasurer signed in; nullptr when the sign-in fails or the tab
// does not show.
ChamaTab* treasurersChamaTab(RoutedWorld& w) {
    if (!w.signIn(QStringLiteral("treasurer")))
        return nullptr;
    w.go(QStringLiteral("/money?tab=chama"));
    return chamaTabOf(w);
}

// Whether both lists of the tab have built what the view needs.
bool chamaListsSettled(ChamaTab* tab) {
    for (LazyColumn* list : tab->findChildren<LazyColumn*>()) {
        if (list->isVisible() && list->isBuildingAhead())
            return false;
    }
    return true;
}

// Three planned turns and many payouts made, so the payouts reach far below the view.
void plannedAndMany(GroupFixture& g) {
    g.payout(QStringLiteral("M001"), 900, true);
    g.payout(QStringLiteral("M002"), 2000, true);
    g.payout(QStringLiteral("M003"), 1500, true);
    for (int i = 0; i < 30; ++i)
        g.payout(QStringLiteral("M00%1").arg(1 + i % 3), 1000 + i, false);
}

} // namespace

class TestChamaTabKeyboard final : public QObject {
    Q_OBJECT

private slots:
    // Shift+Tab from the first payout reaches the last next winner (not an off-screen "Pay
    // out"), and Tab goes back; both in view.
    void shiftTabFromTheFirstPayoutReachesTheNextWinners() {
        RoutedWorld w(onBasicGroup(plannedAndMany));
        ChamaTab* tab = treasurersChamaTab(w);
        QVERIFY(tab);
        LazyColumn* payouts = chamaList(tab, 1);
        QVERIFY(payouts);
        payouts->focusRow(0, {}, Qt::TabFocusReason);
        QCOMPARE(payouts->rowOf(focusedPayoutTile()), 0);

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QVERIFY(focusedPayoutTile());
        QCOMPARE(focusedPayoutTile()->markText(), QStringLiteral("3"));
        QVERIFY(chamaFocusShown(tab));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(focusedPayoutTile());
        QCOMPARE(payouts->rowOf(focusedPayoutTile()), 0);
        QVERIFY(chamaFocusShown(tab));
    }

    // Tab from "Pay out" lands on the first next winner (not on a payout made further down),
    // Shift+Tab goes back; also after the view went to the end of the payouts and back.
    void tabFromTheButtonsReachesTheNextWinners() {
        RoutedWorld w(onBasicGroup(plannedAndMany));
        ChamaTab* tab = treasurersChamaTab(w);
        QVERIFY(tab);
        VORIMO_TRY_VERIFY(chamaListsSettled(tab));
        QScrollBar* bar = tab->body()->pullArea()->verticalScrollBar();
        for (const bool scrolled : {false, true}) {
            if (scrolled) {
                bar->setValue(bar->maximum());
                VORIMO_TRY_VERIFY(chamaListsSettled(tab) && chamaList(tab, 1)->rowAt(29));
                bar->setValue(0);
                VORIMO_TRY_VERIFY(chamaListsSettled(tab));
            }
            QWidget* pay = w.h().find(QStringLiteral("Pay out"));
            QVERIFY(pay);
            pay->setFocus(Qt::TabFocusReason);
            QTest::keyClick(pay, Qt::Key_Tab);
            QVERIFY(focusedPayoutTile());
            QCOMPARE(chamaList(tab, 0)->rowOf(focusedPayoutTile()), 0);
            QVERIFY(chamaFocusWhollyInView(tab));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            QCOMPARE(QApplication::focusWidget(), pay);
        }
    }

    // Each next winner is heard with its place in the queue; "Mark paid today" by keys is
    // announced with who comes next, and the queue is heard afresh from its new first.
    void aPayoutByKeysTellsWhoIsNext() {
        RoutedWorld w(onBasicGroup(plannedAndMany));
        ChamaTab* tab = treasurersChamaTab(w);
        QVERIFY(tab);
        VORIMO_TRY_VERIFY(chamaListsSettled(tab));
        QWidget* pay = w.h().find(QStringLiteral("Pay out"));
        QVERIFY(pay);
        pay->setFocus(Qt::TabFocusReason);
        const QStringList heard{QStringLiteral("Jane Wanjiku Doe, 1st in the rotation, KES 900"),
                                QStringLiteral("Peter Otieno, 2nd in the rotation, KES 2,000"),
                                QStringLiteral("Amina Yusuf, 3rd in the rotation, KES 1,500")};
        for (const QString& name : heard) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(chamaFocusName(), name);
            QVERIFY(chamaFocusWhollyInView(tab));
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(chamaFocusName(), heard[0]);

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        VORIMO_TRY_VERIFY(w.h().topOverlay());
        QVERIFY(tabToNamed(QStringLiteral("Mark paid today")));
        AccessibleEventLog log;
        const qsizetype toasts = w.h().toastLog().size();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(w.toasted(toasts));
        const QString told = QStringLiteral("Jane Wanjiku Doe has been paid. Next: Peter Otieno.");
        QCOMPARE(w.h().lastToast()->message, told);
        VORIMO_TRY_VERIFY(log.has(QAccessible::ObjectShow, QAccessible::Notification, told));

        // The queue moved up: Peter is first now, and heard so.
        VORIMO_TRY_VERIFY(chamaListsSettled(tab) && chamaList(tab, 0) && chamaList(tab, 0)->rowAt(0));
        auto* first = qobject_cast<PayoutTile*>(chamaList(tab, 0)->rowAt(0));
        QVERIFY(first);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(first->row());
        QVERIFY(face);
        QCOMPARE(face->text(QAccessible::Name),
                 QStringLiteral("Peter Otieno, 1st in the rotation, KES 2,000"));
    }

    // "Mark paid today" by keyboard: once the tab has reloaded, focus is on the same payout (now
    // among the payouts made); "Removed.": on the planned turn that took its place.
    void afterAnActionFocusIsOnTheSamePlace() {
        RoutedWorld w(onBasicGroup(plannedAndMany));
        ChamaTab* tab = treasurersChamaTab(w);
        QVERIFY(tab);
        LazyColumn* scheduled = chamaList(tab, 0);
        QVERIFY(scheduled);

        scheduled->focusRow(1, {}, Qt::TabFocusReason);
        QCOMPARE(focusedPayoutTile()->markText(), QStringLiteral("2"));
        const QString second = chamaFocusName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        VORIMO_TRY_VERIFY(w.h().topOverlay());
        QVERIFY(tabToNamed(QStringLiteral("Remove from next winners")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        VORIMO_TRY_VERIFY(w.h().find(QStringLiteral("They are taken off the next winners.")));
        QVERIFY(tabToNamed(QStringLiteral("Remove")));
        const qsizetype toasts = w.h().toastLog().size();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(w.toasted(toasts));
        QCOMPARE(w.h().lastToast()->message, QStringLiteral("Removed."));
        // The rebuilt page: focus on the turn now second, shown.
        VORIMO_TRY_VERIFY(focusedPayoutTile() && chamaList(tab, 0) &&
                          chamaList(tab, 0)->rowOf(focusedPayoutTile()) == 1 && chamaFocusName() != second);
        QVERIFY(chamaFocusShown(tab));

        scheduled = chamaList(tab, 0);
        scheduled->focusRow(0, {}, Qt::TabFocusReason);
        const QString first = chamaFocusName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        VORIMO_TRY_VERIFY(w.h().topOverlay());
        QVERIFY(tabToNamed(QStringLiteral("Mark paid today")));
        const qsizetype paidToasts = w.h().toastLog().size();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(w.toasted(paidToasts));
        // Paid, it moved to the payouts made: focus went with it.
        VORIMO_TRY_VERIFY(focusedPayoutTile() && chamaList(tab, 1) &&
                          chamaList(tab, 1)->rowOf(focusedPayoutTile()) >= 0);
        QVERIFY(QApplication::focusWidget()->isVisible() && tab->isAncestorOf(QApplication::focusWidget()));
        QVERIFY2(chamaFocusName().startsWith(first.section(QLatin1Char(','), 0, 0)),
                 qPrintable(chamaFocusName()));
        // The view went with it, and stays there once the rebuilt page has settled.
        VORIMO_TRY_VERIFY(chamaListsSettled(tab));
        QVERIFY(chamaFocusWhollyInView(tab));
        // The toast that tells it stands clear of the payout it is about.
        Toast* toast = w.h().toasts().current();
        QVERIFY(toast);
        const QRect card(toast->mapToGlobal(QPoint(Toast::kShadowRoom, Toast::kShadowRoom)),
                         toast->size() - QSize(2 * Toast::kShadowRoom, 2 * Toast::kShadowRoom));
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(!card.intersects(QRect(focus->mapToGlobal(QPoint(0, 0)), focus->size())));
    }
};

QTEST_MAIN(TestChamaTabKeyboard)
#include "TestChamaTabKeyboard.moc"
