#pragma once

#include "data/models/Rotation.h"
#include "ui/tiles/WheelBlock.h"
#include "ui/tiles/WheelLayers.h"
#include "ui/tiles/WheelPainter.h"

#include <QHash>
#include <QList>
#include <QPixmap>
#include <QPointF>
#include <QPointer>
#include <QWidget>

class QVariantAnimation;

namespace vorimo {

// The merry-go-round on a circle: the cycle and how many are still to receive in the middle,
// one block per member on the orbit (member 0 at the top, the others clockwise), gold for those
// owed this cycle, each with its count of turns. Hovering a block shows who it is. The wheel
// paints its blocks itself, every badge above every ring, from pictures kept per size, theme and
// pixel ratio: a group of hundreds costs one widget. Screen readers find one item per member
// (AccessibleRotationWheel), named as its tooltip, and the wheel's description lists them all.
// With motion on, blocks enter one after another, 60 ms apart (WheelEntrance). No Tab stop.
class RotationWheel final : public QWidget {
    Q_OBJECT

public:
    RotationWheel(const Rotation& rotation, qreal size, QWidget* parent = nullptr);

    // The block diameter and the centre of each of `count` blocks on a square `size` wide.
    static qreal blockDiameter(qreal size);
    static QList<QPointF> blockCentres(int count, qreal size);
    // "Jane: 2 turns - owed this cycle".
    static QString tooltip(const RotationMember& member);

    const Rotation& rotation() const { return m_rotation; }
    // One per member, in the members' order.
    const QList<WheelBlock>& blocks() const { return m_blocks; }
    // The member whose block lies under `pos`, or -1.
    int blockAt(const QPointF& pos) const;
    const WheelPainter& painter() const { return m_painter; }
    // The entrance while it runs, else nullptr.
    QVariantAnimation* entrance() const;

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void followTheme();
    void enter();
    void entranceMoved(qreal elapsedMs);
    // Blocks wholly in, and those begun (in or entering), at the entrance's time.
    int blocksIn() const;
    int blocksBegun() const;
    // Where block `index` may paint while it enters, overshoot included.
    QRect enteringArea(int index) const;
    void paintEntering(QPainter& painter, const QRect& area, int from, int to, bool badges);

    Rotation m_rotation;
    qreal m_size;
    WheelPainter m_painter;
    QList<WheelBlock> m_blocks;
    WheelLayers m_layers;
    QColor m_surface;
    bool m_entered = false;
    QPointer<QVariantAnimation> m_entrance;
    // Milliseconds into the entrance; below zero once it is over or without one.
    qreal m_elapsedMs = -1;
    // The pictures of the blocks entering, made as each begins and dropped once it is in.
    struct Sprites {
        QPixmap ring;
        QPixmap badge;
        qreal dpr = 0;
        QColor surface;
    };
    QHash<int, Sprites> m_sprites;
};

} // namespace vorimo
