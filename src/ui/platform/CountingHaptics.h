/*
 * Records haptic requests in a list from which the counts are derived, so clear() resets them all.
 */
#pragma once

#include "ui/platform/Haptics.h"

#include <QList>

namespace vorimo {

// The test double: remembers every request in order.
class CountingHaptics final : public Haptics {
public:
    void play(HapticKind kind) override { m_played.append(kind); }

    // The reference shows later play() and clear() calls; copy the list to keep a snapshot.
    const QList<HapticKind>& played() const { return m_played; }
    int count(HapticKind kind) const { return static_cast<int>(m_played.count(kind)); }
    int total() const { return static_cast<int>(m_played.size()); }
    void clear() { m_played.clear(); }

private:
    QList<HapticKind> m_played;
};

} // namespace vorimo
