/*
 * Adds blocks to two transparent pixmaps from m_painted up to the asked count, leaving earlier
 * ones untouched until a reset. A changed block list of the same length goes unnoticed.
 */
#include "ui/tiles/WheelLayers.h"

#include <QPainter>

#include <algorithm>

namespace vorimo {

void WheelLayers::paintUpTo(const QList<WheelBlock>& blocks, int count, const QSize& size, qreal dpr,
                            const QColor& surface) {
    count = std::clamp(count, 0, static_cast<int>(blocks.size()));
    // Painted blocks cannot be taken out again, so a smaller count starts over too. The initial
    // ratio of 0 makes the first call create both pixmaps.
    if (size != m_size || dpr != m_dpr || surface != m_surface || count < m_painted) {
        m_size = size;
        m_dpr = dpr;
        m_surface = surface;
        m_painted = 0;
        for (QPixmap* layer : {&m_rings, &m_badges}) {
            *layer = QPixmap(size * dpr);
            layer->setDevicePixelRatio(dpr);
            layer->fill(Qt::transparent);
        }
    }
    if (count == m_painted)
        return;
    QPainter rings(&m_rings);
    QPainter badges(&m_badges);
    for (int i = m_painted; i < count; ++i) {
        blocks[i].paintRing(rings, surface, dpr);
        blocks[i].paintBadge(badges, dpr);
    }
    m_painted = count;
}

} // namespace vorimo
