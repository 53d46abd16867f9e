#pragma once

#include "session/state/ProviderContainer.h"
#include "ui/tour/AppTour.h"

#include <QWidget>

class QTimer;

namespace vorimo {

// Shows its child unchanged; when first shown it hands its tour builder to AppTour for later
// replays and, 900 ms later, if it is still shown and a user is signed in, shows that tour
// unless this user has done it. A sheet or dialog open at that moment is left alone: the tour
// comes once the last overlay has closed.
class TourLauncher final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kDelayMs = 900;

    TourLauncher(ProviderContainer& container, AppTour::Builder tour, QWidget* child,
                 QWidget* parent = nullptr);
    ~TourLauncher() override;

    QWidget* child() const { return m_child; }
    bool hasStarted() const { return m_started; }
    // The single-shot delay started on first show; its timeout shows the tour.
    QTimer* delayTimer() const { return m_timer; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void launch();

    ProviderContainer& m_container;
    AppTour::Builder m_tour;
    QWidget* m_child;
    QTimer* m_timer = nullptr;
    QMetaObject::Connection m_waitingForOverlays;
    bool m_started = false;
};

} // namespace vorimo
