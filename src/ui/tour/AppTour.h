#pragma once

#include "session/state/ProviderContainer.h"
#include "ui/tour/TourStep.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

namespace vorimo {

class TourLauncher;
class TourOverlay;

// The guided tour, once per user name on this device. Finishing or skipping it stores true under
// "tour_done:" + the signed-in user's name in lower case (taken when the tour is shown), so it
// holds for that name in every group and survives restarts.
//
// The process keeps one tour at a time: a showing flag, and the tour builder of the last
// launcher, which a replay uses. The overlay lives no longer than that launcher: torn down
// mid-tour, it goes without marking the tour done.
class AppTour final {
public:
    using Builder = std::function<QList<TourStep>()>;
    AppTour() = delete;

    static QString key(ProviderContainer& container);
    static bool done(ProviderContainer& container);
    static bool isShowing();
    // The overlay on screen now, or null.
    static TourOverlay* overlay();

    // Shows `steps` over the page area of `context`'s window, unless a tour is showing, or (when
    // not forced) this user has done it, or there are no steps.
    static void show(QWidget* context, ProviderContainer& container, QList<TourStep> steps,
                     bool force = false);
    // Shows the last launcher's tour again, done or not; nothing while one shows or before any
    // launcher started.
    static void replay(QWidget* context, ProviderContainer& container);

    // A launcher records its builder when it starts, and leaves when it goes.
    static void remember(TourLauncher* launcher, Builder builder);
    static void launcherGone(TourLauncher* launcher);
    // Forgets the builder and ends a tour on screen: the state of a fresh run, for tests.
    static void reset();
};

} // namespace vorimo
