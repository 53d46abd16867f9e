#pragma once

#include "ui/platform/Haptics.h"

namespace vorimo {

// The desktop's haptics: there is no actuator, so every request is dropped.
class NoHaptics final : public Haptics {
public:
    void play(HapticKind) override {}
};

} // namespace vorimo
