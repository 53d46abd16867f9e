/*
 * Checks the secure stores without a real keychain, most closely how FallbackSecureStore decides
 * between the keychain it wraps and memory. ScriptedKeychain plays that keychain: a call uses up
 * one answer of its list, so a test's calls must come in the order of its script. A keychain that
 * is unavailable at its first answer is replaced by memory for the run; after an answer of another
 * kind, even a refusal, it stays in use and its failures go to the caller. CriticalCount hooks
 * Qt's message handler to count how often such a failure is logged.
 */
#include "session/secrets/FailingSecureStore.h"
#include "session/secrets/FallbackSecureStore.h"
#include "session/secrets/KeychainSecureStore.h"
#include "session/secrets/MemorySecureStore.h"

#include "support/AwaitTask.h"

#include <QTest>

using namespace vorimo;

// QTest keeps column values in meta-type storage, so addColumn and QFETCH need the enum declared.
Q_DECLARE_METATYPE(vorimo::KeychainSecureStore::Backend)

namespace {

// A keychain stand-in that fails each call in turn as scripted, and counts the calls.
class ScriptedKeychain final : public SecureStore {
public:
    // Unavailable and Refused both throw SecureStoreError and differ in its second argument: true
    // says that there is no keychain to ask, false that it was there and failed.
    enum class Answer { Works, Unavailable, Refused };
    explicit ScriptedKeychain(QList<Answer> answers)
        : m_answers(std::move(answers)) {}

    // The throw of answer() happens inside the coroutine, so the caller meets it on awaiting the
    // task. It comes before m_inner is touched: a scripted failure changes no entry, which holds
    // for write and remove as well.
    QCoro::Task<std::optional<QString>> read(QString key) override {
        answer();
        co_return co_await m_inner.read(key);
    }
    QCoro::Task<> write(QString key, QString value) override {
        answer();
        co_await m_inner.write(key, value);
    }
    QCoro::Task<> remove(QString key) override {
        answer();
        co_await m_inner.remove(key);
    }
    int calls = 0;

private:
    // A used-up script means that calls work, so {Unavailable} fails the first call and no later
    // one. The count goes up before the throw, so failed calls are included.
    void answer() {
        const auto next = m_answers.isEmpty() ? Answer::Works : m_answers.takeFirst();
        ++calls;
        if (next != Answer::Works)
            throw SecureStoreError("scripted", next == Answer::Unavailable);
    }
    QList<Answer> m_answers;
    MemorySecureStore m_inner;
};

using A = ScriptedKeychain::Answer;
using Backend = KeychainSecureStore::Backend;

// Counts the critical messages that reach Qt's handler while it lives, passing every message on.
class CriticalCount final {
public:
    // One instance at a time: a second one would save handle() itself as the previous handler, and
    // handle() would then call itself without end.
    CriticalCount() { s_previous = qInstallMessageHandler(&CriticalCount::handle); }
    ~CriticalCount() { qInstallMessageHandler(s_previous); }
    // Static because Qt takes a plain function as its handler, which has no object to count in.
    // The constructor does not clear it, so a test sets it to 0 first.
    static inline int count = 0;

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (type == QtCriticalMsg)
            ++count;
        // QTest matches ignoreMessage() in its own handler, so a message that stopped here would
        // count as not received.
        if (s_previous)
            s_previous(type, context, message);
    }
    static inline QtMessageHandler s_previous = nullptr;
};

} // namespace

class TestSecureStores : public QObject {
    Q_OBJECT

private slots:
    void memoryStoreRoundTrip() {
        MemorySecureStore store;
        // The star takes the value of the outcome, and the negation tests the optional inside it:
        // a missing key is a successful read of nothing.
        QVERIFY(!*test::await(store.read("lumeko_token")).value);
        QVERIFY(test::await(store.write("lumeko_token", "t1")).ok());
        QCOMPARE(*test::await(store.read("lumeko_token")).value, std::optional<QString>("t1"));
        // A read leaves the entry in place.
        QCOMPARE(*test::await(store.read("lumeko_token")).value, std::optional<QString>("t1"));
        QVERIFY(test::await(store.remove("lumeko_token")).ok());
        QVERIFY(test::await(store.remove("lumeko_token")).ok()); // a missing key deletes fine
        QVERIFY(!*test::await(store.read("lumeko_token")).value);
    }

    void failingStoreFailsTheChosenOperationsAndKeys() {
        // Operation and key must both match to fail: writing lumeko_user works, and so does
        // reading it.
        FailingSecureStore store(FailingSecureStore::Write, {"lumeko_token"});
        QVERIFY(test::await(store.write("lumeko_user", "M005")).ok());
        QVERIFY(test::errorAs<SecureStoreError>(test::await(store.write("lumeko_token", "t"))));
        QCOMPARE(*test::await(store.read("lumeko_user")).value, std::optional<QString>("M005"));
        // The failed write is recorded like the others.
        QCOMPARE(store.calls(), (QStringList{"write lumeko_user", "write lumeko_token", "read lumeko_user"}));
    }

    void noKeychainAtTheFirstAnswerMeansMemoryForTheRunWithOneWarning() {
        auto keychain = std::make_shared<ScriptedKeychain>(QList<A>{A::Unavailable});
        FallbackSecureStore store(keychain);
        // An announced message that does not come fails the test, so this also proves that the
        // warning is given.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("No keychain is available"));
        // The caller sees an empty read, not the keychain's error, because the switch to memory
        // happens within this call.
        QVERIFY(!*test::await(store.read("lumeko_user")).value);
        QVERIFY(store.usingMemory());
        QVERIFY(test::await(store.write("lumeko_user", "M005")).ok());
        QCOMPARE(*test::await(store.read("lumeko_user")).value, std::optional<QString>("M005"));
        QVERIFY(test::await(store.remove("lumeko_user")).ok());
        QCOMPARE(keychain->calls, 1); // never asked again
    }

    void aKeychainThatAnsweredKeepsItsFailures() {
        // The same answer as in the test above, but second: after the write has worked,
        // "unavailable" is a failure of a keychain known to exist.
        auto keychain = std::make_shared<ScriptedKeychain>(QList<A>{A::Works, A::Unavailable});
        FallbackSecureStore store(keychain);
        QVERIFY(test::await(store.write("lumeko_user", "M005")).ok());
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("The keychain failed"));
        QVERIFY(test::errorAs<SecureStoreError>(test::await(store.read("lumeko_user"))));
        QVERIFY(!store.usingMemory());
        // The script is used up, so the keychain answers from its own entries. M005 was written
        // there, which shows that no data went to memory.
        QCOMPARE(*test::await(store.read("lumeko_user")).value, std::optional<QString>("M005"));
    }

    // Only "no keychain here at all" is a missing keychain. Credential Manager is always there, so
    // each of its failures (OtherError among them) is a real one; the Secret Service's OtherError
    // is what QtKeychain answers without a session bus or a service on it.
    void aMissingKeychainIsToldApartFromAFailure_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<Backend>("backend");
        QTest::addColumn<bool>("missing");
        // These five codes mean the same on both backends. OtherError does not, so its two rows
        // stand outside the loop: 2 x 5 + 2 = 12 rows.
        for (const Backend backend : {Backend::CredentialManager, Backend::SecretService}) {
            const char* name =
                backend == Backend::CredentialManager ? "credential manager" : "secret service";
            QTest::addRow("%s, no backend", name) << int(QKeychain::NoBackendAvailable) << backend << true;
            QTest::addRow("%s, not implemented", name) << int(QKeychain::NotImplemented) << backend << true;
            QTest::addRow("%s, access denied", name) << int(QKeychain::AccessDenied) << backend << false;
            QTest::addRow("%s, denied by the user", name)
                << int(QKeychain::AccessDeniedByUser) << backend << false;
            QTest::addRow("%s, could not delete", name)
                << int(QKeychain::CouldNotDeleteEntry) << backend << false;
        }
        QTest::newRow("credential manager, other error")
            << int(QKeychain::OtherError) << Backend::CredentialManager << false;
        QTest::newRow("secret service, other error")
            << int(QKeychain::OtherError) << Backend::SecretService << true;
    }
    void aMissingKeychainIsToldApartFromAFailure() {
        QFETCH(int, code);
        QFETCH(Backend, backend);
        QFETCH(bool, missing);
        QCOMPARE(KeychainSecureStore::meansNoKeychain(static_cast<QKeychain::Error>(code), backend), missing);
    }

    // A keychain that fails is no missing keychain: each failure reaches the caller, the first of
    // the run is told as a critical error (which the reporter sends), and nothing moves to memory.
    void aFailingKeychainIsPassedOnAndToldOnce() {
        // Refused for the write, refused for the read, then working for the second write: three
        // calls that must all reach the keychain.
        auto keychain = std::make_shared<ScriptedKeychain>(QList<A>{A::Refused, A::Refused, A::Works});
        FallbackSecureStore store(keychain);
        CriticalCount::count = 0;
        // Restores the old handler when the test function is left, also when a failing check
        // returns early.
        CriticalCount counting;
        // Covers one message, and "scripted" is the text that answer() throws with. The second
        // refusal must log no further critical message, which the count of 1 confirms.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("The keychain failed \\(scripted\\)"));
        QVERIFY(test::errorAs<SecureStoreError>(test::await(store.write("lumeko_user", "M005"))));
        QVERIFY(test::errorAs<SecureStoreError>(test::await(store.read("lumeko_user"))));
        QVERIFY(test::await(store.write("lumeko_user", "M005")).ok());
        QCOMPARE(CriticalCount::count, 1);
        QVERIFY(!store.usingMemory());
        QCOMPARE(keychain->calls, 3);
    }

    void aRefusalIsAnAnswerNotAMissingKeychain() {
        // Here the first answer is itself a failure. It still proves that a keychain exists, so
        // the next write goes there too, giving 2 calls.
        auto keychain = std::make_shared<ScriptedKeychain>(QList<A>{A::Refused});
        FallbackSecureStore store(keychain);
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("The keychain failed"));
        QVERIFY(test::errorAs<SecureStoreError>(test::await(store.write("lumeko_user", "M005"))));
        QVERIFY(!store.usingMemory());
        QVERIFY(test::await(store.write("lumeko_user", "M005")).ok());
        QCOMPARE(keychain->calls, 2);
    }
};

QTEST_GUILESS_MAIN(TestSecureStores)
#include "TestSecureStores.moc"
