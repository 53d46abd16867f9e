#include "data/exchange/Exchange.h"
#include "data/exchange/UploadDoubt.h"
#include "support/GroupFixture.h"

#include <QTest>

using namespace vorimo;

namespace {

// A document holding the given records, by table name.
Json doubtDocument(const Json& records) {
    Json doc = Json::object();
    doc["format"] = "lumeko-exchange";
    doc["version"] = 1;
    doc["records"] = records;
    return doc;
}

Json paidContribution(const char* code, const char* member, double amount) {
    return Json{{"code", code},     {"memberNumber", member}, {"month", 5},
                {"amount", amount}, {"paidOn", "2025-06-01"}, {"status", "Paid"}};
}

QStringList doubtKeys(test::GroupFixture& fx, const QString& table) {
    QStringList out;
    for (const Row& row : fx.rows(table))
        out.append(row.value(entity(table).keyField()).toString());
    return out;
}

} // namespace

class TestUploadDoubt : public QObject {
    Q_OBJECT

private slots:
    // What the other side's copy of a record in doubt is, when a document comes in.
    void aRecordInDoubtTakesTheKeyOfItsCopy_data() {
        QTest::addColumn<QString>("serverRecords"); // the document's "records"
        QTest::addColumn<bool>("inDoubt");          // APP-C-1 (and APP-C-2) are in doubt
        QTest::addColumn<bool>("twoAlike");         // the device holds APP-C-2, alike in every field
        QTest::addColumn<QStringList>("keys");      // the device's contributions afterwards
        const char* one = R"({"contributions": [{"code": "C7", "memberNumber": "M001", "month": 5,
            "amount": 1000.0, "paidOn": "2025-06-01", "status": "Paid"}]})";
        QTest::newRow("its copy") << one << true << false << QStringList{"C7"};
        QTest::newRow("not in doubt: another record")
            << one << false << false << QStringList{"APP-C-1", "C7"};
        QTest::newRow("another amount")
            << R"({"contributions": [{"code": "C7", "memberNumber": "M001", "month": 5, "amount": 1500.0,
                  "paidOn": "2025-06-01", "status": "Paid"}]})"
            << true << false << QStringList{"APP-C-1", "C7"};
        QTest::newRow("another member") << R"({"members": [{"memberNumber": "M002", "firstName": "Peter"}],
                  "contributions": [{"code": "C7", "memberNumber": "M002", "month": 5, "amount": 1000.0,
                  "paidOn": "2025-06-01", "status": "Paid"}]})"
                                        << true << false << QStringList{"APP-C-1", "C7"};
        QTest::newRow("paid further on the other side")
            << R"({"contributions": [{"code": "C7", "memberNumber": "M001", "month": 5, "amount": 1000.0,
                  "paidOn": "2025-06-09", "status": "Paid"}]})"
            << true << false << QStringList{"C7"};
        QTest::newRow("one copy for two records alike")
            << one << true << true << QStringList{"C7", "APP-C-2"};
        QTest::newRow("two copies for two records alike") << R"({"contributions": [
                  {"code": "C7", "memberNumber": "M001", "month": 5, "amount": 1000.0, "paidOn": "2025-06-01", "status": "Paid"},
                  {"code": "C8", "memberNumber": "M001", "month": 5, "amount": 1000.0, "paidOn": "2025-06-01", "status": "Paid"}]})"
                                                          << true << true << QStringList{"C7", "C8"};
    }
    void aRecordInDoubtTakesTheKeyOfItsCopy() {
        QFETCH(QString, serverRecords);
        QFETCH(bool, inDoubt);
        QFETCH(bool, twoAlike);
        QFETCH(QStringList, keys);
        test::GroupFixture fx;
        fx.member("M001", "Jane Doe");
        // Pending on the device in the "further" row: paid since on the other side.
        const bool pending = serverRecords.contains("2025-06-09");
        const auto add = [&](const QString& code) {
            fx.contribution("M001", 5, 1000, pending ? std::nullopt : std::optional(QDate(2025, 6, 1)),
                            {{"code", code}});
        };
        add("APP-C-1");
        if (twoAlike)
            add("APP-C-2");
        if (inDoubt)
            UploadDoubt::save(fx.store(), {{"contributions", twoAlike ? QSet<QString>{"APP-C-1", "APP-C-2"}
                                                                      : QSet<QString>{"APP-C-1"}}});

        Json records = Json::parse(serverRecords.toStdString());
        if (!records.contains("members"))
            records["members"] =
                Json::array({Exchange::record(entity("members"), fx.rows("members").front())});
        const ApplyResult applied = Exchange::apply(fx.store(), doubtDocument(records));
        QCOMPARE(applied.problems, QStringList{});
        QCOMPARE(doubtKeys(fx, "contributions"), keys);
        // What was taken leaves the doubt; what was not stays in it (a file may lack records).
        const UploadDoubt::Keys left = UploadDoubt::load(fx.store());
        for (const QString& key : {QStringLiteral("APP-C-1"), QStringLiteral("APP-C-2")})
            QCOMPARE(left.value("contributions").contains(key), inDoubt && keys.contains(key));
    }

    // References are compared after the keys matched so far: a new member in doubt and that
    // member's contribution in doubt are both the server's copies.
    void referencesAreComparedThroughTheMatchedKeys() {
        test::GroupFixture fx;
        fx.member("APP-M-1", "Ann Njeri");
        fx.contribution("APP-M-1", 5, 1000, QDate(2025, 6, 1), {{"code", "APP-C-1"}});
        UploadDoubt::save(fx.store(), {{"members", {"APP-M-1"}}, {"contributions", {"APP-C-1"}}});
        Json member = Exchange::record(entity("members"), fx.rows("members").front());
        member["memberNumber"] = "M9";
        const Json records{{"members", Json::array({member})},
                           {"contributions", Json::array({paidContribution("C9", "M9", 1000.0)})}};

        // A comparison sees them as one record each, and changes nothing.
        const ReconReport report = Exchange::recon(fx.store(), doubtDocument(records));
        QVERIFY(report.atPar());
        QCOMPARE(doubtKeys(fx, "members"), QStringList{"APP-M-1"});

        QCOMPARE(UploadDoubt::settle(fx.store(), doubtDocument(records), UploadDoubt::Copy::Whole), 2);
        QCOMPARE(doubtKeys(fx, "members"), QStringList{"M9"});
        QCOMPARE(doubtKeys(fx, "contributions"), QStringList{"C9"});
        QCOMPARE(fx.rows("contributions").front().value("memberNumber").toString(), QString("M9"));
        QVERIFY(UploadDoubt::load(fx.store()).isEmpty());
    }

    // The whole server holding no copy of a record in doubt means it never got it.
    void theWholeServerWithoutACopyEndsTheDoubt() {
        test::GroupFixture fx;
        fx.member("M001", "Jane Doe");
        fx.contribution("M001", 5, 1000, QDate(2025, 6, 1), {{"code", "APP-C-1"}});
        UploadDoubt::save(fx.store(), {{"contributions", {"APP-C-1"}}});
        const Json records{{"contributions", Json::array()}};
        QCOMPARE(UploadDoubt::settle(fx.store(), doubtDocument(records), UploadDoubt::Copy::Some), 0);
        QCOMPARE(UploadDoubt::load(fx.store()).value("contributions").size(), 1);
        QCOMPARE(UploadDoubt::settle(fx.store(), doubtDocument(records), UploadDoubt::Copy::Whole), 0);
        QVERIFY(UploadDoubt::load(fx.store()).isEmpty());
        QCOMPARE(doubtKeys(fx, "contributions"), QStringList{"APP-C-1"});
    }
};

QTEST_GUILESS_MAIN(TestUploadDoubt)
#include "TestUploadDoubt.moc"
