/*
 * Wraps a width-limited column in a frameless scroll area and forwards added widgets, spacing and
 * stretches to that column's layout.
 */
#include "ui/money/ScrollColumn.h"

#include "ui/layout/CenteredColumn.h"

#include <QVBoxLayout>

namespace vorimo {

ScrollColumn::ScrollColumn(QMargins padding, int maxWidth, QWidget* parent)
    : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    // Lets the content follow the viewport's width; with the horizontal bar off, overflow could
    // not be reached by a bar.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* centred = new CenteredColumn(maxWidth);
    m_column = centred->column();
    m_column->setContentsMargins(padding);
    m_column->setSpacing(0);
    setWidget(centred);
}

void ScrollColumn::addWidget(QWidget* widget, int stretch, Qt::Alignment alignment) {
    m_column->addWidget(widget, stretch, alignment);
}

void ScrollColumn::addSpacing(int size) {
    m_column->addSpacing(size);
}

void ScrollColumn::addStretch() {
    m_column->addStretch(1);
}

} // namespace vorimo
