#include "data/errors/ApiException.h"
#include "data/exchange/Exchange.h"
#include "data/exchange/UploadDoubt.h"
#include "session/sync/SyncService.h"
#include "support/AwaitTask.h"
#include "support/GroupFixture.h"
#include "support/WaitLimit.h"
#include "support/session/DeviceAheadRig.h"
#include "support/session/FakeApiServer.h"
#include "support/session/FakeExchangeServer.h"

#include <QTest>

#include <chrono>
#include <optional>

using namespace vorimo;

namespace {

// A device-kept group with three records the server lacks (a new member and her contribution
// among them), its server, a server at another origin, and the sync between them.
struct RedirectRig : test::DeviceAheadRig {
    test::FakeApiServer elsewhere;

    RedirectRig() {
        fx.contribution("APP-M-NEW1", 6, 250, QDate(2025, 6, 2), {{"code", "APP-C-ANN1"}});
        elsewhere.on("*", "/v1/exchange/import",
                     test::FakeReply::success(Json{{"created", 3}, {"updated", 0}}));
        elsewhere.on("*", "/v1/exchange/export", test::FakeReply::success(exchange.document()));
    }
    static constexpr int kNew = 3;

    SyncService service(SyncLimits limits = {}) {
        const CoreConnection connection{server.baseUrl(), "treasurer@fixture.chama", "core-token", true};
        return syncServiceFor(fx.storePtr(), connection, fx.clockPtr(), limits);
    }
    // A place of this rig's: "here:<path>" on the group's server, "elsewhere:<path>" on the other.
    QByteArray place(const QString& where) const {
        const QString path = where.section(u':', 1);
        return (where.startsWith(QLatin1String("elsewhere")) ? elsewhere.baseUrl() + path
                                                             : QStringLiteral("/api") + path)
            .toUtf8();
    }
};

QString redirectFailure(const test::Outcome<SyncOutcome>& outcome) {
    const ApiException* e = test::errorAs<ApiException>(outcome);
    return e ? e->message() : QStringLiteral("(no ApiException)");
}

} // namespace

class TestSyncRedirect : public QObject {
    Q_OBJECT

private slots:
    // An import is answered only by the import itself, with an envelope. A redirect is no answer:
    // the server turned the upload away (a 307 or 308 it did not act on; a 301, 302 or 303 points
    // at some other page), so the sync fails saying so, the records are not in doubt, and the next
    // sync sends them and settles. A 307 or 308 within the origin is followed once and lands.
    void anImportRedirectedIsNoAnswer_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("thenStatus"); // the second place's redirect; 0: it answers
        QTest::addColumn<QString>("thenTo");
        QTest::addColumn<bool>("lands");
        for (const int status : {301, 302, 303}) {
            QTest::addRow("%d within the origin", status)
                << status << "here:/v1/exchange/result" << 0 << QString() << false;
            QTest::addRow("%d to another origin", status)
                << status << "elsewhere:/v1/exchange/import" << 0 << QString() << false;
        }
        for (const int status : {307, 308}) {
            QTest::addRow("%d to another origin", status)
                << status << "elsewhere:/v1/exchange/import" << 0 << QString() << false;
            QTest::addRow("%d within the origin, lands there once", status)
                << status << "here:/v1/exchange/import" << 0 << QString() << true;
        }
        QTest::newRow("307, then 308 within the origin")
            << 307 << "here:/v1/exchange/moved" << 308 << "here:/v1/exchange/import" << false;
        QTest::newRow("308, then 303 within the origin")
            << 308 << "here:/v1/exchange/moved" << 303 << "here:/v1/exchange/result" << false;
        QTest::newRow("307, then 307 to another origin")
            << 307 << "here:/v1/exchange/moved" << 307 << "elsewhere:/v1/exchange/import" << false;
    }
    void anImportRedirectedIsNoAnswer() {
        QFETCH(int, status);
        QFETCH(QString, to);
        QFETCH(int, thenStatus);
        QFETCH(QString, thenTo);
        QFETCH(bool, lands);
        RedirectRig rig;
        // What a GET of the page pointed at would answer: an envelope, which is no import's answer.
        rig.server.on("*", "/v1/exchange/result",
                      test::FakeReply::success(Json{{"created", 0}, {"updated", 0}}));
        if (thenStatus)
            rig.server.on("POST", "/v1/exchange/moved",
                          test::FakeReply::redirect(rig.place(thenTo), thenStatus));
        rig.exchange.turnNextImportAway(test::FakeReply::redirect(rig.place(to), status));

        const auto first = test::await(rig.service().sync());
        // The token went nowhere else, and no page stood in for the import's answer.
        QVERIFY(rig.elsewhere.requests().isEmpty());
        QVERIFY(rig.server.requestsTo("/v1/exchange/result").isEmpty());
        if (lands) {
            QVERIFY2(first.ok(), qPrintable(redirectFailure(first)));
            QCOMPARE(first.value->sent, RedirectRig::kNew);
            QCOMPARE(rig.appKeysOnDevice(), 0);
            QCOMPARE(rig.exchange.records("contributions").size(), 2);
            QCOMPARE(rig.imports(), 2);
            return;
        }
        QVERIFY(!first.ok());
        QCOMPARE(redirectFailure(first), SyncService::kUploadRedirected);
        QCOMPARE(rig.imports(), 1);
        QVERIFY(rig.exchange.records("contributions").isEmpty());
        // Waiting to be sent, not in doubt.
        QCOMPARE(rig.appKeysOnDevice(), RedirectRig::kNew);
        QVERIFY(UploadDoubt::load(rig.fx.store()).isEmpty());
        QVERIFY(rig.fx.store().meta(SyncService::kLastSyncMeta) == std::nullopt);

        const auto next = test::await(rig.service().sync());
        QVERIFY2(next.ok(), qPrintable(redirectFailure(next)));
        QCOMPARE(next.value->sent, RedirectRig::kNew);
        QCOMPARE(next.value->problems, QStringList{});
        QVERIFY(next.value->report.atPar());
        QCOMPARE(rig.appKeysOnDevice(), 0);
        QCOMPARE(rig.exchange.records("contributions").size(), 2);
        QCOMPARE(rig.exchange.records("members").size(), 2);
        QVERIFY(rig.elsewhere.requests().isEmpty());
    }

    // An export the client will not follow says where it led: to another origin (the token would
    // go with it), or round in a loop within the server; never "Something went wrong".
    void anExportRedirectedSaysWhere_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message");
        for (const int status : {301, 302, 303, 307, 308}) {
            QTest::addRow("%d to another origin", status)
                << status << "elsewhere:/v1/exchange/export" << SyncService::kExportRedirectedElsewhere;
            QTest::addRow("%d to itself", status)
                << status << "here:/v1/exchange/export" << SyncService::kExportRedirectLoop;
        }
        QTest::newRow("302 between two places")
            << 302 << "here:/v1/exchange/other" << SyncService::kExportRedirectLoop;
    }
    void anExportRedirectedSaysWhere() {
        QFETCH(int, status);
        QFETCH(QString, to);
        QFETCH(QString, message);
        RedirectRig rig;
        rig.server.on("GET", "/v1/exchange/export", test::FakeReply::redirect(rig.place(to), status));
        rig.server.on("GET", "/v1/exchange/other",
                      test::FakeReply::redirect(rig.place("here:/v1/exchange/export"), status));
        const auto failed = test::await(rig.service().sync());
        QVERIFY(!failed.ok());
        QCOMPARE(redirectFailure(failed), message);
        QVERIFY(rig.elsewhere.requests().isEmpty());
        QCOMPARE(rig.imports(), 0);
        const auto compared = test::await(rig.service().recon());
        const ApiException* e = test::errorAs<ApiException>(compared);
        QVERIFY(e);
        QCOMPARE(e->message(), message);
    }

    // The import's limit holds for the whole call, its redirect included: a 307 that takes most
    // of the limit leaves the place it points at only the rest, not a limit of its own. Each hop
    // alone is well within the limit; together they are not.
    void anImportsLimitSpansItsRedirect() {
        RedirectRig rig;
        SyncLimits limits;
        limits.importLimit = std::chrono::milliseconds(1500);
        // About a second each: 50 bytes, one each 20 ms.
        test::FakeReply moved = test::FakeReply::redirect(rig.place("here:/v1/exchange/slow"), 307);
        moved.body = QByteArray(50, ' ');
        moved.trickle = std::chrono::milliseconds(20);
        rig.exchange.turnNextImportAway(moved);
        test::FakeReply slow = test::FakeReply::success(Json{{"created", 0}});
        slow.trickle = std::chrono::milliseconds(20);
        rig.server.on("POST", "/v1/exchange/slow", slow);

        std::optional<test::Outcome<SyncOutcome>> ended;
        QCoro::Task<> running = test::keepOutcome(rig.service(limits).sync(), ended);
        VORIMO_TRY_VERIFY(ended.has_value());
        QVERIFY(!ended->ok());
        // Given up within the limit: while the second place answered, whose answer may be lost
        // (the records are in doubt), or, on a slow machine, before it was asked.
        const QString message = redirectFailure(*ended);
        QVERIFY2(message == SyncService::kUploadUnsettled || message == ApiException::kTimeoutMessage,
                 qPrintable(message));
        QVERIFY(rig.server.requestsTo("/v1/exchange/slow").size() <= 1);
    }

    // An import answer holding the words some JSON writers put for figures JSON has no number for
    // is still the server's answer: its keys are taken, nothing stays in doubt, nothing is sent
    // twice.
    void anImportAnswerWithNonFiniteWordsIsTheAnswer_data() {
        QTest::addColumn<QByteArray>("word");
        QTest::newRow("NaN") << QByteArray("NaN");
        QTest::newRow("Infinity") << QByteArray("Infinity");
        QTest::newRow("-Infinity") << QByteArray("-Infinity");
    }
    void anImportAnswerWithNonFiniteWordsIsTheAnswer() {
        QFETCH(QByteArray, word);
        RedirectRig rig;
        rig.exchange.editImportAnswerText([word](QByteArray& text) {
            text.replace("\"created\":", "\"elapsed\":" + word + ",\"created\":");
        });
        const auto synced = test::await(rig.service().sync());
        QVERIFY2(synced.ok(), qPrintable(redirectFailure(synced)));
        QCOMPARE(synced.value->sent, RedirectRig::kNew);
        QCOMPARE(synced.value->newCodes, RedirectRig::kNew);
        QCOMPARE(rig.appKeysOnDevice(), 0);
        QVERIFY(UploadDoubt::load(rig.fx.store()).isEmpty());
        QCOMPARE(rig.imports(), 1);
    }
};

QTEST_GUILESS_MAIN(TestSyncRedirect)
#include "TestSyncRedirect.moc"
