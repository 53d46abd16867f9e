/*
 * Runs one tour at a time for the whole process, with its state in file-level variables that the
 * static methods share. show() passes its guards, lays an overlay over the frame's pages and hands
 * it a callback that clears the state and stores the done key; replay() takes the same path with
 * the remembered builder and force set. launcherGone() and reset() delete the overlay directly, so
 * that callback does not run and nothing is stored.
 */
#include "ui/tour/AppTour.h"

#include "session/auth/SessionProviders.h"
#include "session/settings/PreferencesProvider.h"
#include "ui/frame/AppFrame.h"
#include "ui/platform/HapticsProvider.h"
#include "ui/tour/TourLauncher.h"
#include "ui/tour/TourOverlay.h"

#include <QPointer>
#include <QStackedWidget>

namespace vorimo {
namespace {

bool s_showing = false;
AppTour::Builder s_builder;
QPointer<TourLauncher> s_launcher;
QPointer<TourOverlay> s_overlay;

} // namespace

QString AppTour::key(ProviderContainer& container) {
    const std::optional<Me> me = container.read(meProvider);
    // For the user name "Amina" this gives "tour_done:amina"; with nobody signed in it is the bare
    // prefix.
    return QStringLiteral("tour_done:") + (me ? me->userName.toLower() : QString());
}

bool AppTour::done(ProviderContainer& container) {
    return container.read(preferencesProvider)->boolean(key(container)).value_or(false);
}

bool AppTour::isShowing() {
    return s_showing;
}

TourOverlay* AppTour::overlay() {
    return s_overlay;
}

void AppTour::show(QWidget* context, ProviderContainer& container, QList<TourStep> steps, bool force) {
    if (s_showing)
        return;
    if (!force && done(container))
        return;
    if (steps.isEmpty())
        return;
    AppFrame* frame = AppFrame::of(context);
    if (!frame)
        return;
    s_showing = true;
    // The user at the moment of showing is the one the tour is marked done for.
    const std::shared_ptr<PreferenceStore> prefs = container.read(preferencesProvider);
    const QString doneKey = key(container);
    auto* overlay =
        new TourOverlay(std::move(steps), frame->pages(), container.read(hapticsProvider), [prefs, doneKey] {
            s_showing = false;
            // This runs inside the overlay's own finish(), often under a button's click, so the
            // deletion waits for the event loop instead of destroying an object whose method is
            // still on the stack.
            if (s_overlay)
                s_overlay->deleteLater();
            s_overlay = nullptr;
            // Nothing waits for the write; a failed one only means the tour comes again.
            try {
                prefs->setBool(doneKey, true);
            } catch (const std::exception&) {
            }
        });
    s_overlay = overlay;
    // A tour torn down with its shell ends without being marked done.
    QObject::connect(overlay, &QObject::destroyed, [] { s_showing = false; });
}

void AppTour::replay(QWidget* context, ProviderContainer& container) {
    if (s_showing || !s_builder)
        return;
    show(context, container, s_builder(), true);
}

void AppTour::remember(TourLauncher* launcher, Builder builder) {
    s_launcher = launcher;
    s_builder = std::move(builder);
}

void AppTour::launcherGone(TourLauncher* launcher) {
    // A launcher that a newer one has replaced must not end the newer one's tour; when no launcher
    // is recorded, the cleanup goes ahead.
    if (s_launcher != launcher && s_launcher)
        return;
    if (s_overlay) {
        delete s_overlay.data();
        s_overlay = nullptr;
    }
    s_showing = false;
}

void AppTour::reset() {
    if (s_overlay)
        delete s_overlay.data();
    s_overlay = nullptr;
    s_showing = false;
    s_builder = nullptr;
    s_launcher = nullptr;
}

} // namespace vorimo
