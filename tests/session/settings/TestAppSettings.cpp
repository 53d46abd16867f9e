/*
 * Checks how the app settings are built from a preference store, changed through their controller
 * and written back. Most tests use an in-memory store put into a provider container, and one uses
 * a real INI file. A setter has two results to check, the state that the container hands out and
 * the value under the store's key, and a failed write must leave the state as it was. The last
 * tests cover the plain helpers, copying settings with changes and normalizing server addresses.
 */
#include "session/settings/AppSettingsController.h"
#include "session/settings/MemoryPreferenceStore.h"
#include "session/settings/PreferencesProvider.h"
#include "session/settings/QSettingsPreferenceStore.h"
#include "session/settings/ServerUrl.h"

#include "data/groups/BuiltInChamas.h"

#include "support/AwaitTask.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace vorimo;

namespace {

// A container over an empty in-memory store, new for each test. The store must stay declared
// before the container, because members are initialized in that order and the container's override
// takes the store.
struct Fixture {
    std::shared_ptr<MemoryPreferenceStore> store = std::make_shared<MemoryPreferenceStore>();
    ProviderContainer container{{preferencesProvider.overrideWithValue(store)}};

    // Returns a copy, so a test can keep one as a snapshot and compare it with a later read.
    AppSettings settings() { return container.read(appSettingsProvider); }
    AppSettingsController& controller() { return container.notifier(appSettingsProvider); }
};

using Setter = std::function<QCoro::Task<>(AppSettingsController&)>;

} // namespace

// Lets QTest carry a Setter in a data column. It has to stand at global scope, outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Setter)

class TestAppSettings : public QObject {
    Q_OBJECT

private slots:
    void freshInstallationHasTheDefaults() {
        Fixture f;
        const auto s = f.settings();
        // Compared with the normalized default rather than a fixed text, so the check holds for
        // whichever default address the build has.
        QCOMPARE(s.serverUrl, normalizeServerUrl(defaultServerUrl()));
        QVERIFY(s.serverUrl.endsWith(QLatin1String("/api")));
        // Secure, unless a test build pointed it at the loopback interface to stay off the network.
        QVERIFY(s.serverUrl.startsWith(QLatin1String("https://")) ||
                s.serverUrl.startsWith(QLatin1String("http://127.0.0.1:")));
        QCOMPARE(s.themeMode, ThemeMode::System);
        QVERIFY(!s.lastUserName);
        QCOMPARE(s.localTenant, QStringLiteral("demo.chama"));
        QVERIFY(s.knownChamas.isEmpty());
        QVERIFY(s.autoSync);
    }

    // Only the exact lower-case words count. "Dark" and "blue" both fall back to the system theme
    // instead of failing.
    void storedThemeModeIsReadExactly_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<ThemeMode>("mode");
        QTest::newRow("dark") << "dark" << ThemeMode::Dark;
        QTest::newRow("light") << "light" << ThemeMode::Light;
        QTest::newRow("system") << "system" << ThemeMode::System;
        QTest::newRow("capital letter") << "Dark" << ThemeMode::System;
        QTest::newRow("other text") << "blue" << ThemeMode::System;
    }
    void storedThemeModeIsReadExactly() {
        QFETCH(QString, stored);
        QFETCH(ThemeMode, mode);
        Fixture f;
        // Stored before the first read, because the settings are built from the store at that
        // read.
        f.store->setString("theme_mode", stored);
        QCOMPARE(f.settings().themeMode, mode);
    }

    // The demo group's password is a setting: what the preferences hold, else the built-in default.
    void demoPasswordFollowsThePreferences_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("password");
        // A null QString stands for a key that was never written, and an empty one for a key
        // written with no text. Both must give the default, but they reach it from different store
        // contents.
        QTest::newRow("absent") << QString() << QString("Zivko4713");
        QTest::newRow("empty") << QString("") << QString("Zivko4713");
        QTest::newRow("set") << QString("Other123") << QString("Other123");
    }
    void demoPasswordFollowsThePreferences() {
        QFETCH(QString, stored);
        QFETCH(QString, password);
        // The password is static and outlives a container. Planting another value first proves
        // that building the settings sets the password even when the store has none; otherwise
        // "left over" would remain.
        BuiltInChamas::setDemoPassword("left over");
        Fixture f;
        if (!stored.isNull())
            f.store->setString("demo_password", stored);
        // Read only for its effect: building the settings is what passes the password on to
        // BuiltInChamas.
        f.settings();
        QCOMPARE(BuiltInChamas::demoPassword(), password);
        QCOMPARE(BuiltInChamas::adminPassword("demo.chama"), password);
        // Puts the shared static value back for the tests that run after this one.
        BuiltInChamas::setDemoPassword(BuiltInChamas::kDefaultDemoPassword);
    }

    // Each setter is given a value other than the default, so a setter that did nothing would be
    // noticed.
    void settersWriteTheStoreAndTheState() {
        Fixture f;
        QVERIFY(test::await(f.controller().setThemeMode(ThemeMode::Dark)).ok());
        QVERIFY(test::await(f.controller().setLastUserName("M005@demo.chama")).ok());
        QVERIFY(test::await(f.controller().setLocalTenant("Kilimo.Group")).ok());
        QVERIFY(test::await(f.controller().setAutoSync(false)).ok());

        const auto s = f.settings();
        QCOMPARE(s.themeMode, ThemeMode::Dark);
        QCOMPARE(s.lastUserName, std::optional<QString>("M005@demo.chama"));
        QCOMPARE(s.localTenant, QStringLiteral("Kilimo.Group")); // not lower-cased
        QVERIFY(!s.autoSync);

        // The theme is stored as a lower-case word, the form that reading accepts, and auto-sync
        // as a boolean.
        QCOMPARE(f.store->string("theme_mode"), std::optional<QString>("dark"));
        QCOMPARE(f.store->string("last_user_name"), std::optional<QString>("M005@demo.chama"));
        QCOMPARE(f.store->string("local_tenant"), std::optional<QString>("Kilimo.Group"));
        QCOMPARE(f.store->boolean("auto_sync"), std::optional<bool>(false));

        // A new run over the same store reads the same settings back.
        ProviderContainer next({preferencesProvider.overrideWithValue(f.store)});
        QCOMPARE(next.read(appSettingsProvider), s);
    }

    void settingsLiveInTheIniFileUnderTheirKeys() {
        QTemporaryDir dir;
        const QString path = dir.filePath("Vorimo.ini");
        // Declared outside the block below, so the store is still alive when the file is read. The
        // text must therefore have reached the disk without the store being destroyed.
        auto store = std::make_shared<QSettingsPreferenceStore>(path);
        {
            ProviderContainer c(
                {preferencesProvider.overrideWithValue(std::shared_ptr<PreferenceStore>(store))});
            auto& controller = c.notifier(appSettingsProvider);
            QVERIFY(test::await(controller.setThemeMode(ThemeMode::Dark)).ok());
            QVERIFY(test::await(controller.setAutoSync(false)).ok());
            QVERIFY(test::await(controller.rememberChama("Kilimo.Chama")).ok());
            QVERIFY(test::await(controller.setLastUserName("M005")).ok());
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        // Five keys come from four calls, since rememberChama writes both the list and the
        // selected tenant, each in lower case. The lines are searched for one by one, so their
        // order in the file does not matter.
        for (const char* line : {"theme_mode=dark", "auto_sync=false", "known_chamas=kilimo.chama",
                                 "local_tenant=kilimo.chama", "last_user_name=M005"})
            QVERIFY2(text.contains(line), line);

        // A second store on the same path has to get its values from the file, not from the first
        // store's object.
        ProviderContainer next({preferencesProvider.overrideWithValue(
            std::shared_ptr<PreferenceStore>(std::make_shared<QSettingsPreferenceStore>(path)))});
        const auto s = next.read(appSettingsProvider);
        QCOMPARE(s.themeMode, ThemeMode::Dark);
        QVERIFY(!s.autoSync);
        QCOMPARE(s.knownChamas, QStringList{"kilimo.chama"});
        QCOMPARE(s.localTenant, QStringLiteral("kilimo.chama"));
        QCOMPARE(s.lastUserName, std::optional<QString>("M005"));
    }

    // The first two calls make the list kilimo, umoja. The third differs from the first only in
    // case, so the list keeps its length and order, but the selection moves from umoja back to
    // kilimo. Unlike this, setLocalTenant keeps the letters as given.
    void rememberChamaStoresTheLowerCaseIdOnceAndSelectsIt() {
        Fixture f;
        QVERIFY(test::await(f.controller().rememberChama("Kilimo.CHAMA")).ok());
        QVERIFY(test::await(f.controller().rememberChama("umoja.chama")).ok());
        QVERIFY(test::await(f.controller().rememberChama("KILIMO.chama")).ok());
        const auto s = f.settings();
        QCOMPARE(s.knownChamas, (QStringList{"kilimo.chama", "umoja.chama"}));
        QCOMPARE(s.localTenant, QStringLiteral("kilimo.chama"));
        QCOMPARE(f.store->stringList("known_chamas"),
                 std::optional<QStringList>({"kilimo.chama", "umoja.chama"}));
        QCOMPARE(f.store->string("local_tenant"), std::optional<QString>("kilimo.chama"));
    }

    // Each row holds a call that would change a fresh fixture's settings. A setter that updated
    // the state before a failed write would therefore show up in the comparison.
    void aFailedWriteReachesTheCallerAndKeepsTheState_data() {
        QTest::addColumn<Setter>("setter");
        QTest::newRow("theme") << Setter([](auto& c) { return c.setThemeMode(ThemeMode::Light); });
        QTest::newRow("last user") << Setter([](auto& c) { return c.setLastUserName("M005"); });
        QTest::newRow("local tenant") << Setter([](auto& c) { return c.setLocalTenant("umoja.chama"); });
        QTest::newRow("auto-sync") << Setter([](auto& c) { return c.setAutoSync(false); });
        QTest::newRow("remember") << Setter([](auto& c) { return c.rememberChama("umoja.chama"); });
    }
    void aFailedWriteReachesTheCallerAndKeepsTheState() {
        QFETCH(Setter, setter);
        Fixture f;
        // Taken while writes still work. It also builds the settings before the listener is added,
        // so their first build is not counted as a change.
        const auto before = f.settings();
        int heard = 0;
        auto sub =
            f.container.listen(appSettingsProvider, [&](const AppSettings&, const AppSettings&) { ++heard; });
        f.store->setFailWrites(true);
        const auto outcome = test::await(setter(f.controller()));
        // The error must arrive through the awaited task with its own type, so that a caller can
        // tell a storage failure from others.
        QVERIFY(test::errorAs<PreferenceStoreError>(outcome));
        QCOMPARE(f.settings(), before);
        QCOMPARE(heard, 0);
    }

    // The group is already in the list on the second call, so only the selection is left to
    // change. Selecting another tenant in between makes that a real change, and its failed write
    // must be reported even though the list needed nothing new.
    void rememberingAKnownGroupStillFailsWhenSelectingItFails() {
        Fixture f;
        QVERIFY(test::await(f.controller().rememberChama("umoja.chama")).ok());
        QVERIFY(test::await(f.controller().setLocalTenant("demo.chama")).ok());
        f.store->setFailWrites(true);
        QVERIFY(!test::await(f.controller().rememberChama("umoja.chama")).ok());
        QCOMPARE(f.settings().localTenant, QStringLiteral("demo.chama"));
    }

    void watchersHearEachChangeAndASelectionOnlyItsField() {
        Fixture f;
        QList<ThemeMode> modes;
        int urlChanges = 0;
        auto all = f.container.listen(appSettingsProvider, [&](const AppSettings&, const AppSettings& next) {
            modes << next.themeMode;
        });
        // The selector narrows this listener to one field: it is called when the selected value
        // differs, not at every change of the settings.
        auto url = f.container.listen(
            appSettingsProvider, [](const AppSettings& s) { return s.serverUrl; },
            [&](const QString&, const QString&) { ++urlChanges; });
        QVERIFY(test::await(f.controller().setThemeMode(ThemeMode::Dark)).ok());
        QVERIFY(test::await(f.controller().setAutoSync(false)).ok());
        // The second Dark comes from the auto-sync change: the full listener hears it too and sees
        // the theme as it already was.
        QCOMPARE(modes, (QList<ThemeMode>{ThemeMode::Dark, ThemeMode::Dark}));
        QCOMPARE(urlChanges, 0);
    }

    // The preference provider has no usable default, so an application must override it before the
    // settings are first read. Creating the container is still fine; the error comes at the read.
    void withoutTheStartUpOverrideTheSettingsCannotBuild() {
        ProviderContainer container;
        try {
            container.read(appSettingsProvider);
            QFAIL("the settings built without a preference store");
        } catch (const UnimplementedError& e) {
            QVERIFY(QString::fromUtf8(e.what()).contains(QLatin1String("overridden at start-up")));
        }
    }

    void copyWithKeepsWhatIsLeftOut() {
        AppSettings s;
        s.serverUrl = "https://one.example/api";
        s.lastUserName = "M005";
        // An empty optional means "not given", so passing nullopt for the user name is the same as
        // leaving it out. Designated initializers must follow the order in which the fields are
        // declared.
        const auto next = s.copyWith({.autoSync = false, .lastUserName = std::nullopt});
        QCOMPARE(next.serverUrl, s.serverUrl);
        QCOMPARE(next.lastUserName, std::optional<QString>("M005")); // cannot be cleared
        QVERIFY(!next.autoSync);
    }

    // The rows cover three steps: outer spaces go, a missing scheme is chosen by host, and the
    // path ends in a single /api. Local and private hosts get http and others https, while a
    // scheme already given in lower case is kept.
    void normalizesServerUrls_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("url");
        // Blank text gives the default exactly as it is, without the normalizing that the fresh
        // installation test applies to it.
        QTest::newRow("blank is the default, unchanged") << "   " << defaultServerUrl();
        QTest::newRow("localhost gets plain http") << "localhost:8080"
                                                   << "http://localhost:8080/api";
        QTest::newRow("loopback gets plain http") << "127.0.0.1:3000/"
                                                  << "http://127.0.0.1:3000/api";
        QTest::newRow("private 10.") << "10.0.2.2"
                                     << "http://10.0.2.2/api";
        QTest::newRow("private 192.168.") << "192.168.1.4:80"
                                          << "http://192.168.1.4:80/api";
        QTest::newRow("other hosts get https") << " chama.example.org "
                                               << "https://chama.example.org/api";
        // All three slashes are removed before /api is added, so no empty path part remains.
        QTest::newRow("every trailing slash goes") << "https://a.example///"
                                                   << "https://a.example/api";
        QTest::newRow("already /api, one slash") << "https://a.example/api/"
                                                 << "https://a.example/api";
        // An upper-case scheme is not recognized as one, so the whole text is treated as a host
        // and https is put in front of it.
        QTest::newRow("scheme test is case-sensitive") << "HTTP://a.example"
                                                       << "https://HTTP://a.example/api";
        QTest::newRow("kept http") << "http://a.example/api"
                                   << "http://a.example/api";
    }
    void normalizesServerUrls() {
        QFETCH(QString, text);
        QFETCH(QString, url);
        QCOMPARE(normalizeServerUrl(text), url);
    }
};

// Runs on a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(TestAppSettings)
#include "TestAppSettings.moc"
