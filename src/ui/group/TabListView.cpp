/*
 * Sets up a scroll area around a centred column; widgets go in through add, and finish comes once,
 * after the last of them.
 */
#include "ui/group/TabListView.h"

#include "ui/layout/CenteredColumn.h"

#include <QVBoxLayout>

namespace vorimo {

TabListView::TabListView(QWidget* parent)
    : BuiltScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* centred = new CenteredColumn(kMaxWidth);
    m_column = centred->column();
    m_column->setContentsMargins(16, 8, 16, kFootRoom);
    m_column->setSpacing(0);
    setWidget(centred);
}

void TabListView::add(QWidget* widget, int gap) {
    // The gap goes before a widget, so three widgets get two gaps and none trails.
    if (m_count > 0 && gap > 0)
        m_column->addSpacing(gap);
    m_column->addWidget(widget);
    ++m_count;
}

void TabListView::finish() {
    m_column->addStretch(1);
}

} // namespace vorimo
