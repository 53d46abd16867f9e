#pragma once

#include <QList>
#include <QWidget>

namespace vorimo {

class FigureGridLayout;

// Figure tiles in rows: four to a row from 720 wide, else two, 12 apart; tile i enters with the
// entrance of place i. A short last row keeps the tiles' width, from the left.
class FigureGrid final : public QWidget {
    Q_OBJECT

public:
    explicit FigureGrid(const QList<QWidget*>& children, QWidget* parent = nullptr);

    QList<QWidget*> tiles() const { return m_tiles; }

private:
    FigureGridLayout* m_layout = nullptr;
    QList<QWidget*> m_tiles;
};

} // namespace vorimo
