#include "session/secrets/KeychainSecureStore.h"

#include "support/AwaitTask.h"

#include <QTest>

using namespace vorimo;

// The keychain where no session bus exists (the Secret Service is then out of reach): every
// operation fails as unavailable at once, in the call itself, without waiting for QtKeychain.
class TestKeychainWithoutBus : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (KeychainSecureStore::platformBackend() != KeychainSecureStore::Backend::SecretService)
            QSKIP("only the Secret Service is reached over a session bus");
        // Before anything of this process asks for the bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
        QVERIFY(!KeychainSecureStore::reachable());
    }

    void operations_data() {
        QTest::addColumn<int>("operation");
        QTest::newRow("read") << 0;
        QTest::newRow("write") << 1;
        QTest::newRow("remove") << 2;
    }

    void operations() {
        QFETCH(int, operation);
        KeychainSecureStore store(QStringLiteral("VorimoTestWithoutBus"));
        const QString key = QStringLiteral("lumeko_token");
        test::Outcome<void> outcome;
        bool readyAtOnce = false;
        if (operation == 0) {
            QCoro::Task<std::optional<QString>> task = store.read(key);
            readyAtOnce = task.isReady();
            const auto read = test::await(std::move(task));
            outcome.error = read.error;
        } else {
            QCoro::Task<> task =
                operation == 1 ? store.write(key, QStringLiteral("secret")) : store.remove(key);
            readyAtOnce = task.isReady();
            outcome = test::await(std::move(task));
        }
        QVERIFY(readyAtOnce);
        const auto* error = test::errorAs<SecureStoreError>(outcome);
        QVERIFY(error);
        QVERIFY(error->unavailable());
        QVERIFY(QString::fromStdString(error->what()).startsWith(QStringLiteral("The keychain could not ")));
    }
};

QTEST_GUILESS_MAIN(TestKeychainWithoutBus)
#include "TestKeychainWithoutBus.moc"
