#pragma once

// A screen harness whose page is the running router with every registered screen, for screens
// reached by location ("/money?tab=loans", "/loan/7"): a test signs in first, then goes or
// pushes. Optionally over a GroupFixture group (BusyGroupFixture's half year of business).

#include "session/providers/ClockProvider.h"
#include "support/BusyGroupFixture.h"
#include "support/GroupFixture.h"
#include "support/WaitLimit.h"
#include "support/ui/ScreenHarness.h"
#include "ui/platform/CountingHaptics.h"
#include "ui/platform/HapticsProvider.h"
#include "ui/routing/Router.h"
#include "ui/shell/AppRoutes.h"

#include <QTest>

#include <functional>
#include <memory>

namespace vorimo::test {

inline const QString kGroupPassword = QStringLiteral("Secret123");

struct RoutedWorldOptions {
    Brightness brightness = Brightness::Light;
    QSize size{420, 860};
    // Builds the group before anyone signs in (basicGroup, busyGroup, ...); none: no group of
    // its own (the demo group).
    std::function<void(GroupFixture&)> setUp;
    std::vector<Override> overrides;
    // On: the first-run tour opens by itself, as for a new user (the tour's own tests).
    bool tours = false;
};

// The usual cast, or the cast with half a year of business.
inline RoutedWorldOptions onBasicGroup(std::function<void(GroupFixture&)> more = {}) {
    RoutedWorldOptions o;
    o.setUp = [more](GroupFixture& g) {
        g.basicGroup();
        if (more)
            more(g);
    };
    return o;
}
inline RoutedWorldOptions onBusyGroup(std::function<void(GroupFixture&)> more = {}) {
    RoutedWorldOptions o;
    o.setUp = [more](GroupFixture& g) {
        busyGroup(g);
        if (more)
            more(g);
    };
    return o;
}

class RoutedWorld final {
public:
    explicit RoutedWorld(RoutedWorldOptions options = {}) {
        HarnessOptions h;
        h.brightness = options.brightness;
        h.size = options.size;
        h.tours = options.tours;
        if (options.setUp) {
            group = std::make_unique<GroupFixture>();
            options.setUp(*group);
            h.group = group.get();
        }
        h.overrides = {hapticsProvider.overrideWithValue(std::shared_ptr<Haptics>(haptics))};
        // The views' "today" is the group's day.
        if (group)
            h.overrides.push_back(
                clockProvider.overrideWithValue(std::shared_ptr<const Clock>(group->clockPtr())));
        for (Override& o : options.overrides)
            h.overrides.push_back(std::move(o));
        harness = std::make_unique<ScreenHarness>(std::move(h));
        router = std::make_unique<Router>(harness->container());
        registerAppRoutes(*router, harness->container());
        router->setOverlayCloser([this] { harness->modals().dismissAll(); });
        harness->setPage(router->view());
        harness->show();
    }
    ~RoutedWorld() {
        harness->frame().hide();
        router.reset();
    }

    // Signs in on the fixture's group and starts the router.
    bool signIn(const QString& user) {
        if (!group || !harness->signInLocal(group->tenant(), user, kGroupPassword))
            return false;
        return start();
    }
    bool signInDemo(bool member) { return harness->signInDemo(member) && start(); }
    bool start() {
        router->start();
        return waitUntil([this] { return router->location() != QLatin1String("/splash"); });
    }

    // Goes to a location and lets its first loads arrive.
    void go(const QString& location) {
        router->go(location);
        ScreenHarness::settle(10);
    }
    void push(const QString& location) {
        router->push(location);
        ScreenHarness::settle(10);
    }
    template <class T> T* branch(int index) const {
        return router->navigationShell() ? qobject_cast<T*>(router->navigationShell()->branchPage(index))
                                         : nullptr;
    }
    template <class T> T* top() const { return qobject_cast<T*>(router->currentPage()); }

    ScreenHarness& h() { return *harness; }
    ProviderContainer& container() { return harness->container(); }
    qint64 id(const QString& table, const QString& column, const QString& value) {
        return group->find(table, column, value).value(QStringLiteral("id")).toLongLong();
    }
    // Waits for a toast after `before` toasts.
    bool toasted(qsizetype before) {
        return waitUntil([this, before] { return harness->toastLog().size() > before; });
    }

    std::unique_ptr<GroupFixture> group;
    std::shared_ptr<CountingHaptics> haptics = std::make_shared<CountingHaptics>();
    std::unique_ptr<ScreenHarness> harness;
    std::unique_ptr<Router> router;
};

} // namespace vorimo::test
