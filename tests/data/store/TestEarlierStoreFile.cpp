// A group file written by an earlier build of the store (through Qt SQL's driver): the file in
// fixtures/ holds a few rows of several tables with text outside ASCII, a NULL flag, true and false
// flags, real amounts and bytes. Whatever reads the store today must read it the same.
#include "data/store/SqliteChamaStore.h"
#include "data/store/StoreSchema.h"
#include "support/SourceFile.h"
#include "support/TempDataDir.h"

#include <QFile>
#include <QTest>

using namespace vorimo;
using namespace Qt::Literals::StringLiterals;

namespace {

// A copy of the fixture in a fresh data folder, so that no test changes the committed file.
bool placeFixture(const test::TempDataDir& dir) {
    // Comes back empty when the fixture cannot be located; the return below then yields false
    // without trying to copy.
    const QString source =
        test::sourceFile(QStringLiteral("tests/data/store/fixtures/lumeko_fixture.chama.db"));
    const QString target = dir.filePath(storeFileName(QStringLiteral("Fixture.Chama")));
    // QFile::copy carries over the source's permissions, so a read-only checkout would give a
    // read-only store. Owner read and write are set explicitly because the tests also write to the
    // copy.
    return !source.isEmpty() && QFile::copy(source, target) &&
           QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
}

// The row's values in schema column order; NULL as the plain null value.
QVariantList valuesOf(const Row& row, const QString& table) {
    QVariantList out;
    for (const QString& c : StoreSchema::columns(table)) {
        // A column missing from the row gives an invalid variant, which counts as null, so it
        // cannot be told from a stored NULL here.
        const QVariant v = row.value(c);
        out << (v.isNull() ? QVariant() : v);
    }
    return out;
}

// Equal values of the same type: a number read as text, or text as a number, is a different row.
void compareRows(const QList<Row>& rows, const QString& table, const QList<QVariantList>& expected) {
    // A failed check returns from this helper only; the calling test carries on but is recorded as
    // failed.
    QCOMPARE(rows.size(), expected.size());
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QVariantList actual = valuesOf(rows[r], table);
        // Guards the indexing below. The actual side has one value per schema column, so a new
        // column in the schema needs a value in each expected row of that table.
        QCOMPARE(actual.size(), expected[r].size());
        for (qsizetype c = 0; c < actual.size(); ++c) {
            // Names the place for the failure message, counting rows from 1, for example
            // "loans.reducing of row 2".
            const QString where = table + QLatin1Char('.') + StoreSchema::columns(table).at(c) +
                                  QStringLiteral(" of row ") + QString::number(r + 1);
            // Nulls are settled first: both sides must agree, and a null pair then skips the type
            // and value checks.
            QVERIFY2(actual[c].isNull() == expected[r][c].isNull(), qPrintable(where));
            if (expected[r][c].isNull())
                continue;
            // QVariant's == converts between numeric types, so a qlonglong 5 equals a double 5.0.
            // Comparing the type ids first makes that a failure.
            QVERIFY2(actual[c].typeId() == expected[r][c].typeId(), qPrintable(where));
            QVERIFY2(actual[c] == expected[r][c],
                     qPrintable(where + QStringLiteral(": ") + actual[c].toString()));
        }
    }
}

const QVariant N; // NULL

// A plain literal such as 1 would make an int variant and fail the type check in compareRows(),
// since whole numbers are read as qlonglong.
QVariant i64(qint64 v) {
    return QVariant(qlonglong(v));
}

} // namespace

class TestEarlierStoreFile final : public QObject {
    Q_OBJECT

private slots:
    // Opening must find the copied file under the tenant's name and use it as it is: `created`
    // stays false and the two members are there. The tenant name comes back in lower case.
    void opensWithoutAnyStep() {
        test::TempDataDir dir;
        QVERIFY(placeFixture(dir));
        const OpenedStore opened = openSqliteStore(QStringLiteral("Fixture.Chama"));
        QVERIFY(!opened.created);
        QCOMPARE(opened.store->tenant(), QString("fixture.chama"));
        QCOMPARE(opened.store->rows("members").size(), 2);
    }

    void readsEveryValueAsWritten_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QList<QVariantList>>("expected");
        QTest::newRow("params") << "params"
                                << QList<QVariantList>{
                                       {i64(1), "WelfareClaimType", "Bereavement", N, i64(1), N},
                                       {i64(2), "DocumentCategory", "Minutes", "x", i64(2), u"ünïcode"_s}};
        // SQLite has no boolean storage class, so the flag in the last column has to be turned
        // into a bool on reading; a 1 or 0 left as a number would fail the type check.
        QTest::newRow("users") << "users"
                               << QList<QVariantList>{
                                      {i64(1), "admin", u"Ádmin Ñandú"_s, "admin", N,
                                       "c2FsdA==", "aGFzaA==", true},
                                      {i64(2), "M002", N, "member,treasurer", "M002", "s2", "h2", false}};
        QTest::newRow("members") << "members"
                                 << QList<QVariantList>{{i64(1), "M001", u"Wanjirũ"_s, N, "Njoroge",
                                                         "0712345678", N, "2021-01-05", "Active",
                                                         "2026-01-02T10:00:00"},
                                                        {i64(2), "M002", u"Zoë"_s, u"日本"_s, "Otieno", N,
                                                         "zoe@example.org", N, N, N}};
        // 2000.0 is written as a double on purpose: a real column with a whole amount must still
        // read as a double, not as an integer.
        QTest::newRow("contributions")
            << "contributions"
            << QList<QVariantList>{{i64(1), "C-1", "M001", i64(1), 1500.5, "2026-01-31", "Paid", N, N},
                                   {i64(2), "C-2", "M002", i64(2), 2000.0, N, N, u"Ahadi ya mwezi — 😀"_s, N}};
        QTest::newRow("loans") << "loans"
                               << QList<QVariantList>{{i64(1), "L-1", "M001", 10000.0, 0.07, 700.25, N, N, N,
                                                       "2026-02-01", "2026-03-01", "Active", true, N, N},
                                                      // reducing: stored NULL, read as false
                                                      {i64(2), "L-2", "M002", 500.0, 0.1, N, N, N, N, N, N,
                                                       "Active", false, N, N}};
        QTest::newRow("repayments") << "repayments"
                                    << QList<QVariantList>{
                                           {i64(1), "R-1", "L-1", 1234.56, "2026-02-15", N, N}};
        QTest::newRow("meetings") << "meetings"
                                  << QList<QVariantList>{{i64(1), "MT-1", "Mkutano wa Januari", "2026-01-10",
                                                          "Kisumu", N, N, N, N}};
        QTest::newRow("documents") << "documents"
                                   << QList<QVariantList>{{i64(1), "DOC-1", "Minutes", N, N, N, N, true,
                                                           "MT-1", "minutes.pdf", i64(5), N, N}};
        // The length is given because the bytes contain a zero: "%PDF" is 4 bytes, then 0x00 and
        // 0xff make 6. Without it the array would end after "%PDF".
        QTest::newRow("documentFiles")
            << "documentFiles" << QList<QVariantList>{{i64(1), "DOC-1", QByteArray("%PDF\x00\xff", 6)}};
        // A table without rows must read as an empty list, through rows() and through scan()
        // alike.
        QTest::newRow("fines, empty") << "fines" << QList<QVariantList>{};
    }
    void readsEveryValueAsWritten() {
        QFETCH(QString, table);
        QFETCH(QList<QVariantList>, expected);
        // Declared before the store and so destroyed after it: the folder stays in place as long
        // as the store is open.
        test::TempDataDir dir;
        QVERIFY(placeFixture(dir));
        const auto store = openSqliteStore(QStringLiteral("Fixture.Chama")).store;
        compareRows(store->rows(table), table, expected);
        // A scan shows the same values.
        QList<Row> scanned;
        const QStringList& columns = StoreSchema::columns(table);
        // The cursor gives values by position, in the order of StoreSchema::columns(). They are
        // gathered under their column names so that compareRows() can treat both ways of reading
        // alike.
        store->scan(table, [&](const RowCursor& cursor) {
            Row row;
            for (qsizetype c = 0; c < columns.size(); ++c)
                row.insert(columns.at(c), cursor.value(int(c)));
            scanned << row;
        });
        compareRows(scanned, table, expected);
    }

    // Reads single entries without loading whole tables. The keys are given in another case than
    // the stored ones, "doc-1" for "DOC-1" and "ADMIN" for "admin", and must still match.
    void metaAndSingleValues() {
        test::TempDataDir dir;
        QVERIFY(placeFixture(dir));
        const auto store = openSqliteStore(QStringLiteral("Fixture.Chama")).store;
        QCOMPARE(store->meta("chama_name").value_or(QString()), u"Umoja wa Akiba — Kikundi"_s);
        // The rules come back as the exact text written, "1000.0" included, and are not parsed and
        // formatted again.
        QCOMPARE(store->meta("rules").value_or(QString()),
                 QString("{\"minimumContribution\":1000.0,\"loanMultiplier\":2}"));
        // A key that was never stored gives no value at all, which callers can tell from an empty
        // text.
        QVERIFY(!store->meta("currency").has_value());
        QCOMPARE(store->value("documentFiles", "code", "doc-1", "bytes").toByteArray(),
                 QByteArray("%PDF\x00\xff", 6));
        QCOMPARE(store->value("users", "userName", "ADMIN", "mustChangePassword"), QVariant(true));
        // Stored as NULL by the earlier version; a flag reads it as false.
        QCOMPARE(store->value("loans", "code", "l-2", "reducing"), QVariant(false));
        QCOMPARE(store->value("members", "memberNumber", "m002", "middleName").toString(), u"日本"_s);
    }

    void writesAfterTheEarlierRows() {
        test::TempDataDir dir;
        QVERIFY(placeFixture(dir));
        const auto store = openSqliteStore(QStringLiteral("Fixture.Chama")).store;
        // The file already holds ids 1 and 2, so numbering continues with 3.
        QCOMPARE(store->insert("members", Row{{"memberNumber", "M003"}, {"firstName", u"Ğül"_s}}), 3);
        // Keys are unique without regard to case: "m001" collides with the stored "M001" and the
        // insert throws.
        QVERIFY_THROWS_EXCEPTION(StoreError, store->insert("members", Row{{"memberNumber", "m001"}}));
        // The result is the number of rows changed. The lower-case key finds "M001" here too.
        QCOMPARE(store->update("members", "memberNumber", "m001", Row{{"surname", u"Kamau–Njoroge"_s}}), 1);
        // Renaming a member's key also has to reach the rows that refer to it; the second
        // contribution and the second user are checked for the new number.
        store->renameKey("members", "M002", "M020");
        QCOMPARE(store->rows("contributions").at(1).value("memberNumber").toString(), QString("M020"));
        QCOMPARE(store->rows("users").at(1).value("memberNumber").toString(), QString("M020"));
        // Rows come in id order, so index 0 is the updated member and index 2 the one inserted
        // above.
        QCOMPARE(store->rows("members").at(0).value("surname").toString(), u"Kamau–Njoroge"_s);
        QCOMPARE(store->rows("members").at(2).value("firstName").toString(), u"Ğül"_s);
    }
};

QTEST_GUILESS_MAIN(TestEarlierStoreFile)
#include "TestEarlierStoreFile.moc"
