#pragma once

#include "ui/tiles/WheelBlock.h"

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QSize>

namespace vorimo {

// The rotation wheel's blocks at rest, kept as two pictures of the wheel's size: the rings with
// their avatars, and above them the badges. Blocks are painted in once, in order, so during the
// entrance the pictures grow by the blocks that have come in (they come in in order too); a new
// size, pixel ratio or surface colour starts them anew.
class WheelLayers final {
public:
    // Makes the pictures hold the first `count` of `blocks`, painting only those not yet in.
    void paintUpTo(const QList<WheelBlock>& blocks, int count, const QSize& size, qreal dpr,
                   const QColor& surface);

    // How many blocks the pictures hold.
    int painted() const { return m_painted; }
    const QPixmap& rings() const { return m_rings; }
    const QPixmap& badges() const { return m_badges; }

private:
    QPixmap m_rings;
    QPixmap m_badges;
    QSize m_size;
    qreal m_dpr = 0;
    QColor m_surface;
    int m_painted = 0;
};

} // namespace vorimo
