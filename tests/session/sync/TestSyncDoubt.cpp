#include "data/errors/ApiException.h"
#include "data/exchange/Exchange.h"
#include "data/exchange/UploadDoubt.h"
#include "session/sync/ServerKeys.h"
#include "session/sync/SyncGate.h"
#include "session/sync/SyncService.h"
#include "support/AwaitTask.h"
#include "support/GroupFixture.h"
#include "support/WaitLimit.h"
#include "support/session/DeviceAheadRig.h"
#include "support/session/FakeApiServer.h"
#include "support/session/FakeExchangeServer.h"

#include <QTest>

#include <memory>

using namespace vorimo;

namespace {

using DoubtFault = test::FakeExchangeServer::Fault;

const QString kDoubtToken = "core-token";

// A device-kept group with six records the server lacks (a new member among them, and two
// contributions alike in every field), its server (which stores a repeated record again under a
// new key), and the sync between them.
struct DoubtRig : test::DeviceAheadRig {
    DoubtRig() {
        fx.contribution("M001", 6, 1000, QDate(2025, 6, 1), {{"code", "APP-C-TWIN1"}});
        fx.contribution("M001", 6, 1000, QDate(2025, 6, 1), {{"code", "APP-C-TWIN2"}});
        fx.contribution("APP-M-NEW1", 6, 250, QDate(2025, 6, 2), {{"code", "APP-C-ANN1"}});
        fx.fine("M001", 200, 0, {{"code", "APP-F-LATE1"}, {"reason", "Late"}});
    }
    static constexpr int kNew = 6;

    SyncService service(bool canImport = true) {
        const CoreConnection connection{server.baseUrl(), "treasurer@fixture.chama", kDoubtToken, canImport};
        return syncServiceFor(fx.storePtr(), connection, fx.clockPtr());
    }
    double deviceSum(const QString& table) {
        double sum = 0;
        for (const Row& row : fx.rows(table))
            sum += row.value("amount").toDouble();
        return sum;
    }
    double serverSum(const QString& table) const {
        double sum = 0;
        for (const Json& rec : exchange.records(table))
            sum += rec.value("amount", 0.0);
        return sum;
    }
    // Every record is on both sides exactly once, under one key, and the sums agree.
    void checkSettled() {
        QCOMPARE(appKeysOnDevice(), 0);
        for (const EntityDef& e : entities()) {
            QStringList here;
            for (const Row& row : fx.rows(e.table))
                here.append(row.value(e.keyField()).toString().toUpper());
            QStringList there;
            for (const Json& rec : exchange.records(e.table))
                there.append(Exchange::keyOf(e, rec).value_or(QString()));
            here.sort();
            there.sort();
            QCOMPARE(here, there);
            QCOMPARE(QSet<QString>(there.begin(), there.end()).size(), there.size());
        }
        QCOMPARE(fx.rows("members").size(), 2);
        QCOMPARE(fx.rows("contributions").size(), 4);
        QCOMPARE(fx.rows("fines").size(), 1);
        QCOMPARE(deviceSum("contributions"), 3250.0);
        QCOMPARE(serverSum("contributions"), 3250.0);
        QCOMPARE(deviceSum("fines"), serverSum("fines"));
    }
};

QString failureMessage(const test::Outcome<SyncOutcome>& outcome) {
    const ApiException* e = test::errorAs<ApiException>(outcome);
    return e ? e->message() : QStringLiteral("(no ApiException)");
}

} // namespace

Q_DECLARE_METATYPE(vorimo::test::FakeExchangeServer::Fault)

class TestSyncDoubt : public QObject {
    Q_OBJECT

private slots:
    void lostAnswerIsSettledByTheNextSync_data() {
        QTest::addColumn<DoubtFault>("fault");
        QTest::newRow("connection dropped") << DoubtFault::Drop;
        QTest::newRow("502 from a proxy") << DoubtFault::BadGateway;
        QTest::newRow("half an answer") << DoubtFault::HalfBody;
    }
    void lostAnswerIsSettledByTheNextSync() {
        QFETCH(DoubtFault, fault);
        DoubtRig rig;
        rig.exchange.loseImportAnswer(fault);

        const auto lost = test::await(rig.service().sync());
        QVERIFY(!lost.ok());
        // The server stored the upload, once; the device was never told its keys.
        QCOMPARE(failureMessage(lost), SyncService::kUploadUnsettled);
        QCOMPARE(rig.imports(), 1);
        QCOMPARE(rig.exchange.records("contributions").size(), 4);
        QCOMPARE(rig.appKeysOnDevice(), DoubtRig::kNew);
        // Kept in the store, so a restart keeps it.
        QCOMPARE(UploadDoubt::load(rig.fx.store()).records.value("contributions").size(), 4);

        const auto next = test::await(rig.service().sync());
        QVERIFY(next.ok());
        QCOMPARE(rig.imports(), 1); // nothing sent again
        // Told as sent: the records did go up, with the upload whose answer was lost.
        QCOMPARE(next.value->sent, DoubtRig::kNew);
        QCOMPARE(next.value->received, 0);
        QCOMPARE(next.value->newCodes, DoubtRig::kNew);
        QCOMPARE(next.value->problems, QStringList{});
        QVERIFY(next.value->report.atPar());
        rig.checkSettled();
        // Settled on content alone, so each is told, once.
        QCOMPARE(next.value->notices.size(), DoubtRig::kNew);
        for (const QString& notice : next.value->notices)
            QVERIFY2(
                notice.startsWith("Taken as the copy of what this device sent before the connection broke: "),
                qPrintable(notice));
        QVERIFY2(next.value->notices.contains(
                     "Taken as the copy of what this device sent before the connection broke: fine F101 "
                     "(member M001 "
                     "\u00b7 KES 200 \u00b7 1 Mar 2025). If it was a second payment, record it again."),
                 qPrintable(next.value->notices.join('\n')));
        // The new member's contribution refers to the member's server key.
        const QString annKey = rig.fx.find("members", "firstName", "Ann").value("memberNumber").toString();
        QVERIFY(!Exchange::isAppKey(annKey));
        QCOMPARE(rig.fx.find("contributions", "amount", "250").value("memberNumber").toString(), annKey);
        QVERIFY(UploadDoubt::load(rig.fx.store()).isEmpty());
    }

    // A download between the lost answer and the next upload takes the server's copies as the
    // device's records instead of storing them beside them.
    void downloadBeforeTheNextUploadDoesNotDouble_data() {
        QTest::addColumn<bool>("viaFile");
        QTest::newRow("sync by an account that may not import") << false;
        QTest::newRow("file import") << true;
    }
    void downloadBeforeTheNextUploadDoesNotDouble() {
        QFETCH(bool, viaFile);
        DoubtRig rig;
        rig.exchange.loseImportAnswer(DoubtFault::Drop);
        QVERIFY(!test::await(rig.service().sync()).ok());

        if (viaFile) {
            const ApplyResult applied = Exchange::apply(rig.fx.store(), rig.exchange.document());
            QCOMPARE(applied.created, 0);
            QCOMPARE(applied.problems, QStringList{});
        } else {
            const auto receiving = test::await(rig.service(false).sync());
            QVERIFY(receiving.ok());
            QCOMPARE(receiving.value->received, 0);
            QCOMPARE(receiving.value->notSent, std::nullopt);
            QVERIFY(receiving.value->report.atPar());
        }
        rig.checkSettled();

        // And the next upload sends nothing again.
        const auto next = test::await(rig.service().sync());
        QVERIFY(next.ok());
        QCOMPARE(rig.imports(), 1);
        QVERIFY(next.value->report.atPar());
        rig.checkSettled();
    }

    // A device that an earlier download left holding a record in doubt twice (its own "APP-" record
    // and the server's copy stored after it) is set right: one record under the server's key. A
    // record that was never in doubt is never taken for a look-alike, whatever they agree on.
    void storedTwinOfARecordInDoubtBecomesOne_data() {
        QTest::addColumn<bool>("inDoubt");
        QTest::addColumn<bool>("twinStoredLater");
        QTest::addColumn<int>("contributions");
        QTest::addColumn<int>("uploads");
        QTest::addColumn<bool>("paidSince"); // paid on the device since; the copy is still pending
        QTest::newRow("in doubt, its copy stored after it") << true << true << 1 << 0 << false;
        // The one further along stays: the payment is kept, and sent as the copy's.
        QTest::newRow("in doubt, paid since its copy came down") << true << true << 1 << 1 << true;
        QTest::newRow("never in doubt: a look-alike stored after it") << false << true << 2 << 1 << false;
        // Recorded again by hand after the server's record came down: two records.
        QTest::newRow("never in doubt, made after the look-alike") << false << false << 2 << 1 << false;
    }
    void storedTwinOfARecordInDoubtBecomesOne() {
        QFETCH(bool, inDoubt);
        QFETCH(bool, twinStoredLater);
        QFETCH(int, contributions);
        QFETCH(int, uploads);
        QFETCH(bool, paidSince);
        test::GroupFixture fx;
        test::FakeApiServer server;
        test::FakeExchangeServer exchange{server, fx.tenant()};
        fx.member("M001", "Jane Doe");
        exchange.put("members", Exchange::record(entity("members"), fx.rows("members").front()));
        const auto add = [&](const QString& code, bool paid) {
            fx.contribution("M001", 5, 1000, paid ? std::optional(QDate(2025, 6, 1)) : std::nullopt,
                            {{"code", code}});
        };
        if (twinStoredLater) {
            add("APP-C-MINE1", true);
            add("CS00001", !paidSince);
        } else {
            add("CS00001", true);
            add("APP-C-MINE1", true);
        }
        exchange.put("contributions",
                     Exchange::record(entity("contributions"), fx.find("contributions", "code", "CS00001")));
        if (inDoubt) {
            // Sent when the server held no contribution, as it then was: pending where it was
            // paid only since.
            UploadDoubt::Doubt doubt;
            doubt.records = {{"contributions", {"APP-C-MINE1"}}};
            doubt.serverKeys = UploadDoubt::Keys{{"contributions", {}}};
            Json sent =
                Exchange::record(entity("contributions"), fx.find("contributions", "code", "APP-C-MINE1"));
            if (paidSince)
                sent.update(Json{{"paidOn", nullptr}, {"status", "Pending"}});
            doubt.sent["contributions"].insert("APP-C-MINE1", sent);
            UploadDoubt::save(fx.store(), doubt);
        }

        const CoreConnection connection{server.baseUrl(), "treasurer@fixture.chama", kDoubtToken, true};
        const auto result = test::await(syncServiceFor(fx.storePtr(), connection, fx.clockPtr()).sync());
        QVERIFY(result.ok());
        QCOMPARE(result.value->problems, QStringList{});
        QCOMPARE(fx.rows("contributions").size(), contributions);
        QCOMPARE(exchange.records("contributions").size(), contributions);
        QCOMPARE(int(server.requestsTo("/v1/exchange/import").size()), uploads);
        QVERIFY(result.value->report.atPar());
        for (const Json& rec : exchange.records("contributions"))
            QCOMPARE(QString::fromStdString(rec.value("paidOn", std::string())), QString("2025-06-01"));
    }

    // The answer's key is the server's word. One the device holds for a record that came from the
    // server names that record: the device's row goes, what referred to it follows, the one further
    // along keeps its forward values, and no problem is told. One held by another record made
    // here is refused, as is a key the answer gave twice.
    void aServerKeyThisDeviceHolds_data() {
        QTest::addColumn<QString>("mapping");  // contributions
        QTest::addColumn<bool>("paidHere");    // APP-C-1 paid on the device, CS00001 still pending
        QTest::addColumn<QStringList>("keys"); // the device's contributions afterwards
        QTest::addColumn<QString>("problem");
        QTest::addColumn<int>("renamed"); // the member's key counted too
        QTest::newRow("a server record")
            << R"({"APP-C-1": "cs00001"})" << false << QStringList{"CS00001", "APP-C-2"} << QString() << 2;
        QTest::newRow("a server record, paid here since")
            << R"({"APP-C-1": "CS00001"})" << true << QStringList{"CS00001", "APP-C-2"} << QString() << 2;
        QTest::newRow("a record made here")
            << R"({"APP-C-1": "app-c-2"})" << false << QStringList{"APP-C-1", "CS00001", "APP-C-2"}
            << "Savings: the server's key for APP-C-1 was not applied \u2014 app-c-2 is already taken on "
               "this "
               "phone"
            << 1;
        QTest::newRow("a key given twice")
            << R"({"APP-C-1": "C9", "APP-C-2": "C9"})" << false << QStringList{"C9", "CS00001", "APP-C-2"}
            << "Savings: the server's key for APP-C-2 was not applied \u2014 C9 is "
               "already taken on this phone"
            << 2;
    }
    void aServerKeyThisDeviceHolds() {
        QFETCH(QString, mapping);
        QFETCH(bool, paidHere);
        QFETCH(QStringList, keys);
        QFETCH(QString, problem);
        QFETCH(int, renamed);
        test::GroupFixture fx;
        fx.member("M001", "Jane Doe");
        fx.member("APP-M-1", "Ann Njeri");
        fx.contribution("APP-M-1", 5, 1000, QDate(2025, 6, 1), {{"code", "APP-C-1"}});
        fx.contribution("APP-M-1", 5, 1000, paidHere ? std::nullopt : std::optional(QDate(2025, 6, 1)),
                        {{"code", "CS00001"}, {"notes", "From the server"}});
        fx.contribution("M001", 6, 500, QDate(2025, 6, 1), {{"code", "APP-C-2"}});

        const Json answer{{"contributions", Json::parse(mapping.toStdString())},
                          {"members", Json{{"APP-M-1", "M777"}}}};
        const ServerKeysResult result = ServerKeys::apply(fx.store(), answer);
        QCOMPARE(result.problems, problem.isEmpty() ? QStringList{} : QStringList{problem});
        QCOMPARE(result.renamed, renamed);
        QStringList held;
        for (const Row& row : fx.rows("contributions"))
            held.append(row.value("code").toString().toUpper());
        keys.sort();
        held.sort();
        QCOMPARE(held, keys);
        // What referred to the member follows its new key; the server's row is the one kept.
        for (const Row& row : fx.rows("contributions"))
            if (row.value("month").toInt() == 5)
                QCOMPARE(row.value("memberNumber").toString(), QString("M777"));
        if (keys.contains("CS00001")) {
            const Row kept = fx.find("contributions", "code", "CS00001");
            QCOMPARE(kept.value("notes").toString(), QString("From the server"));
            QCOMPARE(kept.value("status").toString(), QString("Paid"));
            QCOMPARE(kept.value("paidOn").toString(), QString("2025-06-01"));
        }
    }

    // A doubt stored by the previous version holds no server keys: nothing is settled on content,
    // and a download stores the server's copy beside the record. The record is then sent again:
    // a server that knows it answers the copy's key, and the two become one; one that stores it
    // again leaves it twice on both sides, and the user is told.
    void aDoubtOfThePreviousVersionEndsOnTheServersWord_data() {
        QTest::addColumn<bool>("recognises");
        QTest::newRow("the server knows the key sent again") << true;
        QTest::newRow("the server stores it again") << false;
    }
    void aDoubtOfThePreviousVersionEndsOnTheServersWord() {
        QFETCH(bool, recognises);
        test::GroupFixture fx;
        test::FakeApiServer server;
        test::FakeExchangeServer exchange{server, fx.tenant()};
        if (recognises)
            exchange.recogniseRepeats();
        fx.member("M001", "Jane Doe");
        exchange.put("members", Exchange::record(entity("members"), fx.rows("members").front()));
        fx.contribution("M001", 11, 2500, QDate(2025, 6, 1), {{"code", "APP-C-1"}});
        const CoreConnection connection{server.baseUrl(), "treasurer@fixture.chama", kDoubtToken, true};
        const SyncService service = syncServiceFor(fx.storePtr(), connection, fx.clockPtr());
        exchange.loseImportAnswer(DoubtFault::Drop);
        QVERIFY(!test::await(service.sync()).ok());
        // As the previous version kept it, and then a file import.
        fx.store().setMeta(UploadDoubt::kMetaKey, R"({"contributions": ["APP-C-1"]})");
        QCOMPARE(Exchange::apply(fx.store(), exchange.document()).created, 1);
        QCOMPARE(fx.rows("contributions").size(), 2);

        const auto next = test::await(service.sync());
        QVERIFY(next.ok());
        QCOMPARE(next.value->problems, QStringList{});
        QCOMPARE(next.value->newCodes, 1);
        QVERIFY(next.value->report.atPar());
        const int records = recognises ? 1 : 2;
        QCOMPARE(fx.rows("contributions").size(), records);
        QCOMPARE(exchange.records("contributions").size(), records);
        for (const Row& row : fx.rows("contributions"))
            QVERIFY(exchange.find("contributions", row.value("code").toString()));
        QCOMPARE(next.value->notices.size(), recognises ? 0 : 1);
        if (!recognises)
            QCOMPARE(
                next.value->notices.front(),
                QString("Sent again: this device could not tell it from contribution C101 (member M001 "
                        "\u00b7 month 11 \u00b7 KES 2,500 \u00b7 1 Jun 2025) on the server. Check it is not "
                        "there twice."));
        // And it stays so.
        const auto again = test::await(service.sync());
        QVERIFY(again.ok());
        QCOMPARE(again.value->notices, QStringList{});
        QCOMPARE(fx.rows("contributions").size(), records);
        QCOMPARE(exchange.records("contributions").size(), records);
    }

    // An answer that gives a key to one of two records alike and none to the other: the other is
    // the server's second copy, not the first one again, and is not sent twice.
    void aKeyTheAnswerGaveIsNoCopyOfAnotherRecord() {
        DoubtRig rig;
        rig.exchange.editImportAnswers(
            [](Json& data) { data["mapping"]["contributions"].erase("APP-C-TWIN2"); });
        const auto partly = test::await(rig.service().sync());
        QVERIFY(partly.ok());
        QCOMPARE(rig.imports(), 1);
        rig.checkSettled();
        QVERIFY(partly.value->report.atPar());
    }

    // A record changed on either side between a lost answer and the next sync can no longer be
    // told for the server's copy: it is sent again and both are kept (the server here does not
    // recognise a repeat), to be seen and questioned. A record only moved further along is still
    // its copy, and the move goes up.
    void aRecordChangedSinceTheLostAnswer_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("records"); // contributions on each side afterwards
        QTest::newRow("notes written on the device") << "device notes" << 2;
        QTest::newRow("amount corrected on the server") << "server amount" << 2;
        QTest::newRow("paid on the device since") << "device paid" << 1;
        QTest::newRow("paid on the server since") << "server paid" << 1;
    }
    void aRecordChangedSinceTheLostAnswer() {
        QFETCH(QString, change);
        QFETCH(int, records);
        test::GroupFixture fx;
        test::FakeApiServer server;
        test::FakeExchangeServer exchange{server, fx.tenant()};
        fx.member("M001", "Jane Doe");
        exchange.put("members", Exchange::record(entity("members"), fx.rows("members").front()));
        fx.contribution("M001", 5, 1000, std::nullopt, {{"code", "APP-C-1"}}); // pending
        const CoreConnection connection{server.baseUrl(), "treasurer@fixture.chama", kDoubtToken, true};
        const SyncService service = syncServiceFor(fx.storePtr(), connection, fx.clockPtr());
        exchange.loseImportAnswer(DoubtFault::Drop);
        QVERIFY(!test::await(service.sync()).ok());
        QCOMPARE(exchange.records("contributions").size(), 1);

        Json copy = exchange.records("contributions").front();
        if (change == "device notes")
            fx.store().update("contributions", "code", "APP-C-1", {{"notes", "Cash"}});
        else if (change == "device paid")
            fx.store().update("contributions", "code", "APP-C-1",
                              {{"paidOn", "2025-06-03"}, {"status", "Paid"}});
        else if (change == "server amount")
            copy["amount"] = 1200.0;
        else
            copy.update(Json{{"paidOn", "2025-06-03"}, {"status", "Paid"}});
        exchange.put("contributions", copy);

        const auto next = test::await(service.sync());
        QVERIFY(next.ok());
        QVERIFY(next.value->report.atPar());
        QCOMPARE(fx.rows("contributions").size(), records);
        QCOMPARE(exchange.records("contributions").size(), records);
        for (const Row& row : fx.rows("contributions"))
            QVERIFY(!Exchange::isAppKey(row.value("code").toString()));
        if (records == 1)
            QCOMPARE(exchange.records("contributions").front().value("status", std::string()),
                     std::string("Paid"));
    }

    // The comparison between a lost answer and the next sync shows a record in doubt and the
    // server's copy of it as one record.
    void reconShowsARecordInDoubtOnce() {
        DoubtRig rig;
        rig.exchange.loseImportAnswer(DoubtFault::BadGateway);
        QVERIFY(!test::await(rig.service().sync()).ok());
        const QVariantMap before = rig.fx.contents();

        const auto report = test::await(rig.service().recon());
        QVERIFY(report.ok());
        QCOMPARE(report.value->onlyOnPhone(), 0);
        QCOMPARE(report.value->onlyOnServer(), 0);
        QVERIFY(report.value->atPar());
        const ReconSection& savings = report.value->sections.at(1);
        QCOMPARE(savings.hereCount, 4);
        QCOMPARE(savings.thereCount, 4);
        QCOMPARE(savings.inBoth, 4);
        QCOMPARE(rig.fx.contents(), before); // a comparison changes nothing
    }

    // Qt sends a request again by itself when the server closes the connection before answering;
    // a write must reach the server once per call.
    void uploadIsSentOnceWhenTheConnectionDrops() {
        DoubtRig rig;
        rig.exchange.loseImportAnswer(DoubtFault::Drop);
        const auto lost = test::await(rig.service().sync());
        QVERIFY(!lost.ok());
        QCOMPARE(rig.imports(), 1);
        QCOMPARE(rig.exchange.records("contributions").size(), 4);
        QCOMPARE(failureMessage(lost), SyncService::kUploadUnsettled);
    }

    void writesAreSentOncePerCall_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("body");
        QTest::newRow("POST") << QByteArray("POST") << "json";
        QTest::newRow("POST of a form") << QByteArray("POST") << "form";
        QTest::newRow("POST without a body") << QByteArray("POST") << "none";
        QTest::newRow("PUT") << QByteArray("PUT") << "json";
        QTest::newRow("DELETE") << QByteArray("DELETE") << "none";
        QTest::newRow("PATCH") << QByteArray("PATCH") << "json";
    }
    void writesAreSentOncePerCall() {
        QFETCH(QByteArray, method);
        QFETCH(QString, body);
        test::FakeApiServer server;
        server.on("GET", "/v1/warm", test::FakeReply::success(Json::object()));
        server.on("*", "/v1/write", test::FakeReply::closeConnection());
        const ApiClient client = createApiClient(server.baseUrl());
        // A kept-alive connection first, as a sync's export leaves one.
        QVERIFY(test::await(client.get("/v1/warm")).ok());

        ApiRequest request;
        request.method = method;
        request.path = "/v1/write";
        if (body == "form")
            request.body = MultipartForm().addText("title", "Minutes").addFile("file", "m.txt", "text");
        else if (body == "json")
            request.body = Json{{"amount", 300.0}};
        const auto outcome = test::await(client.send(request));
        QVERIFY(!outcome.ok());
        QCOMPARE(server.requestsTo("/v1/write").size(), 1);
        const auto* failure = test::errorAs<TransportFailure>(outcome);
        QVERIFY(failure);
        QVERIFY(failure->error().requestSent);
    }

    // A failed import whose request never reached the server is told as it is.
    void importRefusedByTheServerKeepsItsMessage() {
        DoubtRig rig;
        rig.server.on("POST", "/v1/exchange/import",
                      test::FakeReply::failure(QStringLiteral("Unauthenticated."), 401));
        const auto refused = test::await(rig.service().sync());
        const ApiException* e = test::errorAs<ApiException>(refused);
        QVERIFY(e);
        QVERIFY(e->unauthorized());
        QVERIFY(e->message() != SyncService::kUploadUnsettled);
    }

    // An answer that trickles in a byte at a time ends at the call's limit, not one limit per byte.
    void aTricklingAnswerEndsWithinTheLimitInTotal() {
        test::FakeApiServer server;
        test::FakeReply slow = test::FakeReply::success(Json{{"text", std::string(400, 'x')}});
        slow.trickle = std::chrono::milliseconds(20);
        server.on("GET", "/v1/exchange/export", slow);
        const ApiClient client = createApiClient(server.baseUrl());
        RequestOptions options;
        options.receiveTimeout = std::chrono::milliseconds(400); // far longer than between two bytes
        options.totalTimeout = std::chrono::milliseconds(600);   // far shorter than the whole answer
        const auto outcome = test::await(client.get("/v1/exchange/export", {}, options));
        const auto* failure = test::errorAs<TransportFailure>(outcome);
        QVERIFY(failure);
        QCOMPARE(failure->error().kind, TransportError::Kind::ReceiveTimeout);
    }

    // The sync's own calls end at their limits in total, however steadily the answer trickles in:
    // an export that would take a minute, or an import's answer, is given up at the limit.
    void aSyncEndsWithinItsLimitsHoweverSlowTheAnswer_data() {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("message");
        QTest::newRow("export") << "/v1/exchange/export" << ApiException::kTimeoutMessage;
        // Its records went out: in doubt, not "not reached".
        QTest::newRow("import") << "/v1/exchange/import" << SyncService::kUploadUnsettled;
    }
    void aSyncEndsWithinItsLimitsHoweverSlowTheAnswer() {
        QFETCH(QString, call);
        QFETCH(QString, message);
        DoubtRig rig;
        // A whole answer, sent a byte each 20 ms: far slower in total than the limit, never idle
        // for as long as the limit.
        Json data = call.endsWith("export") ? rig.exchange.document() : Json{{"created", 0}, {"updated", 0}};
        data["padding"] = std::string(3000, ' ');
        test::FakeReply slow = test::FakeReply::success(data);
        slow.trickle = std::chrono::milliseconds(20);
        rig.server.on(call.endsWith("export") ? "GET" : "POST", call, slow);
        SyncLimits limits;
        limits.exportLimit = std::chrono::milliseconds(1500);
        limits.importLimit = std::chrono::milliseconds(1500);
        const CoreConnection connection{rig.server.baseUrl(), "treasurer@fixture.chama", kDoubtToken, true};

        std::optional<test::Outcome<SyncOutcome>> ended;
        QCoro::Task<> running = test::keepOutcome(
            syncServiceFor(rig.fx.storePtr(), connection, rig.fx.clockPtr(), limits).sync(), ended);
        VORIMO_TRY_VERIFY(ended.has_value());
        QVERIFY(!ended->ok());
        QCOMPARE(failureMessage(*ended), message);
    }

    // Signing out ends the group's running sync; a later sync starts afresh.
    void endingTheGroupsSyncStopsIt() {
        DoubtRig rig;
        rig.server.neverAnswer("GET", "/v1/exchange/export");
        std::optional<test::Outcome<SyncOutcome>> running;
        QCoro::Task<> started = test::keepOutcome(rig.service().sync(), running);
        VORIMO_TRY_COMPARE(rig.server.requestsTo("/v1/exchange/export").size(), 1);
        QVERIFY(SyncGate::running(rig.fx.tenant()));

        SyncGate::end(rig.fx.tenant());
        VORIMO_TRY_VERIFY(running.has_value());
        QCOMPARE(failureMessage(*running), ApiException::kCancelledMessage);
        QVERIFY(!SyncGate::running(rig.fx.tenant()));
        QCOMPARE(rig.imports(), 0);
        QCOMPARE(rig.appKeysOnDevice(), DoubtRig::kNew);
    }

    // One fault at each stage of a sync, then a clean sync: every record on both sides once.
    void anyFaultThenACleanSyncSettles_data() {
        QTest::addColumn<QString>("stage");
        QTest::addColumn<DoubtFault>("fault");
        const QList<std::pair<const char*, DoubtFault>> faults{
            {"drop", DoubtFault::Drop}, {"502", DoubtFault::BadGateway}, {"half", DoubtFault::HalfBody}};
        for (const char* stage : {"first export", "import", "second export"})
            for (const auto& [name, fault] : faults)
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(stage, name)))
                    << QString(stage) << fault;
    }
    void anyFaultThenACleanSyncSettles() {
        QFETCH(QString, stage);
        QFETCH(DoubtFault, fault);
        DoubtRig rig;
        if (stage == "first export")
            rig.exchange.failExport(fault);
        else if (stage == "import")
            rig.exchange.loseImportAnswer(fault);
        else
            rig.exchange.failExport(fault, 1);

        const auto failed = test::await(rig.service().sync());
        QVERIFY(!failed.ok());
        QCOMPARE(failureMessage(failed) == SyncService::kUploadUnsettled, stage == "import");

        rig.exchange.heal();
        const auto clean = test::await(rig.service().sync());
        QVERIFY(clean.ok());
        QCOMPARE(clean.value->problems, QStringList{});
        QVERIFY(clean.value->report.atPar());
        QCOMPARE(rig.imports(), 1);
        rig.checkSettled();
    }
};

QTEST_GUILESS_MAIN(TestSyncDoubt)
#include "TestSyncDoubt.moc"
