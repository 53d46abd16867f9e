/*
 * Lays the given tiles out in order and starts each one's entrance, with its height following its
 * width.
 */
#include "ui/blocks/FigureGrid.h"

#include "ui/blocks/Entrance.h"
#include "ui/blocks/FigureGridLayout.h"

namespace vorimo {

FigureGrid::FigureGrid(const QList<QWidget*>& children, QWidget* parent)
    : QWidget(parent)
    , m_tiles(children) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_layout = new FigureGridLayout(this);
    int index = 0;
    for (QWidget* tile : children) {
        if (!tile)
            continue;
        // Null tiles use up no place: of {a, null, b}, b enters at place 1.
        m_layout->addWidget(entrance(tile, index++));
    }
}

} // namespace vorimo
