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

// A doubt of the given device keys, sent when the server held the given keys of their kinds.
UploadDoubt::Doubt doubtOf(const UploadDoubt::Keys& records, const UploadDoubt::Keys& heldBefore = {}) {
    UploadDoubt::Doubt doubt;
    doubt.records = records;
    doubt.serverKeys = heldBefore;
    return doubt;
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
        QTest::addColumn<QString>("serverRecords");  // the document's "records"
        QTest::addColumn<bool>("inDoubt");           // APP-C-1 (and APP-C-2) are in doubt
        QTest::addColumn<bool>("twoAlike");          // the device holds APP-C-2, alike in every field
        QTest::addColumn<QStringList>("keys");       // the device's contributions afterwards
        QTest::addColumn<QStringList>("heldBefore"); // the server's keys when the upload went
        const char* one = R"({"contributions": [{"code": "C7", "memberNumber": "M001", "month": 5,
            "amount": 1000.0, "paidOn": "2025-06-01", "status": "Paid"}]})";
        const char* twoAlike = R"({"contributions": [
                  {"code": "C7", "memberNumber": "M001", "month": 5, "amount": 1000.0, "paidOn": "2025-06-01", "status": "Paid"},
                  {"code": "C8", "memberNumber": "M001", "month": 5, "amount": 1000.0, "paidOn": "2025-06-01", "status": "Paid"}]})";
        QTest::newRow("its copy") << one << true << false << QStringList{"C7"} << QStringList{};
        QTest::newRow("not in doubt: another record")
            << one << false << false << QStringList{"APP-C-1", "C7"} << QStringList{};
        // Already on the server when the upload went: another officer's record, not the copy.
        QTest::newRow("a look-alike held before the upload")
            << one << true << false << QStringList{"APP-C-1", "C7"} << QStringList{"C7"};
        // One record meeting two look-alikes has no copy it can tell: both kept.
        QTest::newRow("two look-alikes for one record")
            << twoAlike << true << false << QStringList{"APP-C-1", "C7", "C8"} << QStringList{};
        // A field empty on the device agrees only with an empty field.
        QTest::newRow("notes on the other side only")
            << R"({"contributions": [{"code": "C7", "memberNumber": "M001", "month": 5, "amount": 1000.0,
                  "paidOn": "2025-06-01", "status": "Paid", "notes": "M-Pesa"}]})"
            << true << false << QStringList{"APP-C-1", "C7"} << QStringList{};
        // The copy comes after a look-alike with other notes: each keeps its own key and notes.
        QTest::newRow("a copy after a look-alike with other notes")
            << R"({"contributions": [{"code": "C6", "memberNumber": "M001", "month": 5, "amount": 1000.0,
                  "paidOn": "2025-06-01", "status": "Paid", "notes": "M-Pesa"},
                  {"code": "C7", "memberNumber": "M001", "month": 5, "amount": 1000.0,
                  "paidOn": "2025-06-01", "status": "Paid"}]})"
            << true << false << QStringList{"C7", "C6"} << QStringList{};
        QTest::newRow("another amount")
            << R"({"contributions": [{"code": "C7", "memberNumber": "M001", "month": 5, "amount": 1500.0,
                  "paidOn": "2025-06-01", "status": "Paid"}]})"
            << true << false << QStringList{"APP-C-1", "C7"} << QStringList{};
        QTest::newRow("another member") << R"({"members": [{"memberNumber": "M002", "firstName": "Peter"}],
                  "contributions": [{"code": "C7", "memberNumber": "M002", "month": 5, "amount": 1000.0,
                  "paidOn": "2025-06-01", "status": "Paid"}]})"
                                        << true << false << QStringList{"APP-C-1", "C7"} << QStringList{};
        QTest::newRow("paid further on the other side")
            << R"({"contributions": [{"code": "C7", "memberNumber": "M001", "month": 5, "amount": 1000.0,
                  "paidOn": "2025-06-09", "status": "Paid"}]})"
            << true << false << QStringList{"C7"} << QStringList{};
        QTest::newRow("one copy for two records alike")
            << one << true << true << QStringList{"C7", "APP-C-2"} << QStringList{};
        // Sent together and stored together: two copies.
        QTest::newRow("two copies for two records alike")
            << twoAlike << true << true << QStringList{"C7", "C8"} << QStringList{};
    }
    void aRecordInDoubtTakesTheKeyOfItsCopy() {
        QFETCH(QString, serverRecords);
        QFETCH(bool, inDoubt);
        QFETCH(bool, twoAlike);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, heldBefore);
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
            UploadDoubt::save(
                fx.store(),
                doubtOf({{"contributions",
                          twoAlike ? QSet<QString>{"APP-C-1", "APP-C-2"} : QSet<QString>{"APP-C-1"}}},
                        {{"contributions", QSet<QString>(heldBefore.begin(), heldBefore.end())}}));

        Json records = Json::parse(serverRecords.toStdString());
        if (!records.contains("members"))
            records["members"] =
                Json::array({Exchange::record(entity("members"), fx.rows("members").front())});
        const ApplyResult applied = Exchange::apply(fx.store(), doubtDocument(records));
        QCOMPARE(applied.problems, QStringList{});
        QCOMPARE(doubtKeys(fx, "contributions"), keys);
        // Every record the document holds has its own notes on the device: no two swapped keys.
        for (const Json& theirs : records["contributions"]) {
            const Row mine = fx.find("contributions", "code", QString::fromStdString(theirs["code"]));
            QCOMPARE(mine.value("notes").toString(), QString::fromStdString(theirs.value("notes", "")));
        }
        // What was taken leaves the doubt; what was not stays in it (a file may lack records).
        const UploadDoubt::Keys left = UploadDoubt::load(fx.store()).records;
        for (const QString& key : {QStringLiteral("APP-C-1"), QStringLiteral("APP-C-2")})
            QCOMPARE(left.value("contributions").contains(key), inDoubt && keys.contains(key));
    }

    // A record in doubt is compared as it went up: a record behind it is no copy, and the device's
    // record may differ from what went up only where it moved further along since.
    void aRecordInDoubtIsComparedAsItWasSent_data() {
        QTest::addColumn<QString>("sent");   // what went up (a contribution of M001, month 11)
        QTest::addColumn<QString>("now");    // the device's record now, where it changed since
        QTest::addColumn<QString>("theirs"); // the other side's new record
        QTest::addColumn<bool>("taken");
        const char* paid = R"({"amount": 2500.0, "paidOn": "2025-06-01", "status": "Paid"})";
        const char* pending = R"({"amount": 2500.0, "paidOn": null, "status": "Pending"})";
        QTest::newRow("pending of another amount, behind the paid one sent")
            << paid << "{}"
            << R"({"amount": 3000.0, "paidOn": null, "status": "Pending"})" << false;
        QTest::newRow("pending of the same amount, behind the paid one sent")
            << paid << "{}" << pending << false;
        QTest::newRow("the copy as sent") << paid << "{}" << paid << true;
        QTest::newRow("the copy, paid on the device since") << pending << paid << pending << true;
        QTest::newRow("the copy, paid on the other side since") << pending << "{}" << paid << true;
        QTest::newRow("the copy, notes written on the device since")
            << pending << R"({"notes": "Cash"})" << pending << false;
        // The device's record now would agree, what went up does not.
        QTest::newRow("equal to the record now, not to what was sent")
            << R"({"amount": 2500.0, "paidOn": null, "status": "Pending", "notes": "Cash"})"
            << R"({"notes": null})"
            << R"({"amount": 2500.0, "paidOn": null, "status": "Pending", "notes": null})" << false;
    }
    void aRecordInDoubtIsComparedAsItWasSent() {
        QFETCH(QString, sent);
        QFETCH(QString, now);
        QFETCH(QString, theirs);
        QFETCH(bool, taken);
        test::GroupFixture fx;
        fx.member("M001", "Jane Doe");
        const EntityDef& e = entity("contributions");
        Json went = Exchange::record(e, Json{{"code", "APP-C-1"}, {"memberNumber", "M001"}, {"month", 11}});
        went.update(Json::parse(sent.toStdString()));
        Json mine = went;
        mine.update(Json::parse(now.toStdString()));
        Row row;
        for (auto it = mine.begin(); it != mine.end(); ++it)
            row.insert(QString::fromStdString(it.key()), storedValue(it.value()));
        fx.store().insert("contributions", row);
        UploadDoubt::Doubt doubt = doubtOf({{"contributions", {"APP-C-1"}}});
        doubt.sent["contributions"].insert("APP-C-1", went);
        UploadDoubt::save(fx.store(), doubt);

        Json other = went;
        other["code"] = "C7";
        other.update(Json::parse(theirs.toStdString()));
        const Json records{
            {"members", Json::array({Exchange::record(entity("members"), fx.rows("members").front())})},
            {"contributions", Json::array({other})}};
        QCOMPARE(
            UploadDoubt::matches(fx.store(), doubtDocument(records)).value("contributions").value("APP-C-1"),
            taken ? QString("C7") : QString());
        QCOMPARE(UploadDoubt::settle(fx.store(), doubtDocument(records), UploadDoubt::Copy::Whole),
                 taken ? 1 : 0);
        QCOMPARE(doubtKeys(fx, "contributions"), QStringList{taken ? "C7" : "APP-C-1"});
        // What the device moved on since stays: the next upload sends it.
        QCOMPARE(fx.rows("contributions").front().value("status").toString(),
                 QString::fromStdString(mine.value("status", std::string())));
        // Taken on content alone: told, naming the copy.
        const QStringList notices = UploadDoubt::takeNotices(fx.store());
        QCOMPARE(notices.size(), taken ? 1 : 0);
        if (taken)
            QVERIFY2(
                notices.front().contains("contribution C7 (member M001 \u00b7 month 11 \u00b7 KES 2,500"),
                qPrintable(notices.front()));
        QVERIFY(UploadDoubt::takeNotices(fx.store()).isEmpty()); // told once
    }

    // References are compared after the keys matched so far: a new member in doubt and that
    // member's contribution in doubt are both the server's copies.
    void referencesAreComparedThroughTheMatchedKeys() {
        test::GroupFixture fx;
        fx.member("APP-M-1", "Ann Njeri");
        fx.contribution("APP-M-1", 5, 1000, QDate(2025, 6, 1), {{"code", "APP-C-1"}});
        UploadDoubt::save(fx.store(), doubtOf({{"members", {"APP-M-1"}}, {"contributions", {"APP-C-1"}}}));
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
        UploadDoubt::save(fx.store(), doubtOf({{"contributions", {"APP-C-1"}}}));
        const Json records{{"contributions", Json::array()}};
        QCOMPARE(UploadDoubt::settle(fx.store(), doubtDocument(records), UploadDoubt::Copy::Some), 0);
        QCOMPARE(UploadDoubt::load(fx.store()).records.value("contributions").size(), 1);
        QCOMPARE(UploadDoubt::settle(fx.store(), doubtDocument(records), UploadDoubt::Copy::Whole), 0);
        QVERIFY(UploadDoubt::load(fx.store()).isEmpty());
        QCOMPARE(doubtKeys(fx, "contributions"), QStringList{"APP-C-1"});
    }

    // A doubt stored without the server's keys of the time (as an earlier version kept it) gives no
    // way to tell a copy from a look-alike: nothing is taken on content, and the whole server ends
    // the doubt, so the record is sent again.
    void aDoubtStoredWithoutTheServersKeysTakesNoCopy() {
        test::GroupFixture fx;
        fx.member("M001", "Jane Doe");
        fx.contribution("M001", 5, 1000, QDate(2025, 6, 1), {{"code", "APP-C-1"}});
        fx.store().setMeta(UploadDoubt::kMetaKey, R"({"contributions": ["app-c-1"]})");
        const UploadDoubt::Doubt stored = UploadDoubt::load(fx.store());
        QCOMPARE(stored.records.value("contributions"), QSet<QString>{"APP-C-1"});
        QVERIFY(!stored.serverKeys);

        const Json records{
            {"members", Json::array({Exchange::record(entity("members"), fx.rows("members").front())})},
            {"contributions", Json::array({paidContribution("C7", "M001", 1000.0)})}};
        QCOMPARE(UploadDoubt::settle(fx.store(), doubtDocument(records), UploadDoubt::Copy::Some), 0);
        QCOMPARE(UploadDoubt::load(fx.store()).count(), 1);
        QCOMPARE(UploadDoubt::settle(fx.store(), doubtDocument(records), UploadDoubt::Copy::Whole), 0);
        QVERIFY(UploadDoubt::load(fx.store()).isEmpty());
        QCOMPARE(doubtKeys(fx, "contributions"), QStringList{"APP-C-1"});
    }

    // The doubt of an upload keeps the server's keys of the kinds it sends, read with it.
    void theDoubtOfAnUploadKeepsTheServersKeys() {
        const Json upload =
            doubtDocument({{"contributions", Json::array({paidContribution("APP-C-1", "M001", 1000.0),
                                                          paidContribution("C5", "M001", 500.0)})}});
        const Json server =
            doubtDocument({{"contributions", Json::array({paidContribution("C5", "M001", 500.0)})},
                           {"fines", Json::array({Json{{"code", "F1"}}})}});
        const UploadDoubt::Doubt doubt = UploadDoubt::ofUpload(upload, server);
        QCOMPARE(doubt.records, (UploadDoubt::Keys{{"contributions", {"APP-C-1"}}}));
        QVERIFY(doubt.serverKeys);
        QCOMPARE(doubt.serverKeys->value("contributions"), QSet<QString>{"C5"});
        QVERIFY(!doubt.serverKeys->contains("fines"));

        test::GroupFixture fx;
        UploadDoubt::save(fx.store(), doubt);
        const UploadDoubt::Doubt loaded = UploadDoubt::load(fx.store());
        QCOMPARE(loaded.records, doubt.records);
        QCOMPARE(loaded.serverKeys, doubt.serverKeys);
        // What went up is kept as it went, for the comparison.
        QCOMPARE(loaded.sent.value("contributions").size(), 1);
        QCOMPARE(
            loaded.sent.value("contributions").value("APP-C-1").dump(),
            Exchange::record(entity("contributions"), paidContribution("APP-C-1", "M001", 1000.0)).dump());
    }
};

QTEST_GUILESS_MAIN(TestUploadDoubt)
#include "TestUploadDoubt.moc"
