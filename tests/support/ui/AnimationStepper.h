#pragma once

// Time-stepped animations for the view tests: while a stepper lives, Qt's animations follow its
// clock only, which moves when the test steps it, never with the wall clock.

#include "ui/theme/Motion.h"

#include <QAnimationDriver>
#include <QCoreApplication>

#include <algorithm>

namespace vorimo::test {

class AnimationStepper final : public QAnimationDriver {
public:
    AnimationStepper() {
        Motion::setEnabled(true);
        install();
    }
    ~AnimationStepper() override {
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
};

} // namespace vorimo::test
