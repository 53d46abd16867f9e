#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <deque>

class QTimer;

namespace vorimo {

class ModalHost;
class Toast;

// The layer above the overlays that shows one toast at a time, floating at the bottom of the
// window, centred and never wider than 560. A toast goes by itself after the display time; one
// asked for while another shows waits for its turn, so that every outcome is seen and heard (two
// actions that end in one turn each tell theirs), in the order asked: the one shown then stays
// only its turn (kTurnMs) once heard. Toasts take no focus and no
// clicks, and belong to the window: one raised from a sheet or page outlives it. A toast never
// covers the top sheet or dialog, whose buttons sit at its foot: it floats above the panel, or
// at the top of the window when the panel leaves no room above it. Nor does it cover the control
// holding the keyboard focus: it stands above it (or below it) while the focus is where the toast
// would be, and moves when the focus or its view does.
class ToastHost final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kDisplayMs = 4000;
    // How long a toast stays once heard while another waits behind it.
    static constexpr int kTurnMs = 1500;
    static constexpr int kMaxWidth = 560;

    explicit ToastHost(QWidget* parent = nullptr);

    // The host of the window that holds `context`, else the one of the program's frame.
    static ToastHost* of(const QWidget* context);

    // Shows this toast now, or after the one shown and those waiting.
    void showToast(const QString& message, bool error = false);
    // Hides the toast shown now, if any; the next waiting one shows.
    void hideCurrent();
    // Toasts waiting for their turn.
    int waiting() const { return int(m_waiting.size()); }
    // The toast on screen, or nullptr.
    Toast* current() const;

    int displayTime() const { return m_displayMs; }
    void setDisplayTime(int ms) { m_displayMs = ms; }
    // Space kept free below the toast, for a navigation bar at the window's bottom.
    void setBottomInset(int pixels);
    // The overlays whose top panel a toast keeps clear of.
    void setModalHost(ModalHost* modals);
    // Milliseconds until the current toast goes; -1 without one.
    int remainingTime() const;
    // The single-shot timer of the toast shown now; its timeout sends the toast away.
    QTimer* expiryTimer() const { return m_timer; }

signals:
    void toastShown(const QString& message, bool error);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Waiting {
        QString message;
        bool error = false;
    };

    void show(const QString& message, bool error);
    int turnTime() const;
    void showNext();
    void place();
    void expire();
    // The top overlay's panel in this layer's coordinates, or an empty rectangle; it watches that
    // panel from now on, so the toast moves when the panel does.
    QRect panelToAvoid();
    // The focused control of this window in this layer's coordinates, or an empty rectangle.
    QRect focusToAvoid() const;
    // While a toast shows, the focused control and the widgets holding it are watched, so that
    // the toast moves when a view scrolls the focus under it.
    void followFocus();

    QPointer<Toast> m_current;
    std::deque<Waiting> m_waiting;
    bool m_announced = false; // the current toast has been heard
    QPointer<ModalHost> m_modals;
    QPointer<QWidget> m_watchedPanel;
    QList<QPointer<QWidget>> m_focusChain;
    QTimer* m_timer;
    int m_displayMs = kDisplayMs;
    int m_bottomInset = 0;
};

} // namespace vorimo
