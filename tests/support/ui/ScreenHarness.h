#pragma once

// The world of a screen test: an AppFrame showing the screen, a provider container over memory
// preference and secure stores, a temporary data folder, the fake group server and the real
// offline repository (the demo group, or a GroupFixture's group), with motion off (or on and
// stepped by the test). Helpers sign in, find controls by accessible name, read the last toast,
// drive the overlays and take screenshots of the whole frame.

#include "session/state/ProviderContainer.h"
#include "support/GroupFixture.h"
#include "support/session/ServerSignIn.h"
#include "support/session/SessionFixture.h"
#include "support/ui/SteppedAnimationDriver.h"
#include "ui/frame/AppFrame.h"
#include "ui/frame/ModalHost.h"
#include "ui/frame/Overlay.h"
#include "ui/frame/ToastHost.h"
#include "ui/theme/Theme.h"

#include <QAccessible>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vorimo::test {

struct HarnessOptions {
    Brightness brightness = Brightness::Light;
    // Off: every animation ends as it starts. On: animations move only when the test steps them.
    bool motion = false;
    QSize size{420, 860};
    // Platform doubles and other replacements, on top of the world's own overrides.
    std::vector<Override> overrides;
    // Signs in work on this group (as well as on the demo group) when given.
    GroupFixture* group = nullptr;
    // Off: every user has done the first-run tour, so it never opens by itself in the middle of a
    // test. On for the tests of the tour.
    bool tours = false;
};

struct ToastRecord {
    QString message;
    bool error = false;
};

class ScreenHarness final {
public:
    explicit ScreenHarness(HarnessOptions options = {});
    ~ScreenHarness();
    ScreenHarness(const ScreenHarness&) = delete;
    ScreenHarness& operator=(const ScreenHarness&) = delete;

    ProviderContainer& container() { return *m_world->container; }
    SessionFixture& world() { return *m_world; }
    FakeApiServer& server() { return m_world->server; }
    AppFrame& frame() { return *m_frame; }
    ModalHost& modals() { return *m_frame->modalHost(); }
    ToastHost& toasts() { return *m_frame->toastHost(); }

    // Puts `page` in the frame's page area and shows it.
    void setPage(QWidget* page);
    // Shows the frame and waits until it is the active window, so focus and keys behave as for a
    // user; false when it never became active.
    bool show();

    // Motion on: moves every animation forward by `ms`.
    void step(int ms);
    // Lets queued work (results, scheduled loads, deleteLater) run.
    static void settle(int turns = 5);

    // Sign-ins through the authentication controller; true when one is signed in afterwards.
    bool signInDemo(bool member = true);
    bool signInLocal(const QString& tenant, const QString& userName, const QString& password);
    bool signIn(const QString& login, const QString& password);
    // On the fake server (ServerSignIn.h): it accepts the sign-in with `token` as `me` describes;
    // `login` is me's user name unless given.
    bool signInOnServer(const Json& me, const QString& token = kServerToken, const QString& login = {});
    bool signOut();

    // The visible widget whose accessible name (or shown text) is `name`: inside the top overlay
    // while one is open, else on the page. Nullptr when none.
    QWidget* find(const QString& name) const;
    template <class W> W* find(const QString& name) const { return qobject_cast<W*>(find(name)); }
    // Every accessible name on screen (top overlay or page), for failure messages.
    QStringList names() const;
    // Clicks the named widget in its centre; false when there is none.
    bool tap(const QString& name);
    QAccessible::Role roleOf(const QWidget* widget) const;

    // Toasts shown since the harness was made, oldest first; the last; the one on screen.
    const QList<ToastRecord>& toastLog() const { return m_toasts; }
    std::optional<ToastRecord> lastToast() const;
    std::optional<ToastRecord> visibleToast() const;

    // The overlays open now and the top one; Escape, a tap on the top scrim, a drag of the top
    // sheet by `dy` pixels (down is positive).
    QList<Overlay*> overlays() const { return m_frame->modalHost()->overlays(); }
    Overlay* topOverlay() const { return m_frame->modalHost()->top(); }
    // Escape as a user presses it: at the active frame, once focus is where the top overlay (if
    // any) put it. False, with a warning of where focus was, when that state never came.
    bool pressEscape();
    void tapScrim();
    void dragTopSheet(int dy);

    // Saves the frame as <name>.png at its size now, and the four looks (light and dark at
    // 420×860 and 1280×800) as <name>-light-narrow.png and so on, each look once `drawn` holds
    // (when given); answers the paths.
    QString screenshot(const QString& name);
    QStringList screenshots(const QString& name, const std::function<bool()>& drawn = {});

private:
    QWidget* scope() const;
    // Where a key pressed now would go: the focus widget of the active frame, inside the top
    // overlay while one is open. Nullptr while a key would go anywhere else.
    QWidget* keyTarget() const;

    HarnessOptions m_options;
    std::unique_ptr<SteppedAnimationDriver> m_driver;
    std::unique_ptr<SessionFixture> m_world;
    std::unique_ptr<AppFrame> m_frame;
    QList<ToastRecord> m_toasts;
};

} // namespace vorimo::test
