/*
 * Exercises the SQLite-backed store from file naming and schema through reads, writes, key renames
 * and change counting. Tests that open a store first create a temporary data directory, then open
 * the tenant's file with openSqliteStore and compare what the store returns with expected values
 * or with raw SQL run on its own connection. Scan and insertRecords tests often run twice, once on
 * the store itself and once through RowsOnlyStore, so that the general ChamaStore path and the
 * SQLite path must agree. The free helpers turn tables, rows and cursors into plain lists that can
 * be compared. No state is kept between tests.
 */
#include "data/store/EntityDef.h"
#include "data/store/SqliteChamaStore.h"
#include "data/store/StoreSchema.h"
#include "support/ForwardingStore.h"
#include "support/TempDataDir.h"

#include <QTest>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

using namespace vorimo;

namespace {

// The first column of every row the statement answers, as text.
QStringList textsOf(SQLite::Database& db, const QString& sql, int column = 0) {
    SQLite::Statement q(db, sql.toStdString());
    QStringList out;
    while (q.executeStep())
        out << QString::fromStdString(q.getColumn(column).getString());
    return out;
}

// An answer without rows gives an empty string rather than an out-of-range access, because
// QStringList::value falls back to a default.
QString scalar(SQLite::Database& db, const QString& sql) {
    return textsOf(db, sql).value(0);
}

// SQLite's own entries begin with sqlite_, among them the automatic indexes behind unique
// constraints. Leaving them out means the list holds what the schema created by name, in name
// order, ready to compare with a sorted list.
QStringList names(SQLite::Database& db, const char* type) {
    return textsOf(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = '%1' AND name NOT LIKE "
                                      "'sqlite_%' ORDER BY name")
                           .arg(QLatin1String(type)));
}

QStringList columnsOf(SQLite::Database& db, const QString& table) {
    return textsOf(db, QStringLiteral("PRAGMA table_info(%1)").arg(table), 1);
}

// A table as the file holds it, in one line: each column with its type, NOT NULL, default and key,
// then each unique constraint with its column's collation.
QString schemaLineOfStoreTest(SQLite::Database& db, const QString& table) {
    QStringList parts;
    SQLite::Statement columns(db, "SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?)");
    columns.bind(1, table.toStdString());
    while (columns.executeStep()) {
        QString c = QString::fromStdString(columns.getColumn(0).getString()) + QLatin1Char(' ') +
                    QString::fromStdString(columns.getColumn(1).getString());
        if (columns.getColumn(2).getInt())
            c += QStringLiteral(" NOT NULL");
        // The default is given as the SQL text it was declared with, and NULL means that none was
        // declared. A declared default of 0 therefore adds " DEFAULT 0" to the line.
        if (!columns.getColumn(3).isNull())
            c += QStringLiteral(" DEFAULT ") + QString::fromStdString(columns.getColumn(3).getString());
        // This field is 0 for a column outside the primary key and otherwise its position within
        // the key, so testing for non-zero is enough.
        if (columns.getColumn(4).getInt())
            c += QStringLiteral(" PRIMARY KEY");
        parts << c;
    }
    // Starts from each unique index of the table and lists its key columns. The x.key condition
    // drops the auxiliary rowid entry that index_xinfo also reports. For the meta table this
    // yields "UNIQUE(key BINARY)" from the index behind its text primary key, while an INTEGER
    // PRIMARY KEY has no separate index and adds nothing.
    SQLite::Statement uniques(db,
                              "SELECT l.name, x.name, x.coll FROM pragma_index_list(?) AS l, "
                              "pragma_index_xinfo(l.name) AS x WHERE l.\"unique\" AND x.key ORDER BY l.name");
    uniques.bind(1, table.toStdString());
    while (uniques.executeStep())
        parts << QStringLiteral("UNIQUE(%1 %2)")
                     .arg(QString::fromStdString(uniques.getColumn(1).getString()),
                          QString::fromStdString(uniques.getColumn(2).getString()));
    return parts.join(QStringLiteral(", "));
}

// Lists the columns declared NOT NULL, read from field 3 of table_info. An INTEGER PRIMARY KEY
// without an explicit NOT NULL is not reported, so id does not appear.
QStringList requiredColumns(SQLite::Database& db, const QString& table) {
    SQLite::Statement q(db, QStringLiteral("PRAGMA table_info(%1)").arg(table).toStdString());
    QStringList out;
    while (q.executeStep())
        if (q.getColumn(3).getInt() != 0)
            out << QString::fromStdString(q.getColumn(1).getString());
    return out;
}

int versionOf(SQLite::Database& db) {
    return db.execAndGet("PRAGMA user_version").getInt();
}

void execOrFail(SQLite::Database& db, const QString& sql) {
    // Turns an SQLite exception into a test failure that shows the statement and the reason. QFAIL
    // returns from this function only, so the caller goes on to its next line with the failure
    // already recorded.
    try {
        db.exec(sql.toStdString());
    } catch (const SQLite::Exception& e) {
        QFAIL(qPrintable(sql + ": " + e.what()));
    }
}

// Writes a file as an older release left it: the version-3 schema less what came later.
void writeOldFile(const QString& path, int version) {
    // The connection is local to the function and closes when it returns, which leaves the file
    // free for the store that the test opens next.
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    for (const QString& sql : StoreSchema::createStatements())
        execOrFail(db, sql);
    // Both document tables go for either version, because they arrive with version 3. A version 2
    // file thus differs from the present schema by these two tables alone, and a version 1 file
    // also loses the three columns dropped below.
    execOrFail(db, "DROP TABLE documents");
    execOrFail(db, "DROP TABLE documentFiles");
    if (version < 2) {
        execOrFail(db, "ALTER TABLE payouts DROP COLUMN status");
        execOrFail(db, "ALTER TABLE loanApplications DROP COLUMN interestRate");
        execOrFail(db, "ALTER TABLE loanApplications DROP COLUMN reducing");
    }
    // One row of data lets the test show that an upgrade keeps what the file already held.
    execOrFail(db, "INSERT INTO members (memberNumber, firstName) VALUES ('M001', 'Achieng')");
    // The stamp must agree with what was dropped above. A file stamped 1 that still had
    // payouts.status could not show that the upgrade adds the column.
    execOrFail(db, QStringLiteral("PRAGMA user_version = %1").arg(version));
}

// Builds the smallest member row the tests need. Only the number matters to the table, being the
// NOT NULL unique key; the name is there to be read back or changed.
Row member(const QString& number, const QString& name = "Wanjiru") {
    return Row{{"memberNumber", number}, {"firstName", name}};
}

// A store that has only rows(): it scans through ChamaStore's own implementation.
class RowsOnlyStore final : public test::ForwardingStore {
public:
    explicit RowsOnlyStore(ChamaStore& inner)
        : ForwardingStore(inner) {}
    using ForwardingStore::scan;
    // The qualified call skips virtual dispatch, so the base class's general scan runs instead of
    // the wrapped store's. The using declaration above keeps the other scan overloads visible,
    // since an override would otherwise hide every base overload of the same name, including the
    // one that takes just a table and a visitor.
    void scan(const QString& table, const QStringList& columns,
              const std::function<void(const RowCursor&)>& visit) override {
        ChamaStore::scan(table, columns, visit);
    }
    qsizetype rowCountHint(const QString& table) override { return ChamaStore::rowCountHint(table); }
};

// Every row of the table as a scan shows it, column by column in schema order.
QList<QVariantList> scanned(ChamaStore& store, const QString& table) {
    const QStringList& columns = StoreSchema::columns(table);
    QList<int> index;
    for (const QString& c : columns)
        index << RowCursor::column(table, c);
    QList<QVariantList> out;
    store.scan(table, [&](const RowCursor& cursor) {
        QVariantList values;
        for (int i : std::as_const(index))
            values << cursor.value(i);
        out << values;
    });
    return out;
}

// Puts rows in the same column order that scanned() uses, so both can be compared position by
// position. A column missing from a row becomes an invalid QVariant.
QList<QVariantList> asLists(const QList<Row>& rows, const QString& table) {
    QList<QVariantList> out;
    for (const Row& row : rows) {
        QVariantList values;
        for (const QString& c : StoreSchema::columns(table))
            values << row.value(c);
        out << values;
    }
    return out;
}

// Equal values of the same kind: a number read as text, or text as a number, is a different row.
void compareExactly(const QList<QVariantList>& actual, const QList<QVariantList>& expected) {
    QCOMPARE(actual.size(), expected.size());
    for (qsizetype r = 0; r < actual.size(); ++r) {
        QCOMPARE(actual[r].size(), expected[r].size());
        for (qsizetype c = 0; c < actual[r].size(); ++c) {
            QCOMPARE(actual[r][c].typeId(), expected[r][c].typeId());
            QCOMPARE(actual[r][c], expected[r][c]);
        }
    }
}

} // namespace

// Qt Test runs each private slot as a test, in declaration order. A slot whose name ends in _data
// is not a test itself but fills the table of rows for the slot of the same name without the
// suffix, which then runs once per row and reads its fields with QFETCH.
class TestSqliteChamaStore final : public QObject {
    Q_OBJECT

private slots:
    void fileName_data() {
        QTest::addColumn<QString>("tenant");
        QTest::addColumn<QString>("file");
        QTest::newRow("plain") << "demo.chama"
                               << "lumeko_demo.chama.db";
        QTest::newRow("upper case") << "Demo.Chama"
                                    << "lumeko_demo.chama.db";
        QTest::newRow("space and case") << "Demo Group.Org"
                                        << "lumeko_demo_group.org.db";
        // Each character outside the kept set becomes one underscore, without merging neighbours.
        // Here the slash, backslash, colon, hyphen and the accented letter are all replaced, so
        // the last two give the double underscore before ".db".
        QTest::newRow("other characters") << "a/b\\c:d-é"
                                          << "lumeko_a_b_c_d__.db";
        QTest::newRow("digits kept") << "group42.ke"
                                     << "lumeko_group42.ke.db";
    }
    void fileName() {
        QFETCH(QString, tenant);
        QFETCH(QString, file);
        QCOMPARE(storeFileName(tenant), file);
    }

    // The mapping to file names is not one to one: the space in "a.b c" becomes an underscore, so
    // both tenants arrive at lumeko_a.b_c.db. Code that needs distinct files must choose tenant
    // names that differ within the kept characters.
    void tenantsDifferingOutsideTheSetShareAFile() {
        QCOMPARE(storeFileName("a.b c"), storeFileName("a.b_c"));
    }

    void newFileHasTheFullSchema() {
        test::TempDataDir dir;
        // The directory object is declared before the store, here and in the other tests, so it
        // exists when the path is worked out and is destroyed only after the store has closed its
        // file.
        const OpenedStore opened = openSqliteStore("Demo Group.Org");
        QVERIFY(opened.created);
        // The tenant is lower-cased but keeps its space, whereas the file name has an underscore
        // in its place. The two forms are not interchangeable.
        QCOMPARE(opened.store->tenant(), QString("demo group.org"));
        QCOMPARE(opened.store->path(), dir.filePath("lumeko_demo_group.org.db"));
        SQLite::Database& db = opened.store->database();
        QStringList tables = StoreSchema::tables();
        // The schema lists its tables in its own order while names() answers in name order, so the
        // expected list is sorted first.
        tables.sort();
        QCOMPARE(names(db, "table"), tables);
        QCOMPARE(tables.size(), 15);
        // These are the indexes on referring columns, such as a loan's memberNumber. The indexes
        // that enforce unique keys are not listed, because SQLite makes them itself under reserved
        // names.
        QCOMPARE(names(db, "index"),
                 (QStringList{"ix_contributions_memberNumber", "ix_fines_memberNumber",
                              "ix_loanApplications_loanCode", "ix_loanApplications_memberNumber",
                              "ix_loans_memberNumber", "ix_payouts_memberNumber", "ix_repayments_loanCode",
                              "ix_welfareClaims_memberNumber"}));
        QCOMPARE(versionOf(db), 3);
        for (const QString& table : StoreSchema::tables())
            if (table != "meta")
                QCOMPARE(columnsOf(db, table), StoreSchema::columns(table));
        QCOMPARE(columnsOf(db, "loans").last(), QString("updatedAt"));
    }

    // The schema of a new file written out here, apart from the tables that build it, so that a
    // wrong column, kind or constraint in the entity table shows.
    void newFileHoldsTheWrittenSchema_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("schema");
        // These pieces are shared by the rows below: every table but meta starts with the same id
        // column, and the entity tables and users end with a unique key that ignores letter case.
        // The strings must match schemaLineOfStoreTest character by character, commas and spaces
        // included.
        const QString id = "id INTEGER PRIMARY KEY, ";
        const QString key = " NOT NULL";
        const auto unique = [](const char* column) {
            return QStringLiteral(", UNIQUE(%1 NOCASE)").arg(column);
        };
        QTest::newRow("meta") << "meta"
                              << "key TEXT PRIMARY KEY, value TEXT, UNIQUE(key BINARY)";
        QTest::newRow("params") << "params"
                                << id + "kind TEXT NOT NULL, name TEXT NOT NULL, flag TEXT, "
                                        "sortOrder INTEGER NOT NULL DEFAULT 0, extra TEXT";
        QTest::newRow("users")
            << "users"
            << id +
                   "userName TEXT NOT NULL, displayName TEXT, role TEXT NOT NULL, "
                   "memberNumber TEXT, passwordSalt TEXT NOT NULL, passwordHash TEXT NOT NULL, "
                   "mustChangePassword INTEGER NOT NULL DEFAULT 0" +
                   unique("userName");
        QTest::newRow("members")
            << "members"
            << id + "memberNumber TEXT" + key +
                   ", firstName TEXT, middleName TEXT, surname TEXT, phone TEXT, email TEXT, "
                   "startDate TEXT, status TEXT, updatedAt TEXT" +
                   unique("memberNumber");
        QTest::newRow("contributions")
            << "contributions"
            << id + "code TEXT" + key +
                   ", memberNumber TEXT, month INTEGER, amount REAL, paidOn TEXT, status TEXT, notes TEXT, "
                   "updatedAt TEXT" +
                   unique("code");
        QTest::newRow("loans")
            << "loans"
            << id + "code TEXT" + key +
                   ", memberNumber TEXT, amount REAL, interestRate REAL, interest REAL, "
                   "penaltyFine REAL, freshDisbursement REAL, rolledAmount REAL, dateIssued TEXT, "
                   "dueDate TEXT, status TEXT, reducing INTEGER, notes TEXT, updatedAt TEXT" +
                   unique("code");
        QTest::newRow("repayments")
            << "repayments"
            << id + "code TEXT" + key +
                   ", loanCode TEXT, amount REAL, paidOn TEXT, notes TEXT, updatedAt TEXT" + unique("code");
        QTest::newRow("payouts") << "payouts"
                                 << id + "code TEXT" + key +
                                        ", memberNumber TEXT, month INTEGER, amount REAL, serviceFee REAL, "
                                        "paidOn TEXT, status TEXT, notes TEXT, updatedAt TEXT" +
                                        unique("code");
        QTest::newRow("fines")
            << "fines"
            << id + "code TEXT" + key +
                   ", memberNumber TEXT, amount REAL, amountPaid REAL, date TEXT, paidOn TEXT, "
                   "reason TEXT, updatedAt TEXT" +
                   unique("code");
        QTest::newRow("expenses") << "expenses"
                                  << id + "code TEXT" + key +
                                         ", description TEXT, quantity REAL, unitPrice REAL, totalCost REAL, "
                                         "paidOn TEXT, notes TEXT, updatedAt TEXT" +
                                         unique("code");
        QTest::newRow("loanApplications")
            << "loanApplications"
            << id + "code TEXT" + key +
                   ", memberNumber TEXT, amount REAL, months INTEGER, purpose TEXT, appliedOn TEXT, status "
                   "TEXT, "
                   "decisionNotes TEXT, loanCode TEXT, interestRate REAL, reducing INTEGER, updatedAt TEXT" +
                   unique("code");
        QTest::newRow("welfareClaims")
            << "welfareClaims"
            << id + "code TEXT" + key +
                   ", memberNumber TEXT, type TEXT, description TEXT, amountRequested REAL, amountApproved "
                   "REAL, "
                   "status TEXT, submittedOn TEXT, decisionNotes TEXT, paidOn TEXT, updatedAt TEXT" +
                   unique("code");
        QTest::newRow("meetings") << "meetings"
                                  << id + "code TEXT" + key +
                                         ", title TEXT, date TEXT, venue TEXT, status TEXT, agenda TEXT, "
                                         "minutes TEXT, updatedAt TEXT" +
                                         unique("code");
        // Unlike the entity tables, documents and documentFiles compare their codes with BINARY
        // collation, so codes that differ only in letter case are different keys. The two numeric
        // NOT NULL columns carry a default of 0 and may be left out of an insert.
        QTest::newRow("documents")
            << "documents"
            << id + "code TEXT NOT NULL, title TEXT, category TEXT, date TEXT, description TEXT, tags TEXT, "
                    "isConfidential INTEGER NOT NULL DEFAULT 0, meetingCode TEXT, fileName TEXT, "
                    "fileSize INTEGER NOT NULL DEFAULT 0, uploadedBy TEXT, updatedAt TEXT, UNIQUE(code "
                    "BINARY)";
        QTest::newRow("documentFiles")
            << "documentFiles" << id + "code TEXT NOT NULL, bytes BLOB, UNIQUE(code BINARY)";
    }
    void newFileHoldsTheWrittenSchema() {
        QFETCH(QString, table);
        QFETCH(QString, schema);
        test::TempDataDir dir;
        const OpenedStore opened = openSqliteStore("schema.ke");
        SQLite::Database& db = opened.store->database();
        QCOMPARE(schemaLineOfStoreTest(db, table), schema);
        // Fifteen tables, and only these indexes besides the unique constraints'.
        QCOMPARE(names(db, "table"),
                 (QStringList{"contributions", "documentFiles", "documents", "expenses", "fines",
                              "loanApplications", "loans", "meetings", "members", "meta", "params", "payouts",
                              "repayments", "users", "welfareClaims"}));
        // An index that SQLite makes for a constraint has no SQL text of its own, so the IS NOT
        // NULL condition leaves just those made by a CREATE INDEX statement. Comparing the whole
        // statement also pins the table and column each one covers.
        SQLite::Statement indexes(db,
                                  "SELECT name, tbl_name, sql FROM sqlite_master WHERE type = 'index' AND "
                                  "sql IS NOT NULL ORDER BY name");
        QStringList found;
        while (indexes.executeStep())
            found << QString::fromStdString(indexes.getColumn(2).getString());
        QCOMPARE(found, (QStringList{
                            "CREATE INDEX ix_contributions_memberNumber ON contributions(memberNumber)",
                            "CREATE INDEX ix_fines_memberNumber ON fines(memberNumber)",
                            "CREATE INDEX ix_loanApplications_loanCode ON loanApplications(loanCode)",
                            "CREATE INDEX ix_loanApplications_memberNumber ON loanApplications(memberNumber)",
                            "CREATE INDEX ix_loans_memberNumber ON loans(memberNumber)",
                            "CREATE INDEX ix_payouts_memberNumber ON payouts(memberNumber)",
                            "CREATE INDEX ix_repayments_loanCode ON repayments(loanCode)",
                            "CREATE INDEX ix_welfareClaims_memberNumber ON welfareClaims(memberNumber)",
                        }));
    }

    void reopenRunsNoStep() {
        test::TempDataDir dir;
        {
            // The inner block closes the first store before the second opens, so the row is read
            // back from the file and not through a connection still in use.
            auto first = openSqliteStore("demo.chama");
            first.store->insert("members", member("M001"));
        }
        const OpenedStore again = openSqliteStore("demo.chama");
        QVERIFY(!again.created);
        QCOMPARE(again.store->rows("members").size(), 1);
        QCOMPARE(versionOf(again.store->database()), 3);
    }

    void upgradeOlderFiles_data() {
        QTest::addColumn<int>("version");
        // Version 1 has to pass through both changes, the added columns and the added document
        // tables, while version 2 needs only the tables. Both must end at version 3.
        QTest::newRow("version 1") << 1;
        QTest::newRow("version 2") << 2;
    }
    void upgradeOlderFiles() {
        QFETCH(int, version);
        test::TempDataDir dir;
        // The file is written under the name that storeFileName gives for "old.ke". With any other
        // name the store would find no file, create a new one, and fail the check on created.
        writeOldFile(dir.filePath("lumeko_old.ke.db"), version);
        const OpenedStore opened = openSqliteStore("old.ke");
        QVERIFY(!opened.created);
        SQLite::Database& db = opened.store->database();
        QCOMPARE(versionOf(db), 3);
        QVERIFY(columnsOf(db, "payouts").contains("status"));
        QVERIFY(columnsOf(db, "loanApplications").contains("interestRate"));
        QVERIFY(columnsOf(db, "loanApplications").contains("reducing"));
        // Comparing complete column lists shows that tables added by an upgrade have the same
        // columns, in the same order, as those of a new file.
        QCOMPARE(columnsOf(db, "documents"), StoreSchema::columns("documents"));
        QCOMPARE(columnsOf(db, "documentFiles"), StoreSchema::columns("documentFiles"));
        QCOMPARE(opened.store->rows("members").size(), 1); // rows stay as they were
    }

    void newerFileKeepsItsVersion() {
        test::TempDataDir dir;
        {
            auto s = openSqliteStore("next.ke");
            // Stamps the file one above the version this code writes. Opening it again must
            // neither refuse the file nor set the number back to 3, since a lowered number would
            // make a later program repeat steps the file has already had.
            execOrFail(s.store->database(), "PRAGMA user_version = 4");
        }
        const OpenedStore opened = openSqliteStore("next.ke");
        QVERIFY(!opened.created);
        QCOMPARE(versionOf(opened.store->database()), 4);
    }

    void keysAreUniqueWithoutRegardToCase() {
        test::TempDataDir dir;
        auto store = openSqliteStore("t").store;
        store->insert("members", member("M001"));
        // The key differs from the stored M001 only in letter case. The NOCASE constraint makes
        // that a duplicate, and the store reports it as StoreError and not as an SQLite exception.
        QVERIFY_THROWS_EXCEPTION(StoreError, store->insert("members", member("m001")));
        store->insert("documents", Row{{"code", "DOC-a"}});
        store->insert("documents", Row{{"code", "DOC-A"}}); // documents differ: case counts
        QCOMPARE(store->rows("documents").size(), 2);
        // All four NOT NULL columns of users without a default are given, so that the second
        // insert can fail only because "ADMIN" repeats "Admin".
        store->insert(
            "users",
            Row{{"userName", "Admin"}, {"role", "admin"}, {"passwordSalt", "s"}, {"passwordHash", "h"}});
        QVERIFY_THROWS_EXCEPTION(StoreError, store->insert("users", Row{{"userName", "ADMIN"},
                                                                        {"role", "admin"},
                                                                        {"passwordSalt", "s"},
                                                                        {"passwordHash", "h"}}));
    }

    // A flag reads as true only for a stored true or 1. The number 2, the text "true" and NULL all
    // read as false, so a flag column never hands out a null or a non-boolean value here.
    void flags_data() {
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<QVariant>("readBack");
        QTest::newRow("true") << QVariant(true) << QVariant(true);
        QTest::newRow("false") << QVariant(false) << QVariant(false);
        QTest::newRow("integer 1") << QVariant(1) << QVariant(true);
        QTest::newRow("integer 0") << QVariant(0) << QVariant(false);
        QTest::newRow("integer 2") << QVariant(2) << QVariant(false);
        QTest::newRow("text true") << QVariant("true") << QVariant(false);
        QTest::newRow("null reads false") << QVariant() << QVariant(false);
    }
    void flags() {
        QFETCH(QVariant, written);
        QFETCH(QVariant, readBack);
        test::TempDataDir dir;
        auto store = openSqliteStore("t").store;
        store->insert("loans", Row{{"code", "L1"}, {"reducing", written}});
        const Row row = store->rows("loans").first();
        QCOMPARE(row.value("reducing"), readBack);
        // The single-value lookup must convert flags just as rows() does. It also finds L1 by
        // "l1", since the key match ignores letter case.
        QCOMPARE(store->value("loans", "code", "l1", "reducing"), readBack);
        // Booleans are stored as integers, and only in flag columns.
        if (written.typeId() == QMetaType::Bool)
            QCOMPARE(scalar(store->database(), "SELECT typeof(reducing) FROM loans"), QString("integer"));
    }

    void scanShowsWhatRowsReads_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("rowsOnly");
        // Makes two test rows per table, one for each scan path, so a table added to the schema is
        // covered without any change here. The meta table is left out because it holds key and
        // value pairs and has no id column.
        for (const QString& table : StoreSchema::tables()) {
            if (table == QLatin1String("meta"))
                continue;
            QTest::newRow(qPrintable(table + " sqlite")) << table << false;
            QTest::newRow(qPrintable(table + " over rows")) << table << true;
        }
    }
    void scanShowsWhatRowsReads() {
        QFETCH(QString, table);
        QFETCH(bool, rowsOnly);
        test::TempDataDir dir;
        auto store = openSqliteStore("t").store;
        // Three rows of every kind of value: text, numbers (whole and real), and NULL wherever the
        // table allows it.
        const QStringList columns = StoreSchema::columns(table).mid(1);
        // NOT NULL columns are read from the file and not listed by hand, so the sparse rows stay
        // insertable when a table gains one.
        const QStringList required = requiredColumns(store->database(), table);
        // Fills just the first column and the required ones and leaves the others NULL. The tag
        // goes into the key as well, so "r2-code" and "r3-code" do not collide under the unique
        // constraint.
        const auto sparse = [&](const QString& tag) {
            Row row;
            for (const QString& c : columns)
                if (c == columns.first() || required.contains(c))
                    row.insert(c, tag + c);
            return row;
        };
        QList<Row> written{{}, {}, sparse("r2-")};
        // Row 0 puts text in every column, even numeric ones, where SQLite keeps text that is no
        // number as text. Row 1 alternates kinds by position: column 0 gets the integer 1, column
        // 1 the real 1.5, column 2 the integer 3, column 3 the real 3.5.
        for (qsizetype c = 0; c < columns.size(); ++c) {
            written[0].insert(columns[c], QStringLiteral("r0-%1").arg(columns[c]));
            written[1].insert(columns[c], c % 2 ? QVariant(c + 0.5) : QVariant(qint64(c + 1)));
        }
        store->insertAll(table, written);
        RowsOnlyStore viaRows(*store);
        ChamaStore& scanning = rowsOnly ? static_cast<ChamaStore&>(viaRows) : *store;
        const QList<QVariantList> expected = asLists(store->rows(table), table);
        // Guards the comparison that follows: two empty lists would also be equal.
        QCOMPARE(expected.size(), 3);
        compareExactly(scanned(scanning, table), expected);
        // The cached statement reads the table afresh.
        store->insert(table, sparse("r3-"));
        // A row was added since the first scan, so a statement that was not reset, or a result
        // kept from before, would give three rows here and not four.
        compareExactly(scanned(scanning, table), asLists(store->rows(table), table));
    }

    // A scan shows a stored text's own UTF-8 bytes, which say what value() says; never those of a
    // number, a NULL or a flag, even one stored as text.
    void scanShowsTextAsItsUtf8() {
        test::TempDataDir dir;
        auto store = openSqliteStore("t").store;
        // The first row covers text that is easily mishandled: letters outside ASCII, a trailing
        // no-break space, an empty string that must not turn into NULL, text in a REAL column, and
        // text in a flag column. The second holds real numbers and a true flag, which must offer
        // no bytes.
        store->insertAll("loans",
                         {Row{{"code", QString::fromUtf8("L\u00e9 \u00a0")},
                              {"notes", ""},
                              {"status", QString::fromUtf8("\u6e08")},
                              {"amount", "n/a"},
                              {"reducing", "yes"}},
                          Row{{"code", "L2"}, {"amount", 12.5}, {"interest", 3}, {"reducing", true}}});
        const QStringList& columns = StoreSchema::columns("loans");
        int texts = 0;
        store->scan("loans", [&](const RowCursor& row) {
            for (qsizetype c = 0; c < columns.size(); ++c) {
                const QVariant v = row.value(int(c));
                // The view points at bytes the cursor gives for the current row, so it is compared
                // within the visit and not kept.
                const std::optional<QByteArrayView> bytes = row.utf8(int(c));
                const bool text = v.typeId() == QMetaType::QString;
                QCOMPARE(bytes.has_value(), text);
                if (bytes) {
                    QCOMPARE(QString::fromUtf8(*bytes), v.toString());
                    ++texts;
                }
            }
            // Positions just outside the table, on either side, must answer with nothing. This
            // matters because RowCursor::column returns -1 for an unknown name, and that value may
            // be passed straight on.
            QVERIFY(!row.utf8(-1) && !row.utf8(int(columns.size())));
        });
        QCOMPARE(texts, 5); // code, notes, status and the amount that is no number, then a code
        RowsOnlyStore viaRows(*store);
        // The general scan gives no bytes even for a text column. Code that reads utf8() must
        // therefore be ready to fall back on value() or text().
        viaRows.scan("loans", [](const RowCursor& row) { QVERIFY(!row.utf8(0)); });
    }

    // Uses the same cases as the flags test, so a cursor and rows() are held to one meaning of a
    // flag.
    void scanReadsFlags_data() { flags_data(); }
    void scanReadsFlags() {
        QFETCH(QVariant, written);
        QFETCH(QVariant, readBack);
        test::TempDataDir dir;
        auto store = openSqliteStore("t").store;
        store->insert("loans", Row{{"code", "L1"}, {"reducing", written}});
        const int reducing = RowCursor::column("loans", "reducing");
        const int code = RowCursor::column("loans", "code");
        int seen = 0;
        store->scan("loans", [&](const RowCursor& row) {
            ++seen;
            QCOMPARE(row.value(reducing), readBack);
            // The readBack value is a boolean in every case, even for a stored NULL. A NULL flag
            // therefore counts as false and not as null for the cursor: isNull() answers false and
            // flag() holds false, where the notes column checked below does report null.
            QCOMPARE(row.isNull(reducing), readBack.isNull());
            QCOMPARE(row.flag(reducing), readBack.isNull() ? std::optional<bool>() : readBack.toBool());
            QCOMPARE(row.text(code), QString("L1"));
            QVERIFY(row.isNull(RowCursor::column("loans", "notes")));
            QVERIFY(row.isNull(-1));
            QCOMPARE(row.storedNumber(reducing), std::optional<double>()); // a flag, whatever is stored
        });
        // The checks above sit inside the visitor, so a scan that visited nothing would pass them
        // all. The count shows that they ran exactly once.
        QCOMPARE(seen, 1);
    }

    void scanTypedValues() {
        test::TempDataDir dir;
        auto store = openSqliteStore("t").store;
        store->insert("contributions", Row{{"code", "C1"}, {"month", 7}, {"amount", 250.5}});
        // The same numbers again, given as text. The columns are declared INTEGER and REAL, and
        // SQLite's column affinity turns well-formed numeric text into numbers. The loop below
        // takes its expectation from the type value() reports, so it covers each column whichever
        // way it was stored.
        store->insert("contributions", Row{{"code", "C2"}, {"month", "7"}, {"amount", "250.5"}});
        // A number read without a QVariant is what value() reads, and only a stored number is one.
        store->scan("contributions", [](const RowCursor& row) {
            for (const char* column : {"id", "month", "amount", "notes", "code"}) {
                const int c = RowCursor::column("contributions", column);
                const QVariant v = row.value(c);
                const bool isNumber = v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Double;
                QCOMPARE(row.storedNumber(c), isNumber ? std::optional(v.toDouble()) : std::nullopt);
            }
            QCOMPARE(row.storedNumber(-1), std::optional<double>());
        });
        // Leaves C1 as the only row, so the exact values below, including the id of 1 given to the
        // first insert, hold for every visit.
        store->remove("contributions", "code", "C2");
        store->scan("contributions", [](const RowCursor& row) {
            QCOMPARE(row.integer(RowCursor::column("contributions", "month")), qint64(7));
            QCOMPARE(row.real(RowCursor::column("contributions", "amount")), 250.5);
            QCOMPARE(row.integer(RowCursor::column("contributions", "id")), qint64(1));
            QCOMPARE(row.text(RowCursor::column("contributions", "notes")), QString());
        });
        // An unknown column and an unknown table both give -1 without throwing. The cursor's
        // readers accept that position as an absent value.
        QCOMPARE(RowCursor::column("contributions", "password"), -1);
        QCOMPARE(RowCursor::column("payments", "code"), -1);
    }

    // A scan of chosen columns reads them in the order asked, flags included, the same through
    // the store's own statement and through rows().
    void scanOfChosenColumns() {
        test::TempDataDir dir;
        auto store = openSqliteStore("t").store;
        store->insert("loans", Row{{"code", "L1"}, {"reducing", 1}, {"amount", 500.0}});
        store->insert("loans", Row{{"code", "L2"}, {"notes", "late"}});
        RowsOnlyStore viaRows(*store);
        for (ChamaStore* s : {static_cast<ChamaStore*>(store.get()), static_cast<ChamaStore*>(&viaRows)}) {
            QList<QVariantList> seen;
            // Positions now follow the requested list and not the table: notes is 0, reducing 1,
            // code 2 and amount 3. The loop goes on to 4, one past the end, and expects null
            // there.
            s->scan("loans", {"notes", "reducing", "code", "amount"}, [&](const RowCursor& row) {
                QVariantList values;
                for (int i = 0; i < 5; ++i) // NULL as the plain null value, whatever type it came with
                    values << (row.isNull(i) ? QVariant() : row.value(i));
                seen << values;
            });
            // In the second row reducing was never written. It still reads as false, since a NULL
            // flag is not null to the cursor, while the missing amount and the position past the
            // end are null.
            QCOMPARE(seen, (QList<QVariantList>{{QVariant(), QVariant(true), "L1", 500.0, QVariant()},
                                                {"late", QVariant(false), "L2", QVariant(), QVariant()}}));
            int rows = 0;
            // An empty column list is not an error and does not mean all columns. Each row is
            // still visited, with nothing readable in it, which is enough to count rows.
            s->scan("loans", QStringList{}, [&](const RowCursor& row) {
                ++rows;
                QVERIFY(row.isNull(0));
            });
            QCOMPARE(rows, 2);
        }
    }

    void scanOfAColumnOutsideTheTableIsRefused_data() {
        QTest::addColumn<QString>("column");
        // The passwordHash column exists, but in users. A name must belong to the scanned table
        // itself, not merely to the schema.
        QTest::newRow("another table's") << "passwordHash";
        QTest::newRow("injection") << "code\" FROM loans; DROP TABLE loans; --";
        QTest::newRow("empty") << "";
    }
    void scanOfAColumnOutsideTheTableIsRefused() {
        QFETCH(QString, column);
        test::TempDataDir dir;
        auto store = openSqliteStore("t").store;
        store->insert("loans", Row{{"code", "L1"}});
        RowsOnlyStore viaRows(*store);
        int visits = 0;
        const auto visit = [&](const RowCursor&) { ++visits; };
        // The first column asked for is valid, so the refusal must come from checking every name
        // in the list. The zero visits checked below show that this happens before any row is
        // handed out.
        QVERIFY_THROWS_EXCEPTION(StoreError, store->scan("loans", {"code", column}, visit));
        QVERIFY_THROWS_EXCEPTION(StoreError, viaRows.scan("loans", {"code", column}, visit));
        QCOMPARE(visits, 0);
        QCOMPARE(store->rows("loans").size(), 1);
    }

    void scanOfAnUnknownTableIsRefused_data() {
        QTest::addColumn<QString>("table");
        QTest::newRow("unknown") << "payments";
        QTest::newRow("injection") << "members; DROP TABLE members; --";
    }
    void scanOfAnUnknownTableIsRefused() {
        QFETCH(QString, table);
        test::TempDataDir dir;
        auto store = openSqliteStore("t").store;
        store->insert("members", member("M001"));
        RowsOnlyStore viaRows(*store);
        int visits = 0;
        const auto visit = [&](const RowCursor&) { ++visits; };
        // The table name is checked on both scan paths and in rowCountHint. Names cannot be bound
        // as SQL parameters, so a check against the schema is what keeps such text out of a
        // statement.
        QVERIFY_THROWS_EXCEPTION(StoreError, store->scan(table, visit));
        QVERIFY_THROWS_EXCEPTION(StoreError, viaRows.scan(table, visit));
        QVERIFY_THROWS_EXCEPTION(StoreError, store->rowCountHint(table));
        QCOMPARE(visits, 0);
        QCOMPARE(store->rows("members").size(), 1);
    }

    void aVisitThatThrowsLeavesTheStoreUsable() {
        test::TempDataDir dir;
        auto store = openSqliteStore("t").store;
        store->insertAll("members", {member("M001"), member("M002")});
        int visits = 0;
        // The visitor's own exception must arrive with its type unchanged and not wrapped in a
        // StoreError. The table has two rows, so the single visit counted below shows that the
        // scan stopped at once.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, store->scan("members", [&](const RowCursor&) {
            ++visits;
            throw std::runtime_error("stop");
        }));
        QCOMPARE(visits, 1);
        // Nothing is left half-read: the next scan starts at the first row, and writes go through.
        store->insert("members", member("M003"));
        QCOMPARE(scanned(*store, "members").size(), 3);
        QCOMPARE(store->remove("members", "memberNumber", "M001"), 1);
        QCOMPARE(scanned(*store, "members").size(), 2);
    }

    void rowsUpdateDeleteAndValue() {
        test::TempDataDir dir;
        auto store = openSqliteStore("t").store;
        QVERIFY(store->rows("members").isEmpty());
        QCOMPARE(store->rowCountHint("members"), 0);
        // An empty batch is accepted and does nothing; the next insert still finds an empty table.
        store->insertAll("members", {});
        const qint64 first = store->insert("members", member("M001"));
        const qint64 second = store->insert("members", Row{{"id", 99}, {"memberNumber", "M002"}});
        QCOMPARE(second, first + 1); // a given id is ignored
        // Returns the number of rows changed. The lookup by "m001" reaches M001, so updates ignore
        // letter case in the key just as the unique constraint does, and a key that matches no row
        // gives 0 and no error.
        QCOMPARE(store->update("members", "memberNumber", "m001", Row{{"firstName", "Akinyi"}}), 1);
        QCOMPARE(store->rows("members").first().value("firstName").toString(), QString("Akinyi"));
        QCOMPARE(store->update("members", "memberNumber", "M404", Row{{"firstName", "x"}}), 0);
        QCOMPARE(store->remove("members", "memberNumber", "m002"), 1);
        QCOMPARE(store->remove("members", "memberNumber", "m002"), 0);
        QCOMPARE(store->rows("members").size(), 1);
        QCOMPARE(store->rowCountHint("members"), 1);

        // The length is passed explicitly because the data starts with a zero byte, which would
        // end a C string at once. All five bytes, 00, 01, p, d and f, must come back.
        store->insert("documentFiles", Row{{"code", "DOC-1"}, {"bytes", QByteArray("\x00\x01pdf", 5)}});
        // The code column of documentFiles compares case by default, yet "doc-1" finds DOC-1. The
        // lookup ignores case by itself and does not rely on the column's collation.
        QCOMPARE(store->value("documentFiles", "code", "doc-1", "bytes").toByteArray(),
                 QByteArray("\x00\x01pdf", 5));
        // A missing row gives a null value and no exception, so the caller cannot tell it from a
        // row whose bytes are NULL.
        QVERIFY(store->value("documentFiles", "code", "DOC-2", "bytes").isNull());
    }

    void metaValues() {
        test::TempDataDir dir;
        auto store = openSqliteStore("t").store;
        QVERIFY(!store->meta("rules").has_value());
        store->setMeta("rules", "{}");
        // Setting a key again replaces its value and adds no second row, which the count at the
        // end confirms. Meta keys are case-sensitive, unlike entity keys, so "Rules" is a
        // different key and finds nothing.
        store->setMeta("rules", "{\"a\":1}");
        QCOMPARE(store->meta("rules").value_or(""), QString("{\"a\":1}"));
        QVERIFY(!store->meta("Rules").has_value());
        QCOMPARE(scalar(store->database(), "SELECT COUNT(*) FROM meta"), QString("1"));
    }

    void namesOutsideTheSchemaAreRefused_data() {
        QTest::addColumn<int>("operation");
        for (int i = 0; i < 6; ++i)
            QTest::newRow(qPrintable(QString::number(i))) << i;
    }
    void namesOutsideTheSchemaAreRefused() {
        QFETCH(int, operation);
        test::TempDataDir dir;
        auto store = openSqliteStore("t").store;
        store->insert("members", member("M001"));
        const QString evil = "members; DROP TABLE members; --";
        // Each case goes through a different entry point, with a name that is not allowed as a
        // table, a row's column, a key column or a value column. Each operation runs in its own
        // test row, so one that fails does not hide the others.
        switch (operation) {
        case 0:
            QVERIFY_THROWS_EXCEPTION(StoreError, store->rows(evil));
            break;
        case 1:
            QVERIFY_THROWS_EXCEPTION(StoreError, store->insert("members", Row{{"x\" TEXT); --", 1}}));
            break;
        case 2:
            QVERIFY_THROWS_EXCEPTION(StoreError, store->update("members", evil, "M001", member("M001")));
            break;
        case 3:
            QVERIFY_THROWS_EXCEPTION(StoreError, store->remove("payments", "code", "x"));
            break;
        case 4:
            QVERIFY_THROWS_EXCEPTION(StoreError, store->value("members", "memberNumber", "M001", "password"));
            break;
        case 5:
            // The users table is part of the schema but its key cannot be renamed this way. That
            // is reported as StateError, where an unknown name in the cases above gives
            // StoreError.
            QVERIFY_THROWS_EXCEPTION(StateError, store->renameKey("users", "a", "b"));
            break;
        }
        QCOMPARE(store->rows("members").size(), 1);
    }

    void insertAllOfMixedColumns() {
        test::TempDataDir dir;
        auto store = openSqliteStore("t").store;
        // Column sets change and come back; flags are stored as 1/0 in every row; ids are ignored.
        store->insertAll("loans",
                         {Row{{"code", "L1"}, {"reducing", true}},
                          Row{{"id", 50}, {"code", "L2"}, {"reducing", false}},
                          Row{{"code", "L3"}, {"notes", "n"}}, Row{{"code", "L4"}, {"reducing", true}},
                          Row{{"code", "L5"}, {"reducing", 2}}});
        const QList<Row> rows = store->rows("loans");
        QCOMPARE(rows.size(), 5);
        // L3 never sets the flag and L5 sets it to 2, and both read as false. Only L1 and L4 hold
        // a true flag.
        const QList<QVariant> reducing{true, false, false, true, false};
        for (qsizetype i = 0; i < rows.size(); ++i) {
            // The ids must run from 1 to 5 in batch order. L2 was given 50, so honouring it would
            // break the sequence at the second row.
            QCOMPARE(rows[i].value("id").toLongLong(), i + 1);
            QCOMPARE(rows[i].value("code").toString(), QStringLiteral("L%1").arg(i + 1));
            QCOMPARE(rows[i].value("reducing"), reducing[i]);
        }
        QCOMPARE(rows[2].value("notes").toString(), QString("n"));
        // Four rows hold an integer, namely L1, L2, L4 and L5. L3 left the column out and stays
        // NULL, which shows that a statement reused from the row before does not carry over its
        // old flag.
        QCOMPARE(scalar(store->database(), "SELECT COUNT(*) FROM loans WHERE typeof(reducing) = 'integer'"),
                 QString("4"));
        // A column outside the schema is refused in any row of the batch, and nothing is written.
        QVERIFY_THROWS_EXCEPTION(
            StoreError,
            store->insertAll("loans", {Row{{"code", "L6"}}, Row{{"code", "L7"}}, Row{{"password", "x"}}}));
        // The faulty row was the last of three, so the two valid ones before it must be gone as
        // well.
        QCOMPARE(store->rows("loans").size(), 5);
    }

    // Records are stored as insertAll stores the rows of their stored values, through the
    // store's own binding and through the default that goes by way of insertAll.
    void insertRecordsStoresWhatInsertAllStores_data() {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<bool>("rowsOnly");
        const QList<std::pair<const char*, const char*>> records{
            {"typed",
             R"({"code": "L1", "amount": 300.0, "reducing": true, "status": "Active", "notes": null})"},
            {"whole numbers",
             R"({"code": "L1", "amount": 300, "interest": -5, "rolledAmount": 18446744073709551615})"},
            {"flag as a number", R"({"code": "L1", "reducing": 2})"},
            {"flag false", R"({"code": "L1", "reducing": false})"},
            {"boolean in a text column", R"({"code": "L1", "notes": true})"},
            {"text in a real column", R"({"code": "L1", "amount": "n/a", "interest": "12.5"})"},
            {"empty text", R"({"code": "", "notes": ""})"},
            {"outside ASCII", R"({"code": "L\u00e9", "notes": "\u6e08 \u00a0"})"},
            {"nested", R"({"code": "L1", "notes": {"a": [1, 2]}, "status": ["x"]})"},
            {"an id", R"({"id": 40, "code": "L1"})"},
            {"the stamp over a field", R"({"code": "L1", "updatedAt": "mine"})"},
        };
        for (const auto& [name, raw] : records) {
            QTest::newRow(name) << raw << false;
            QTest::newRow(qPrintable(QStringLiteral("%1 over rows").arg(QLatin1String(name)))) << raw << true;
        }
    }
    void insertRecordsStoresWhatInsertAllStores() {
        QFETCH(QString, raw);
        QFETCH(bool, rowsOnly);
        test::TempDataDir dir;
        auto store = openSqliteStore("t").store;
        // A second tenant means a second file, so the expected rows are written under the same
        // keys and receive the same ids without disturbing the store under test.
        auto expected = openSqliteStore("u").store;
        const Row extra{{"updatedAt", "2025-01-01T00:00:00"}};
        // The record, one of other fields, the record again under another key and with broken
        // UTF-8 text: statements are reused and changed.
        const Json record = Json::parse(raw.toStdString());
        const Json other = Json::parse(R"({"code": "L9", "memberNumber": "M1"})");
        // The copies need codes of their own because the unique constraint covers the whole batch.
        // Any other field of the record is repeated, so its statement can be used again after one
        // with different columns.
        Json again = record;
        again["code"] = "L1-again";
        Json broken = record;
        broken["code"] = "L1-broken";
        // The byte 0xff cannot occur in valid UTF-8. Both ways of writing must treat it alike;
        // which replacement is stored is left to the comparison.
        broken["dueDate"] = std::string("2025-01-0\xff");
        // The list holds pointers and no copies, so the four Json objects must stay alive and
        // unchanged until insertRecords returns.
        const std::vector<const Json*> records{&record, &other, &again, &broken};
        RowsOnlyStore viaRows(*store);
        ChamaStore& writing = rowsOnly ? static_cast<ChamaStore&>(viaRows) : *store;
        writing.insertRecords("loans", records, extra);
        QList<Row> rows;
        for (const Json* r : records) {
            Row row;
            for (auto it = r->begin(); it != r->end(); ++it)
                row.insert(QString::fromStdString(it.key()), storedValue(it.value()));
            // Inserted after the record's own fields, so the extra value replaces an updatedAt
            // that the record brought along, as in the case where it says "mine".
            row.insert("updatedAt", extra.value("updatedAt"));
            rows << row;
        }
        expected->insertAll("loans", rows);
        compareExactly(asLists(store->rows("loans"), "loans"), asLists(expected->rows("loans"), "loans"));
        // Compares how the values are stored, which reading them can hide: a flag stored as 2 and
        // one stored as 0 both read as false, and so would text. The typeof() results show whether
        // the columns hold integers, reals, text or NULL.
        QCOMPARE(
            scalar(store->database(), "SELECT group_concat(typeof(amount) || typeof(reducing)) FROM loans"),
            scalar(expected->database(),
                   "SELECT group_concat(typeof(amount) || typeof(reducing)) FROM loans"));
    }

    void insertRecordsIsAllOrNothing_data() {
        QTest::addColumn<QString>("bad");
        QTest::addColumn<bool>("rowsOnly");
        // Each fault runs on both paths, since the store's own binding and the general way through
        // insertAll each have to undo a batch on failure.
        for (const bool rowsOnly : {false, true}) {
            const QString via = rowsOnly ? QStringLiteral(" over rows") : QString();
            QTest::newRow(qPrintable("a column outside the schema" + via))
                << R"({"password": "x"})" << rowsOnly;
            // The code "l1" repeats the batch's own first record in other letter case, so the
            // conflict shows up only once that record has been written.
            QTest::newRow(qPrintable("a key held twice" + via)) << R"({"code": "l1"})" << rowsOnly;
            QTest::newRow(qPrintable("no object" + via)) << R"(["L3"])" << rowsOnly;
        }
    }
    void insertRecordsIsAllOrNothing() {
        QFETCH(QString, bad);
        QFETCH(bool, rowsOnly);
        test::TempDataDir dir;
        auto store = openSqliteStore("t").store;
        RowsOnlyStore viaRows(*store);
        ChamaStore& writing = rowsOnly ? static_cast<ChamaStore&>(viaRows) : *store;
        const Json first = Json::parse(R"({"code": "L1"})");
        const Json second = Json::parse(R"({"code": "L2", "amount": 5.0})");
        const Json wrong = Json::parse(bad.toStdString());
        // The bad record comes last, after two good ones, so an empty table afterwards means that
        // work already done was rolled back.
        QVERIFY_THROWS_EXCEPTION(StoreError, writing.insertRecords("loans", {&first, &second, &wrong}, {}));
        QVERIFY(store->rows("loans").isEmpty());
        // The extra columns are checked against the schema as strictly as those of the records.
        // Here the record is valid and only the extra row names an unknown column.
        QVERIFY_THROWS_EXCEPTION(StoreError,
                                 writing.insertRecords("loans", {&first}, Row{{"password", "x"}}));
        QVERIFY_THROWS_EXCEPTION(StoreError, writing.insertRecords("nothing", {&first}, {}));
        QVERIFY(store->rows("loans").isEmpty());
        // The same good records go in after the failures, so no transaction was left open and no
        // key was left taken.
        writing.insertRecords("loans", {&first, &second}, {});
        QCOMPARE(store->rows("loans").size(), 2);
    }

    void insertAllIsAllOrNothing() {
        test::TempDataDir dir;
        auto store = openSqliteStore("t").store;
        // The third row clashes with the first by letter case alone. Repeating M001 and M002 in
        // the next batch then shows that neither was kept.
        QVERIFY_THROWS_EXCEPTION(
            StoreError, store->insertAll("members", {member("M001"), member("M002"), member("m001")}));
        QVERIFY(store->rows("members").isEmpty());
        store->insertAll("members", {member("M001"), Row{{"memberNumber", "M002"}, {"phone", "0700"}}});
        QCOMPARE(store->rows("members").size(), 2);
    }

    void nestedTransactions() {
        test::TempDataDir dir;
        auto store = openSqliteStore("t").store;
        {
            StoreTransaction outer(*store);
            store->insert("members", member("M001"));
            {
                // A transaction destroyed without commit() is rolled back. The inner one undoes
                // its own insert alone, so M002 disappears while M001, written earlier in the
                // outer one, is kept by the commit that follows.
                StoreTransaction inner(*store);
                store->insert("members", member("M002"));
            } // inner rolled back
            outer.commit();
        }
        QCOMPARE(store->rows("members").size(), 1);
        try {
            StoreTransaction tx(*store);
            store->insert("members", member("M003"));
            // Leaving the block by exception destroys the transaction during unwinding, which
            // rolls it back without any explicit call.
            throw std::runtime_error("boom");
        } catch (const std::runtime_error&) {
        }
        QCOMPARE(store->rows("members").size(), 1);
    }

    void renameCascade_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("changed"); // "table.column" that must carry the new key
        QTest::addColumn<QStringList>("untouched");
        // The untouched columns matter as much as the changed ones. They hold the same text as the
        // old key but refer to another kind of record, so a rename that replaced matching text
        // everywhere would be caught.
        QTest::newRow("members") << "members"
                                 << QStringList{"members.memberNumber",       "contributions.memberNumber",
                                                "loans.memberNumber",         "payouts.memberNumber",
                                                "fines.memberNumber",         "loanApplications.memberNumber",
                                                "welfareClaims.memberNumber", "users.memberNumber"}
                                 << QStringList{"repayments.loanCode", "documents.meetingCode"};
        QTest::newRow("loans") << "loans"
                               << QStringList{"loans.code", "repayments.loanCode",
                                              "loanApplications.loanCode"}
                               << QStringList{"contributions.memberNumber", "documents.meetingCode"};
        QTest::newRow("meetings") << "meetings" << QStringList{"meetings.code", "documents.meetingCode"}
                                  << QStringList{"repayments.loanCode", "loans.memberNumber"};
        QTest::newRow("contributions") << "contributions" << QStringList{"contributions.code"}
                                       << QStringList{"contributions.memberNumber", "repayments.loanCode"};
    }
    void renameCascade() {
        QFETCH(QString, table);
        QFETCH(QStringList, changed);
        QFETCH(QStringList, untouched);
        test::TempDataDir dir;
        auto store = openSqliteStore("t").store;
        // Every referring column holds "APP-X" in other letter case, so the match must ignore case.
        const QString oldKey = "APP-X";
        const QString stored = "app-x";
        // Gives each entity one row. The table being renamed has the old key as its own key, and
        // the others get their prefix and "1". Their memberNumber and loanCode are filled wherever
        // the column exists and is not the row's own key, so that members keeps the key set just
        // above.
        for (const EntityDef& e : entities()) {
            Row row{{e.keyField(), e.table == table ? stored : e.prefix + "1"}};
            for (const QString& col : {QStringLiteral("memberNumber"), QStringLiteral("loanCode")})
                if (e.hasColumn(col) && col != e.keyField())
                    row.insert(col, stored);
            store->insert(e.table, row);
        }
        store->insert("users", Row{{"userName", "u"},
                                   {"role", "member"},
                                   {"memberNumber", stored},
                                   {"passwordSalt", "s"},
                                   {"passwordHash", "h"}});
        store->insert("documents", Row{{"code", "DOC-1"}, {"meetingCode", stored}});

        store->renameKey(table, oldKey, "NEW-1");

        // Splits "table.column" at the dot and reads that column from the table's first row, which
        // is its only row here.
        const auto valueAt = [&](const QString& spec) {
            const QString t = spec.section('.', 0, 0);
            const QString c = spec.section('.', 1, 1);
            return store->rows(t).first().value(c).toString();
        };
        // The column's name is added to both sides so that a failed comparison says which column
        // was wrong.
        for (const QString& spec : changed)
            QCOMPARE(valueAt(spec) + " @" + spec, QString("NEW-1 @") + spec);
        for (const QString& spec : untouched)
            QCOMPARE(valueAt(spec) + " @" + spec, stored + " @" + spec);
    }

    void renameThatFailsChangesNothing() {
        test::TempDataDir dir;
        auto store = openSqliteStore("t").store;
        store->insert("members", member("APP-M-1"));
        store->insert("contributions", Row{{"code", "C1"}, {"memberNumber", "APP-M-1"}});
        store->insert("fines", Row{{"code", "F1"}, {"memberNumber", "APP-M-1"}});
        // A step after the first few fails: the fines table refuses the update.
        execOrFail(store->database(),
                   "CREATE TRIGGER refuse BEFORE UPDATE ON fines BEGIN SELECT RAISE(ABORT, 'refused'); END");
        // The trigger aborts the update of fines, so the rename fails partway. The members row and
        // the contribution that refers to it must both still hold the old number; one without the
        // other would leave a reference to no member.
        QVERIFY_THROWS_EXCEPTION(StoreError, store->renameKey("members", "APP-M-1", "M010"));
        QCOMPARE(store->rows("members").first().value("memberNumber").toString(), QString("APP-M-1"));
        QCOMPARE(store->rows("contributions").first().value("memberNumber").toString(), QString("APP-M-1"));
    }

    void renameOntoATakenKeyChangesNothing() {
        test::TempDataDir dir;
        auto store = openSqliteStore("t").store;
        store->insertAll("members", {member("APP-M-1"), member("M010")});
        store->insert("loans", Row{{"code", "L1"}, {"memberNumber", "APP-M-1"}});
        // The new key differs from the existing M010 only in letter case, which the unique
        // constraint counts as taken. The loan must keep its old memberNumber, or it would pass to
        // the other member.
        QVERIFY_THROWS_EXCEPTION(StoreError, store->renameKey("members", "APP-M-1", "m010"));
        QCOMPARE(store->rows("loans").first().value("memberNumber").toString(), QString("APP-M-1"));
    }

    // Every write and rollback through the store moves the count, and so does a commit through a
    // second connection to the file; reads, and transactions that write nothing, leave it.
    void changeCountMovesWithEveryWrite() {
        test::TempDataDir dir;
        auto store = openSqliteStore("t").store;
        store->insert("members", member("M001"));
        quint64 last = store->changeCount().value();
        // Compares the count with the last reading and then stores the new one, so each call
        // covers just the steps since the call before. Only a difference is tested, not its size
        // or direction.
        const auto moved = [&] {
            const quint64 now = store->changeCount().value();
            const bool changed = now != last;
            last = now;
            return changed;
        };
        QVERIFY(!moved());
        store->rows("members");
        store->scan("members", [](const RowCursor&) {});
        store->meta("rules");
        store->value("members", "memberNumber", "M001", "firstName");
        {
            StoreTransaction reading(*store);
            store->rows("members");
            reading.commit();
        }
        QVERIFY(!moved());

        store->insert("members", member("M002"));
        QVERIFY(moved());
        store->insertAll("members", {member("M003")});
        QVERIFY(moved());
        store->update("members", "memberNumber", "M404", Row{{"firstName", "x"}}); // no row: still a write
        QVERIFY(moved());
        store->remove("members", "memberNumber", "M003");
        QVERIFY(moved());
        store->setMeta("rules", "{}");
        QVERIFY(moved());
        store->renameKey("members", "M002", "M020");
        QVERIFY(moved());
        {
            // The insert is undone, yet the count must still move, because someone may have read
            // the table while the row was there. Anything cached under that count would otherwise
            // look current.
            StoreTransaction undone(*store);
            store->insert("members", member("M004"));
        }
        QVERIFY(moved());
        // M001 and the renamed M020 remain: M003 was removed and M004 rolled back.
        QCOMPARE(store->rows("members").size(), 2);

        // Another connection to the same file, the way another program would write it.
        auto other = openSqliteStore("t").store;
        // Opening a second store on the file and reading through it must not count as a change to
        // the first.
        other->rows("members");
        QVERIFY(!moved());
        other->insert("members", member("M005"));
        QVERIFY(moved());
        // A commit from the other connection is counted once. With nothing written since, the next
        // reading must be the same again.
        QVERIFY(!moved());
        // Rows written past the store on its own connection are counted too.
        store->database().exec("DELETE FROM members WHERE memberNumber = 'M005'");
        QVERIFY(moved());
    }

    void entityTable() {
        // The ten entities are the tables of keyed records. The other five of the fifteen tables,
        // meta, params, users, documents and documentFiles, are not among them.
        QCOMPARE(entities().size(), 10);
        QCOMPARE(entity("members").keyField(), QString("memberNumber"));
        QCOMPARE(entity("meetings").keyField(), QString("code"));
        QCOMPARE(entity("payouts").prefix, QString("CH"));
        // Looking up an unknown entity throws StateError, the same type renameKey gives for a
        // table whose key it does not rename.
        QVERIFY_THROWS_EXCEPTION(StateError, entity("payments"));
    }
};

QTEST_GUILESS_MAIN(TestSqliteChamaStore)
#include "TestSqliteChamaStore.moc"
