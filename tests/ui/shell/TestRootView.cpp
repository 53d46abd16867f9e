#include "session/auth/CoreConnectionController.h"
#include "session/reporting/ErrorReporter.h"
#include "session/settings/AppSettingsController.h"
#include "session/settings/PreferencesProvider.h"
#include "session/settings/QSettingsPreferenceStore.h"
#include "support/WaitLimit.h"
#include "support/session/ServerSignIn.h"
#include "support/ui/RouterWorld.h"
#include "support/ui/SteppedAnimationDriver.h"
#include "ui/account/LoginScreen.h"
#include "ui/routing/RouterProvider.h"
#include "ui/shell/RootView.h"
#include "ui/shell/StartUp.h"

#include <QLabel>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

using namespace vorimo;
using namespace vorimo::test;

class TestRootView final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // No keychain answers: the session lives in memory, as on a machine without one.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
        prepareViews();
    }

    // The start-up steps in order, ending with the window over the root view and the router at
    // the splash, then the sign-in screen.
    void startUp() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("settings.ini"));
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        QStringList steps;
        {
            StartedVorimo started = startVorimo(path, &steps);
            QCOMPARE(steps, (QStringList{"locale", "preferences", "error reporter", "container", "window"}));
            QCOMPARE(QLocale().name(), QStringLiteral("en_US"));
            QCOMPARE(started.window->windowTitle(), QStringLiteral("Vorimo: Group Savings"));
            // The one override: the opened store at the given path.
            auto store = std::dynamic_pointer_cast<QSettingsPreferenceStore>(
                started.container->read(preferencesProvider));
            QVERIFY(store);
            QCOMPARE(store->filePath(), path);
            Router& router = started.root->router();
            QCOMPARE(router.location(), QStringLiteral("/splash"));
            QCOMPARE(started.container->read(routerProvider).get(), &router);
            started.window->show();
            VORIMO_TRY_COMPARE(router.location(), QStringLiteral("/login"));
            QVERIFY(qobject_cast<LoginScreen*>(router.currentPage()));
            QVERIFY(started.window->isAncestorOf(router.currentPage()));
        }
        LocalChamas::forgetOpenStores();
    }

    // Every 900 seconds, on each return to the foreground and on a first connection it asks for a
    // sync; nothing at creation.
    void syncRequests() {
        RouterWorld w;
        RootView root(w.container(), nullptr);
        QCOMPARE(root.autoSyncTimer().interval(), 900 * 1000);
        QVERIFY(root.autoSyncTimer().isActive());
        QCOMPARE(root.syncRequests(), 0);
        QVERIFY(QMetaObject::invokeMethod(&root.autoSyncTimer(), "timeout", Qt::DirectConnection));
        QCOMPARE(root.syncRequests(), 1);
        w.lifecycle->observe(Qt::ApplicationActive); // the first activation is no return
        QCOMPARE(root.syncRequests(), 1);
        w.lifecycle->observe(Qt::ApplicationInactive);
        w.lifecycle->observe(Qt::ApplicationActive);
        QCOMPARE(root.syncRequests(), 2);

        QVERIFY(w.session.restored());
        const CoreConnection connection{w.session.server.baseUrl(), "M005@umoja.chama", "tok-core", true};
        w.session.setLocalPassword(kUmoja, QStringLiteral("M005"), QStringLiteral("Secret123"));
        QVERIFY(await(CoreConnectionController::save(w.session.secure, kUmoja, connection)).ok());
        QVERIFY(
            await(w.auth().signInLocal(kUmoja, QStringLiteral("M005"), QStringLiteral("Secret123"))).ok());
        VORIMO_TRY_VERIFY(w.session.connection().has_value());
        QCOMPARE(root.syncRequests(), 3);
        // A replacement or a forgotten connection asks for nothing.
        acceptSignIns(w.session.server, QStringLiteral("M005@umoja.chama"), false, QStringLiteral("tok-new"));
        QVERIFY(
            await(w.container().notifier(coreConnectionProvider).resume(QStringLiteral("Secret123"))).ok());
        QCOMPARE(w.session.connection()->token, QStringLiteral("tok-new"));
        QVERIFY(await(w.container().notifier(coreConnectionProvider).disconnect(kUmoja)).ok());
        QCOMPARE(root.syncRequests(), 3);
    }

    // The reporter hears of the sign-in on each later change, never for the state at start.
    void errorReporter() {
        ErrorReporter::resetForTests();
        RouterWorld w;
        w.session.server.defer("GET", "/v1/auth/me");
        w.session.storeSession(Session{QStringLiteral("tok-old"), QStringLiteral("ann"), std::nullopt});
        RootView root(w.container(), nullptr);
        QVERIFY(w.session.state().isRestoring());
        QCoreApplication::processEvents();
        QCOMPARE(ErrorReporter::serverUrl(), std::nullopt);
        QCOMPARE(ErrorReporter::token(), std::nullopt);
        // The restore ends before its world goes: a reply landing later would resume it in a
        // controller that is gone.
        VORIMO_TRY_COMPARE(w.session.server.pendingCount(), 1);
        QVERIFY(w.session.server.answerPending(FakeReply::empty(401)));
        VORIMO_TRY_VERIFY(!w.session.state().isRestoring());
        ErrorReporter::resetForTests();

        RouterWorld v;
        RootView second(v.container(), nullptr);
        QVERIFY(v.session.restored());
        QCOMPARE(ErrorReporter::serverUrl(), std::optional<QString>(v.session.server.baseUrl()));
        QCOMPARE(ErrorReporter::token(), std::nullopt);
        QVERIFY(v.signInServer(meWith(false, {})));
        QCOMPARE(ErrorReporter::token(), std::optional<QString>(QStringLiteral("tok-s")));
        QVERIFY(await(v.auth().signOut()).ok());
        QCOMPARE(ErrorReporter::token(), std::nullopt);
        QCOMPARE(ErrorReporter::serverUrl(), std::optional<QString>(v.session.server.baseUrl()));
        QVERIFY(v.signInDemo(false)); // a local session reports nothing
        QCOMPARE(ErrorReporter::token(), std::nullopt);
        ErrorReporter::resetForTests();
    }

    // The chosen theme mode re-themes the application.
    void themeMode() {
        RouterWorld w;
        RootView root(w.container(), nullptr);
        QVERIFY(await(w.container().notifier(appSettingsProvider).setThemeMode(ThemeMode::Dark)).ok());
        QVERIFY(AppTheme::active().isDark());
        QVERIFY(await(w.container().notifier(appSettingsProvider).setThemeMode(ThemeMode::Light)).ok());
        QVERIFY(!AppTheme::active().isDark());
        // Another setting leaves the theme alone.
        QVERIFY(await(w.container().notifier(appSettingsProvider).setAutoSync(false)).ok());
        QVERIFY(!AppTheme::active().isDark());
    }

    // Under "Auto" the look follows the system's preference as it changes, cross-fading over
    // 350 ms; a chosen look stays put.
    void autoFollowsTheSystem() {
        RouterWorld w;
        AppFrame frame;
        frame.resize(420, 860);
        RootView root(w.container(), &frame);
        QVERIFY(await(w.container().notifier(appSettingsProvider).setThemeMode(ThemeMode::System)).ok());
        QVERIFY(!AppTheme::active().isDark());
        w.systemTheme->setPrefersDark(true);
        QVERIFY(AppTheme::active().isDark());

        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame, vorimo::test::waitLimitMs()));
        Motion::setEnabled(true);
        {
            SteppedAnimationDriver clock;
            w.systemTheme->setPrefersDark(false);
            QVERIFY(!AppTheme::active().isDark());
            // The old picture lies over the new look and fades away.
            auto coverOf = [&frame] {
                for (QLabel* label : frame.findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
                    if (!label->pixmap().isNull())
                        return label;
                return static_cast<QLabel*>(nullptr);
            };
            QPointer<QLabel> cover = coverOf();
            QVERIFY(cover);
            const auto step = [&clock](int ms) {
                clock.step(ms);
                QCoreApplication::processEvents();
            };
            step(0); // a started animation joins the clock on its next tick
            step(300);
            QVERIFY(cover);
            step(50);
            VORIMO_TRY_VERIFY(!cover);
        }
        Motion::setEnabled(false);

        QVERIFY(await(w.container().notifier(appSettingsProvider).setThemeMode(ThemeMode::Light)).ok());
        w.systemTheme->setPrefersDark(true);
        QVERIFY(!AppTheme::active().isDark());
        QVERIFY(await(w.container().notifier(appSettingsProvider).setThemeMode(ThemeMode::System)).ok());
        QVERIFY(AppTheme::active().isDark());
        w.systemTheme->setPrefersDark(false);
        QVERIFY(!AppTheme::active().isDark());
    }
};

QTEST_MAIN(TestRootView)
#include "TestRootView.moc"
