/*
 * Turns one clock into each block's progress, and that progress into its opacity and scale.
 */
#include "ui/tiles/WheelEntrance.h"

#include "ui/theme/Motion.h"

#include <algorithm>

namespace vorimo {

// Ten blocks take 9 * 60 + 350 = 890 ms.
int WheelEntrance::durationMs(int count) {
    return count <= 0 ? 0 : (count - 1) * kStaggerMs + kBlockMs;
}

// Block 2 starts at 120 ms, so at 295 ms it is at 175 / 350 = 0.5.
qreal WheelEntrance::progress(int index, qreal elapsedMs) {
    return std::clamp<qreal>((elapsedMs - index * kStaggerMs) / kBlockMs, 0, 1);
}

qreal WheelEntrance::opacity(qreal progress) {
    return std::clamp<qreal>(progress, 0, 1);
}

qreal WheelEntrance::scale(qreal progress) {
    static const QEasingCurve curve = Motion::easeOutBack();
    if (progress >= 1)
        return 1;
    return kStartScale + (1 - kStartScale) * curve.valueForProgress(std::max<qreal>(0, progress));
}

} // namespace vorimo
