// The applications tab of the benchmarks' large group (about 3,300 cards, a few waiting at the
// head and a few thousands of cards down) by keyboard alone: every action of the list is reached by Tab, and
// a card that loses its actions (approved, then disbursed) hands the focus to the nearest action left in the
// list.

#include "support/WaitLimit.h"
#include "support/ui/LargeGroupWorld.h"
#include "support/ui/RoutedWorld.h"
#include "support/ui/WhollyInView.h"

#include "session/providers/DataProviders.h"
#include "ui/blocks/AsyncView.h"
#include "ui/frame/Overlay.h"
#include "ui/kit/Button.h"
#include "ui/kit/FocusKey.h"
#include "ui/layout/LazyColumn.h"
#include "ui/money/ApplicationCard.h"
#include "ui/money/ApplicationsTab.h"
#include "ui/money/MoneyScreen.h"
#include "ui/money/OfficerMoney.h"
#include "ui/sheets/DecisionSheet.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QSet>
#include <QtTest>

using namespace vorimo;
using namespace vorimo::test;

namespace {

const QString kAppKeysOfficer = QStringLiteral("keys.officer");

RoutedWorldOptions onTheLargeGroupForApplications() {
    RoutedWorldOptions options;
    options.size = QSize(1280, 800);
    options.setUp = [](GroupFixture& group) {
        generateLargeGroup(group);
        // Besides the month's waiting decisions at the head of the list, three of the oldest
        // applications, at its foot thousands of cards down, wait too: two for a decision, one
        // for its disbursement.
        const auto waiting = [&group](const QString& code, const QString& status) {
            group.store().update(
                QStringLiteral("loanApplications"), QStringLiteral("code"), code,
                {{QStringLiteral("status"), status}, {QStringLiteral("loanCode"), QVariant()}});
        };
        waiting(QStringLiteral("LA-000001"), QStringLiteral("Submitted"));
        waiting(QStringLiteral("LA-000003"), QStringLiteral("Approved"));
        waiting(QStringLiteral("LA-000040"), QStringLiteral("Submitted"));
        group.login(kAppKeysOfficer, {QStringLiteral("admin"), QStringLiteral("treasurer")}, std::nullopt,
                    kGroupPassword);
    };
    return options;
}

ApplicationsTab* applicationsTabOf(RoutedWorld& w) {
    auto* screen = w.branch<MoneyScreen>(2);
    auto* officer = screen ? qobject_cast<OfficerMoney*>(screen->face()) : nullptr;
    auto* tab = officer ? qobject_cast<ApplicationsTab*>(officer->page(3)) : nullptr;
    if (tab && !waitUntil([tab] { return tab->body()->showing() == AsyncViewBase::Showing::Data; }))
        return nullptr;
    return tab;
}

// The keys of every action the list offers now ("application:12:approve"), from the records.
QSet<QString> actionKeysOf(ProviderContainer& container) {
    QSet<QString> keys;
    const AsyncValue<QList<LoanApplication>> value = container.read(applicationsProvider);
    for (const LoanApplication& a : *value.valueOrNull()) {
        const QString key = QStringLiteral("application:%1:").arg(a.id);
        if (a.isSubmitted)
            keys << key + QStringLiteral("reject") << key + QStringLiteral("approve");
        else if (a.isApproved)
            keys << key + QStringLiteral("disburse");
    }
    return keys;
}

// The tab's own pill, the control before the list.
QWidget* applicationsPill(RoutedWorld& w) {
    for (QWidget* candidate : w.h().frame().findChildren<QWidget*>()) {
        if (candidate->isVisible() && candidate->accessibleName() == QStringLiteral("Applications"))
            return candidate;
    }
    return nullptr;
}

void appKeysPress(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

// Presses Tab, at most `presses` times, until the focus is on a control whose focus key ends
// with `ending`; whether it got there.
bool appKeysTabTo(const QString& ending, int presses) {
    const auto there = [&ending] { return FocusKey::of(QApplication::focusWidget()).endsWith(ending); };
    for (int i = 0; i < presses && !there(); ++i)
        appKeysPress(Qt::Key_Tab);
    return there();
}

// The application whose card holds the focus; -1 when the focus is on no card.
qint64 applicationInFocus(ApplicationsTab* tab) {
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (auto* card = qobject_cast<ApplicationCard*>(w))
            return tab->cards().contains(card) ? card->application().id : -1;
    }
    return -1;
}

} // namespace

class TestApplicationsKeyboard final : public QObject {
    Q_OBJECT

private slots:
    // From the pill, Tab walks every action of the list, thousands of decided cards between
    // them, each one shown in the view, and past the last one out of the list; Shift+Tab walks
    // back to the first.
    void everyActionOfTheListIsReachedByTab() {
        RoutedWorld w(onTheLargeGroupForApplications());
        QVERIFY(w.signIn(kAppKeysOfficer));
        w.go(QStringLiteral("/money?tab=applications"));
        ApplicationsTab* tab = applicationsTabOf(w);
        QVERIFY(tab);
        auto* list = tab->findChild<LazyColumn*>();
        QVERIFY(list && list->count() > 3000);
        const QSet<QString> actions = actionKeysOf(w.container());
        QVERIFY2(actions.size() >= 4, qPrintable(QString::number(actions.size())));
        QAbstractScrollArea* area = tab->body()->pullArea();
        QWidget* pill = applicationsPill(w);
        QVERIFY(pill);
        pill->setFocus(Qt::TabFocusReason);

        // A card's figures are a reading stop of their own before its buttons: the walk passes
        // them, and counts the actions.
        const auto isAction = [](const QString& key) { return !key.endsWith(QStringLiteral(":facts")); };
        const int bound = 4 * int(actions.size()) + 64;
        QStringList reached;
        for (int i = 0; i < 12 && !tab->isAncestorOf(QApplication::focusWidget()); ++i)
            appKeysPress(Qt::Key_Tab);
        for (int i = 0; tab->isAncestorOf(QApplication::focusWidget()) && i < bound; ++i) {
            const QString key = FocusKey::of(QApplication::focusWidget());
            QVERIFY2(focusWhollyInView(*area), qPrintable(key));
            if (isAction(key))
                reached << key;
            appKeysPress(Qt::Key_Tab);
        }
        QCOMPARE(QSet<QString>(reached.cbegin(), reached.cend()), actions);
        QCOMPARE(reached.size(), actions.size());
        // Back from after the list: the last action, then on up to the first.
        QStringList back;
        for (int i = 0; back.size() < reached.size() && i < bound; ++i) {
            appKeysPress(Qt::Key_Backtab, Qt::ShiftModifier);
            QVERIFY(focusWhollyInView(*area));
            const QString key = FocusKey::of(QApplication::focusWidget());
            if (isAction(key))
                back.prepend(key);
        }
        QCOMPARE(back, reached);
    }

    // Approve the first waiting application by keys, disburse it: its card offers nothing any
    // more, and the focus is on the nearest action left in the list, from where Tab reaches the
    // next waiting decision.
    void aCardThatLosesItsActionsHandsTheFocusOn() {
        RoutedWorld w(onTheLargeGroupForApplications());
        QVERIFY(w.signIn(kAppKeysOfficer));
        w.go(QStringLiteral("/money?tab=applications"));
        ApplicationsTab* tab = applicationsTabOf(w);
        QVERIFY(tab);
        QWidget* pill = applicationsPill(w);
        QVERIFY(pill);
        pill->setFocus(Qt::TabFocusReason);
        QVERIFY(appKeysTabTo(QStringLiteral(":approve"), 12));
        const qint64 first = applicationInFocus(tab);
        QVERIFY(first >= 0);

        appKeysPress(Qt::Key_Space);
        VORIMO_TRY_VERIFY(w.h().topOverlay());
        auto* sheet = qobject_cast<DecisionSheet*>(w.h().topOverlay()->content());
        QVERIFY(sheet);
        QTest::keyClick(sheet->decideButton(), Qt::Key_Space);
        QVERIFY(w.toasted(0));
        // The focus stays with the approved card (its figures, now read as approved, or its
        // Disburse), and Disburse is at most a Tab away.
        VORIMO_TRY_VERIFY(tab->cardFor(first) && tab->cardFor(first)->disburseButton() &&
                          applicationInFocus(tab) == first);
        if (QApplication::focusWidget() != tab->cardFor(first)->disburseButton())
            appKeysPress(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), tab->cardFor(first)->disburseButton());

        appKeysPress(Qt::Key_Space);
        VORIMO_TRY_VERIFY(w.h().find(QStringLiteral("Disburse")) && w.h().topOverlay());
        QTest::keyClick(w.h().find(QStringLiteral("Disburse")), Qt::Key_Space);
        QVERIFY(w.toasted(1));
        VORIMO_TRY_VERIFY(tab->cardFor(first) && !tab->cardFor(first)->isBusy() &&
                          !tab->cardFor(first)->application().isApproved && w.h().overlays().isEmpty());
        ScreenHarness::settle();
        // On a card of the list (the disbursed one's figures, or another's action), in view.
        const qint64 now = applicationInFocus(tab);
        QVERIFY2(now >= 0,
                 qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->accessibleName()
                                                        : QStringLiteral("nothing")));
        QVERIFY(focusWhollyInView(*tab->body()->pullArea()));
        // Tab passes the figures of the decided cards built around the view (each is read), and
        // the unbuilt ones without a stop, to the next waiting decision.
        QVERIFY(appKeysTabTo(QStringLiteral(":approve"), 64));
        QVERIFY(applicationInFocus(tab) != first);
        QVERIFY(tab->cardFor(applicationInFocus(tab))->application().isSubmitted);
    }

    // On the demo group, as its treasurer: the approved application's "Disburse loan" and then
    // the dialog's "Disburse", both pressed by the key on whatever holds the focus, disburse the
    // loan (the toast, and the application is disbursed in the store), also when the list let the
    // card go while the question was open.
    void onTheDemoGroupTheKeysDisburse_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("cardGoes");
        QTest::newRow("space") << int(Qt::Key_Space) << false;
        QTest::newRow("return") << int(Qt::Key_Return) << false;
        QTest::newRow("space, the card let go meanwhile") << int(Qt::Key_Space) << true;
        QTest::newRow("return, the card let go meanwhile") << int(Qt::Key_Return) << true;
    }
    void onTheDemoGroupTheKeysDisburse() {
        QFETCH(int, key);
        QFETCH(bool, cardGoes);
        RoutedWorldOptions options;
        options.size = QSize(1280, 800);
        RoutedWorld w(options);
        QVERIFY(w.signInDemo(false));
        w.go(QStringLiteral("/money?tab=applications"));
        ApplicationsTab* tab = applicationsTabOf(w);
        QVERIFY(tab);
        QWidget* pill = applicationsPill(w);
        QVERIFY(pill);
        pill->setFocus(Qt::TabFocusReason);
        QVERIFY(appKeysTabTo(QStringLiteral(":disburse"), 12));
        const qint64 id = applicationInFocus(tab);
        QVERIFY(id >= 0);
        const qsizetype toasts = w.h().toastLog().size();

        appKeysPress(Qt::Key(key));
        VORIMO_TRY_VERIFY(w.h().topOverlay() && w.h().find(QStringLiteral("Disburse")));
        ScreenHarness::settle();
        QCOMPARE(QApplication::focusWidget(), w.h().find(QStringLiteral("Disburse")));
        if (cardGoes) {
            // As a lazily built list lets a card go and builds it again later.
            delete tab->cardFor(id);
            QVERIFY(!tab->cardFor(id));
        }
        appKeysPress(Qt::Key(key));
        QVERIFY(w.toasted(toasts));
        QCOMPARE(w.h().toastLog().last().message, QStringLiteral("Loan disbursed."));
        QVERIFY(!w.h().toastLog().last().error);
        const auto statusOf = [&w, id]() -> QString {
            const AsyncValue<QList<LoanApplication>> value = w.container().read(applicationsProvider);
            if (!value.valueOrNull())
                return QString();
            for (const LoanApplication& a : *value.valueOrNull()) {
                if (a.id == id)
                    return a.statusName.value_or(QString());
            }
            return QString();
        };
        VORIMO_TRY_COMPARE(statusOf(), QStringLiteral("Disbursed"));
    }
};

QTEST_MAIN(TestApplicationsKeyboard)
#include "TestApplicationsKeyboard.moc"
