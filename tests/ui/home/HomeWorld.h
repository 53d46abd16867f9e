#pragma once

// A home-tab world: the running router with the real shell and HomeScreen at "/home" (every
// other screen a stand-in that shows its location), inside the screen harness, over the busy
// group (BusyGroupFixture, as of 15 June 2025, 10:00 by the views' clock) and the fake server.

#include "data/offline/LocalChamaRepository.h"
#include "data/util/Clock.h"
#include "session/auth/SessionProviders.h"
#include "session/providers/ClockProvider.h"
#include "session/providers/DataProviders.h"
#include "support/AwaitTask.h"
#include "support/BusyGroupFixture.h"
#include "support/GroupFixture.h"
#include "support/WaitLimit.h"
#include "support/session/ServerSignIn.h"
#include "support/session/SessionFixture.h"
#include "support/ui/RouterWorld.h"
#include "support/ui/ScreenHarness.h"
#include "ui/home/DashboardBody.h"
#include "ui/home/HomeScreen.h"
#include "ui/home/MyHomeBody.h"
#include "ui/home/MyHomeScreen.h"
#include "ui/home/OfficerDashboard.h"
#include "ui/platform/CountingHaptics.h"
#include "ui/platform/GoogleAuthProvider.h"
#include "ui/platform/HapticsProvider.h"
#include "ui/platform/ScriptedGoogleAuth.h"
#include "ui/routing/Router.h"
#include "ui/shell/AppRoutes.h"

#include <QTest>

#include <functional>
#include <memory>

namespace vorimo::test {

inline const QString kHomePassword = QStringLiteral("Secret123");

struct HomeWorldOptions {
    Brightness brightness = Brightness::Light;
    QSize size{420, 860};
    // Changes to the busy group before anyone signs in.
    std::function<void(GroupFixture&)> setUp;
};

class HomeWorld final {
public:
    // `overrides` replace providers on top of the world's own (a counting repository).
    explicit HomeWorld(HomeWorldOptions options = {}, std::vector<Override> overrides = {}) {
        busyGroup(group);
        if (options.setUp)
            options.setUp(group);
        HarnessOptions h;
        h.brightness = options.brightness;
        h.size = options.size;
        h.group = &group;
        h.overrides = {hapticsProvider.overrideWithValue(std::shared_ptr<Haptics>(haptics)),
                       googleAuthProvider.overrideWithValue(std::shared_ptr<GoogleAuth>(google)),
                       clockProvider.overrideWithValue(std::shared_ptr<const Clock>(group.clockPtr()))};
        for (Override& o : overrides)
            h.overrides.push_back(std::move(o));
        harness = std::make_unique<ScreenHarness>(std::move(h));
        // Unless a test says otherwise the server offers nothing on the sign-in screen.
        server().on("GET", "/v1/auth/options", FakeReply::success(Json::object()));
        router = std::make_unique<Router>(container());
        registerAppRoutes(*router, container());
        for (RouteId id :
             {RouteId::Members, RouteId::Money, RouteId::Group, RouteId::Profile, RouteId::MemberDetail,
              RouteId::LoanDetail, RouteId::Recon, RouteId::Users, RouteId::Platform})
            router->setScreen(id, [](const RouteMatch& m) { return new StandInScreen(m); });
        router->setOverlayCloser([this] { harness->modals().dismissAll(); });
        harness->setPage(router->view());
        harness->show();
        router->start();
        if (!waitUntil([this] { return router->location() != QLatin1String("/splash"); }))
            qWarning("the router stayed on the splash screen");
    }
    ~HomeWorld() {
        router.reset();
        harness.reset();
    }

    ProviderContainer& container() { return harness->container(); }
    FakeApiServer& server() { return harness->server(); }
    ScreenHarness& h() { return *harness; }

    // Signs in on the busy group and waits for the home tab.
    bool signInLocal(const QString& user) {
        return harness->signInLocal(group.tenant(), user, kHomePassword) && atHome();
    }
    // Signs in on the fake server as the user `me` describes (see meJson).
    bool signInServer(const Json& me, const QString& login = QStringLiteral("ann@server.chama")) {
        return harness->signInOnServer(me, QStringLiteral("tok-h"), login) && atHome();
    }
    bool atHome() {
        return waitUntil([this] { return home() != nullptr; });
    }

    HomeScreen* home() const {
        NavigationShell* shell = router->navigationShell();
        return shell ? qobject_cast<HomeScreen*>(shell->branchPage(0)) : nullptr;
    }
    // The dashboard's page once it shows data; null when it does not within the wait.
    DashboardBody* dashboard() {
        DashboardBody* body = nullptr;
        const bool shown = waitUntil([this, &body] {
            OfficerDashboard* page = home() ? home()->dashboard() : nullptr;
            body = page ? page->body() : nullptr;
            return body != nullptr;
        });
        ScreenHarness::settle(3);
        return shown ? body : nullptr;
    }
    MyHomeBody* memberHome() {
        MyHomeBody* body = nullptr;
        const bool shown = waitUntil([this, &body] {
            MyHomeScreen* page = home() ? home()->memberHome() : nullptr;
            body = page ? page->body() : nullptr;
            return body != nullptr;
        });
        ScreenHarness::settle(3);
        return shown ? body : nullptr;
    }

    // What the offline repository computes for `user` at the moment.
    template <class T> T computed(const QString& user, QCoro::Task<T> (LocalChamaRepository::*operation)()) {
        LocalChamaRepository repository(group.storePtr(), user);
        Outcome<T> outcome = await((repository.*operation)());
        return outcome.value.value_or(T{});
    }

    // Waits for the router's location.
    bool isAt(const QString& location) {
        return waitUntil([this, &location] { return router->location() == location; });
    }
    // Waits until a sheet or dialog is open; the top one's content as W.
    template <class W> W* sheet() {
        if (!waitUntil([this] { return harness->topOverlay() != nullptr; }))
            return nullptr;
        ScreenHarness::settle(3);
        return qobject_cast<W*>(harness->topOverlay()->content());
    }

    GroupFixture group;
    std::shared_ptr<CountingHaptics> haptics = std::make_shared<CountingHaptics>();
    std::shared_ptr<ScriptedGoogleAuth> google = std::make_shared<ScriptedGoogleAuth>();
    std::unique_ptr<ScreenHarness> harness;
    std::unique_ptr<Router> router;
};

// A server user with the given permissions granted, in a group of that name (none: no name).
inline Json serverMe(bool officer, const QStringList& granted, const std::optional<QString>& groupName,
                     const QString& displayName = QStringLiteral("Ann Njeri Kamau")) {
    Json me = meGranted(QStringLiteral("ann@server.chama"), officer, granted);
    me["displayName"] = displayName.toStdString();
    Json chama = Json::object({{"currency", "KES"}});
    if (groupName)
        chama["name"] = groupName->toStdString();
    me["chama"] = chama;
    return me;
}

} // namespace vorimo::test
