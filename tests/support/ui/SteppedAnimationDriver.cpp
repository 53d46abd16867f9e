/*
 * Installs itself as Qt's animation driver while it lives; step() moves the clock before advance()
 * makes running animations read it.
 */
#include "support/ui/SteppedAnimationDriver.h"

namespace vorimo::test {

SteppedAnimationDriver::SteppedAnimationDriver() {
    install();
}

SteppedAnimationDriver::~SteppedAnimationDriver() {
    uninstall();
}

void SteppedAnimationDriver::step(int ms) {
    m_elapsed += ms;
    advance();
}

} // namespace vorimo::test
