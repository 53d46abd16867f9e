#include "session/auth/SessionProviders.h"
#include "session/providers/CurrencyProvider.h"
#include "ui/kit/TextLabel.h"
#include "ui/state/MoneyRef.h"
#include "ui/state/ViewRef.h"

#include "support/WaitLimit.h"
#include "support/session/ServerSignIn.h"
#include "support/session/SessionFixture.h"
#include "support/ui/ViewTestSupport.h"

#include <QPointer>
#include <QtTest>

#include <memory>

using namespace vorimo;
using namespace vorimo::test;

namespace {

class Counter final : public Notifier<int> {
public:
    int build() override { return 0; }
    void set(int value) { setState(value); }
};

const NotifierProvider<Counter> counterProvider;
const NotifierProvider<Counter> disposableCounter(Lifetime::AutoDispose);

// A label that shows the counter, as a view would.
class CounterLabel final : public QLabel {
public:
    CounterLabel(ProviderContainer& container, const NotifierProvider<Counter>& provider)
        : m_ref(new ViewRef(container, this)) {
        m_ref->watch(provider, [this](int value) {
            ++updates;
            setText(QString::number(value));
        });
    }
    int updates = 0;

private:
    ViewRef* m_ref;
};

Json meWithCurrency(const QString& userName, const QString& currency) {
    Json me = meJson(userName, true);
    me["chama"] = Json::object({{"name", "Umoja"}, {"currency", currency.toStdString()}});
    return me;
}

} // namespace

class TestViewRef final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { prepareViews(); }

    // watch updates the view at once and on every change; read and listen do not update it.
    void watchReadAndListen() {
        ProviderContainer container;
        CounterLabel label(container, counterProvider);
        QCOMPARE(label.text(), QStringLiteral("0"));
        QCOMPARE(label.updates, 1);

        ViewRef ref(container, &label);
        QCOMPARE(ref.read(counterProvider), 0);
        QList<QPair<int, int>> heard;
        ref.listen(counterProvider, [&](int previous, int next) { heard.append({previous, next}); });
        QVERIFY(heard.isEmpty());

        container.notifier(counterProvider).set(4);
        QCOMPARE(label.text(), QStringLiteral("4"));
        QCOMPARE(label.updates, 2);
        QCOMPARE(heard, (QList<QPair<int, int>>{{0, 4}}));
        // An equal value is no change.
        container.notifier(counterProvider).set(4);
        QCOMPARE(label.updates, 2);
        ref.close();
        container.notifier(counterProvider).set(5);
        QCOMPARE(heard.size(), 1);
        QCOMPARE(label.text(), QStringLiteral("5"));
    }

    // Gone with its view: no callback reaches it, and an auto-dispose provider it alone held is
    // dropped one event-loop turn later.
    void closedWithTheView() {
        ProviderContainer container;
        auto* label = new CounterLabel(container, disposableCounter);
        QPointer<ViewRef> ref = label->findChild<ViewRef*>();
        QVERIFY(ref);
        QVERIFY(container.exists(disposableCounter));
        delete label;
        QVERIFY(!ref);
        QCoreApplication::processEvents();
        VORIMO_TRY_VERIFY(!container.exists(disposableCounter));
    }

    // Signed out the currency is KES; after a sign-in to a group of another currency the next
    // update of a view uses it, while a text made earlier stays as it was.
    void moneyFollowsTheSignedInGroup() {
        SessionFixture f;
        QVERIFY(f.restored());
        QWidget view;
        ViewRef ref(*f.container, &view);
        QCOMPARE(money(ref, 1500), QStringLiteral("KES 1,500"));
        QCOMPARE(money(ref, 2500.5), QStringLiteral("KES 2,500.50"));

        TextLabel shown(QString(), TextStyle::BodyMedium);
        ViewRef shownRef(*f.container, &shown);
        int updates = 0;
        shownRef.watch(meProvider, [&](const std::optional<Me>&) {
            ++updates;
            shown.setText(money(shownRef, 1500));
        });
        const QString before = money(ref, 1500);

        QVERIFY(signInOnServer(f, meWithCurrency("ann@acme.group", "UGX"), QStringLiteral("tok-ugx")));
        QCOMPARE(f.container->read(currencyProvider), QStringLiteral("UGX"));
        QCOMPARE(updates, 2);
        QCOMPARE(shown.text(), QStringLiteral("UGX 1,500"));
        QCOMPARE(before, QStringLiteral("KES 1,500"));

        QVERIFY(await(f.auth().signOut()).ok());
        QCOMPARE(f.container->read(currencyProvider), QStringLiteral("KES"));
        QCOMPARE(shown.text(), QStringLiteral("KES 1,500"));
    }
};

QTEST_MAIN(TestViewRef)
#include "TestViewRef.moc"
