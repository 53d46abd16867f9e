#pragma once

#include "session/state/ProviderContainer.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace vorimo {

class AppFrame;
class Router;
class SystemTheme;

// The root of the running program, for as long as it runs: it puts the router's pages into the
// window and starts it, follows the chosen theme mode (and under "Auto" the system's light or
// dark preference as it changes, cross-fading over 350 ms), and carries the duties of no screen:
// an automatic sync asked for every 900 seconds, on each return to the foreground and when an open
// group's server connection is first set; and the error reporter's server address and token,
// handed over on every later change of the sign-in (never for the state at start).
class RootView final : public QObject {
    Q_OBJECT

public:
    static constexpr int kAutoSyncIntervalMs = 900 * 1000;

    // The frame's page area takes the router's pages, and every navigation first dismisses the
    // frame's sheets and dialogs. Without a frame (tests) the router's view stays unplaced.
    explicit RootView(ProviderContainer& container, AppFrame* frame, QObject* parent = nullptr);
    ~RootView() override;

    Router& router() const { return *m_router; }
    QTimer& autoSyncTimer() { return m_timer; }
    // How many times it asked for an automatic sync.
    int syncRequests() const { return m_syncRequests; }

private:
    void requestSync();
    void applyTheme(bool animated);

    ProviderContainer& m_container;
    QPointer<AppFrame> m_frame;
    std::shared_ptr<Router> m_router;
    QTimer m_timer;
    int m_syncRequests = 0;
    Subscription m_auth;
    Subscription m_connection;
    Subscription m_themeMode;
    std::shared_ptr<SystemTheme> m_systemTheme;
};

} // namespace vorimo
