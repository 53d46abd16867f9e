#pragma once

namespace vorimo {

// The kinds of haptic feedback the views ask for.
enum class HapticKind {
    LightImpact,    // a write landed
    MediumImpact,   // a sign-in was refused
    HeavyImpact,    // reserved for destructive confirmations
    SelectionClick, // a tab or step was chosen
};

// Haptic feedback of the platform. Views never test for support: a platform without it (the
// desktop) plays nothing. Read through hapticsProvider, which tests override with CountingHaptics.
class Haptics {
public:
    virtual ~Haptics() = default;

    virtual void play(HapticKind kind) = 0;

    void lightImpact() { play(HapticKind::LightImpact); }
    void mediumImpact() { play(HapticKind::MediumImpact); }
    void heavyImpact() { play(HapticKind::HeavyImpact); }
    void selectionClick() { play(HapticKind::SelectionClick); }
};

} // namespace vorimo
