#pragma once

// The world of the group screens: the screen harness with the application's router in its page
// area, counted haptics, a recording file sharer and opener, a scripted file picker and a clock
// standing at 10 March 2026, 09:30.
// Signs in to the demo group (offline) or, for server paths, to the fake server with a user of
// chosen permissions.

#include "data/util/Clock.h"
#include "session/providers/ClockProvider.h"
#include "session/providers/DataProviders.h"
#include "session/providers/RepositoryProvider.h"
#include "support/AwaitTask.h"
#include "support/WaitLimit.h"
#include "support/session/ServerSignIn.h"
#include "support/ui/RecordingFileOpener.h"
#include "support/ui/RecordingFileSharer.h"
#include "support/ui/ScreenHarness.h"
#include "support/ui/ScriptedFilePicker.h"
#include "support/ui/ViewTestSupport.h"
#include "ui/platform/CountingHaptics.h"
#include "ui/platform/FileOpenerProvider.h"
#include "ui/platform/FilePickerProvider.h"
#include "ui/platform/FileSharerProvider.h"
#include "ui/platform/HapticsProvider.h"
#include "ui/routing/Router.h"
#include "ui/routing/RouterProvider.h"

#include <QStringList>
#include <QTest>

#include <functional>
#include <memory>

namespace vorimo::test {

struct GroupWorldOptions {
    Brightness brightness = Brightness::Light;
    QSize size{420, 860};
    bool motion = false;
    // A basic group (GroupFixture::basicGroup) to sign in to with signInLocal.
    bool localGroup = false;
};

class GroupWorld final {
public:
    // `overrides`: replacements on top of the world's own (a counted repository, ...).
    explicit GroupWorld(GroupWorldOptions options = {}, std::vector<Override> overrides = {}) {
        HarnessOptions h;
        if (options.localGroup) {
            group = std::make_unique<GroupFixture>();
            group->basicGroup();
            h.group = group.get();
        }
        h.brightness = options.brightness;
        h.size = options.size;
        h.motion = options.motion;
        h.overrides = {hapticsProvider.overrideWithValue(std::shared_ptr<Haptics>(haptics)),
                       fileSharerProvider.overrideWithValue(std::shared_ptr<FileSharer>(sharer)),
                       fileOpenerProvider.overrideWithValue(std::shared_ptr<FileOpener>(opener)),
                       filePickerProvider.overrideWithValue(std::shared_ptr<FilePicker>(picker)),
                       clockProvider.overrideWithValue(std::shared_ptr<const Clock>(clock))};
        for (Override& o : overrides)
            h.overrides.push_back(std::move(o));
        harness = std::make_unique<ScreenHarness>(std::move(h));
    }

    ScreenHarness& h() { return *harness; }
    ProviderContainer& container() { return harness->container(); }
    FakeApiServer& server() { return harness->server(); }
    Router& router() { return *container().read(routerProvider); }
    std::shared_ptr<ChamaRepository> repository() { return container().read(repositoryProvider); }

    bool signInDemo(bool member = false) { return harness->signInDemo(member); }
    // A login of the basic group: "admin", "treasurer", "chair", "secretary" or "M001".
    bool signInLocal(const QString& userName) {
        return harness->signInLocal(group->tenant(), userName, QStringLiteral("Secret123"));
    }

    // A server user holding exactly `permissions`, an officer unless told otherwise.
    bool signInServer(const QStringList& permissions, bool officer = true, bool member = true) {
        const Json me = serverOfficer(permissions, officer, member);
        server().on("GET", QStringLiteral("/v1/auth/me"), FakeReply::success(me));
        return harness->signInOnServer(me, QStringLiteral("tok-group"));
    }
    // The server's description of that user.
    static Json serverOfficer(const QStringList& permissions, bool officer = true, bool member = true) {
        Json me = meGranted(QStringLiteral("officer@server.chama"), officer, permissions);
        me["displayName"] = "Server Officer";
        me["isMember"] = member;
        return me;
    }

    // Shows the router in the frame at `location`.
    void start(const QString& location) {
        Router& r = router();
        harness->setPage(r.view());
        harness->show();
        r.go(location);
        ScreenHarness::settle();
    }

    template <class W> W* page() { return qobject_cast<W*>(router().currentPage()); }
    template <class W> W* waitForPage() {
        W* found = nullptr;
        const bool shown = waitUntil([&] {
            ScreenHarness::settle(1);
            found = page<W>();
            return found != nullptr;
        });
        return shown ? found : nullptr;
    }

    static bool waitFor(const std::function<bool()>& condition) {
        return waitUntil([&] {
            ScreenHarness::settle(1);
            return condition();
        });
    }
    bool toasted(qsizetype before) {
        return waitFor([this, before] { return harness->toastLog().size() > before; });
    }

    std::shared_ptr<CountingHaptics> haptics = std::make_shared<CountingHaptics>();
    std::shared_ptr<RecordingFileSharer> sharer = std::make_shared<RecordingFileSharer>();
    std::shared_ptr<RecordingFileOpener> opener = std::make_shared<RecordingFileOpener>();
    std::shared_ptr<ScriptedFilePicker> picker = std::make_shared<ScriptedFilePicker>();
    std::shared_ptr<SettableClock> clock =
        std::make_shared<SettableClock>(QDateTime(QDate(2026, 3, 10), QTime(9, 30)));
    std::unique_ptr<GroupFixture> group;
    std::unique_ptr<ScreenHarness> harness;
};

} // namespace vorimo::test
