/*
 * Holds one column page in a frameless scroll area. The constructor and replaceColumn both get
 * their page from makeColumn, which points m_column at the new layout, so later additions go to
 * the column made last.
 */
#include "ui/layout/ScrollColumn.h"

#include "ui/layout/CenteredColumn.h"
#include "ui/layout/ContentSlot.h"

#include <QVBoxLayout>

namespace vorimo {

ScrollColumn::ScrollColumn(QMargins padding, int maxWidth, QWidget* parent)
    : BuiltScrollArea(parent)
    , m_padding(padding)
    , m_maxWidth(maxWidth) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    place(makeColumn());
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

QWidget* ScrollColumn::replaceColumn(const std::function<void(QVBoxLayout*)>& fill) {
    ContentSlot slot(this);
    ContentSlot::Swap swap(slot, this);
    // From here m_column is the new layout, so whatever fill adds lands in the new page before it
    // is put in place.
    QWidget* page = makeColumn();
    fill(m_column);
    swap.put(page);
    page->setAutoFillBackground(false);
    return page;
}

QWidget* ScrollColumn::makeColumn() {
    auto* centred = new CenteredColumn(m_maxWidth);
    m_column = centred->column();
    m_column->setContentsMargins(m_padding);
    m_column->setSpacing(0);
    return centred;
}

void ScrollColumn::place(QWidget* page) {
    // setWidget turns the page's background fill on, so switching it off has to come afterwards.
    setWidget(page);
    // The scroll area fills the widget it holds; this one shows what is behind it.
    page->setAutoFillBackground(false);
}

} // namespace vorimo
