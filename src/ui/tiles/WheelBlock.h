#pragma once

#include "data/models/Rotation.h"

#include <QWidget>

namespace vorimo {

// One member's block on the rotation wheel: a ring (gold when owed this cycle, else the surface
// colour) with a soft shadow around the member's avatar, and a navy badge with the count of
// turns overhanging the avatar's bottom-right corner. The widget is larger than the ring by the
// shadow's reach; it ignores the pointer, which the wheel handles. The badge is the wheel's
// child, so the wheel can lift every badge above every ring where neighbours come close.
class WheelBlock final : public QWidget {
    Q_OBJECT

public:
    // Room kept around the ring for its shadow.
    static constexpr int kShadowReach = 14;
    static constexpr int kRing = 3;
    static constexpr int kBadgeOverhang = 4;

    // `avatar` is the member's avatar, `diameter` − 6 across; the block takes it over.
    WheelBlock(const RotationMember& member, int diameter, QWidget* avatar, QWidget* wheel);

    const RotationMember& member() const { return m_member; }
    // The ring in the block's coordinates.
    QRect ringRect() const;
    QWidget* avatar() const { return m_avatar; }
    QWidget* badge() const { return m_badge; }

    // Places the block so its ring is centred on `centre` of the wheel, and its badge beside.
    void centreOn(const QPointF& centre);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RotationMember m_member;
    int m_diameter;
    QWidget* m_avatar = nullptr;
    QWidget* m_badge = nullptr;
};

} // namespace vorimo
