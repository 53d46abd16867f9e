#pragma once

#include "data/models/Rotation.h"

#include <QColor>
#include <QPixmap>
#include <QPointF>
#include <QRect>
#include <QSize>

class QPainter;

namespace vorimo {

// One member's block on the rotation wheel, which paints it: a ring (gold when owed this cycle,
// else the surface colour) with a soft shadow around the member's avatar, and a navy badge with
// the count of turns overhanging the avatar's bottom-right corner by 4. Rectangles are in the
// wheel's coordinates. The wheel paints every ring before any badge, so a badge stays readable
// where neighbours come close.
class WheelBlock final {
public:
    // Room kept around the ring for its shadow.
    static constexpr int kShadowReach = 14;
    static constexpr int kRing = 3;
    static constexpr int kBadgeOverhang = 4;

    // The block of `member` whose ring, `diameter` across, is centred on `centre`.
    WheelBlock(const RotationMember& member, int diameter, const QPointF& centre);

    const RotationMember& member() const { return m_member; }
    QRect ringRect() const { return m_ring; }
    // The avatar inside the ring, 3 in from its edge.
    QRect avatarRect() const;
    QRect badgeRect() const { return m_badge; }
    // The ring with the room of its shadow: what the ring's picture covers.
    QRect ringArea() const;

    // The ring's fill: gold when owed, else `surface`.
    QColor ringFill(const QColor& surface) const;
    // The ring with its shadow and the avatar in it; the badge. Each draws kept pictures (of the
    // ring for its colour, the avatar's disc for its colour, the badge for its count).
    void paintRing(QPainter& painter, const QColor& surface, qreal dpr) const;
    void paintBadge(QPainter& painter, qreal dpr) const;
    // The same, alone on pictures of `ringArea()` and `badgeRect()`, for drawing faded and scaled.
    QPixmap ringSprite(const QColor& surface, qreal dpr) const;
    QPixmap badgeSprite(qreal dpr) const;

private:
    RotationMember m_member;
    QRect m_ring;
    QRect m_badge;
};

} // namespace vorimo
