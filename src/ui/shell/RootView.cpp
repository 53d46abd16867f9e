/*
 * Starts the window's content and wires the duties that belong to no screen. The constructor sets
 * up the sync triggers, then the listeners for sign-in, connection and theme, then applies the
 * theme, and only then places and starts the router. Afterwards everything is driven by signals
 * and subscriptions, which end in requestSync, applyTheme or the error reporter.
 */
#include "ui/shell/RootView.h"

#include "session/auth/AuthController.h"
#include "session/auth/CoreConnectionController.h"
#include "session/providers/ServerUrlProvider.h"
#include "session/reporting/DetachedTask.h"
#include "session/reporting/ErrorReporter.h"
#include "session/settings/AppSettingsController.h"
#include "session/sync/AutoSyncController.h"
#include "ui/frame/AppFrame.h"
#include "ui/frame/ModalHost.h"
#include "ui/platform/AppLifecycleProvider.h"
#include "ui/platform/StartupTrace.h"
#include "ui/platform/SystemThemeProvider.h"
#include "ui/routing/Router.h"
#include "ui/routing/RouterProvider.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/Motion.h"

#include <QApplication>

namespace vorimo {

RootView::RootView(ProviderContainer& container, AppFrame* frame, QObject* parent)
    : QObject(parent)
    , m_container(container)
    , m_frame(frame) {
    // The first tick comes a full interval after the start; nothing runs at creation.
    m_timer.setInterval(kAutoSyncIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &RootView::requestSync);
    m_timer.start();
    connect(m_container.read(appLifecycleProvider).get(), &AppLifecycle::resumed, this,
            &RootView::requestSync);

    m_auth = m_container.listen(authControllerProvider, [this](const AuthState&, const AuthState& next) {
        // The settings' server address, as every client is made with.
        ErrorReporter::setServerUrl(m_container.read(serverUrlProvider));
        // Being signed in with an empty token counts as having none, so the reporter's token is
        // cleared just as after a sign-out.
        const SignedIn* signedIn = next.signedIn();
        if (signedIn && !signedIn->session.token.isEmpty())
            ErrorReporter::setToken(signedIn->session.token);
        else
            ErrorReporter::setToken(std::nullopt);
    });
    m_connection =
        m_container.listen(coreConnectionProvider, [this](const std::optional<CoreConnection>& previous,
                                                          const std::optional<CoreConnection>& next) {
            // Only the step from no connection to one asks for a sync; replacing one connection
            // with another, or losing it, does not.
            if (!previous && next)
                requestSync();
        });
    // The selector narrows the subscription to the theme mode, so other settings can change
    // without a new theme being built.
    m_themeMode = m_container.listen(
        appSettingsProvider, [](const AppSettings& s) { return s.themeMode; },
        [this](ThemeMode, ThemeMode) { applyTheme(true); });
    // Made before the first theme replaces the platform's palette, which it may start from.
    m_systemTheme = m_container.read(systemThemeProvider);
    connect(m_systemTheme.get(), &SystemTheme::changed, this, [this] {
        if (m_container.read(appSettingsProvider).themeMode == ThemeMode::System)
            applyTheme(true);
    });
    // applyTheme dereferences m_systemTheme, so this cannot move above the read that sets it.
    applyTheme(false);
    StartupTrace::step("theme");

    m_router = m_container.read(routerProvider);
    if (m_frame) {
        // The router is shared and may outlive the frame, so the closer holds a QPointer and does
        // nothing once the frame has gone.
        QPointer<AppFrame> target = m_frame;
        m_router->setOverlayCloser([target] {
            if (target)
                target->modalHost()->dismissAll();
        });
        m_frame->setPage(m_router->view());
    }
    // Started last, so that the first page finds the theme applied, the view placed and the
    // overlay closer set.
    m_router->start();
    StartupTrace::step("first page");
}

RootView::~RootView() {
    m_timer.stop();
}

void RootView::requestSync() {
    // Counts requests, not finished syncs: the task is started detached and its outcome is not
    // looked at here.
    ++m_syncRequests;
    startDetached(m_container.notifier(autoSyncProvider).maybeRun());
}

void RootView::applyTheme(bool animated) {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    const ThemeMode mode = m_container.read(appSettingsProvider).themeMode;
    const Theme theme = AppTheme::build(AppTheme::resolve(mode, m_systemTheme->prefersDark()));
    // The theme is captured by value because the change may run it after this function has
    // returned. Without a frame there is nothing to fade, so the theme is applied at once.
    if (animated && m_frame)
        Motion::themeChange(m_frame, [app, theme] { AppTheme::apply(*app, theme); });
    else
        AppTheme::apply(*app, theme);
}

} // namespace vorimo
