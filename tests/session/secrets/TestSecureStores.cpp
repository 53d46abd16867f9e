#include "session/secrets/FailingSecureStore.h"
#include "session/secrets/FallbackSecureStore.h"
#include "session/secrets/MemorySecureStore.h"

#include "support/AwaitTask.h"

#include <QTest>

using namespace vorimo;

namespace {

// A keychain stand-in that fails each call in turn as scripted, and counts the calls.
class ScriptedKeychain final : public SecureStore {
public:
    enum class Answer { Works, Unavailable, Refused };
    explicit ScriptedKeychain(QList<Answer> answers)
        : m_answers(std::move(answers)) {}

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

} // namespace

class TestSecureStores : public QObject {
    Q_OBJECT

private slots:
    void memoryStoreRoundTrip() {
        MemorySecureStore store;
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
        FailingSecureStore store(FailingSecureStore::Write, {"lumeko_token"});
        QVERIFY(test::await(store.write("lumeko_user", "M005")).ok());
        QVERIFY(test::errorAs<SecureStoreError>(test::await(store.write("lumeko_token", "t"))));
        QCOMPARE(*test::await(store.read("lumeko_user")).value, std::optional<QString>("M005"));
        QCOMPARE(store.calls(), (QStringList{"write lumeko_user", "write lumeko_token", "read lumeko_user"}));
    }

    void noKeychainAtTheFirstAnswerMeansMemoryForTheRunWithOneWarning() {
        auto keychain = std::make_shared<ScriptedKeychain>(QList<A>{A::Unavailable});
        FallbackSecureStore store(keychain);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("No keychain is available"));
        QVERIFY(!*test::await(store.read("lumeko_user")).value);
        QVERIFY(store.usingMemory());
        QVERIFY(test::await(store.write("lumeko_user", "M005")).ok());
        QCOMPARE(*test::await(store.read("lumeko_user")).value, std::optional<QString>("M005"));
        QVERIFY(test::await(store.remove("lumeko_user")).ok());
        QCOMPARE(keychain->calls, 1); // never asked again
    }

    void aKeychainThatAnsweredKeepsItsFailures() {
        auto keychain = std::make_shared<ScriptedKeychain>(QList<A>{A::Works, A::Unavailable});
        FallbackSecureStore store(keychain);
        QVERIFY(test::await(store.write("lumeko_user", "M005")).ok());
        QVERIFY(test::errorAs<SecureStoreError>(test::await(store.read("lumeko_user"))));
        QVERIFY(!store.usingMemory());
        QCOMPARE(*test::await(store.read("lumeko_user")).value, std::optional<QString>("M005"));
    }

    void aRefusalIsAnAnswerNotAMissingKeychain() {
        auto keychain = std::make_shared<ScriptedKeychain>(QList<A>{A::Refused});
        FallbackSecureStore store(keychain);
        QVERIFY(test::errorAs<SecureStoreError>(test::await(store.write("lumeko_user", "M005"))));
        QVERIFY(!store.usingMemory());
        QVERIFY(test::await(store.write("lumeko_user", "M005")).ok());
        QCOMPARE(keychain->calls, 2);
    }
};

QTEST_GUILESS_MAIN(TestSecureStores)
#include "TestSecureStores.moc"
