#pragma once

// Time-stepped animations for the view tests: while a stepper lives, Qt's animations follow its
// clock only, which moves when the test steps it, never with the wall clock.

#include "ui/theme/Motion.h"

#include <QAnimationDriver>
#include <QCoreApplication>
#include <QVariantAnimation>

#include <algorithm>

namespace vorimo::test {

class AnimationStepper final : public QAnimationDriver {
public:
    AnimationStepper() {
        Motion::setEnabled(true);
        install();
        // While only pauses run (items waiting for their entrance), Qt's animation timer stops
        // ticking and waits on a wall-clock timer instead: one endless animation keeps it on.
        m_keepTicking.setStartValue(0.0);
        m_keepTicking.setEndValue(1.0);
        m_keepTicking.setDuration(1000);
        m_keepTicking.setLoopCount(-1);
        m_keepTicking.start();
        // The first frame after the clock starts carries the wall-clock time since Qt's last
        // frame: let it pass before the test starts anything.
        QCoreApplication::processEvents();
        advance();
        QCoreApplication::processEvents();
    }
    ~AnimationStepper() override {
        m_keepTicking.stop();
        uninstall();
        Motion::setEnabled(false);
    }

    // Moves the clock on by `ms` in frames of at most 16 ms. Events run before and after every
    // frame: an animation joins the clock through a queued call, and starts counting at the
    // frame after the one that let it join.
    void step(int ms) {
        QCoreApplication::processEvents();
        while (ms > 0) {
            const int frame = std::min(ms, 16);
            m_elapsed += frame;
            ms -= frame;
            advance();
            QCoreApplication::processEvents();
        }
    }

    qint64 elapsed() const override { return m_elapsed; }

private:
    qint64 m_elapsed = 0;
    QVariantAnimation m_keepTicking;
};

} // namespace vorimo::test
