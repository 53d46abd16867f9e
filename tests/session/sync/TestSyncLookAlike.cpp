#include "data/errors/ApiException.h"
#include "data/exchange/Exchange.h"
#include "data/util/Fmt.h"
#include "session/sync/SyncService.h"
#include "support/AwaitTask.h"
#include "support/GroupFixture.h"
#include "support/session/FakeApiServer.h"
#include "support/session/FakeExchangeServer.h"

#include <QTest>

#include <algorithm>

using namespace vorimo;

namespace {

// How the other officer's record reaches the device.
enum class LookAlikeArrival { FileImport, DownloadOnlySync, OrdinarySync };
// What goes wrong with the first upload of the device's record.
enum class LookAlikeFault { None, AnswerLost, NeverStored };
// The notes of the device's record and of the look-alike.
enum class LookAlikeNotes { None, Same, Different };
// How the record another officer makes after the upload stands to the device's record.
enum class LateLookAlike {
    Equal,  // alike in every field
    Behind, // the same member and month, pending and of another amount: never the paid one's copy
};
// What the user is told of the device's record after the clean syncs.
enum class LateNotice { None, Taken, SentAgain };

const QString kLookAlikeToken = "core-token";
const QString kMeetingNote = "Paid at the meeting";
const QString kOtherNote = "Paid by M-Pesa";

// One record made on the device and, the same day, a second one alike in member, month, amount
// and day made by another officer on the server: two records, on both sides, after every sync.
struct LookAlikeRig {
    test::GroupFixture fx;
    test::FakeApiServer server;
    test::FakeExchangeServer exchange{server, fx.tenant()};
    QString table;
    double amount = 0;

    LookAlikeRig(const QString& kind, LookAlikeNotes notes)
        : table(kind) {
        fx.member("M001", "Jane Doe");
        exchange.put("members", Exchange::record(entity("members"), fx.rows("members").front()));
        const QVariant mine = notes == LookAlikeNotes::Same ? QVariant(kMeetingNote) : QVariant();
        const QVariant theirs = notes == LookAlikeNotes::None   ? QVariant()
                                : notes == LookAlikeNotes::Same ? QVariant(kMeetingNote)
                                                                : QVariant(kOtherNote);
        const QString notesColumn = table == "fines" ? "reason" : "notes";
        const QString deviceKey = "APP-" + entity(table).prefix + "-MINE1";
        if (table == "contributions") {
            amount = 2500;
            fx.contribution("M001", 5, amount, QDate(2025, 6, 1), {{"code", deviceKey}, {notesColumn, mine}});
        } else if (table == "repayments") {
            amount = 700;
            fx.loan("L001", "M001", 10000, 700);
            exchange.put("loans", Exchange::record(entity("loans"), fx.rows("loans").front()));
            fx.repayment("L001", amount, QDate(2025, 6, 1), {{"code", deviceKey}, {notesColumn, mine}});
        } else {
            amount = 200;
            fx.fine("M001", amount, 0, {{"code", deviceKey}, {"date", "2025-06-01"}, {notesColumn, mine}});
        }
        Json changes = Json::object();
        changes[notesColumn.toStdString()] = theirs.isNull() ? Json() : Json(theirs.toString().toStdString());
        exchange.makeLookAlike(table, Exchange::record(entity(table), fx.find(table, "code", deviceKey)),
                               changes);
    }

    // One record made on the device, paid where its kind is paid; the look-alike comes later.
    explicit LookAlikeRig(const QString& kind)
        : table(kind) {
        fx.member("M001", "Jane Doe");
        exchange.put("members", Exchange::record(entity("members"), fx.rows("members").front()));
        const QString deviceKey = "APP-" + entity(table).prefix + "-MINE1";
        if (table == "contributions") {
            amount = 2500;
            fx.contribution("M001", 11, amount, QDate(2025, 6, 1), {{"code", deviceKey}});
        } else if (table == "repayments") {
            amount = 700;
            fx.loan("L001", "M001", 10000, 700);
            exchange.put("loans", Exchange::record(entity("loans"), fx.rows("loans").front()));
            fx.repayment("L001", amount, QDate(2025, 6, 1), {{"code", deviceKey}});
        } else {
            amount = 200;
            fx.fine("M001", amount, amount,
                    {{"code", deviceKey}, {"date", "2025-06-01"}, {"paidOn", "2025-06-01"}});
        }
    }

    // Another officer's record on the server, alike to the device's one but for `changes`.
    QString addLookAlike(const Json& changes = Json::object()) {
        const EntityDef& e = entity(table);
        const Row mine = fx.rows(table).front();
        Json like = Exchange::record(e, mine);
        like[e.keyField().toStdString()] = "APP-LIKE"; // replaced by the server's key
        return exchange.makeLookAlike(table, like, changes);
    }

    // How the upload is lost on its way: the shapes vary by kind, so every one is met.
    test::FakeExchangeServer::Fault faultShape() const {
        using Fault = test::FakeExchangeServer::Fault;
        return table == "contributions" ? Fault::Drop
               : table == "repayments"  ? Fault::ServerError
                                        : Fault::BadGateway;
    }

    test::Outcome<SyncOutcome> sync(bool canImport = true) {
        const CoreConnection connection{server.baseUrl(), "treasurer@fixture.chama", kLookAlikeToken,
                                        canImport};
        return test::await(syncServiceFor(fx.storePtr(), connection, fx.clockPtr()).sync());
    }

    // Each record once on both sides under the same key, with its own notes, and the sums of
    // what was made.
    void checkBothHeld() {
        const EntityDef& e = entity(table);
        const std::string notesColumn = table == "fines" ? "reason" : "notes";
        QStringList here;
        QStringList hereNotes;
        double hereSum = 0;
        for (const Row& row : fx.rows(table)) {
            const QString key = row.value("code").toString().toUpper();
            QVERIFY2(!Exchange::isAppKey(key), qPrintable(key));
            here.append(key);
            hereSum += row.value("amount").toDouble();
            const std::optional<Json> there = exchange.find(table, key);
            QVERIFY2(there, qPrintable(key + " is not on the server"));
            const Json theirNotes = there->value(notesColumn, Json());
            QCOMPARE(row.value(QString::fromStdString(notesColumn)).toString(),
                     theirNotes.is_string() ? QString::fromStdString(theirNotes.get<std::string>())
                                            : QString());
            hereNotes.append(row.value(QString::fromStdString(notesColumn)).toString());
        }
        QStringList there;
        double thereSum = 0;
        for (const Json& rec : exchange.records(table)) {
            there.append(Exchange::keyOf(e, rec).value_or(QString()));
            thereSum += rec.value("amount", 0.0);
        }
        here.sort();
        there.sort();
        QCOMPARE(here, there);
        QCOMPARE(here.size(), 2);
        QCOMPARE(hereSum, 2 * amount);
        QCOMPARE(thereSum, 2 * amount);
    }
};

} // namespace

Q_DECLARE_METATYPE(LookAlikeArrival)
Q_DECLARE_METATYPE(LookAlikeFault)
Q_DECLARE_METATYPE(LookAlikeNotes)
Q_DECLARE_METATYPE(LateLookAlike)
Q_DECLARE_METATYPE(LateNotice)

class TestSyncLookAlike : public QObject {
    Q_OBJECT

private slots:
    void aLookAlikeNeverTakesTheDevicesRecord_data() {
        QTest::addColumn<LookAlikeArrival>("arrival");
        QTest::addColumn<QString>("table");
        QTest::addColumn<LookAlikeFault>("fault");
        QTest::addColumn<LookAlikeNotes>("notes");
        const QList<std::pair<const char*, LookAlikeArrival>> arrivals{
            {"file import", LookAlikeArrival::FileImport},
            {"download-only sync", LookAlikeArrival::DownloadOnlySync},
            {"ordinary sync", LookAlikeArrival::OrdinarySync}};
        const QList<std::pair<const char*, LookAlikeFault>> faults{
            {"no fault", LookAlikeFault::None},
            {"answer lost after storing", LookAlikeFault::AnswerLost},
            {"upload never stored", LookAlikeFault::NeverStored}};
        const QList<std::pair<const char*, LookAlikeNotes>> notes{
            {"no notes", LookAlikeNotes::None},
            {"the same notes", LookAlikeNotes::Same},
            {"notes only on the look-alike", LookAlikeNotes::Different}};
        for (const auto& [arrivalName, arrival] : arrivals)
            for (const char* table : {"contributions", "repayments", "fines"})
                for (const auto& [faultName, fault] : faults)
                    for (const auto& [notesName, note] : notes)
                        QTest::newRow(qPrintable(
                            QStringLiteral("%1, %2, %3, %4").arg(arrivalName, table, faultName, notesName)))
                            << arrival << QString(table) << fault << note;
    }
    void aLookAlikeNeverTakesTheDevicesRecord() {
        QFETCH(LookAlikeArrival, arrival);
        QFETCH(QString, table);
        QFETCH(LookAlikeFault, fault);
        QFETCH(LookAlikeNotes, notes);
        LookAlikeRig rig(table, notes);

        if (arrival == LookAlikeArrival::FileImport) {
            const ApplyResult applied = Exchange::apply(rig.fx.store(), rig.exchange.document());
            QCOMPARE(applied.problems, QStringList{});
        } else if (arrival == LookAlikeArrival::DownloadOnlySync) {
            const auto receiving = rig.sync(false);
            QVERIFY(receiving.ok());
            QVERIFY(receiving.value->notSent);
        }
        if (fault == LookAlikeFault::AnswerLost)
            rig.exchange.loseImportAnswer(rig.faultShape());
        else if (fault == LookAlikeFault::NeverStored)
            rig.exchange.loseImport(rig.faultShape());
        const auto first = rig.sync();
        if (fault == LookAlikeFault::None) {
            QVERIFY(first.ok());
            QCOMPARE(first.value->sent, 1);
        } else {
            const ApiException* e = test::errorAs<ApiException>(first);
            QVERIFY(e);
            QCOMPARE(e->message(), SyncService::kUploadUnsettled);
        }

        rig.exchange.heal();
        const auto clean = rig.sync();
        QVERIFY(clean.ok());
        QCOMPARE(clean.value->problems, QStringList{});
        QVERIFY(clean.value->report.atPar());
        // What the lost answer's upload stored is told as sent; what never arrived goes now.
        QCOMPARE(clean.value->sent, fault == LookAlikeFault::None ? 0 : 1);
        rig.checkBothHeld();

        // And nothing moves on the next sync.
        const qsizetype imports = rig.server.requestsTo("/v1/exchange/import").size();
        const auto again = rig.sync();
        QVERIFY(again.ok());
        QCOMPARE(rig.server.requestsTo("/v1/exchange/import").size(), imports);
        QCOMPARE(again.value->received, 0);
        rig.checkBothHeld();
    }

    // The upload's answer is lost (or the upload never arrives), and only then, before the next
    // sync, another officer records a look-alike on the server; a download may bring the server's
    // records down beside the device's record in doubt. After clean syncs each record made is on
    // both sides once, or, where the device could not tell, kept twice; and whatever the device
    // settled on content alone is told, once.
    void aLookAlikeMadeAfterTheUpload_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<LookAlikeFault>("fault");
        QTest::addColumn<LateLookAlike>("lookAlike");
        QTest::addColumn<LookAlikeArrival>("between"); // OrdinarySync: nothing in between
        QTest::addColumn<bool>("recognises");          // the server knows an "APP-" key sent again
        QTest::addColumn<int>("records");              // on each side afterwards
        QTest::addColumn<LateNotice>("notice");
        const QList<std::pair<const char*, LookAlikeArrival>> between{
            {"no download", LookAlikeArrival::OrdinarySync},
            {"file import", LookAlikeArrival::FileImport},
            {"download-only sync", LookAlikeArrival::DownloadOnlySync}};
        for (const char* table : {"contributions", "repayments", "fines"})
            for (const auto& [betweenName, arrival] : between)
                for (const bool recognises : {false, true}) {
                    const QString server = recognises ? "knows repeats" : "stores repeats again";
                    const auto row = [&](const char* what, LookAlikeFault fault, LateLookAlike lookAlike,
                                         int records, LateNotice notice) {
                        QTest::newRow(qPrintable(
                            QStringLiteral("%1, %2, %3, %4").arg(table, what, betweenName, server)))
                            << QString(table) << fault << lookAlike << arrival << recognises << records
                            << notice;
                    };
                    // The server holds the copy and the look-alike: the device cannot tell which is
                    // its own and sends it again. A server that knows the key answers the copy's
                    // key, whatever the device holds; one that does not stores it twice: told.
                    row("answer lost, an equal record", LookAlikeFault::AnswerLost, LateLookAlike::Equal,
                        recognises ? 2 : 3, recognises ? LateNotice::None : LateNotice::SentAgain);
                    // The look-alike alone: taken for the copy on content. One record where two may
                    // have been made: told.
                    row("never stored, an equal record", LookAlikeFault::NeverStored, LateLookAlike::Equal, 1,
                        LateNotice::Taken);
                    if (QString(table) == "repayments")
                        continue; // a repayment is never further along than another
                    // A record behind what was sent is no copy of it: the paid record is sent,
                    // and the pending one stays as it is.
                    row("answer lost, a pending record", LookAlikeFault::AnswerLost, LateLookAlike::Behind, 2,
                        LateNotice::Taken);
                    row("never stored, a pending record", LookAlikeFault::NeverStored, LateLookAlike::Behind,
                        2, LateNotice::None);
                }
    }
    void aLookAlikeMadeAfterTheUpload() {
        QFETCH(QString, table);
        QFETCH(LookAlikeFault, fault);
        QFETCH(LateLookAlike, lookAlike);
        QFETCH(LookAlikeArrival, between);
        QFETCH(bool, recognises);
        QFETCH(int, records);
        QFETCH(LateNotice, notice);
        LookAlikeRig rig(table);
        if (recognises)
            rig.exchange.recogniseRepeats();
        if (fault == LookAlikeFault::AnswerLost)
            rig.exchange.loseImportAnswer(rig.faultShape());
        else
            rig.exchange.loseImport(rig.faultShape());
        const auto lost = rig.sync();
        const ApiException* e = test::errorAs<ApiException>(lost);
        QVERIFY(e);
        QCOMPARE(e->message(), SyncService::kUploadUnsettled);
        rig.exchange.heal();

        Json changes = Json::object();
        double theirAmount = rig.amount;
        if (lookAlike == LateLookAlike::Behind && table == "contributions") {
            theirAmount = 3000;
            changes = Json{{"amount", theirAmount}, {"paidOn", nullptr}, {"status", "Pending"}};
        } else if (lookAlike == LateLookAlike::Behind) {
            changes = Json{{"amountPaid", 0.0}, {"paidOn", nullptr}};
        }
        const QString theirKey = rig.addLookAlike(changes);

        QStringList notices;
        if (between == LookAlikeArrival::FileImport) {
            const ApplyResult applied = Exchange::apply(rig.fx.store(), rig.exchange.document());
            QCOMPARE(applied.problems, QStringList{});
        } else if (between == LookAlikeArrival::DownloadOnlySync) {
            const auto receiving = rig.sync(false);
            QVERIFY(receiving.ok());
            QCOMPARE(receiving.value->problems, QStringList{});
            notices += receiving.value->notices;
        }
        for (int round = 0; round < 2; ++round) {
            const auto clean = rig.sync();
            QVERIFY(clean.ok());
            QCOMPARE(clean.value->problems, QStringList{});
            QVERIFY(clean.value->report.atPar());
            notices += clean.value->notices;
        }

        // Both sides hold the same records, once each, under the server's keys.
        const EntityDef& kind = entity(table);
        QStringList here;
        double hereSum = 0;
        for (const Row& row : rig.fx.rows(table)) {
            here.append(row.value("code").toString().toUpper());
            hereSum += row.value("amount").toDouble();
        }
        QStringList there;
        double thereSum = 0;
        for (const Json& rec : rig.exchange.records(table)) {
            there.append(Exchange::keyOf(kind, rec).value_or(QString()));
            thereSum += rec.value("amount", 0.0);
        }
        here.sort();
        there.sort();
        QCOMPARE(here, there);
        QCOMPARE(QSet<QString>(there.begin(), there.end()).size(), there.size());
        QCOMPARE(there.size(), records);
        for (const QString& key : here)
            QVERIFY2(!Exchange::isAppKey(key), qPrintable(key));
        QCOMPARE(hereSum, thereSum);
        QVERIFY(here.contains(theirKey)); // the other officer's record is never lost
        if (lookAlike == LateLookAlike::Behind) {
            // The pending record keeps its own amount; the paid one went up as it was made.
            QCOMPARE(rig.exchange.find(table, theirKey)->value("amount", 0.0), theirAmount);
            QCOMPARE(thereSum, rig.amount + theirAmount);
        }

        // Told once, naming the record, the server's key and what to check.
        QCOMPARE(notices.size(), notice == LateNotice::None ? 0 : 1);
        if (notice != LateNotice::None) {
            const QString& told = notices.front();
            QVERIFY2(told.startsWith(
                         notice == LateNotice::Taken
                             ? "Taken as the copy of what this device sent before the connection broke: "
                             : "Sent again: this device could not tell it from "),
                     qPrintable(told));
            QVERIFY2(told.contains(Fmt::money(rig.amount)), qPrintable(told));
            QVERIFY2(told.contains(table == "repayments" ? "loan L001" : "member M001"), qPrintable(told));
            QVERIFY2(told.contains("1 Jun 2025"), qPrintable(told));
            if (lookAlike == LateLookAlike::Equal)
                QVERIFY2(told.contains(theirKey), qPrintable(told));
        }
    }
};

QTEST_GUILESS_MAIN(TestSyncLookAlike)
#include "TestSyncLookAlike.moc"
