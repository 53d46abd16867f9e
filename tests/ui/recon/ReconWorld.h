#pragma once

// The recon screen's world: a GroupFixture basic group kept on the device, its server's copy
// behind the fake server (FakeExchangeServer), the group's connection stored before sign-in when
// asked, the file picker and sharer doubles, and clocks standing at 14 December 2026, 13:22.

#include "data/exchange/Exchange.h"
#include "session/auth/CoreConnectionController.h"
#include "session/providers/ClockProvider.h"
#include "session/providers/DataVersion.h"
#include "session/reporting/DetachedTask.h"
#include "session/sync/AutoSyncController.h"
#include "session/sync/SyncClock.h"
#include "support/AwaitTask.h"
#include "support/GroupFixture.h"
#include "support/WaitLimit.h"
#include "support/session/FakeExchangeServer.h"
#include "support/ui/RecordingFileSharer.h"
#include "support/ui/ScreenHarness.h"
#include "support/ui/ScriptedFilePicker.h"
#include "ui/kit/Button.h"
#include "ui/kit/Chip.h"
#include "ui/platform/FilePickerProvider.h"
#include "ui/platform/FileSharerProvider.h"
#include "ui/recon/DeviceCard.h"
#include "ui/recon/ReconScreen.h"
#include "ui/routing/Router.h"

#include <QPointer>
#include <QTest>

#include <functional>
#include <memory>

namespace vorimo::test {

inline const QString kReconPassword = QStringLiteral("Secret123");
inline const QString kCoreToken = QStringLiteral("core-token");

struct ReconWorldOptions {
    Brightness brightness = Brightness::Light;
    QSize size{420, 860};
    bool linked = true;    // a connection is stored for the group before sign-in
    bool canImport = true; // the connection's account may upload
    bool autoSync = false; // the stored "auto_sync" setting
    // The fixture's basic group; without it, a group with no records and only the login
    // "treasurer" (the treasurer, tied to no member).
    bool basic = true;
    std::function<void(GroupFixture&)> setUp;
};

class ReconWorld final {
public:
    explicit ReconWorld(ReconWorldOptions options = {}) {
        if (options.basic)
            group.basicGroup();
        else
            group.login(QStringLiteral("treasurer"), {QStringLiteral("treasurer")}, std::nullopt,
                        kReconPassword);
        if (options.setUp)
            options.setUp(group);
        HarnessOptions h;
        h.brightness = options.brightness;
        h.size = options.size;
        h.group = &group;
        h.overrides = {filePickerProvider.overrideWithValue(picker),
                       fileSharerProvider.overrideWithValue(sharer), clockProvider.overrideWithValue(clock),
                       syncClockProvider.overrideWithValue(clock)};
        harness = std::make_unique<ScreenHarness>(std::move(h));
        exchange = std::make_unique<FakeExchangeServer>(harness->server(), group.tenant());
        harness->world().prefs->setBool("auto_sync", options.autoSync);
        if (options.linked) {
            const CoreConnection connection{harness->server().baseUrl(),
                                            QStringLiteral("treasurer@fixture.chama"), kCoreToken,
                                            options.canImport};
            await(harness->world().secure->write(CoreConnectionController::key(group.tenant()),
                                                 connection.toText()));
        }
        router = std::make_unique<Router>(container());
        harness->show();
    }
    ~ReconWorld() {
        delete screen;
        // A background run started by the test (a resume starts one) must end while its
        // controller lives: it reads the controller when its reply comes in.
        if (!waitUntil([this] { return !container().read(autoSyncProvider).running; }))
            qWarning("a background sync was still running at the end of the test");
        ScreenHarness::settle();
    }

    ProviderContainer& container() { return harness->container(); }
    ScreenHarness& h() { return *harness; }
    FakeApiServer& server() { return harness->server(); }

    // Signs the treasurer in on the group and opens the screen; false when either failed.
    bool open(const QString& user = QStringLiteral("treasurer")) {
        if (!harness->signInLocal(group.tenant(), user, kReconPassword))
            return false;
        ScreenHarness::settle();
        screen = new ReconScreen(container(), *router);
        harness->setPage(screen);
        // The device card is loaded (off the window's thread) and shown, and the stored connection read.
        return waitUntil([this] {
            const QList<Chip*> chips = screen->deviceCard()->chips();
            return !chips.isEmpty() && chips.first()->isVisible();
        });
    }
    std::optional<CoreConnection> connection() { return container().read(coreConnectionProvider); }
    bool connected() {
        return waitUntil([this] { return container().read(coreConnectionProvider).has_value(); });
    }

    // Waits until the screen's action has ended.
    bool idle() {
        return waitUntil([this] { return screen && !screen->isBusy(); });
    }
    bool toasted(qsizetype before) {
        return waitUntil([this, before] { return harness->toastLog().size() > before; });
    }
    QString lastToast() const { return harness->lastToast() ? harness->lastToast()->message : QString(); }
    bool lastToastIsError() const { return harness->lastToast() && harness->lastToast()->error; }

    int exports() const { return int(harness->server().requestsTo("/v1/exchange/export").size()); }
    int uploads() const { return int(harness->server().requestsTo("/v1/exchange/import").size()); }
    int dataVersion() { return container().read(dataVersionProvider); }

    // The count on the device card's chip of the kind's label, -1 when none.
    int chip(const QString& label) const;

    // A file for the picker holding the text.
    void pick(const QString& name, const QByteArray& bytes) { picker->next = PickedFile{name, bytes}; }

    GroupFixture group;
    std::shared_ptr<ScriptedFilePicker> picker = std::make_shared<ScriptedFilePicker>();
    std::shared_ptr<RecordingFileSharer> sharer = std::make_shared<RecordingFileSharer>();
    std::shared_ptr<SettableClock> clock =
        std::make_shared<SettableClock>(QDateTime(QDate(2026, 12, 14), QTime(13, 22)));
    std::unique_ptr<ScreenHarness> harness;
    std::unique_ptr<FakeExchangeServer> exchange;
    std::unique_ptr<Router> router;
    QPointer<ReconScreen> screen;
};

inline int ReconWorld::chip(const QString& label) const {
    for (const Chip* chip : screen->deviceCard()->chips()) {
        const QString text = chip->label();
        if (text.startsWith(label + QLatin1Char(' '))) {
            bool number = false;
            const int count = text.mid(label.size() + 1).toInt(&number);
            if (number)
                return count;
        }
    }
    return -1;
}

// The device's members, put on the server's copy, so that the server takes the device's records
// of them.
inline void shareMembers(GroupFixture& group, FakeExchangeServer& exchange) {
    const EntityDef& members = entity(QStringLiteral("members"));
    for (const Row& row : group.rows(QStringLiteral("members")))
        exchange.put(members.table, Exchange::record(members, row));
}

} // namespace vorimo::test
