/*
 * Checks how a LocalChamaRepository uploads, edits, deletes, lists and downloads a group's
 * documents. A document is two rows joined by its code, the record in documents and the bytes in
 * documentFiles, and the two must come and go together. The tests put ready-made documents in with
 * stored() or send one through uploadDocument, then compare the answers and the raw rows. Callers
 * give a category and a meeting by id while the record keeps the category's name and the meeting's
 * code, so a read has to translate them back.
 */
#include "FaultyStore.h"

#include "data/offline/LocalChamaRepository.h"
#include "support/AwaitTask.h"
#include "support/ExpectApiError.h"
#include "support/GroupFixture.h"
#include "support/LocalRepoChecks.h"

#include <QTest>

using namespace vorimo;
using vorimo::test::await;
using vorimo::test::column;
using vorimo::test::errorOf;
using vorimo::test::expectApiError;
using vorimo::test::expectRefusalOfRow;
using vorimo::test::GroupFixture;
using vorimo::test::refusalColumns;
using vorimo::test::repoFor;
using vorimo::test::RepoOp;

namespace {

// 20 * 1024 * 1024 bytes, the largest size still taken.
constexpr qsizetype kLimit = 20971520;

// Signs in as chair, one of the logins that may change documents, for tests in which the right is
// not the point.
LocalChamaRepository documentsRepo(GroupFixture& f) {
    return test::repoFor(f, QStringLiteral("chair"));
}

// The usual group with the categories "Minutes" (1) and "Reports" (2) and the meeting MT1 (id 1).
void documentGroup(GroupFixture& f) {
    f.basicGroup();
    f.param(QStringLiteral("DocumentCategory"), QStringLiteral("Minutes"));
    // A parameter of another kind between the two categories: category ids count within
    // DocumentCategory alone, so Reports is 2 although it is entered third.
    f.param(QStringLiteral("WelfareClaimType"), QStringLiteral("Medical"));
    f.param(QStringLiteral("DocumentCategory"), QStringLiteral("Reports"));
    f.store().insert(QStringLiteral("meetings"), {{QStringLiteral("code"), QStringLiteral("MT1")},
                                                  {QStringLiteral("title"), QStringLiteral("AGM")},
                                                  {QStringLiteral("status"), QStringLiteral("Held")}});
}

// The least an upload carries in these tests. Title, description, tags and meeting stay unset for
// a test to fill in, and category 1 is Minutes.
DocumentUpload upload(const QByteArray& bytes, const QString& fileName = QStringLiteral("minutes.pdf")) {
    DocumentUpload u;
    u.bytes = bytes;
    u.fileName = fileName;
    u.categoryId = 1;
    u.date = QDate(2025, 6, 14);
    return u;
}

// A stored document with its file; confidential when asked.
qint64 stored(GroupFixture& f, const QString& code, bool confidential, const Row& extra = {}) {
    // Goes straight into the store, past the repository's checks, so it can also make records that
    // an upload would not. What extra holds replaces the values below, and a null QVariant there
    // blanks a column.
    Row row{{QStringLiteral("code"), code},
            {QStringLiteral("title"), code + QStringLiteral(" title")},
            {QStringLiteral("category"), QStringLiteral("Reports")},
            {QStringLiteral("date"), QStringLiteral("2025-05-01")},
            {QStringLiteral("isConfidential"), confidential},
            {QStringLiteral("fileName"), code + QStringLiteral(".pdf")},
            {QStringLiteral("fileSize"), 3}};
    const qint64 id = f.insert(QStringLiteral("documents"), row, extra);
    // The code is what ties the file to its record; the fileSize of 3 above is the length of these
    // bytes.
    f.store().insert(QStringLiteral("documentFiles"),
                     {{QStringLiteral("code"), code}, {QStringLiteral("bytes"), QByteArray("PDF")}});
    return id;
}

} // namespace

class TestLocalDocuments : public QObject {
    Q_OBJECT

private slots:
    // Documents: D1 (id 1) open to all, D2 (id 2) confidential.
    void refusals_data() {
        refusalColumns();
        const QString keepers =
            QStringLiteral("Only the chairperson, the secretary or the treasurer can do that.");
        QTest::newRow("member uploads") << "M001"
                                        << "upload" << 403 << keepers;
        // An empty file from a login without the right: the 403 shows that the role is checked
        // before the file.
        QTest::newRow("right before size") << "M001"
                                           << "upload empty" << 403 << keepers;
        QTest::newRow("member edits") << "M001"
                                      << "edit" << 403 << keepers;
        QTest::newRow("member deletes") << "M001"
                                        << "delete" << 403 << keepers;
        QTest::newRow("empty file") << "secretary"
                                    << "upload empty" << 422 << "The file is empty.";
        QTest::newRow("one byte too many") << "treasurer"
                                           << "upload too big" << 422 << "Files up to 20 MB can be kept.";
        QTest::newRow("upload, no meeting") << "chair"
                                            << "upload, no meeting" << 404 << "Meeting not found.";
        QTest::newRow("edit, no document") << "chair"
                                           << "edit, no document" << 404 << "Document not found.";
        // Both ids are unknown here, and the error about the document wins.
        QTest::newRow("document before meeting")
            << "chair"
            << "edit, no document, no meeting" << 404 << "Document not found.";
        QTest::newRow("edit, no meeting") << "chair"
                                          << "edit, no meeting" << 404 << "Meeting not found.";
        QTest::newRow("delete, no document") << "chair"
                                             << "delete, no document" << 404 << "Document not found.";
        QTest::newRow("download, no document") << "chair"
                                               << "download, no document" << 404 << "Document not found.";
        // The same 404 as for an id that does not exist, so the answer does not give away that the
        // document is there.
        QTest::newRow("member downloads confidential")
            << "M001"
            << "download confidential" << 404 << "Document not found.";
    }
    // Maps the operation names of refusals_data to calls, of which expectRefusalOfRow runs the one
    // its row names. errorOf reduces results of different types to their error, so uploads and
    // downloads fit into one table.
    void refusals() {
        // Static, so that the lambdas in ops can use it without a capture.
        static const auto withMeeting = [](DocumentUpload u, qint64 meetingId) {
            u.meetingId = meetingId;
            return u;
        };
        static const auto editing = [](std::optional<qint64> meetingId) {
            DocumentInput in;
            in.date = QDate(2025, 6, 1);
            in.meetingId = meetingId;
            return in;
        };
        // Built once for all rows. The calls are made only when a row asks for them, so the buffer
        // of one byte over the limit is allocated for a single row.
        static const QHash<QString, RepoOp> ops{
            {"upload", [](auto& r) { return errorOf(r.uploadDocument(upload("x"))); }},
            {"upload empty", [](auto& r) { return errorOf(r.uploadDocument(upload({}))); }},
            {"upload too big",
             [](auto& r) { return errorOf(r.uploadDocument(upload(QByteArray(kLimit + 1, 'x')))); }},
            {"upload, no meeting",
             [](auto& r) { return errorOf(r.uploadDocument(withMeeting(upload("x"), 99))); }},
            {"edit", [](auto& r) { return errorOf(r.updateDocument(1, editing(std::nullopt))); }},
            {"edit, no document",
             [](auto& r) { return errorOf(r.updateDocument(99, editing(std::nullopt))); }},
            {"edit, no document, no meeting",
             [](auto& r) { return errorOf(r.updateDocument(99, editing(99))); }},
            {"edit, no meeting", [](auto& r) { return errorOf(r.updateDocument(1, editing(99))); }},
            {"delete", [](auto& r) { return errorOf(r.deleteDocument(1)); }},
            {"delete, no document", [](auto& r) { return errorOf(r.deleteDocument(99)); }},
            {"download, no document", [](auto& r) { return errorOf(r.downloadDocument(99, false)); }},
            {"download confidential", [](auto& r) { return errorOf(r.downloadDocument(2, true)); }},
        };
        GroupFixture f;
        documentGroup(f);
        stored(f, QStringLiteral("D1"), false);
        stored(f, QStringLiteral("D2"), true);
        expectRefusalOfRow(f, ops);
    }

    void uploading() {
        GroupFixture f;
        documentGroup(f);
        // A path, quotes and two dots: the name is kept as plain text, and only the last extension
        // is cut off for the title.
        DocumentUpload u = upload(QByteArray("%PDF-1.7 minutes"), QStringLiteral("../AGM \"final\".v2.pdf"));
        u.categoryId = 2;
        u.description = QStringLiteral("  Signed copy ");
        u.tags = QStringLiteral(" agm, ,2025 ,, ");
        u.isConfidential = true;
        u.meetingId = 1;
        // The treasurer uploads and the chair reads further down, which shows that uploadedBy
        // comes from the login that sent the document and not from the reader.
        QVERIFY(await(repoFor(f, QStringLiteral("treasurer")).uploadDocument(u)).ok());

        const QList<Row> docs = f.rows(QStringLiteral("documents"));
        QCOMPARE(docs.size(), 1);
        const Row& row = docs.first();
        const QString code = column(row, "code");
        QVERIFY(code.startsWith(QStringLiteral("APP-DOC-")));
        QCOMPARE(code, code.toUpper());
        QCOMPARE(column(row, "title"), QStringLiteral("../AGM \"final\".v2"));
        QCOMPARE(column(row, "category"), QStringLiteral("Reports"));
        QCOMPARE(column(row, "date"), QStringLiteral("2025-06-14"));
        QCOMPARE(column(row, "description"), QStringLiteral("Signed copy"));
        // Only the ends are trimmed for storing. The empty entries go when the document is read
        // and its tags are split into agm and 2025.
        QCOMPARE(column(row, "tags"), QStringLiteral("agm, ,2025 ,,"));
        QCOMPARE(row.value(QStringLiteral("isConfidential")).toBool(), true);
        QCOMPARE(column(row, "meetingCode"), QStringLiteral("MT1"));
        QCOMPARE(column(row, "fileName"), QStringLiteral("../AGM \"final\".v2.pdf")); // kept as given
        // The number of bytes sent: 8 for %PDF-1.7, a blank and 7 for minutes.
        QCOMPARE(row.value(QStringLiteral("fileSize")).toLongLong(), qint64(16));
        QCOMPARE(column(row, "uploadedBy"), QStringLiteral("treasurer"));
        QCOMPARE(column(row, "updatedAt"), QStringLiteral("2025-06-15T10:00:00"));

        const auto listed = await(documentsRepo(f).documents(false));
        QVERIFY(listed.ok());
        const GroupDocument& d = listed.value->first();
        QCOMPARE(d.code, std::optional<QString>(code));
        // Worked back from the stored name Reports to its place among the categories.
        QCOMPARE(d.categoryId, std::optional<qint64>(2));
        QCOMPARE(d.category, std::optional<QString>(QStringLiteral("Reports")));
        QCOMPARE(d.meetingId, std::optional<qint64>(1));
        QCOMPARE(d.meetingTitle, std::optional<QString>(QStringLiteral("AGM")));
        QCOMPARE(d.tags, (QStringList{"agm", "2025"}));
        // The record keeps the day without a time, and a read gives midnight of that day.
        QCOMPARE(d.date, std::optional<QDateTime>(QDateTime(QDate(2025, 6, 14), QTime(0, 0))));
        QCOMPARE(d.fileSize, qint64(16));
        QCOMPARE(d.uploadedBy, std::optional<QString>(QStringLiteral("treasurer")));
        QCOMPARE(d.isConfidential, true);

        const auto file = await(documentsRepo(f).downloadDocument(d.id, false));
        QVERIFY(file.ok());
        QCOMPARE(file.value->fileName, QStringLiteral("../AGM \"final\".v2.pdf"));
        QCOMPARE(file.value->bytes, QByteArray("%PDF-1.7 minutes"));
    }

    // A title is trimmed, and an unset or blank one falls back to the file name up to its last
    // dot; README has no dot and stays whole. Categories 0 and 3 lie outside the list of two and
    // are stored as Other, without refusing the upload.
    void titleAndCategory_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<std::optional<QString>>("title");
        QTest::addColumn<qint64>("categoryId");
        QTest::addColumn<QString>("storedTitle");
        QTest::addColumn<QString>("storedCategory");
        QTest::newRow("title given") << "a.pdf" << std::optional<QString>("  Budget  ") << qint64(1)
                                     << "Budget"
                                     << "Minutes";
        QTest::newRow("no title: name without extension")
            << "report.final.pdf" << std::optional<QString>() << qint64(2) << "report.final"
            << "Reports";
        QTest::newRow("blank title, no dot")
            << "README" << std::optional<QString>("   ") << qint64(0) << "README"
            << "Other";
        QTest::newRow("category past the list") << "x.txt" << std::optional<QString>() << qint64(3) << "x"
                                                << "Other";
    }
    void titleAndCategory() {
        QFETCH(QString, fileName);
        QFETCH(std::optional<QString>, title);
        QFETCH(qint64, categoryId);
        QFETCH(QString, storedTitle);
        QFETCH(QString, storedCategory);
        GroupFixture f;
        documentGroup(f);
        DocumentUpload u = upload("x", fileName);
        u.title = title;
        u.categoryId = categoryId;
        QVERIFY(await(documentsRepo(f).uploadDocument(u)).ok());
        const Row row = f.rows(QStringLiteral("documents")).first();
        QCOMPARE(column(row, "title"), storedTitle);
        QCOMPARE(column(row, "category"), storedCategory);
        // What the upload did not give is stored as null, not as empty text.
        QVERIFY(row.value(QStringLiteral("description")).isNull());
        QVERIFY(row.value(QStringLiteral("tags")).isNull());
        QVERIFY(row.value(QStringLiteral("meetingCode")).isNull());
    }

    // The counterpart of the refused upload that is one byte larger: the limit itself is still
    // allowed.
    void twentyMegabytesExactlyIsKept() {
        GroupFixture f;
        documentGroup(f);
        QVERIFY(await(documentsRepo(f).uploadDocument(upload(QByteArray(kLimit, 'x')))).ok());
        QCOMPARE(f.rows(QStringLiteral("documents")).first().value(QStringLiteral("fileSize")).toLongLong(),
                 qint64(kLimit));
    }

    // The clock stands still: the codes still differ by their random part.
    void uploadsInOneMillisecondGetTheirOwnCodes() {
        GroupFixture f;
        documentGroup(f);
        for (int i = 0; i < 3; ++i)
            QVERIFY(await(documentsRepo(f).uploadDocument(upload("x"))).ok());
        const QList<Row> rows = f.rows(QStringLiteral("documents"));
        QCOMPARE(rows.size(), 3);
        QSet<QString> codes;
        for (const Row& row : rows)
            codes << column(row, "code");
        // A repeated code would make the set smaller than the list. It would also leave two
        // documents with one key to their files, as the code is the only link between the tables.
        QCOMPARE(codes.size(), 3);
        QCOMPARE(f.rows(QStringLiteral("documentFiles")).size(), 3);
    }

    // Edits twice, first with blanks over a filled record, then with values. An edit replaces the
    // record's details as a whole, so a caller who wants to keep the description or the meeting
    // has to send it again; a blank title and category 0 are the exceptions that leave the old
    // value.
    void editing() {
        GroupFixture f;
        documentGroup(f);
        const qint64 id = stored(f, QStringLiteral("D1"), false,
                                 {{QStringLiteral("description"), QStringLiteral("Old")},
                                  {QStringLiteral("tags"), QStringLiteral("a,b")},
                                  {QStringLiteral("meetingCode"), QStringLiteral("MT1")}});
        DocumentInput in;
        in.title = QStringLiteral("   ");
        in.categoryId = 0;
        in.date = QDate(2025, 6, 3);
        in.description = QStringLiteral(" ");
        in.tags = QStringLiteral(" budget ");
        in.isConfidential = true;
        QVERIFY(await(repoFor(f, QStringLiteral("secretary")).updateDocument(id, in)).ok());

        Row row = f.find(QStringLiteral("documents"), QStringLiteral("code"), QStringLiteral("D1"));
        QCOMPARE(column(row, "title"), QStringLiteral("D1 title"));   // blank: kept
        QCOMPARE(column(row, "category"), QStringLiteral("Reports")); // 0: kept, never "Other"
        QCOMPARE(column(row, "date"), QStringLiteral("2025-06-03"));
        QVERIFY(row.value(QStringLiteral("description")).isNull()); // blank: cleared
        QCOMPARE(column(row, "tags"), QStringLiteral("budget"));
        QCOMPARE(row.value(QStringLiteral("isConfidential")).toBool(), true);
        QVERIFY(row.value(QStringLiteral("meetingCode")).isNull()); // no meeting: unlinked
        QCOMPARE(column(row, "fileName"), QStringLiteral("D1.pdf"));

        // The same input goes out again with three fields changed, so its blank description and
        // its tags are sent a second time.
        in.title = QStringLiteral(" Annual report ");
        in.categoryId = 1;
        in.meetingId = 1;
        QVERIFY(await(documentsRepo(f).updateDocument(id, in)).ok());
        row = f.find(QStringLiteral("documents"), QStringLiteral("code"), QStringLiteral("D1"));
        QCOMPARE(column(row, "title"), QStringLiteral("Annual report"));
        QCOMPARE(column(row, "category"), QStringLiteral("Minutes"));
        QCOMPARE(column(row, "meetingCode"), QStringLiteral("MT1"));
        // An edit touches the record alone; the file still has the bytes that stored() gave it.
        QCOMPARE(f.rows(QStringLiteral("documentFiles")).first().value(QStringLiteral("bytes")).toByteArray(),
                 QByteArray("PDF"));
    }

    void deleting() {
        GroupFixture f;
        documentGroup(f);
        // Stays behind to show that a delete removes the rows of one code and no others.
        stored(f, QStringLiteral("D1"), false);
        const qint64 id = stored(f, QStringLiteral("D2"), true);
        QVERIFY(await(documentsRepo(f).deleteDocument(id)).ok());

        QCOMPARE(f.rows(QStringLiteral("documents")).size(), 1);
        QCOMPARE(f.rows(QStringLiteral("documentFiles")).size(), 1);
        QVERIFY(
            f.find(QStringLiteral("documentFiles"), QStringLiteral("code"), QStringLiteral("D2")).isEmpty());
        expectApiError(await(documentsRepo(f).downloadDocument(id, false)), 404,
                       QStringLiteral("Document not found."));
    }

    // A document and its file are written and removed together.
    void failedWritesLeaveNothingHalfDone_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("failingWrite");
        // The number says which write of the operation fails. An upload writes the file and then
        // the record, a delete takes them the other way round. With 2, one write has already gone
        // through and must be undone.
        QTest::newRow("upload, the file") << "upload" << 1;
        QTest::newRow("upload, the record") << "upload" << 2;
        QTest::newRow("delete, the record") << "delete" << 1;
        QTest::newRow("delete, the file") << "delete" << 2;
    }
    void failedWritesLeaveNothingHalfDone() {
        QFETCH(QString, operation);
        QFETCH(int, failingWrite);
        GroupFixture f;
        documentGroup(f);
        const qint64 id = stored(f, QStringLiteral("D1"), false);
        // Taken once D1 is in: this is the state that a failed operation has to lead back to.
        const QVariantMap before = f.contents();
        // The wrapper counts only what goes through it. D1 was put in through the fixture's own
        // store, so the repository's first write is number 1.
        auto faulty = std::make_shared<test::FaultyStore>(f.store());
        faulty->failWrite(failingWrite);
        LocalChamaRepository repo(faulty, QStringLiteral("chair"), f.clockPtr());

        const auto outcome = operation == QLatin1String("upload") ? await(repo.uploadDocument(upload("x")))
                                                                  : await(repo.deleteDocument(id));
        // The caller gets the store's own kind of error here, unlike the refusals, which are API
        // errors with a status.
        QVERIFY(test::errorAs<StoreError>(outcome));
        QCOMPARE(f.contents(), before);
    }

    // The three documents share one date, so the order shows that the one stored last comes first.
    // D2 is confidential: a member's list leaves it out without an error, while the secretary and
    // the administrator see it.
    void visibility_data() {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("member") << "M001" << QStringList{"D3", "D1"};
        QTest::newRow("secretary") << "secretary" << QStringList{"D3", "D2", "D1"};
        QTest::newRow("administrator") << "admin" << QStringList{"D3", "D2", "D1"};
    }
    void visibility() {
        QFETCH(QString, login);
        QFETCH(QStringList, codes);
        GroupFixture f;
        documentGroup(f);
        stored(f, QStringLiteral("D1"), false);
        stored(f, QStringLiteral("D2"), true);
        stored(f, QStringLiteral("D3"), false);
        // The flag must make no difference to what a login gets to see.
        for (const bool mine : {false, true}) {
            const auto listed = await(repoFor(f, login).documents(mine));
            QVERIFY(listed.ok());
            QStringList seen;
            for (const GroupDocument& d : *listed.value)
                seen << d.code.value_or(QString());
            QCOMPARE(seen, codes);
        }
    }

    void storedRecordsReadLeniently() {
        GroupFixture f;
        documentGroup(f);
        // Without a title the file name stands in, here with its extension, unlike at an upload.
        // The code mt1 finds MT1 whatever its case, and an unknown category keeps its name but
        // gets the id 0.
        stored(f, QStringLiteral("D1"), false,
               {{QStringLiteral("title"), QVariant()},
                {QStringLiteral("category"), QStringLiteral("Receipts")}, // no longer a category
                {QStringLiteral("meetingCode"), QStringLiteral("mt1")},
                {QStringLiteral("tags"), QStringLiteral(" a ,, b,")}});
        // Having no category gives no id at all, as distinct from the 0 of an unknown one. MT9
        // belongs to no meeting, so both the meeting's id and its title stay empty.
        stored(f, QStringLiteral("D2"), false,
               {{QStringLiteral("category"), QVariant()},
                {QStringLiteral("meetingCode"), QStringLiteral("MT9")},
                {QStringLiteral("fileName"), QVariant()}});
        // Leaves a record without its file. The download at the end still succeeds, with no bytes,
        // and is named document because the record has no file name either.
        f.store().remove(QStringLiteral("documentFiles"), QStringLiteral("code"), QStringLiteral("D2"));

        const auto listed = await(repoFor(f, QStringLiteral("M001")).documents(false));
        QVERIFY(listed.ok());
        // D2 has the same date as D1 but was stored later, so it comes first.
        const GroupDocument& noFile = listed.value->at(0);
        QCOMPARE(noFile.categoryId, std::nullopt);
        QCOMPARE(noFile.category, std::nullopt);
        QCOMPARE(noFile.meetingId, std::nullopt);
        QCOMPARE(noFile.meetingTitle, std::nullopt);
        QCOMPARE(noFile.fileName, std::nullopt);
        const GroupDocument& old = listed.value->at(1);
        QCOMPARE(old.title, QStringLiteral("D1.pdf"));
        QCOMPARE(old.categoryId, std::optional<qint64>(0));
        QCOMPARE(old.category, std::optional<QString>(QStringLiteral("Receipts")));
        QCOMPARE(old.meetingId, std::optional<qint64>(1));
        QCOMPARE(old.tags, (QStringList{"a", "b"}));

        const auto file = await(repoFor(f, QStringLiteral("M001")).downloadDocument(noFile.id, true));
        QVERIFY(file.ok());
        QCOMPARE(file.value->fileName, QStringLiteral("document"));
        QCOMPARE(file.value->bytes, QByteArray());
    }
};

QTEST_GUILESS_MAIN(TestLocalDocuments)
#include "TestLocalDocuments.moc"
