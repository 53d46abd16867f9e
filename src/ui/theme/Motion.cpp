/*
 * Starts animations, keeps weak pointers to the running ones and ends them early when motion is
 * switched off. Fades, slides and scales are built by animate(), shakes by shake(), and both pass
 * through run(), which registers and starts them. They write properties of the one MotionEffect on
 * the widget, so a slide and a fade can run side by side. Animations delete themselves after
 * stopping, so the shared list is pruned before it is counted or extended.
 */
#include "ui/theme/Motion.h"

#include "ui/theme/AppTheme.h"
#include "ui/theme/MotionEffect.h"

#include <QLabel>
#include <QList>
#include <QPauseAnimation>
#include <QPointer>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>
#include <QWidget>

#include <algorithm>

namespace vorimo {
namespace {

bool& motionOn() {
    static bool on = true;
    return on;
}

// Weak pointers, because a stopped animation is deleted behind the list's back and its entry then
// reads as null.
QList<QPointer<QAbstractAnimation>>& live() {
    static QList<QPointer<QAbstractAnimation>> animations;
    return animations;
}

void prune() {
    live().removeIf([](const QPointer<QAbstractAnimation>& a) {
        return a.isNull() || a->state() == QAbstractAnimation::Stopped;
    });
}

// Ends an animation now: a finite one at its last frame, an endless one where it stands.
void finish(QAbstractAnimation* animation) {
    // An endless animation has no total duration, so there is no last frame to jump to.
    if (animation->loopCount() < 0) {
        animation->stop();
        return;
    }
    // Reaching the end normally stops the animation too. DeleteWhenStopped defers the deletion to
    // the event loop, so the pointer can still be read on the next line.
    animation->setCurrentTime(animation->totalDuration());
    if (animation->state() != QAbstractAnimation::Stopped)
        animation->stop();
}

QAbstractAnimation* animate(QWidget* widget, const char* property, qreal from, qreal to, int ms, int delayMs,
                            const QEasingCurve& curve) {
    MotionEffect* effect = MotionEffect::on(widget);
    // During a delay the tween writes nothing, so without this the widget would show its old state
    // until the pause ended.
    effect->setProperty(property, from);
    auto* tween = new QPropertyAnimation(effect, property);
    tween->setStartValue(from);
    tween->setEndValue(to);
    tween->setDuration(std::max(0, ms));
    tween->setEasingCurve(curve);
    if (delayMs <= 0) {
        // The widget owns the tween here; with a delay it owns the sequence, which in turn owns
        // the tween.
        tween->setParent(widget);
        return Motion::run(tween);
    }
    auto* sequence = new QSequentialAnimationGroup(widget);
    sequence->addPause(delayMs);
    sequence->addAnimation(tween);
    return Motion::run(sequence);
}

} // namespace

bool Motion::enabled() {
    return motionOn();
}

void Motion::setEnabled(bool on) {
    // Set before the running ones are finished, so that an animation started by a finished handler
    // already takes the switched-off path in run().
    motionOn() = on;
    if (on)
        return;
    // Copied first: finishing one may delete or start others.
    const QList<QPointer<QAbstractAnimation>> running = live();
    for (const QPointer<QAbstractAnimation>& animation : running) {
        if (animation)
            finish(animation);
    }
    prune();
}

QAbstractAnimation* Motion::run(QAbstractAnimation* animation) {
    if (!animation)
        return nullptr;
    prune();
    if (!enabled()) {
        if (animation->loopCount() < 0) {
            // It is never started, so its values stay as they were. The returned pointer is valid
            // only until the event loop deletes the object.
            animation->deleteLater();
            return animation;
        }
        // Only a running animation writes its values: start it, then jump to its end.
        animation->start(QAbstractAnimation::DeleteWhenStopped);
        finish(animation);
        return animation;
    }
    // A zero-length animation stops inside start(); its entry then stays until the next prune().
    live().append(animation);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    return animation;
}

int Motion::runningCount() {
    prune();
    return static_cast<int>(live().size());
}

QAbstractAnimation* Motion::fade(QWidget* widget, qreal from, qreal to, int ms, int delayMs,
                                 const QEasingCurve& curve) {
    return animate(widget, "opacity", from, to, ms, delayMs, curve);
}

QAbstractAnimation* Motion::slideUp(QWidget* widget, qreal fromFraction, int ms, int delayMs,
                                    const QEasingCurve& curve) {
    return animate(widget, "offsetY", fromFraction, 0.0, ms, delayMs, curve);
}

QAbstractAnimation* Motion::scale(QWidget* widget, qreal from, qreal to, int ms, int delayMs,
                                  const QEasingCurve& curve) {
    return animate(widget, "scale", from, to, ms, delayMs, curve);
}

QAbstractAnimation* Motion::shake(QWidget* widget, qreal amplitude, int ms) {
    MotionEffect* effect = MotionEffect::on(widget);
    auto* tween = new QPropertyAnimation(effect, "offsetX", widget);
    tween->setDuration(ms);
    tween->setStartValue(0.0);
    // Swings that die away, ending back in place.
    const qreal swings[] = {1, -1, 0.7, -0.7, 0.4, -0.4, 0.15};
    const int n = static_cast<int>(std::size(swings));
    // The seven swings divide the time into eighths. With amplitude 8 the offset is 8 at 1/8, -8
    // at 2/8, 5.6 at 3/8 and 1.2 at 7/8, then 0 at the end.
    for (int i = 0; i < n; ++i)
        tween->setKeyValueAt(qreal(i + 1) / (n + 1), swings[i] * amplitude);
    tween->setEndValue(0.0);
    return run(tween);
}

int Motion::entranceDelay(int index) {
    // Index 3 waits 120 ms; index 8 and later ones wait 320 ms, so a long list does not keep its
    // tail hidden for ever longer.
    return std::clamp(index, 0, 8) * 40;
}

QAbstractAnimation* Motion::entrance(QWidget* widget, int index) {
    // Slide and fade share delay and duration, so they end together and the returned fade stands
    // for both.
    slideUp(widget, 0.08, 320, entranceDelay(index), QEasingCurve::OutCubic);
    return fade(widget, 0.0, 1.0, 320, entranceDelay(index), easeOut());
}

void Motion::themeChange(QWidget* window, const std::function<void()>& change) {
    if (!enabled() || !window || !window->isVisible()) {
        change();
        return;
    }
    // Must be taken before change(), or the cover would already show the new look.
    const QPixmap before = window->grab();
    change();
    // The old picture lies over the new look and fades away.
    auto* cover = new QLabel(window);
    cover->setAttribute(Qt::WA_TransparentForMouseEvents);
    cover->setPixmap(before);
    cover->setGeometry(window->rect());
    cover->show();
    cover->raise();
    // The duration is read after change(), so a theme applied there supplies its own.
    QAbstractAnimation* fading = fade(cover, 1.0, 0.0, AppTheme::active().motion.themeChange, 0, easeInOut());
    // Jumping to the last frame also emits finished, so switching motion off in mid-fade still
    // removes the cover.
    QObject::connect(fading, &QAbstractAnimation::finished, cover, &QObject::deleteLater);
}

QEasingCurve Motion::easeOut() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.0, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    return curve;
}

QEasingCurve Motion::easeInOut() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    return curve;
}

QEasingCurve Motion::easeOutBack() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // The second control point lies above 1, so the curve overshoots: a tween from 0 to 100 peaks
    // near 109 before it settles at 100.
    curve.addCubicBezierSegment(QPointF(0.175, 0.885), QPointF(0.32, 1.275), QPointF(1.0, 1.0));
    return curve;
}

} // namespace vorimo
