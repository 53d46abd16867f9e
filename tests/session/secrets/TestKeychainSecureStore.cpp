#include "session/secrets/KeychainSecureStore.h"

#include "support/AwaitTask.h"

#include <QTest>
#include <QUuid>

using namespace vorimo;

// Runs against a real Secret Service: CTest starts it through scripts/with-keyring.sh, which
// provides a private session bus and an unlocked throw-away keyring.
class TestKeychainSecureStore : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (qEnvironmentVariable("VORIMO_TEST_KEYRING") != QLatin1String("1"))
            QSKIP("needs a Secret Service: run through scripts/with-keyring.sh");
    }

    void roundTrip() {
        // A service name of its own, so nothing of a real installation is touched.
        KeychainSecureStore store(QStringLiteral("VorimoTest-") +
                                  QUuid::createUuid().toString(QUuid::WithoutBraces));
        const QString key = QStringLiteral("lumeko_token");

        const auto missing = test::await(store.read(key));
        QVERIFY(missing.ok());
        QVERIFY(!*missing.value);

        QVERIFY(test::await(store.write(key, QStringLiteral("secret tökén"))).ok());
        const auto found = test::await(store.read(key));
        QVERIFY(found.ok());
        QCOMPARE(*found.value, std::optional<QString>(QStringLiteral("secret tökén")));

        QVERIFY(test::await(store.write(key, QStringLiteral("second"))).ok());
        QCOMPARE(*test::await(store.read(key)).value, std::optional<QString>(QStringLiteral("second")));

        QVERIFY(test::await(store.remove(key)).ok());
        const auto gone = test::await(store.read(key));
        QVERIFY(gone.ok());
        QVERIFY(!*gone.value);
        QVERIFY(test::await(store.remove(key)).ok()); // deleting a missing entry succeeds
    }
};

QTEST_GUILESS_MAIN(TestKeychainSecureStore)
#include "TestKeychainSecureStore.moc"
