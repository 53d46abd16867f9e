/*
 * Wraps a widget and brings up its tour a little after the first show. showEvent() records the
 * builder with AppTour and starts the timer, whose timeout runs launch(); that shows the tour, or
 * waits for open overlays to close and then runs again. The destructor tells AppTour, which ends a
 * tour still on screen.
 */
#include "ui/tour/TourLauncher.h"

#include "session/auth/SessionProviders.h"
#include "ui/frame/AppFrame.h"
#include "ui/frame/ModalHost.h"
#include "ui/frame/Overlay.h"

#include <QTimer>
#include <QVBoxLayout>

namespace vorimo {

TourLauncher::TourLauncher(ProviderContainer& container, AppTour::Builder tour, QWidget* child,
                           QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_tour(std::move(tour))
    , m_child(child) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(kDelayMs);
    connect(m_timer, &QTimer::timeout, this, &TourLauncher::launch);
}

TourLauncher::~TourLauncher() {
    AppTour::launcherGone(this);
}

void TourLauncher::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_started)
        return;
    // Stays set for good, so hiding and showing the widget again does not start a second delay.
    m_started = true;
    AppTour::remember(this, m_tour);
    m_timer->start();
}

void TourLauncher::launch() {
    if (!isVisible() || !m_container.read(meProvider))
        return;
    // A sheet or dialog opened before the tour's time keeps the keys: the tour waits until the
    // last overlay closes instead of opening over it and taking the focus away.
    AppFrame* frame = AppFrame::of(this);
    ModalHost* modals = frame ? frame->modalHost() : nullptr;
    if (modals && modals->count() > 0) {
        if (!m_waitingForOverlays)
            m_waitingForOverlays = connect(modals, &ModalHost::closed, this, [this, modals] {
                if (modals->count() > 0)
                    return;
                // The connection is dropped and cleared before launch() runs again, so that if
                // launch() finds another overlay open it can connect afresh.
                disconnect(m_waitingForOverlays);
                m_waitingForOverlays = {};
                launch();
            });
        return;
    }
    AppTour::show(this, m_container, m_tour(), false);
}

} // namespace vorimo
