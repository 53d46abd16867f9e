#pragma once

// A running router over a whole sign-in world: the session fixture's container (fake server,
// memory stores, temporary groups) with the screen platform doubles, a window with the router's
// pages in an AppFrame (so sheets, dialogs and toasts have their hosts), and stand-ins for the
// screens that do not exist yet.

#include "session/auth/AuthController.h"
#include "session/server/AccountProviders.h"
#include "support/WaitLimit.h"
#include "support/session/ServerSignIn.h"
#include "support/session/SessionFixture.h"
#include "support/session/ToursDonePreferences.h"
#include "support/ui/ViewTestSupport.h"
#include "ui/account/AccountScreens.h"
#include "ui/frame/AppFrame.h"
#include "ui/frame/ModalHost.h"
#include "ui/platform/AppLifecycleProvider.h"
#include "ui/platform/CountingHaptics.h"
#include "ui/platform/GoogleAuthProvider.h"
#include "ui/platform/HapticsProvider.h"
#include "ui/platform/ScriptedGoogleAuth.h"
#include "ui/platform/ScriptedSystemTheme.h"
#include "ui/platform/SystemThemeProvider.h"
#include "ui/routing/RouteTabTarget.h"
#include "ui/routing/Router.h"
#include "ui/shell/AppRoutes.h"

#include <QLabel>

#include <memory>

namespace vorimo::test {

// A screen that shows its location and records the tabs the router hands it.
class StandInScreen final : public QLabel, public RouteTabTarget {
public:
    explicit StandInScreen(const RouteMatch& match)
        : QLabel(match.location) {
        setObjectName(QStringLiteral("standIn:") + match.path);
        tabs << match.tab;
    }
    void setRouteTab(const std::optional<QString>& tab) override { tabs << tab; }
    QList<std::optional<QString>> tabs; // the build's value first
};

class RouterWorld final {
public:
    // secure: a secure store in place of the fixture's.
    explicit RouterWorld(bool standInBranches = true, std::shared_ptr<SecureStore> secure = nullptr)
        : haptics(std::make_shared<CountingHaptics>())
        , google(std::make_shared<ScriptedGoogleAuth>())
        , lifecycle(std::make_shared<AppLifecycle>())
        , systemTheme(std::make_shared<ScriptedSystemTheme>())
        , screens(std::make_shared<AccountScreens>()) {
        session.container = std::make_unique<ProviderContainer>(std::vector<Override>{
            preferencesProvider.overrideWithValue(
                std::shared_ptr<PreferenceStore>(std::make_shared<ToursDonePreferences>(session.prefs))),
            secureStoreProvider.overrideWithValue(secure ? secure
                                                         : std::shared_ptr<SecureStore>(session.secure)),
            serverUrlProvider.overrideWithValue(session.server.baseUrl()),
            localGroupsProvider.overrideWithValue(session.groups),
            hapticsProvider.overrideWithValue(std::shared_ptr<Haptics>(haptics)),
            googleAuthProvider.overrideWithValue(std::shared_ptr<GoogleAuth>(google)),
            appLifecycleProvider.overrideWithValue(lifecycle),
            systemThemeProvider.overrideWithValue(std::shared_ptr<SystemTheme>(systemTheme)),
            accountScreensProvider.overrideWithValue(screens),
        });
        // Unless a test says otherwise the server offers nothing on the sign-in screen.
        session.server.on("GET", "/v1/auth/options", FakeReply::success(Json::object()));
        router = std::make_unique<Router>(*session.container);
        registerAppRoutes(*router, *session.container);
        if (standInBranches)
            for (RouteId id : {RouteId::Home, RouteId::Members, RouteId::Money, RouteId::Group,
                               RouteId::Profile, RouteId::MemberDetail, RouteId::LoanDetail, RouteId::Recon,
                               RouteId::Users, RouteId::Platform})
                router->setScreen(id, [](const RouteMatch& m) { return new StandInScreen(m); });
        router->setOverlayCloser([this] {
            ++overlayCloses;
            window.modalHost()->dismissAll();
        });
        window.setPage(router->view());
        window.resize(420, 860);
    }
    ~RouterWorld() {
        router.reset();
        window.hide();
    }

    ProviderContainer& container() { return *session.container; }
    AuthController& auth() { return session.auth(); }

    // Starts the router and waits for the restore to leave "/splash".
    bool start() {
        window.show();
        router->start();
        return waitUntil([this] { return router->location() != QLatin1String("/splash"); });
    }
    bool signInDemo(bool member) {
        const bool ok = await(auth().signInDemo(member)).ok();
        QCoreApplication::processEvents();
        return ok;
    }
    // A server session for the given user description (see meJson), through the fake server.
    bool signInServer(const Json& me, const QString& login = QStringLiteral("ann@server.chama")) {
        acceptSignIns(session.server, me, QStringLiteral("tok-s"));
        const bool ok = await(auth().signIn(login, kServerPassword)).ok();
        QCoreApplication::processEvents();
        return ok;
    }
    template <class T> T* page() const { return qobject_cast<T*>(router->currentPage()); }

    SessionFixture session;
    std::shared_ptr<CountingHaptics> haptics;
    std::shared_ptr<ScriptedGoogleAuth> google;
    std::shared_ptr<AppLifecycle> lifecycle;
    std::shared_ptr<ScriptedSystemTheme> systemTheme;
    std::shared_ptr<AccountScreens> screens;
    AppFrame window;
    std::unique_ptr<Router> router;
    int overlayCloses = 0;
};

// The server's description of a user with the given permissions granted.
inline Json meWith(bool officer, const QStringList& granted, bool mustChange = false) {
    Json me = meGranted(QStringLiteral("ann@server.chama"), officer, granted);
    me["mustChangePassword"] = mustChange;
    return me;
}

} // namespace vorimo::test
