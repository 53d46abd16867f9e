/*
 * Runs whole syncs of a device-kept group against a fake server and checks what a run reports,
 * what it leaves in the device's store and which requests reached the server. A test puts records
 * on the device through fx and on the server through exchange, then awaits sync() or recon() on a
 * service made by the rig. A sync that ends well asks for the export twice, with the upload, if
 * there is one, between the two. Syncs started together on one store share a run when their
 * connections are the same, and otherwise follow one another.
 */
#include "data/errors/ApiException.h"
#include "data/exchange/Exchange.h"
#include "session/sync/SyncService.h"
#include "support/AwaitTask.h"
#include "support/GroupFixture.h"
#include "support/JsonCompare.h"
#include "support/WaitLimit.h"
#include "support/session/FakeApiServer.h"
#include "support/session/FakeExchangeServer.h"

#include <QTest>

#include <memory>

using namespace vorimo;
using vorimo::test::dumped;

namespace {

// The default token of the rig's services. The header checks further down spell it out as "Bearer
// core-token", so the two have to change together, and the tokens of the other accounts must stay
// different from it.
const QString kSyncToken = "core-token";

// A device-kept group, its server and a sync service between them.
struct SyncRig {
    // The order of these three fields matters: exchange is built from server and from the tenant
    // of fx, and members are initialised in the order they are declared.
    test::GroupFixture fx;
    test::FakeApiServer server;
    test::FakeExchangeServer exchange{server, fx.tenant()};

    // Makes a new service on each call, but over the same store, clock and server. Several
    // services from one rig therefore sync the same group, which the tests of simultaneous syncs
    // rely on.
    SyncService service(bool canImport = true, const QString& token = kSyncToken) {
        const CoreConnection connection{server.baseUrl(), "treasurer@fixture.chama", token, canImport};
        return syncServiceFor(fx.storePtr(), connection, fx.clockPtr());
    }
    // Reads one column of a record on the device, taking the name of the key column from the
    // table's definition because tables differ in it. After a sync the record has to be asked for
    // by its new key: what was APP-C-1 is found as C101.
    QString field(const QString& table, const QString& column, const QString& key) {
        const EntityDef& e = entity(table);
        return fx.find(table, e.keyField(), key).value(column).toString();
    }
};

// Keeps the order of the rows, so a comparison with a fixed list checks the order as well as the
// keys.
QStringList keysOf(const QList<Row>& rows, const QString& column) {
    QStringList out;
    for (const Row& row : rows)
        out.append(row.value(column).toString());
    return out;
}

} // namespace

// Qt Test runs the private slots as tests, and a slot whose name ends in _data fills the table for
// the test of the same name, which then runs once for each row. A test builds its own SyncRig, so
// no records, requests or clock changes pass from one test or row to the next.
class TestSyncService : public QObject {
    Q_OBJECT

private slots:
    void roundTripReplacesKeysEverywhereAndSettles() {
        SyncRig rig;
        // The member, contribution, loan, repayment and fine make the five records to send. The
        // login is not counted among them, but it names the member, so it has to follow when
        // APP-M-1 gets the server's key.
        rig.fx.member("APP-M-1", "Ann Njeri");
        rig.fx.login("ann", {"member"}, QString("APP-M-1"));
        rig.fx.contribution("APP-M-1", 5, 1000, QDate(2025, 6, 1), {{"code", "APP-C-1"}});
        rig.fx.loan("APP-L-1", "APP-M-1", 5000, 350);
        rig.fx.repayment("APP-L-1", 1000, QDate(2025, 6, 10), {{"code", "APP-R-1"}});
        rig.fx.fine("APP-M-1", 200, 0, {{"code", "APP-F-1"}});
        // These two records are the ones to receive. C9 has the month and amount of APP-C-1 but
        // belongs to another member, so it must come in as a record of its own and not be taken
        // for the device's contribution.
        rig.exchange.put("members",
                         Json{{"memberNumber", "M001"}, {"firstName", "Jane"}, {"status", "Active"}});
        rig.exchange.put("contributions", Json{{"code", "C9"},
                                               {"memberNumber", "M001"},
                                               {"month", 5},
                                               {"amount", 1000.0},
                                               {"paidOn", "2025-06-02"},
                                               {"status", "Paid"}});

        QStringList lines;
        const auto first = test::await(rig.service().sync([&](const QString& line) { lines.append(line); }));
        QVERIFY(first.ok());
        QCOMPARE(lines, QStringList({"Comparing with the server", "Sending 5 record(s) to the server",
                                     "Receiving what this device is missing", "Checking the result"}));
        // Five records go up and each comes back with a new key, so sent and newCodes agree.
        // Records under new keys count neither as received nor as updated: received is 2 for M001
        // and C9 alone.
        const SyncOutcome& out = *first.value;
        QCOMPARE(out.sent, 5);
        QCOMPARE(out.newCodes, 5);
        QCOMPARE(out.received, 2);
        QCOMPARE(out.updated, 0);
        QCOMPARE(out.problems, QStringList{});
        QCOMPARE(out.notSent, std::nullopt);
        QVERIFY(out.report.atPar());

        // The server's keys replaced the device's, in the records and in every reference to them.
        QCOMPARE(keysOf(rig.fx.rows("members"), "memberNumber"), QStringList({"M101", "M001"}));
        // The fake server gave the first new record of each kind the number 101. A lookup under
        // such a key also shows that the record itself was renamed, not just the references to it.
        QCOMPARE(rig.field("contributions", "memberNumber", "C101"), QString("M101"));
        QCOMPARE(rig.field("loans", "memberNumber", "L101"), QString("M101"));
        QCOMPARE(rig.field("repayments", "loanCode", "R101"), QString("L101"));
        QCOMPARE(rig.field("fines", "memberNumber", "F101"), QString("M101"));
        QCOMPARE(rig.fx.find("users", "userName", "ann").value("memberNumber").toString(), QString("M101"));
        QCOMPARE(rig.field("contributions", "memberNumber", "C9"), QString("M001"));
        QCOMPARE(rig.fx.store().meta("last_sync_at"), std::optional<QString>("2025-06-15T10:00:00"));

        // The upload held the device's keys; the server carried its own into the references.
        QCOMPARE(rig.exchange.imports().size(), 1);
        // The device's keys are replaced after the answer arrives, so the recorded upload still
        // names the member APP-M-1.
        const Json& sentRecords = rig.exchange.imports().front()["records"];
        QVERIFY(!rig.exchange.imports().front().contains("count"));
        QCOMPARE(dumped(sentRecords["members"][0]["memberNumber"]), QString("\"APP-M-1\""));
        QCOMPARE(dumped(rig.exchange.find("repayments", "R101")->at("loanCode")), QString("\"L101\""));

        // A second sync with nothing changed must leave the records as they are. The comparison
        // holds although last_sync_at moves on, so that value is not part of contents().
        const QVariantMap before = rig.fx.contents();
        // One minute on the fixture's clock, so that the time stored by the second run, 10:01:00,
        // can be told from the 10:00:00 of the first.
        rig.fx.clock().advanceMs(60'000);
        lines.clear();
        const auto second = test::await(rig.service().sync([&](const QString& line) { lines.append(line); }));
        QVERIFY(second.ok());
        QCOMPARE(second.value->sent, 0);
        QCOMPARE(second.value->newCodes, 0);
        QCOMPARE(second.value->received, 0);
        QCOMPARE(second.value->updated, 0);
        QVERIFY(second.value->report.atPar());
        QVERIFY(!lines.join('\n').contains("Sending"));
        // Still the one upload of the first run: with nothing to send, the import is not called at
        // all.
        QCOMPARE(rig.exchange.imports().size(), 1);
        QCOMPARE(rig.fx.contents(), before);
        QCOMPARE(rig.fx.store().meta("last_sync_at"), std::optional<QString>("2025-06-15T10:01:00"));
    }

    // In each row the larger payment is 80, so one expected final amount serves them all. The
    // counts tell the direction: 80 against 50 is sent, 50 against 80 is an update of the device,
    // and equal amounts move nothing.
    void recordsThatAdvancedOnEitherSide_data() {
        QTest::addColumn<double>("devicePaid");
        QTest::addColumn<double>("serverPaid");
        QTest::addColumn<int>("sent");
        QTest::addColumn<int>("updated");
        QTest::newRow("further on the device") << 80.0 << 50.0 << 1 << 0;
        QTest::newRow("further on the server") << 50.0 << 80.0 << 0 << 1;
        QTest::newRow("level") << 80.0 << 80.0 << 0 << 0;
    }
    void recordsThatAdvancedOnEitherSide() {
        QFETCH(double, devicePaid);
        QFETCH(double, serverPaid);
        QFETCH(int, sent);
        QFETCH(int, updated);
        SyncRig rig;
        // The member is on both sides under M001 and the fine under F1, so nothing is new to
        // either side and the counts come from the payment alone.
        rig.fx.member("M001", "Jane Doe");
        rig.fx.fine("M001", 100, devicePaid, {{"code", "F1"}});
        rig.exchange.put("members",
                         Json{{"memberNumber", "M001"}, {"firstName", "Jane"}, {"status", "Active"}});
        rig.exchange.put(
            "fines",
            Json{{"code", "F1"}, {"memberNumber", "M001"}, {"amount", 100.0}, {"amountPaid", serverPaid}});

        const auto result = test::await(rig.service().sync());
        QVERIFY(result.ok());
        QCOMPARE(result.value->sent, sent);
        QCOMPARE(result.value->updated, updated);
        QCOMPARE(result.value->received, 0);
        // Comparing the number of uploads with the number of records works because at most one
        // record is sent here: one record makes one upload, and none makes no upload.
        QCOMPARE(rig.exchange.imports().size(), sent);
        // Whichever side was behind has caught up. With 50 on the device and 80 on the server the
        // device ends at 80, and the payment is not set back to 50 on either side.
        QCOMPARE(rig.fx.find("fines", "code", "F1").value("amountPaid").toDouble(), 80.0);
        QCOMPARE(dumped(rig.exchange.find("fines", "F1")->at("amountPaid")), QString("80.0"));
        QVERIFY(result.value->report.atPar());
    }

    // Without the right to import, the run leaves out the upload but still ends well: it receives,
    // reports what stayed behind in notSent, and stores the time of the sync.
    void accountThatMayNotImportSendsNothingButStillReceives() {
        SyncRig rig;
        // One member and two contributions are the three records that notSent counts. They are
        // also the three that the final report still finds only on the phone.
        rig.fx.member("M001", "Jane Doe");
        rig.fx.contribution("M001", 1, 500, QDate(2025, 1, 5));
        rig.fx.contribution("M001", 2, 500, QDate(2025, 2, 5));
        rig.exchange.put("members", Json{{"memberNumber", "M002"}, {"firstName", "Peter"}});

        QStringList lines;
        const auto result =
            test::await(rig.service(false).sync([&](const QString& line) { lines.append(line); }));
        QVERIFY(result.ok());
        QCOMPARE(result.value->sent, 0);
        QCOMPARE(result.value->newCodes, 0);
        QCOMPARE(result.value->received, 1);
        QCOMPARE(result.value->notSent,
                 std::optional<QString>("3 record(s) on this device were not sent: the server account you "
                                        "connected with cannot import. Connect as the treasurer or an "
                                        "administrator."));
        QCOMPARE(rig.server.requestsTo("/v1/exchange/import").size(), 0);
        // Both exports are made even though no upload lies between them.
        QCOMPARE(rig.server.requestsTo("/v1/exchange/export").size(), 2);
        QVERIFY(!lines.join('\n').contains("Sending"));
        QCOMPARE(result.value->report.onlyOnPhone(), 3);
        QVERIFY(rig.fx.store().meta("last_sync_at").has_value());
    }

    // Covers an import answer with odd figures and a list of errors. Neither makes the sync fail:
    // the run goes on to apply the download, and both kinds of problem end up in one list.
    void serverErrorsComeBeforeTheProblemsOfApplying() {
        SyncRig rig;
        rig.fx.member("M001", "Jane Doe");
        rig.fx.contribution("M001", 1, 500, QDate(2025, 1, 5), {{"code", "C1"}});
        // C7 names a member that neither side holds, so applying it on the device gives a problem
        // of its own, to be listed after those of the server.
        rig.exchange.put("contributions", Json{{"code", "C7"},
                                               {"memberNumber", "M404"},
                                               {"month", 1},
                                               {"amount", 300.0},
                                               {"status", "Pending"}});
        // The answer loses one count, gets a fraction for the other, and holds an error that is a
        // number. The sent count still comes out as a whole 2, and the 42 is reported as text.
        rig.exchange.editImportAnswers([](Json& data) {
            data.erase("created");
            data["updated"] = 2.9;
            data["errors"] = Json::array({"Row 1 was refused", 42});
        });

        const auto result = test::await(rig.service().sync());
        QVERIFY(result.ok());
        QCOMPARE(result.value->sent, 2);
        QCOMPARE(
            result.value->problems,
            QStringList({"Server: Row 1 was refused", "Server: 42",
                         "Savings: C7 \u00b7 M404 \u00b7 month 1 \u00b7 300 \u00b7 Pending \u2014 member "
                         "M404 is not on this phone"}));
    }

    // Each row gives a mapping for the import's answer and the problem line expected from it. The
    // device holds M001, APP-M-1 and APP-C-1, and the rows are chosen against these: APP-L-9 is a
    // key made on a phone that this one does not hold, and M001 is held but was not made here.
    void badKeyMappingsAreSkippedAndReported_data() {
        QTest::addColumn<QString>("mapping");
        QTest::addColumn<QString>("problem");
        QTest::newRow("unknown record kind") << R"({"widgets": {"APP-W-1": "W1"}})"
                                             << "widgets: the server's key for APP-W-1 was not applied "
                                                "\u2014 no such record kind is on this phone";
        QTest::newRow("table entry not an object") << R"({"members": ["M5"]})"
                                                   << "Members: the server's keys could not be read";
        QTest::newRow("not a device key") << R"({"members": {"M001": "M777"}})"
                                          << "Members: the server's key for M001 was not applied \u2014 it "
                                             "is not a key made on this phone";
        QTest::newRow("device key not held") << R"({"loans": {"APP-L-9": "L9"}})"
                                             << "Loans: the server's key for APP-L-9 was not applied \u2014 "
                                                "no such record is on this phone";
        QTest::newRow("empty server key") << R"({"members": {"APP-M-1": "  "}})"
                                          << "Members: the server's key for APP-M-1 was not applied \u2014 "
                                             "the server gave no key";
        QTest::newRow("null server key") << R"({"members": {"APP-M-1": null}})"
                                         << "Members: the server's key for APP-M-1 was not applied "
                                            "\u2014 the server gave no key";
        QTest::newRow("server key a flag") << R"({"members": {"APP-M-1": true}})"
                                           << "Members: the server's key for APP-M-1 was not applied "
                                              "\u2014 the server gave no key";
        // A key held by a record from the server names that record (the two become one); one held
        // by a record made here does not.
        QTest::newRow("server key of a record made here")
            << R"({"members": {"APP-M-1": "app-m-1"}})"
            << "Members: the server's key for APP-M-1 was not applied \u2014 "
               "app-m-1 is already taken on this phone";
    }
    void badKeyMappingsAreSkippedAndReported() {
        QFETCH(QString, mapping);
        QFETCH(QString, problem);
        SyncRig rig;
        rig.fx.member("M001", "Jane Doe");
        rig.fx.member("APP-M-1", "Ann Njeri");
        rig.fx.contribution("APP-M-1", 5, 1000, QDate(2025, 6, 1), {{"code", "APP-C-1"}});
        const Json bad = Json::parse(mapping.toStdString());
        // The lambda stays with the fake server and runs later, during the upload, so it holds its
        // own copy of the mapping.
        rig.exchange.editImportAnswers([bad](Json& data) {
            // The bad pairs replace the server's own for members; the contribution's stays good.
            Json edited = bad;
            // The check comes first because indexing a changeable JSON object with a key it lacks
            // would add that key with a null value.
            if (data["mapping"].contains("contributions"))
                edited["contributions"] = data["mapping"]["contributions"];
            data["mapping"] = edited;
        });

        const auto result = test::await(rig.service().sync());
        QVERIFY(result.ok());
        QVERIFY2(result.value->problems.contains(problem), qPrintable(result.value->problems.join('\n')));
        // The one key applied is C101 for the contribution. A bad pair costs only itself, so the
        // rest of the answer still counts.
        QCOMPARE(result.value->newCodes, 1);
        // No bad key was applied. The member the answer gave no usable key for stayed in doubt,
        // and the download took the server's copy of it (M101) as the device's own record: one
        // member, under the server's key, and what refers to it follows.
        QCOMPARE(rig.fx.find("members", "memberNumber", "APP-M-1").isEmpty(), true);
        QCOMPARE(rig.fx.find("members", "memberNumber", "M101").value("firstName").toString(),
                 QString("Ann"));
        // M001 and M101. A third row would mean that the downloaded member had been added beside
        // APP-M-1 instead of taking its place.
        QCOMPARE(rig.fx.rows("members").size(), 2);
        QCOMPARE(rig.field("contributions", "memberNumber", "C101"), QString("M101"));
        QCOMPARE(rig.fx.find("members", "memberNumber", "M001").value("firstName").toString(),
                 QString("Jane"));
        // M777 is the key that one of the rows offers for M001, which must keep its own.
        QCOMPARE(rig.fx.find("members", "memberNumber", "M777").isEmpty(), true);
        QVERIFY(result.value->report.atPar());
    }

    // A server key sent as a number is the key of its text form, applied like any other.
    void numericServerKeyIsTakenAsText() {
        // Only the members' part of the mapping is edited. The contribution still takes the
        // server's C101, while its reference to the member follows the number and becomes "123".
        SyncRig rig;
        rig.fx.member("APP-M-1", "Ann Njeri");
        rig.fx.contribution("APP-M-1", 5, 1000, QDate(2025, 6, 1), {{"code", "APP-C-1"}});
        rig.exchange.editImportAnswers([](Json& data) {
            data["mapping"]["members"] = Json{{"APP-M-1", 123}};
        });

        const auto result = test::await(rig.service().sync());
        QVERIFY(result.ok());
        QCOMPARE(result.value->problems, QStringList{});
        QCOMPARE(result.value->newCodes, 2);
        QCOMPARE(rig.fx.find("members", "memberNumber", "123").value("firstName").toString(), QString("Ann"));
        QVERIFY(rig.fx.find("members", "memberNumber", "APP-M-1").isEmpty());
        QCOMPARE(rig.field("contributions", "memberNumber", "C101"), QString("123"));
    }

    // The errorStatus column uses -1 for an error that carries no status code. An answer that may
    // hide a stored upload gives the unsettled message, whereas a readable refusal in the envelope
    // gives the server's own words and keeps its status, here 200.
    void failedUploadLeavesTheDeviceUntouched_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("errorStatus");
        // The server may have stored the records before it failed, or before its answer was spoilt.
        QTest::newRow("server error") << 500 << QByteArray(R"({"success":false,"message":"Database down"})")
                                      << SyncService::kUploadUnsettled << 500;
        QTest::newRow("text body") << 200 << QByteArray("<html>ok</html>") << SyncService::kUploadUnsettled
                                   << -1;
        QTest::newRow("data not an object")
            << 200 << QByteArray(R"({"success":true,"data":[1,2]})") << SyncService::kUploadUnsettled << -1;
        QTest::newRow("refused in the envelope")
            << 200 << QByteArray(R"({"success":false,"message":"Not allowed"})") << "Not allowed" << 200;
    }
    void failedUploadLeavesTheDeviceUntouched() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        QFETCH(int, errorStatus);
        SyncRig rig;
        rig.fx.member("APP-M-1", "Ann Njeri");
        // A record the device lacks, so that the comparison of contents below would also notice a
        // download applied after the failed upload.
        rig.exchange.put("members", Json{{"memberNumber", "M002"}, {"firstName", "Peter"}});
        // The content type follows the body, so the HTML row arrives as a page and the others as
        // JSON.
        const QByteArray type = body.startsWith('{') ? "application/json" : "text/html";
        // Set after the rig has been built, so this reply takes the place of the fake exchange's
        // own answer to an import.
        rig.server.on("POST", "/v1/exchange/import", test::FakeReply::bytes(body, type, status));
        const QVariantMap before = rig.fx.contents();

        const auto result = test::await(rig.service().sync());
        const auto* error = test::errorAs<ApiException>(result);
        QVERIFY(error);
        QCOMPARE(error->message(), message);
        QCOMPARE(error->statusCode(), errorStatus < 0 ? std::nullopt : std::optional<int>(errorStatus));
        QCOMPARE(rig.fx.contents(), before);
        QCOMPARE(rig.fx.store().meta("last_sync_at"), std::nullopt);
        // The run stops at the upload: the first export was fetched for the comparison, and the
        // second is not asked for.
        QCOMPARE(rig.server.requestsTo("/v1/exchange/export").size(), 1);
    }

    void unexpectedExportChangesNothing() {
        SyncRig rig;
        rig.fx.member("APP-M-1", "Ann Njeri");
        // A successful envelope whose data is an array where an object of records is expected. The
        // request itself went well, so the error carries no status code.
        rig.server.on("GET", "/v1/exchange/export", test::FakeReply::success(Json::array()));
        const QVariantMap before = rig.fx.contents();
        const auto result = test::await(rig.service().sync());
        const auto* error = test::errorAs<ApiException>(result);
        QVERIFY(error);
        QCOMPARE(error->message(), SyncService::kUnexpectedExport);
        QCOMPARE(error->statusCode(), std::nullopt);
        QCOMPARE(rig.fx.contents(), before);
        // The export is checked before anything is uploaded, so an unreadable one cannot lead to
        // records being sent on a wrong comparison.
        QCOMPARE(rig.server.requestsTo("/v1/exchange/import").size(), 0);
    }

    void refusedTokenIsMarkedUnauthorized() {
        SyncRig rig;
        // The server now wants a token other than the one the service is given, so the first
        // request is already answered with 401.
        rig.exchange.requireToken("fresh-token");
        const auto result = test::await(rig.service(true, "stale-token").sync());
        const auto* error = test::errorAs<ApiException>(result);
        QVERIFY(error);
        QVERIFY(error->unauthorized());
        QCOMPARE(error->statusCode(), std::optional<int>(401));
        QCOMPARE(rig.server.requests().front().header("Authorization"), QByteArray("Bearer stale-token"));
    }

    // Joining works across service objects: the two services here are separate and share just the
    // store and an equal connection. Both callers get the outcome of the one run, so each reports
    // 2 records sent although they went up once.
    void twoSyncsAtOnceUploadOnce() {
        SyncRig rig;
        rig.fx.member("APP-M-1", "Ann Njeri");
        rig.fx.contribution("APP-M-1", 5, 1000, QDate(2025, 6, 1), {{"code", "APP-C-1"}});
        QStringList firstLines;
        QStringList secondLines;
        const SyncService one = rig.service();
        const SyncService other = rig.service();
        // The captures live in the lambda object and not in the coroutine, so the lambda has to be
        // kept until the task has ended.
        auto both = [&]() -> QCoro::Task<QList<SyncOutcome>> {
            // A QCoro task starts when it is called, not when it is awaited. Both syncs are
            // therefore under way before the first co_await; awaiting the first before calling the
            // second would run them one after the other.
            QCoro::Task<SyncOutcome> a = one.sync([&](const QString& line) { firstLines.append(line); });
            QCoro::Task<SyncOutcome> b = other.sync([&](const QString& line) { secondLines.append(line); });
            QList<SyncOutcome> out;
            out.append(co_await std::move(a));
            out.append(co_await std::move(b));
            co_return out;
        };
        const auto result = test::await(both());
        QVERIFY(result.ok());
        QCOMPARE(rig.exchange.imports().size(), 1);
        QCOMPARE(rig.exchange.records("members").size(), 1);
        QCOMPARE(rig.exchange.records("contributions").size(), 1);
        QCOMPARE(result.value->at(0).sent, 2);
        QCOMPARE(result.value->at(1).sent, 2);
        QCOMPARE(result.value->at(1).newCodes, 2);
        QCOMPARE(firstLines.size(), 4);
        // The second caller joined after the first line and hears the rest.
        QCOMPARE(secondLines, firstLines.mid(1));

        // Once the shared run ended, a new sync runs by itself.
        const auto later = test::await(rig.service().sync());
        QVERIFY(later.ok());
        QCOMPARE(later.value->sent, 0);
        // Two exports for the shared run and two for the later one. Had the later call been given
        // the finished run's outcome, there would be two in all.
        QCOMPARE(rig.server.requestsTo("/v1/exchange/export").size(), 4);
    }

    // A failed run is not tried again on behalf of the caller that joined it: both callers get its
    // exception, and the import is asked once.
    void twoSyncsAtOnceShareAFailure() {
        SyncRig rig;
        rig.fx.member("APP-M-1", "Ann Njeri");
        rig.server.on("POST", "/v1/exchange/import", test::FakeReply::failure(QString("Busy"), 503));
        const SyncService one = rig.service();
        auto both = [&]() -> QCoro::Task<int> {
            QCoro::Task<SyncOutcome> a = one.sync();
            QCoro::Task<SyncOutcome> b = one.sync();
            int failures = 0;
            // Each await has a try block of its own. In a shared one the first exception would
            // skip the second await, and the second caller's failure would go uncounted.
            try {
                co_await std::move(a);
            } catch (const ApiException&) {
                ++failures;
            }
            try {
                co_await std::move(b);
            } catch (const ApiException&) {
                ++failures;
            }
            co_return failures;
        };
        const auto result = test::await(both());
        QVERIFY(result.ok());
        QCOMPARE(*result.value, 2);
        QCOMPARE(rig.server.requestsTo("/v1/exchange/import").size(), 1);
    }

    // "Sync now" as the treasurer while a background sync of a receive-only account holds the group:
    // it does not take that run's "not sent" outcome, but waits for it and then uploads.
    void syncAsAnotherAccountWaitsAndRunsByItself() {
        // Deferred exports stay open until the test answers them, which holds the background run
        // in place while the treasurer's sync is started.
        SyncRig rig;
        rig.fx.member("APP-M-1", "Ann Njeri");
        rig.server.defer("GET", "/v1/exchange/export");
        const SyncService background = rig.service(false, "reader-token");
        const SyncService mine = rig.service(true);
        QCoro::Task<SyncOutcome> held = background.sync();
        VORIMO_TRY_COMPARE(rig.server.pendingCount(), 1);
        QStringList lines;
        QCoro::Task<SyncOutcome> now = mine.sync([&](const QString& line) { lines.append(line); });
        QCOMPARE(rig.server.pendingCount(), 1);

        // Both exports of the background run, then both of the treasurer's own.
        for (int answered = 0; answered < 4; ++answered) {
            // Waiting for exactly one open export before each answer also shows that the two runs
            // do not overlap, since overlapping runs would have two open at once.
            VORIMO_TRY_COMPARE(rig.server.pendingCount(), 1);
            // The document is read anew for each answer. The fourth export therefore holds the
            // member that the treasurer's run uploaded after the third.
            QVERIFY(rig.server.answerPending(test::FakeReply::success(rig.exchange.document())));
        }
        const auto first = test::await(std::move(held));
        QVERIFY(first.ok());
        QVERIFY(first.value->notSent.has_value());
        QCOMPARE(first.value->sent, 0);
        const auto second = test::await(std::move(now));
        QVERIFY(second.ok());
        QCOMPARE(second.value->notSent, std::nullopt);
        QCOMPARE(second.value->sent, 1);
        QCOMPARE(second.value->newCodes, 1);
        // The first line the waiting caller hears belongs to its own run.
        QCOMPARE(lines.first(), QString("Comparing with the server"));
        QCOMPARE(rig.exchange.imports().size(), 1);
        const QList<test::RecordedRequest> exports = rig.server.requestsTo("/v1/exchange/export");
        QCOMPARE(exports.size(), 4);
        // Positions 1 and 2 are the last export of the background run and the first of the
        // treasurer's, where the token has to change.
        QCOMPARE(exports.at(1).header("Authorization"), QByteArray("Bearer reader-token"));
        QCOMPARE(exports.at(2).header("Authorization"), QByteArray("Bearer core-token"));
        QCOMPARE(rig.server.requestsTo("/v1/exchange/import").front().header("Authorization"),
                 QByteArray("Bearer core-token"));
    }

    // A run that differs from the asking one in a single part of its connection is waited out, not
    // joined: the asking sync makes both exports of its own once the running one has ended.
    void syncDifferingInOnePartOfItsConnectionRunsByItself_data() {
        // The rows differ in who uploads the member. A held run without the import right leaves it
        // for the asking sync, which sends 1; a held run with another token but the right to
        // import sends it first, which leaves 0.
        QTest::addColumn<bool>("heldCanImport");
        QTest::addColumn<QString>("heldToken");
        QTest::addColumn<int>("mineSent");
        QTest::newRow("import right only") << false << kSyncToken << 1;
        QTest::newRow("token only") << true << QString("older-token") << 0;
    }
    void syncDifferingInOnePartOfItsConnectionRunsByItself() {
        QFETCH(bool, heldCanImport);
        QFETCH(QString, heldToken);
        QFETCH(int, mineSent);
        SyncRig rig;
        rig.fx.member("APP-M-1", "Ann Njeri");
        rig.server.defer("GET", "/v1/exchange/export");
        const SyncService held = rig.service(heldCanImport, heldToken);
        const SyncService mine = rig.service(true);
        QCoro::Task<SyncOutcome> running = held.sync();
        VORIMO_TRY_COMPARE(rig.server.pendingCount(), 1);
        QCoro::Task<SyncOutcome> asked = mine.sync();
        QCOMPARE(rig.server.pendingCount(), 1);

        for (int answered = 0; answered < 4; ++answered) {
            VORIMO_TRY_COMPARE(rig.server.pendingCount(), 1);
            QVERIFY(rig.server.answerPending(test::FakeReply::success(rig.exchange.document())));
        }
        QVERIFY(test::await(std::move(running)).ok());
        const auto result = test::await(std::move(asked));
        QVERIFY(result.ok());
        QCOMPARE(result.value->sent, mineSent);
        QCOMPARE(result.value->notSent, std::nullopt);
        // One upload in both rows, made by whichever run could send the member first. Running one
        // after the other is what keeps the second from sending it again.
        QCOMPARE(rig.exchange.imports().size(), 1);
        QCOMPARE(rig.exchange.records("members").size(), 1);
        const QList<test::RecordedRequest> exports = rig.server.requestsTo("/v1/exchange/export");
        // Four exports show that the runs were not joined. The token check after this tells them
        // apart only in the row where the tokens differ.
        QCOMPARE(exports.size(), 4);
        QCOMPARE(exports.at(3).header("Authorization"), QByteArray("Bearer core-token"));
    }

    // M001 is on both sides and counts for neither. The contribution is only on the phone and M002
    // only on the server, and recon() leaves both where they are.
    void reconComparesWithoutChanging() {
        SyncRig rig;
        rig.fx.member("M001", "Jane Doe");
        rig.fx.contribution("M001", 1, 500, QDate(2025, 1, 5));
        rig.exchange.put("members",
                         Json{{"memberNumber", "M001"}, {"firstName", "Jane"}, {"status", "Active"}});
        rig.exchange.put("members", Json{{"memberNumber", "M002"}, {"firstName", "Peter"}});
        const QVariantMap before = rig.fx.contents();
        const auto result = test::await(rig.service().recon());
        QVERIFY(result.ok());
        QCOMPARE(result.value->onlyOnPhone(), 1);
        QCOMPARE(result.value->onlyOnServer(), 1);
        QCOMPARE(rig.fx.contents(), before);
        QCOMPARE(rig.server.requestsTo("/v1/exchange/import").size(), 0);
    }
};

// Starts the tests with an event loop but no GUI, which is enough for the network replies the
// tasks wait for. The moc file is included after it because the Q_OBJECT class is defined in a
// source file and not in a header.
QTEST_GUILESS_MAIN(TestSyncService)
#include "TestSyncService.moc"
