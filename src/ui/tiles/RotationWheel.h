#pragma once

#include "data/models/Rotation.h"
#include "ui/tiles/WheelPainter.h"

#include <QList>
#include <QPointF>
#include <QWidget>

namespace vorimo {

class WheelBlock;

// The merry-go-round on a circle: the cycle and how many are still to receive in the middle,
// one block per member on the orbit (member 0 at the top, the others clockwise), gold for those
// owed this cycle, each with its count of turns. Hovering a block shows who it is; the same text
// is the block's accessible name, and the wheel's description lists them all. Blocks enter one
// after another, 60 ms apart. The wheel takes no Tab stop.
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
    // Made on the first show (or ask): a wheel of hundreds of members would otherwise carry its
    // blocks through every reparent and restyle of the page while it is put together.
    const QList<WheelBlock*>& blocks();
    // The member whose block lies under `pos`, or -1.
    int blockAt(const QPointF& pos) const;
    const WheelPainter& painter() const { return m_painter; }

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void followTheme();
    void ensureBlocks();

    Rotation m_rotation;
    qreal m_size;
    WheelPainter m_painter;
    QList<WheelBlock*> m_blocks;
    bool m_built = false;
    bool m_entered = false;
};

} // namespace vorimo
