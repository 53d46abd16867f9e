// The server's export is applied as an exchange file is: an amount no one could have typed is a
// problem of its record, whatever white space is around its text, and nothing of it is stored.
#include "data/exchange/Exchange.h"
#include "data/store/EntityDef.h"
#include "session/sync/SyncService.h"
#include "support/AwaitTask.h"
#include "support/GroupFixture.h"
#include "support/session/FakeApiServer.h"

#include <QTest>

using namespace vorimo;

namespace {

// A device-kept group with member M001, a server whose export holds the given contribution as it
// is (not typed as a record: its amount stays the text the server sent), and a sync between them.
struct SyncAmountsRig {
    test::GroupFixture fx;
    test::FakeApiServer server;

    explicit SyncAmountsRig(const Json& contribution) {
        fx.member("M001", "Jane Wanjiku Doe");
        Json records = Json::object();
        for (const EntityDef& e : entities())
            records[e.table.toStdString()] = Json::array();
        records["members"].push_back(Json{{"memberNumber", "M001"}, {"firstName", "Jane"}});
        records["contributions"].push_back(contribution);
        Json doc = Json::object();
        doc["format"] = Exchange::kFormat.toStdString();
        doc["version"] = Exchange::kVersion;
        doc["tenant"] = fx.tenant().toStdString();
        doc["source"] = "server";
        doc["exportedAt"] = "2025-06-15T10:00:00";
        doc["records"] = std::move(records);
        server.on("GET", QStringLiteral("/v1/exchange/export"), test::FakeReply::success(doc));
    }

    SyncService service() {
        const CoreConnection connection{server.baseUrl(), "treasurer@fixture.chama", "core-token", true};
        return syncServiceFor(fx.storePtr(), connection, fx.clockPtr());
    }
};

} // namespace

class TestSyncAmounts : public QObject {
    Q_OBJECT

private slots:
    void absurdAmountsFromTheServerAreProblems_data() {
        QTest::addColumn<QString>("amount"); // the amount's text as the server sends it
        QTest::addColumn<bool>("absurd");
        QTest::newRow("a line break before") << "\n1e300" << true;
        QTest::newRow("a line end after") << "1e300\r\n" << true;
        QTest::newRow("no-break spaces around") << "\u00a01e300\u00a0" << true;
        QTest::newRow("past a double, a line break after") << "1e400\n" << true;
        QTest::newRow("NaN after a line break") << "\nNaN" << true;
        QTest::newRow("an amount with a line break") << "\n2500.5\r\n" << false;
    }
    void absurdAmountsFromTheServerAreProblems() {
        QFETCH(QString, amount);
        QFETCH(bool, absurd);
        SyncAmountsRig rig(Json{{"code", "C9"},
                                {"memberNumber", "M001"},
                                {"month", 5},
                                {"amount", amount.toStdString()},
                                {"paidOn", "2025-06-02"},
                                {"status", "Paid"}});
        const auto synced = test::await(rig.service().sync());
        QVERIFY(synced.ok());
        const Row stored = rig.fx.find("contributions", "code", "C9");
        if (absurd) {
            QCOMPARE(
                synced.value->problems,
                QStringList{"Savings: C9 \u00b7 M001 \u00b7 month 5 \u00b7 Paid \u2014 amount out of range"});
            QVERIFY(stored.isEmpty());
        } else {
            QCOMPARE(synced.value->problems, QStringList{});
            QCOMPARE(stored.value("amount").toDouble(), 2500.5);
        }
    }
};

QTEST_GUILESS_MAIN(TestSyncAmounts)
#include "TestSyncAmounts.moc"
