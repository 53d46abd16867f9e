#pragma once

#include <QEasingCurve>

#include <functional>

class QAbstractAnimation;
class QWidget;

namespace vorimo {

// Every animation of the application starts here, so one switch can turn motion off: for tests,
// and for a user who wants less motion. Switched off, a running animation jumps to its end at
// once, a new one ends as it starts, and an endless one (a spinner) stays at its first frame.
// Fade, slide and scale draw through the widget's MotionEffect; the layout never moves.
class Motion final {
public:
    Motion() = delete;

    static bool enabled();
    static void setEnabled(bool on);

    // Registers and starts `animation`, which is deleted when it stops.
    static QAbstractAnimation* run(QAbstractAnimation* animation);

    // Animations started through run() and not yet stopped.
    static int runningCount();

    // Each sets the start value at once (so a delayed item stays in its start state), waits
    // `delayMs`, then animates over `ms`. They return the started animation.
    static QAbstractAnimation* fade(QWidget* widget, qreal from, qreal to, int ms, int delayMs = 0,
                                    const QEasingCurve& curve = QEasingCurve::Linear);
    // From `fromFraction` of the widget's height below its place up into it.
    static QAbstractAnimation* slideUp(QWidget* widget, qreal fromFraction, int ms, int delayMs = 0,
                                       const QEasingCurve& curve = QEasingCurve::Linear);
    static QAbstractAnimation* scale(QWidget* widget, qreal from, qreal to, int ms, int delayMs = 0,
                                     const QEasingCurve& curve = QEasingCurve::Linear);
    // A short sideways shake, for input that was refused.
    static QAbstractAnimation* shake(QWidget* widget, qreal amplitude = 8, int ms = 400);
    // The staggered entrance of the item at `index` of a list: hidden for 40 ms per place
    // (index clamped to 0..8), then a 320 ms fade in with a slide up from 8 % of its height.
    static QAbstractAnimation* entrance(QWidget* widget, int index);
    static int entranceDelay(int index);

    // Runs `change` (typically applying a theme) and cross-fades `window` from its old picture
    // to the new one over the theme's change duration.
    static void themeChange(QWidget* window, const std::function<void()>& change);

    // Material's standard curves.
    static QEasingCurve easeOut();
    static QEasingCurve easeInOut();
    static QEasingCurve easeOutBack();
};

} // namespace vorimo
