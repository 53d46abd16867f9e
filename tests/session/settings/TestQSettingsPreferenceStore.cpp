/*
 * Checks that a preference store backed by an INI file hands back what was put in, as optionals
 * that are empty when the key is missing or holds another type. The tests each work in their own
 * temporary folder, so no state passes between them. Some write and read through the store alone,
 * while others prepare the raw file first or inspect it afterwards, which pins down the format on
 * disk as well as the values.
 */
#include "session/settings/QSettingsPreferenceStore.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace vorimo;

class TestQSettingsPreferenceStore : public QObject {
    Q_OBJECT

private slots:
    void valuesRoundTrip() {
        QTemporaryDir dir;
        QSettingsPreferenceStore store(dir.filePath("prefs.ini"));
        store.setString("theme_mode", "dark");
        store.setBool("auto_sync", false);
        // The second entry holds a comma, which also separates entries in an INI list, so without
        // quoting two entries would come back as three.
        store.setStringList("known_chamas", {"kilimo.chama", "a,b"});
        store.setStringList("empty", {});
        QCOMPARE(store.string("theme_mode"), std::optional<QString>("dark"));
        QCOMPARE(store.boolean("auto_sync"), std::optional<bool>(false));
        QCOMPARE(store.stringList("known_chamas"), std::optional<QStringList>({"kilimo.chama", "a,b"}));
        // A stored empty list stays distinct from a missing key: it reads as present but empty,
        // not as nullopt.
        QCOMPARE(store.stringList("empty"), std::optional<QStringList>(QStringList()));
        QVERIFY(!store.string("absent"));
        QVERIFY(!store.string("known_chamas")); // a list is not a string
        store.remove("theme_mode");
        QVERIFY(!store.string("theme_mode"));
        QVERIFY(QFile::exists(dir.filePath("prefs.ini")));
    }

    // How values read back once the INI file is parsed from disk.
    void valuesWrittenToDiskReadBack_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QVariant>("asBool");
        QTest::addColumn<QVariant>("asList");
        // An invalid QVariant stands for nullopt in the expected columns.
        const QVariant none;
        QTest::newRow("true") << QByteArray("v=true") << QVariant(true) << QVariant(QStringList{"true"});
        QTest::newRow("false") << QByteArray("v=false") << QVariant(false) << QVariant(QStringList{"false"});
        QTest::newRow("one entry") << QByteArray("v=kilimo.chama") << none
                                   << QVariant(QStringList{"kilimo.chama"});
        QTest::newRow("two entries") << QByteArray("v=a, b") << none << QVariant(QStringList{"a", "b"});
        QTest::newRow("empty list") << QByteArray("v=@Invalid()") << none << QVariant(QStringList());
    }
    void valuesWrittenToDiskReadBack() {
        QFETCH(QByteArray, line);
        QFETCH(QVariant, asBool);
        QFETCH(QVariant, asList);
        QTemporaryDir dir;
        QFile file(dir.filePath("prefs.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[General]\n" + line + "\n");
        // Closing flushes the line to disk before the store opens the same path.
        file.close();
        QSettingsPreferenceStore store(file.fileName());
        const auto b = store.boolean("v");
        QCOMPARE(b ? QVariant(*b) : QVariant(), asBool);
        const auto list = store.stringList("v");
        QVERIFY(list);
        QCOMPARE(QVariant(*list), asList);
    }

    void keysFromUserNamesStayFlat() {
        QTemporaryDir dir;
        const QString path = dir.filePath("prefs.ini");
        QSettingsPreferenceStore store(path);
        store.setBool("tour_done:a/b", true);
        store.setBool("tour_done:a\\b", false);
        // This comes before the key itself is written: if slashes became %2F while percent signs
        // were left alone, the lookup would find the true stored for a/b.
        QVERIFY(!store.boolean("tour_done:a%2Fb"));
        store.setBool("tour_done:a%2Fb", false);
        QCOMPARE(store.boolean("tour_done:a/b"), std::optional<bool>(true));
        QCOMPARE(store.boolean("tour_done:a\\b"), std::optional<bool>(false));
        QCOMPARE(store.boolean("tour_done:a%2Fb"), std::optional<bool>(false));
        QSettings raw(path, QSettings::IniFormat);
        // QSettings takes a slash as a group separator, so an unescaped name would show up as a
        // child group. Three flat keys prove that no two names merged.
        QVERIFY(raw.childGroups().isEmpty());
        QCOMPARE(raw.allKeys().size(), 3);
    }

    void aFailedWriteThrowsAndNeverLandsLater() {
        QTemporaryDir dir;
        const QString blocker = dir.filePath("config");
        QFile file(blocker); // a file where the folder of the INI file should be
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QString path = blocker + "/prefs.ini";
        QSettingsPreferenceStore store(path);
        QVERIFY_THROWS_EXCEPTION(PreferenceStoreError, store.setString("theme_mode", "dark"));
        // The value must not linger in memory after the throw, or readers would see a setting that
        // was never saved.
        QVERIFY(!store.string("theme_mode"));

        // Once writing works again, the failed value must not come back with the next write.
        QVERIFY(QFile::remove(blocker));
        // The folder does not exist at this point, so the write has to create it too.
        store.setBool("auto_sync", true);
        QCOMPARE(store.boolean("auto_sync"), std::optional<bool>(true));
        QVERIFY(!store.string("theme_mode"));
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(!written.readAll().contains("theme_mode"));
    }
};

QTEST_GUILESS_MAIN(TestQSettingsPreferenceStore)
#include "TestQSettingsPreferenceStore.moc"
