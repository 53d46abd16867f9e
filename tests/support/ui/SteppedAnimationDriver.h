#pragma once

#include <QAnimationDriver>

namespace vorimo::test {

// Runs every animation on a clock the test moves: nothing advances until step() is called, so an
// animation test reads its frames at exact times without racing the wall clock. Installed for its
// lifetime.
class SteppedAnimationDriver final : public QAnimationDriver {
public:
    SteppedAnimationDriver();
    ~SteppedAnimationDriver() override;

    // Moves the animation clock forward by `ms` and lets every running animation catch up.
    void step(int ms);
    qint64 elapsed() const override { return m_elapsed; }

private:
    qint64 m_elapsed = 0;
};

} // namespace vorimo::test
