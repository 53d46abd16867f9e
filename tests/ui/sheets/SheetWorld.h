#pragma once

// A screen world for the record sheets: a GroupFixture basic group behind the screen harness,
// counted haptics, scripted pickers and a clock standing at 10 March 2026, 09:30.

#include "data/util/Clock.h"
#include "session/providers/ClockProvider.h"
#include "session/providers/DataProviders.h"
#include "session/reporting/DetachedTask.h"
#include "support/AwaitTask.h"
#include "support/GroupFixture.h"
#include "support/WaitLimit.h"
#include "support/session/NetworkQuiet.h"
#include "support/ui/ScreenHarness.h"
#include "support/ui/ScriptedPickers.h"
#include "ui/kit/Button.h"
#include "ui/platform/CountingHaptics.h"
#include "ui/platform/HapticsProvider.h"
#include "ui/platform/PickersProvider.h"

#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace vorimo::test {

inline const QString kPassword = QStringLiteral("Secret123");

struct SheetWorldOptions {
    Brightness brightness = Brightness::Light;
    std::vector<Override> overrides;
    // Changes to the basic group before anyone signs in.
    std::function<void(GroupFixture&)> setUp;

    static SheetWorldOptions with(std::function<void(GroupFixture&)> setUp) {
        SheetWorldOptions options;
        options.setUp = std::move(setUp);
        return options;
    }
};

class SheetWorld final {
public:
    explicit SheetWorld(SheetWorldOptions options = {}) {
        group.basicGroup();
        if (options.setUp)
            options.setUp(group);
        HarnessOptions h;
        h.brightness = options.brightness;
        h.group = &group;
        h.overrides = {hapticsProvider.overrideWithValue(haptics), pickersProvider.overrideWithValue(pickers),
                       clockProvider.overrideWithValue(clock)};
        for (Override& o : options.overrides)
            h.overrides.push_back(std::move(o));
        harness = std::make_unique<ScreenHarness>(std::move(h));
        page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        opener = new Button(Button::Kind::Filled, QStringLiteral("Open"));
        layout->addWidget(opener);
        layout->addStretch();
        harness->setPage(page);
        harness->show();
        opener->setFocus();
    }

    bool signIn(const QString& user) { return harness->signInLocal(group.tenant(), user, kPassword); }
    // Signs in on the fake server as an officer (or a member) of a group the device does not keep.
    bool signInOnServer(bool officer = true) {
        return harness->signInOnServer(meJson(QStringLiteral("wanjiku@faraway.chama"), officer),
                                       QStringLiteral("tok-1"));
    }
    // Signs in and waits for the pick lists, so a sheet opened next finds them loaded.
    bool signInLoaded(const QString& user) {
        if (!signIn(user))
            return false;
        return await(container().future(lookupsProvider)).ok();
    }

    ProviderContainer& container() { return harness->container(); }
    ScreenHarness& h() { return *harness; }

    // Starts an opener (showRecordContributionSheet and the like) and waits for its sheet.
    template <class S> S* open(QCoro::Task<void> opening) {
        startDetached(std::move(opening));
        if (!waitUntil([this] { return harness->topOverlay() != nullptr; }))
            return nullptr;
        ScreenHarness::settle(3);
        return qobject_cast<S*>(harness->topOverlay()->content());
    }

    // Waits until no sheet or dialog is open.
    bool closed() {
        return waitUntil([this] { return harness->overlays().isEmpty(); });
    }
    // Waits for a toast after `before` toasts.
    bool toasted(qsizetype before) {
        return waitUntil([this, before] { return harness->toastLog().size() > before; });
    }
    // The end of a save the server holds: answers it with `reply`, then waits for the toast, the
    // close and a network with nothing out. Only then does the server's log tell how many saves
    // went out: a second one started while the first ran would be in it (or still held).
    bool answerHeldSave(const FakeReply& reply) {
        const qsizetype toasts = harness->toastLog().size();
        return harness->server().answerPending(reply) && toasted(toasts) && closed() && networkQuiet();
    }
    qint64 memberId(const QString& memberNumber) {
        return group.find(QStringLiteral("members"), QStringLiteral("memberNumber"), memberNumber)
            .value(QStringLiteral("id"))
            .toLongLong();
    }

    GroupFixture group;
    std::shared_ptr<CountingHaptics> haptics = std::make_shared<CountingHaptics>();
    std::shared_ptr<ScriptedPickers> pickers = std::make_shared<ScriptedPickers>();
    std::shared_ptr<SettableClock> clock =
        std::make_shared<SettableClock>(QDateTime(QDate(2026, 3, 10), QTime(9, 30)));
    std::unique_ptr<ScreenHarness> harness;
    QWidget* page = nullptr;
    Button* opener = nullptr;
};

} // namespace vorimo::test
