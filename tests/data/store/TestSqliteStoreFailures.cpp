// The store's failures on real files: locked by a second connection, read-only, truncated or not
// a database, and a disk that fills up. Each is a StoreError saying what to do, and each leaves
// the file as it was.
#include "data/errors/DescribeError.h"
#include "data/store/SqliteChamaStore.h"
#include "data/util/AppDataDir.h"
#include "support/FilePermissionsApply.h"
#include "support/TempDataDir.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QTest>

#include <SQLiteCpp/Database.h>

#include <functional>
#include <optional>

using namespace vorimo;
using StoreKind = StoreError::Kind;

namespace {

constexpr std::chrono::milliseconds kShortWait{50};

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

Row memberRow(const QString& number) {
    return Row{{"memberNumber", number}, {"firstName", "Wanjiru"}};
}

// A small group file, closed again; answers its path.
QString writeGroup(const QString& tenant) {
    const auto store = openSqliteStore(tenant).store;
    store->insertAll("members", {memberRow("M001"), memberRow("M002")});
    store->insert("loans", Row{{"code", "L1"}, {"memberNumber", "M001"}, {"reducing", true}});
    store->setMeta("chama_name", "Umoja");
    return store->path();
}

// Runs the call and answers the StoreError it throws; fails the test when it throws none.
std::optional<StoreError> failureOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const StoreError& e) {
        return e;
    }
    return std::nullopt;
}

void expectFailure(const std::function<void()>& call, StoreKind kind, const char* words) {
    const std::optional<StoreError> error = failureOf(call);
    QVERIFY2(error.has_value(), "no StoreError");
    QCOMPARE(int(error->kind()), int(kind));
    QVERIFY2(QString::fromUtf8(error->what()).contains(QLatin1String(words)), error->what());
    // The message reaches the person as it is.
    QCOMPARE(describeError(*error), QString::fromUtf8(error->what()));
}

// Every kind of write the store offers, by name.
using StoreWrite = std::function<void(ChamaStore&)>;
void addWrites() {
    QTest::addColumn<StoreWrite>("write");
    QTest::newRow("insert") << StoreWrite([](ChamaStore& s) { s.insert("members", memberRow("M010")); });
    QTest::newRow("insertAll") << StoreWrite([](ChamaStore& s) {
        s.insertAll("members", {memberRow("M010"), memberRow("M011")});
    });
    QTest::newRow("update") << StoreWrite([](ChamaStore& s) {
        s.update("members", "memberNumber", "m001", Row{{"surname", "Kamau"}});
    });
    QTest::newRow("remove") << StoreWrite([](ChamaStore& s) { s.remove("members", "memberNumber", "M002"); });
    QTest::newRow("setMeta") << StoreWrite([](ChamaStore& s) { s.setMeta("chama_name", "Other"); });
    QTest::newRow("renameKey") << StoreWrite([](ChamaStore& s) { s.renameKey("members", "M001", "M100"); });
}

} // namespace

Q_DECLARE_METATYPE(StoreWrite)

class TestSqliteStoreFailures final : public QObject {
    Q_OBJECT

private slots:
    void writeWhileAnotherConnectionHoldsTheWriteLock_data() { addWrites(); }
    void writeWhileAnotherConnectionHoldsTheWriteLock() {
        QFETCH(StoreWrite, write);
        test::TempDataDir dir;
        const QString path = writeGroup("busy.ke");
        const auto store = openSqliteStore("busy.ke").store;
        store->setBusyTimeout(kShortWait);
        const QByteArray before = bytesOf(path);
        {
            SQLite::Database other(path.toStdString(), SQLite::OPEN_READWRITE);
            other.exec("BEGIN IMMEDIATE");
            other.exec("INSERT INTO members (memberNumber) VALUES ('X1')");
            expectFailure([&] { write(*store); }, StoreKind::Busy, "in use by another program");
            // Reads still see the last committed rows.
            QCOMPARE(store->rows("members").size(), 2);
            other.exec("ROLLBACK");
        }
        QCOMPARE(bytesOf(path), before);
        // Once the lock is gone the same store writes again.
        write(*store);
        QVERIFY(bytesOf(path) != before);
    }

    void readWhileAnotherConnectionHoldsTheFileExclusively() {
        test::TempDataDir dir;
        const QString path = writeGroup("busy.ke");
        const auto store = openSqliteStore("busy.ke").store;
        store->setBusyTimeout(kShortWait);
        SQLite::Database other(path.toStdString(), SQLite::OPEN_READWRITE);
        other.exec("BEGIN EXCLUSIVE");
        expectFailure([&] { store->rows("members"); }, StoreKind::Busy, "in use by another program");
        expectFailure([&] { store->scan("members", [](const RowCursor&) {}); }, StoreKind::Busy, "in use");
        expectFailure([&] { store->meta("chama_name"); }, StoreKind::Busy, "in use");
        other.exec("COMMIT");
        QCOMPARE(store->rows("members").size(), 2);
    }

    void openWhileAnotherConnectionHoldsTheWriteLock() {
        test::TempDataDir dir;
        const QString path = writeGroup("busy.ke");
        const QByteArray before = bytesOf(path);
        SQLite::Database other(path.toStdString(), SQLite::OPEN_READWRITE);
        other.exec("BEGIN IMMEDIATE");
        expectFailure([] { openSqliteStore("busy.ke"); }, StoreKind::Busy, "in use by another program");
        other.exec("ROLLBACK");
        QCOMPARE(bytesOf(path), before);
        QCOMPARE(openSqliteStore("busy.ke").store->rows("members").size(), 2);
    }

    void readOnlyFileOpensForReadingAndRefusesEveryWrite_data() { addWrites(); }
    void readOnlyFileOpensForReadingAndRefusesEveryWrite() {
        QFETCH(StoreWrite, write);
        test::TempDataDir dir;
        const QString path = writeGroup("locked.ke");
        const QByteArray before = bytesOf(path);
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        {
            const test::FilePermissionsApply permissions;
            const OpenedStore opened = openSqliteStore("locked.ke");
            QVERIFY(!opened.created);
            QCOMPARE(opened.store->rows("members").size(), 2);
            QCOMPARE(opened.store->meta("chama_name").value_or(QString()), QString("Umoja"));
            expectFailure([&] { write(*opened.store); }, StoreKind::ReadOnly, "read-only");
            QCOMPARE(opened.store->rows("members").size(), 2);
        }
        QCOMPARE(bytesOf(path), before);
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    }

    void readOnlyFileThatNeedsAnUpgradeFailsToOpen() {
        test::TempDataDir dir;
        const QString path = writeGroup("locked.ke");
        {
            SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE);
            db.exec("DROP TABLE documentFiles");
            db.exec("PRAGMA user_version = 2");
        }
        const QByteArray before = bytesOf(path);
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        {
            const test::FilePermissionsApply permissions;
            expectFailure([] { openSqliteStore("locked.ke"); }, StoreKind::ReadOnly, "read-only");
        }
        QCOMPARE(bytesOf(path), before);
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    }

    void damagedFileFailsToOpen_data() {
        QTest::addColumn<int>("keep"); // bytes of the group file kept; -1: text that is no database
        QTest::newRow("cut to half") << -2;
        QTest::newRow("cut after the first page") << 4096;
        QTest::newRow("cut inside the header") << 60;
        QTest::newRow("not a database") << -1;
        // Found empty: no group the program made (it never leaves an empty file there), so no new
        // group to create and seed over it.
        QTest::newRow("empty") << 0;
    }
    void damagedFileFailsToOpen() {
        QFETCH(int, keep);
        test::TempDataDir dir;
        const QString path = writeGroup("broken.ke");
        // A bigger file, so that cutting it loses pages the schema points to.
        {
            const auto store = openSqliteStore("broken.ke").store;
            QList<Row> many;
            for (int i = 0; i < 2000; ++i)
                many << memberRow(QStringLiteral("B%1").arg(i));
            store->insertAll("members", many);
        }
        QByteArray bytes = bytesOf(path);
        if (keep == -1)
            bytes = QByteArray("member,name\nM001,Wanjiru\n").repeated(400);
        else
            bytes.truncate(keep == -2 ? bytes.size() / 2 : keep);
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(file.write(bytes), bytes.size());
        }
        const std::optional<StoreError> error = failureOf([] {
            const auto store = openSqliteStore("broken.ke").store;
            // A file cut after the pages the opening reads fails at the first read of a lost page.
            for (const QString table : {"members", "users", "loans", "documentFiles"})
                store->rows(table);
        });
        QVERIFY(error.has_value());
        QCOMPARE(int(error->kind()), int(StoreKind::Damaged));
        QVERIFY2(QString::fromUtf8(error->what()).contains("damaged"), error->what());
        QVERIFY2(QString::fromUtf8(error->what()).contains("Restore it from a backup"), error->what());
        QVERIFY2(QString::fromUtf8(error->what()).contains(path), error->what());
        QCOMPARE(bytesOf(path), bytes);
    }

    // A damaged page that no read meets: an index page of the members overwritten with random
    // bytes. Reading the members in id order never touches it, so the group would open and go on
    // writing into a malformed file; the open checks the file first and writes nothing.
    void damagedIndexPageFailsToOpen() {
        test::TempDataDir dir;
        const QString path = writeGroup("index.ke");
        int page = 0;
        int pageSize = 0;
        {
            const auto store = openSqliteStore("index.ke").store;
            QList<Row> many;
            for (int i = 0; i < 2000; ++i)
                many << memberRow(QStringLiteral("B%1").arg(i, 4, 10, QLatin1Char('0')));
            store->insertAll("members", many);
            page = store->database()
                       .execAndGet(
                           "SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_members_1'")
                       .getInt();
            pageSize = store->database().execAndGet("PRAGMA page_size").getInt();
        }
        QVERIFY(page > 1);
        QByteArray bytes = bytesOf(path);
        QRandomGenerator random(48);
        for (int i = 0; i < pageSize; ++i)
            bytes[qsizetype(page - 1) * pageSize + i] = char(random.bounded(256));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(file.write(bytes), bytes.size());
        }
        // The damage is where no read in id order goes.
        {
            SQLite::Database raw(path.toStdString(), SQLite::OPEN_READONLY);
            QCOMPARE(raw.execAndGet("SELECT COUNT(*) FROM (SELECT * FROM members ORDER BY id)").getInt(),
                     2002);
        }
        const std::optional<StoreError> error = failureOf([] { openSqliteStore("index.ke"); });
        QVERIFY(error.has_value());
        QCOMPARE(int(error->kind()), int(StoreKind::Damaged));
        QVERIFY2(QString::fromUtf8(error->what()).contains("damaged"), error->what());
        QVERIFY2(QString::fromUtf8(error->what()).contains("Restore it from a backup"), error->what());
        QVERIFY2(QString::fromUtf8(error->what()).contains(path), error->what());
        QCOMPARE(describeError(*error), QString::fromUtf8(error->what()));
        QCOMPARE(bytesOf(path), bytes);
    }

    void fullDiskUndoesTheWholeWrite() {
        test::TempDataDir dir;
        const QString path = writeGroup("full.ke");
        const auto store = openSqliteStore("full.ke").store;
        // The file may not grow by a single page: as if the disk had no room left.
        const int pages = store->database().execAndGet("PRAGMA page_count").getInt();
        store->database().exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages).toStdString());
        const QByteArray before = bytesOf(path);
        QList<Row> many;
        for (int i = 0; i < 500; ++i)
            many << Row{{"memberNumber", QStringLiteral("F%1").arg(i)}, {"firstName", QString(200, 'x')}};
        expectFailure([&] { store->insertAll("members", many); }, StoreKind::Full, "disk is full");
        expectFailure(
            [&] {
                store->insert("documentFiles", Row{{"code", "D1"}, {"bytes", QByteArray(64000, 'p')}});
            },
            StoreKind::Full, "disk is full");
        expectFailure(
            [&] {
                StoreTransaction tx(*store);
                store->update("members", "memberNumber", "M001", Row{{"surname", "Kamau"}});
                store->insertAll("members", many);
                tx.commit();
            },
            StoreKind::Full, "disk is full");
        QCOMPARE(store->rows("members").size(), 2);
        QCOMPARE(store->rows("members").first().value("surname"), QVariant());
        QCOMPARE(bytesOf(path), before);
        // Small writes that fit still go through.
        store->update("members", "memberNumber", "M001", Row{{"surname", "Kamau"}});
        QCOMPARE(store->rows("members").first().value("surname").toString(), QString("Kamau"));
    }

    void folderThatCannotBeMade() {
        test::TempDataDir dir;
        QFile blocker(dir.filePath("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The data folder would have to be made below a plain file.
        AppDataDir::setOverride(dir.filePath("file/below"));
        expectFailure([] { openSqliteStore("any.ke"); }, StoreKind::CannotOpen, "cannot be made");
    }

    // Something at the group's path that cannot be read as its file (a folder, a file that may
    // not be read) is told as such: the folder it lies in is fine, and nothing is changed there.
    void whatCannotBeReadAtTheGroupsPathIsToldAsSuch_data() {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("words");
        QTest::newRow("a folder in its place") << true << "a folder of that name stands in its place";
        QTest::newRow("a file that may not be read") << false << "Check that you may read and write it";
    }
    void whatCannotBeReadAtTheGroupsPathIsToldAsSuch() {
        QFETCH(bool, folder);
        QFETCH(QString, words);
        test::TempDataDir dir;
        const QString path = dir.filePath(storeFileName("locked.ke"));
        if (folder) {
            QVERIFY(QDir().mkpath(path));
        } else {
            writeGroup("locked.ke");
            QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
        }
        std::optional<StoreError> error;
        {
            const test::FilePermissionsApply permissions;
            error = failureOf([] { openSqliteStore("locked.ke"); });
        }
        if (!folder)
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        QVERIFY2(error.has_value(), "no StoreError");
        QCOMPARE(int(error->kind()), int(StoreKind::CannotOpen));
        const QString message = QString::fromUtf8(error->what());
        QCOMPARE(message, QStringLiteral("The group's file cannot be read (") + path + QStringLiteral(")") +
                              (folder ? ": " : ". ") + words + QStringLiteral("."));
        QCOMPARE(QFileInfo(path).isDir(), folder);
        if (!folder)
            QCOMPARE(openSqliteStore("locked.ke").store->rows("members").size(), 2);
    }

    // A first start killed while the group's file was made leaves that making's files behind
    // (its own name, of one fixed form, and its journal): the next opening removes them. Nothing
    // else of the folder goes, however like a making it is named: a copy of the group the user
    // saved as "….new-backup" stays through every opening.
    void onlyAKilledMakingsFilesGoAtAnOpening_data() {
        QTest::addColumn<bool>("fileThere"); // the group's file was moved into place before the kill
        QTest::newRow("killed before the file was in place") << false;
        QTest::newRow("killed after") << true;
    }
    void onlyAKilledMakingsFilesGoAtAnOpening() {
        QFETCH(bool, fileThere);
        test::TempDataDir dir;
        const QString name = storeFileName("left.ke");
        if (fileThere)
            writeGroup("left.ke");
        const QStringList leftovers{name + ".new-3f9a0c2b1d4e5f60", name + ".new-3f9a0c2b1d4e5f60-journal",
                                    name + ".new-0000000000000000"};
        const QStringList others{name + ".new-",
                                 name + ".new-backup",
                                 name + ".new-old",
                                 name + ".new-2024",
                                 name + ".new-3kf9a0x2bq1",
                                 name + ".new-3F9A0C2B1D4E5F60",
                                 name + ".new-3f9a0c2b1d4e5f6",
                                 name + ".new-3f9a0c2b1d4e5f601",
                                 name + ".new-3f9a0c2b1d4e5f60-wal",
                                 name + ".new-3f9a0c2b1d4e5f60.bak",
                                 name + ".newer",
                                 storeFileName("other.ke") + ".new-3f9a0c2b1d4e5f60",
                                 "notes.txt"};
        for (const QString& file : leftovers + others) {
            QFile made(dir.filePath(file));
            QVERIFY(made.open(QIODevice::WriteOnly));
            made.write("left");
        }
        QStringList expected = others;
        expected << name;
        expected.sort();
        for (int opening = 0; opening < 2; ++opening) {
            const OpenedStore opened = openSqliteStore("left.ke");
            QCOMPARE(opened.created, !fileThere && opening == 0);
            QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
            left.sort();
            QCOMPARE(left, expected);
        }
        // The user's copies are as they were.
        for (const QString& file : others)
            QCOMPARE(bytesOf(dir.filePath(file)), QByteArray("left"));
    }

    // A start killed just as it took the makings' lock leaves the lock without its program's name:
    // the next start takes it over once it is a little old, rather than waiting for it in vain.
    void aNamelessLockOfAKilledStartIsTakenOver() {
        test::TempDataDir dir;
        const QString name = storeFileName("nameless.ke");
        {
            QFile lock(dir.filePath(name + ".making.lock"));
            QVERIFY(lock.open(QIODevice::WriteOnly));
            QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                                     QFileDevice::FileModificationTime));
        }
        const OpenedStore opened = openSqliteStore("nameless.ke");
        QVERIFY(opened.created);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    }

    // A making that a living program holds (it has the makings' lock) is no leftover: an opening
    // of the file in place leaves it, and removes it once that program has let the lock go.
    void aMakingStillHeldStays() {
        test::TempDataDir dir;
        const QString name = storeFileName("held.ke");
        writeGroup("held.ke");
        QLockFile held(dir.filePath(name + ".making.lock"));
        QVERIFY(held.tryLock(0));
        const QString making = dir.filePath(name + ".new-00c0ffee00c0ffee");
        {
            QFile made(making);
            QVERIFY(made.open(QIODevice::WriteOnly));
        }
        QCOMPARE(openSqliteStore("held.ke").store->rows("members").size(), 2);
        QVERIFY(QFile::exists(making));
        held.unlock();
        QCOMPARE(openSqliteStore("held.ke").store->rows("members").size(), 2);
        QVERIFY(!QFile::exists(making));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    }
};

QTEST_GUILESS_MAIN(TestSqliteStoreFailures)
#include "TestSqliteStoreFailures.moc"
