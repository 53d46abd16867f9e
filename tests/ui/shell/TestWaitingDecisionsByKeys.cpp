// The two lists of decisions of the benchmarks' large group, by keyboard alone: the loan
// applications (about 3,300 cards) and the welfare claims (600), each with a few decisions
// waiting at its head and a few more near its foot, thousands or hundreds of decided cards
// between. From anywhere in either list the next waiting decision is a few keys away: Tab goes
// from one card's actions to the next card that has any, the arrows read the cards one by one,
// Page Down and Page Up move a view's worth and End reaches the last card at once.

#include "support/WaitLimit.h"
#include "support/ui/FocusChecks.h"
#include "support/ui/LargeGroupWorld.h"
#include "support/ui/RoutedWorld.h"
#include "support/ui/WhollyInView.h"

#include "session/auth/SessionProviders.h"
#include "session/providers/DataProviders.h"
#include "ui/blocks/AsyncView.h"
#include "ui/group/ClaimCard.h"
#include "ui/group/GroupScreen.h"
#include "ui/group/WelfareTab.h"
#include "ui/kit/FocusKey.h"
#include "ui/layout/LazyColumn.h"
#include "ui/money/ApplicationCard.h"
#include "ui/money/ApplicationsTab.h"
#include "ui/money/MoneyScreen.h"
#include "ui/money/OfficerMoney.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollArea>
#include <QtTest>

#include <map>
#include <memory>

using namespace vorimo;
using namespace vorimo::test;

namespace {

const QString kDecisionsOfficer = QStringLiteral("decisions.officer");

enum class DecisionList { Applications, Welfare };

// The large group with, besides the month's waiting decisions at the head of each list, a few of
// the oldest records waiting too, near the list's foot.
RoutedWorldOptions largeGroupWithOldDecisionsWaiting(const QStringList& roles, int width) {
    RoutedWorldOptions options;
    options.size = QSize(width, width < 600 ? 860 : 800);
    options.setUp = [roles](GroupFixture& group) {
        generateLargeGroup(group);
        const auto application = [&group](const QString& code, const QString& status) {
            group.store().update(
                QStringLiteral("loanApplications"), QStringLiteral("code"), code,
                {{QStringLiteral("status"), status}, {QStringLiteral("loanCode"), QVariant()}});
        };
        application(QStringLiteral("LA-000001"), QStringLiteral("Submitted"));
        application(QStringLiteral("LA-000003"), QStringLiteral("Approved"));
        application(QStringLiteral("LA-000040"), QStringLiteral("Submitted"));
        const auto claim = [&group](const QString& code) {
            group.store().update(QStringLiteral("welfareClaims"), QStringLiteral("code"), code,
                                 {{QStringLiteral("status"), QStringLiteral("Submitted")},
                                  {QStringLiteral("amountApproved"), 0.0},
                                  {QStringLiteral("paidOn"), QVariant()}});
        };
        claim(QStringLiteral("WC-000002"));
        claim(QStringLiteral("WC-000030"));
        group.login(kDecisionsOfficer, roles, std::nullopt, kGroupPassword);
    };
    return options;
}

// One list of decisions on screen, with what the keys need of it.
struct DecisionsOnScreen {
    QWidget* tab = nullptr;
    LazyColumn* list = nullptr;
    QAbstractScrollArea* area = nullptr;
    QWidget* pill = nullptr; // the tab's own pill, the control before the list

    explicit operator bool() const { return tab && list && area && pill; }
    // The card that holds the focus, as its row; -1 when the focus is on no card.
    int rowInFocus() const { return list->rowOf(QApplication::focusWidget()); }
    // The figures of row `row`'s card, when built.
    QWidget* readingOf(int row) const {
        QWidget* card = list->rowAt(row);
        if (auto* application = qobject_cast<ApplicationCard*>(card))
            return application->factsStop();
        if (auto* claim = qobject_cast<ClaimCard*>(card))
            return claim->factsStop();
        return nullptr;
    }
    // Puts the focus on the figures of row `row`'s card, as Tab would.
    void focusReading(int row) const {
        list->focusRow(
            row, [this](QWidget* card) { return readingOf(list->rowOf(card)); }, Qt::TabFocusReason);
    }
    bool readingInFocus() const {
        const int row = rowInFocus();
        return row >= 0 && QApplication::focusWidget() == readingOf(row);
    }
    // Whether the focus is on a button of a card (an action, not the card's figures).
    bool actionInFocus() const { return rowInFocus() >= 0 && !readingInFocus(); }
    // The cards wholly in view now.
    int cardsWhollyInView() const {
        int n = 0;
        for (int i = std::max(0, list->firstVisibleRow()); i < list->count(); ++i) {
            QWidget* card = list->rowAt(i);
            if (card && card->isVisible() && whollyInView(*area, *card))
                ++n;
            else if (n > 0)
                break;
        }
        return n;
    }
};

QWidget* pillNamed(RoutedWorld& w, const QString& name) {
    for (QWidget* candidate : w.h().frame().findChildren<QWidget*>()) {
        if (candidate->isVisible() && candidate->accessibleName() == name)
            return candidate;
    }
    return nullptr;
}

DecisionsOnScreen decisionsOf(RoutedWorld& w, DecisionList which) {
    DecisionsOnScreen on;
    if (which == DecisionList::Applications) {
        w.go(QStringLiteral("/money?tab=applications"));
        auto* screen = w.branch<MoneyScreen>(2);
        auto* officer = screen ? qobject_cast<OfficerMoney*>(screen->face()) : nullptr;
        auto* tab = officer ? qobject_cast<ApplicationsTab*>(officer->page(3)) : nullptr;
        if (!tab || !waitUntil([tab] { return tab->body()->showing() == AsyncViewBase::Showing::Data; }))
            return on;
        on.tab = tab;
        on.area = tab->body()->pullArea();
        on.pill = pillNamed(w, QStringLiteral("Applications"));
    } else {
        w.go(QStringLiteral("/group?tab=welfare"));
        auto* screen = w.branch<GroupScreen>(3);
        auto* tab = screen ? qobject_cast<WelfareTab*>(screen->tabView(GroupScreen::Welfare)) : nullptr;
        if (!tab || !waitUntil([tab] { return tab->findChild<LazyColumn*>() != nullptr; }))
            return on;
        on.tab = tab;
        on.pill = pillNamed(w, QStringLiteral("Welfare"));
    }
    waitUntil(
        [&on] { return on.tab->findChild<LazyColumn*>() && on.tab->findChild<LazyColumn*>()->isVisible(); });
    on.list = on.tab->findChild<LazyColumn*>();
    if (!on.area && on.list) {
        for (QWidget* up = on.list->parentWidget(); up && !on.area; up = up->parentWidget())
            on.area = qobject_cast<QScrollArea*>(up);
    }
    ScreenHarness::settle();
    return on;
}

void decisionKey(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

// The rows of the cards that offer something to press, from the records.
QList<int> waitingRows(RoutedWorld& w, DecisionList which) {
    QList<int> rows;
    const Permissions permissions = w.container().read(permissionsProvider);
    if (which == DecisionList::Applications) {
        const AsyncValue<QList<LoanApplication>> value = w.container().read(applicationsProvider);
        const QList<LoanApplication>& all = *value.valueOrNull();
        for (int i = 0; i < all.size(); ++i)
            if ((all[i].isSubmitted && permissions.canApproveLoans()) ||
                (all[i].isApproved && permissions.canDisburseLoans()))
                rows << i;
    } else {
        const AsyncValue<QList<WelfareClaim>> value = w.container().read(welfareProvider);
        const QList<WelfareClaim>& all = *value.valueOrNull();
        for (int i = 0; i < all.size(); ++i)
            if (all[i].isSubmitted && permissions.canApproveWelfare())
                rows << i;
    }
    return rows;
}

// Whether the focus is seen: in its view, clear of the floating button, drawn (once the work the
// key started has settled).
bool focusSeen() {
    waitUntil([] { return focusFault(false).isEmpty(); });
    return focusFault(true).isEmpty();
}

QString focusName() {
    QWidget* focus = QApplication::focusWidget();
    return focus ? FocusKey::of(focus) + QStringLiteral(" ") + focus->accessibleName()
                 : QStringLiteral("nothing");
}

// `key` puts the focus on the figures of row `row`'s card, seen.
void keyReadsRow(const DecisionsOnScreen& on, Qt::Key key, int row) {
    decisionKey(key);
    QCOMPARE(on.rowInFocus(), row);
    QVERIFY(on.readingInFocus());
    QVERIFY2(focusSeen(), qPrintable(focusFault()));
}

// One press of Page Down or Page Up moves the focus a view's worth of cards at least, onto a
// card's figures, seen.
void pageKeyMovesAView(const DecisionsOnScreen& on, Qt::Key key) {
    ScreenHarness::settle();
    const int inView = on.cardsWhollyInView();
    const int from = on.rowInFocus();
    decisionKey(key);
    const int to = on.rowInFocus();
    const int moved = key == Qt::Key_PageUp ? from - to : to - from;
    QVERIFY2(moved >= inView - 1,
             qPrintable(QStringLiteral("%1 to %2 with %3 in view").arg(from).arg(to).arg(inView)));
    QVERIFY(on.readingInFocus());
    QVERIFY2(focusSeen(), qPrintable(focusFault()));
}

} // namespace

class TestWaitingDecisionsByKeys final : public QObject {
    Q_OBJECT

    std::map<std::pair<bool, int>, std::unique_ptr<RoutedWorld>> m_worlds;

    // A world for the class (the large group takes a while to make) `width` wide, with `which` on
    // screen, as an officer who decides, or as the secretary, who decides nothing of either list.
    RoutedWorld* worldFor(DecisionList which, int width, DecisionsOnScreen* on, bool decides = true) {
        auto found = m_worlds.find({decides, width});
        if (found == m_worlds.end()) {
            const QStringList roles = decides
                                          ? QStringList{QStringLiteral("admin"), QStringLiteral("treasurer"),
                                                        QStringLiteral("chairperson")}
                                          : QStringList{QStringLiteral("secretary")};
            auto world = std::make_unique<RoutedWorld>(largeGroupWithOldDecisionsWaiting(roles, width));
            if (!world->signIn(kDecisionsOfficer))
                return nullptr;
            found = m_worlds.emplace(std::make_pair(decides, width), std::move(world)).first;
        }
        RoutedWorld* w = found->second.get();
        w->h().frame().activateWindow();
        if (!QTest::qWaitForWindowActive(&w->h().frame(), waitLimitMs()))
            return nullptr;
        *on = decisionsOf(*w, which);
        return w;
    }

    // The world of the row being run (its width), with `which` on screen.
    RoutedWorld* worldForRow(DecisionList which, DecisionsOnScreen* on, bool decides = true) {
        QFETCH(int, width);
        return worldFor(which, width, on, decides);
    }
    // The list of the row being run.
    static DecisionList fetchedList() {
        QFETCH(int, list);
        return DecisionList(list);
    }

    static void lists() {
        QTest::addColumn<int>("list");
        QTest::addColumn<int>("width");
        for (int width : {1280, 420}) {
            const QByteArray wide = " at " + QByteArray::number(width);
            QTest::newRow("loan applications" + wide) << int(DecisionList::Applications) << width;
            QTest::newRow("welfare claims" + wide) << int(DecisionList::Welfare) << width;
        }
    }

private slots:
    void cleanupTestCase() { m_worlds.clear(); }

    // Tab from the tab's pill walks the waiting decisions only: each card that offers something is
    // reached at most three keys after the last action of the one before (its figures, then its
    // first button), however many decided cards lie between, and no decided card is a stop.
    void tabGoesFromOneWaitingDecisionToTheNext_data() { lists(); }
    void tabGoesFromOneWaitingDecisionToTheNext() {
        const DecisionList which = fetchedList();
        DecisionsOnScreen on;
        RoutedWorld* w = worldForRow(which, &on);
        QVERIFY(w && on);
        const QList<int> waiting = waitingRows(*w, which);
        QVERIFY2(waiting.size() >= 4, qPrintable(QString::number(waiting.size())));
        QVERIFY(waiting.last() > 300);
        on.pill->setFocus(Qt::TabFocusReason);
        int keys = 0;
        QList<int> reached;
        int since = 0;
        int longest = 0;
        for (int i = 0; i < 4 * int(waiting.size()) + 16; ++i) {
            decisionKey(Qt::Key_Tab);
            ++keys;
            ++since;
            const int row = on.rowInFocus();
            if (row < 0) {
                if (!reached.isEmpty())
                    break;
                continue;
            }
            QVERIFY2(waiting.contains(row), qPrintable(QStringLiteral("a decided card: ") + focusName()));
            QVERIFY2(focusSeen(), qPrintable(focusFault()));
            if (on.actionInFocus() && (reached.isEmpty() || reached.last() != row)) {
                if (!reached.isEmpty())
                    longest = std::max(longest, since);
                reached << row;
            }
            if (on.actionInFocus())
                since = 0;
        }
        QCOMPARE(reached, waiting);
        // From the last action of one to the first of the next: the next card's figures, its button.
        QVERIFY2(longest <= 3, qPrintable(QString::number(longest)));
        qInfo("%d keys for %d waiting decisions", keys, int(waiting.size()));
    }

    // From a decided card deep in the list, reached by the arrows, Tab is on the next waiting
    // decision's figures at once, and Shift+Tab on the last action of the one before.
    void fromADecidedCardTheNextDecisionIsATabAway_data() { lists(); }
    void fromADecidedCardTheNextDecisionIsATabAway() {
        const DecisionList which = fetchedList();
        DecisionsOnScreen on;
        RoutedWorld* w = worldForRow(which, &on);
        QVERIFY(w && on);
        const QList<int> waiting = waitingRows(*w, which);
        // The widest gap of decided cards between two waiting decisions.
        int gap = 0;
        for (int i = 1; i < waiting.size(); ++i)
            if (waiting[i] - waiting[i - 1] > waiting[gap + 1] - waiting[gap])
                gap = i - 1;
        const int before = waiting[gap];
        const int after = waiting[gap + 1];
        QVERIFY(after - before > 300);
        on.focusReading(after - 4);
        VORIMO_TRY_VERIFY(on.rowInFocus() == after - 4 && on.readingInFocus());
        decisionKey(Qt::Key_Up);
        QCOMPARE(on.rowInFocus(), after - 5);
        QVERIFY(on.readingInFocus());
        decisionKey(Qt::Key_Tab);
        QCOMPARE(on.rowInFocus(), after);
        QVERIFY(on.readingInFocus());
        QVERIFY2(focusSeen(), qPrintable(focusFault()));
        decisionKey(Qt::Key_Tab);
        QCOMPARE(on.rowInFocus(), after);
        QVERIFY(on.actionInFocus());
        // Back up by the arrows to a decided card, and Shift+Tab to the last action above it.
        for (int i = 0; i < 3; ++i)
            decisionKey(Qt::Key_Up);
        QCOMPARE(on.rowInFocus(), after - 3);
        QVERIFY(on.readingInFocus());
        decisionKey(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(on.rowInFocus(), before);
        QVERIFY2(on.actionInFocus(), qPrintable(focusName()));
        QVERIFY2(focusSeen(), qPrintable(focusFault()));
    }

    // The arrows read the cards one by one, decided or waiting, from a card's figures or from its
    // buttons; each card read is wholly in view.
    void theArrowsReadTheCardsOneByOne_data() { lists(); }
    void theArrowsReadTheCardsOneByOne() {
        const DecisionList which = fetchedList();
        DecisionsOnScreen on;
        RoutedWorld* w = worldForRow(which, &on);
        QVERIFY(w && on);
        const QList<int> waiting = waitingRows(*w, which);
        on.focusReading(waiting.first());
        VORIMO_TRY_VERIFY(on.rowInFocus() == waiting.first() && on.readingInFocus());
        decisionKey(Qt::Key_Tab);
        QCOMPARE(on.rowInFocus(), waiting.first());
        QVERIFY(on.actionInFocus());
        const int from = waiting.first();
        for (int step = 1; step <= 12 && !QTest::currentTestFailed(); ++step)
            keyReadsRow(on, Qt::Key_Down, from + step);
        for (int step = 11; step >= 0 && !QTest::currentTestFailed(); --step)
            keyReadsRow(on, Qt::Key_Up, from + step);
    }

    // To one who may decide nothing the list offers nothing to press: it is one Tab stop that
    // hands the focus to the first card in view, the arrows read on, Tab leaves the list and
    // Shift+Tab comes back to a card in view.
    void aListWithNothingToPressIsOneStopReadByTheArrows_data() { lists(); }
    void aListWithNothingToPressIsOneStopReadByTheArrows() {
        const DecisionList which = fetchedList();
        DecisionsOnScreen on;
        RoutedWorld* w = worldForRow(which, &on, false);
        QVERIFY(w && on);
        QVERIFY(waitingRows(*w, which).isEmpty());
        on.pill->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 8 && on.rowInFocus() < 0; ++i)
            decisionKey(Qt::Key_Tab);
        const int first = on.list->firstVisibleRow();
        QCOMPARE(on.rowInFocus(), first);
        QVERIFY(on.readingInFocus());
        for (int step = 1; step <= 3; ++step) {
            decisionKey(Qt::Key_Down);
            QCOMPARE(on.rowInFocus(), first + step);
            QVERIFY(on.readingInFocus());
        }
        decisionKey(Qt::Key_Tab);
        QCOMPARE(on.rowInFocus(), -1);
        QVERIFY(!on.list->isAncestorOf(QApplication::focusWidget()));
        for (int i = 0; i < 8 && on.rowInFocus() < 0; ++i)
            decisionKey(Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(on.readingInFocus());
        QVERIFY2(focusSeen(), qPrintable(focusFault()));
    }

    // Page Down and Page Up move the focus a view's worth of cards, each card read wholly in view;
    // End reaches the last card with one key, Home the first.
    void pagesMoveAViewsWorthAndEndReachesTheLastCard_data() { lists(); }
    void pagesMoveAViewsWorthAndEndReachesTheLastCard() {
        const DecisionList which = fetchedList();
        DecisionsOnScreen on;
        RoutedWorld* w = worldForRow(which, &on);
        QVERIFY(w && on);
        on.focusReading(0);
        VORIMO_TRY_VERIFY(on.rowInFocus() == 0 && on.readingInFocus());
        for (int press = 0; press < 6 && !QTest::currentTestFailed(); ++press)
            pageKeyMovesAView(on, Qt::Key_PageDown);
        for (int press = 0; press < 3 && !QTest::currentTestFailed(); ++press)
            pageKeyMovesAView(on, Qt::Key_PageUp);
        if (QTest::currentTestFailed())
            return;
        keyReadsRow(on, Qt::Key_End, on.list->count() - 1);
        if (QTest::currentTestFailed())
            return;
        keyReadsRow(on, Qt::Key_Home, 0);
    }
};

QTEST_MAIN(TestWaitingDecisionsByKeys)
#include "TestWaitingDecisionsByKeys.moc"
