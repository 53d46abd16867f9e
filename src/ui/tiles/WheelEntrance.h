#pragma once

#include <QtGlobal>

namespace vorimo {

// The timing of the rotation wheel's entrance: block after block, 60 ms apart, each fading in
// (linearly) and growing from 0.6 to its size with an ease-out-back over 350 ms. The wheel runs
// one animation over the whole entrance and paints each block at its own progress.
class WheelEntrance final {
public:
    WheelEntrance() = delete;

    static constexpr int kStaggerMs = 60;
    static constexpr int kBlockMs = 350;
    static constexpr qreal kStartScale = 0.6;

    // From the first block's start to the last block's end.
    static int durationMs(int count);
    // How far block `index` is `elapsedMs` into the entrance: 0 until its turn, 1 once it is in.
    static qreal progress(int index, qreal elapsedMs);
    static qreal opacity(qreal progress);
    static qreal scale(qreal progress);
};

} // namespace vorimo
