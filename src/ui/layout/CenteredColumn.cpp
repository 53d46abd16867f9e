/*
 * Nests two layouts: a CenteredLayout on this widget limits and centres the body, and a vertical
 * box on the body stacks the content.
 */
#include "ui/layout/CenteredColumn.h"

#include "ui/layout/CenteredLayout.h"

#include <QVBoxLayout>

namespace vorimo {

CenteredColumn::CenteredColumn(int maxWidth, QWidget* parent)
    : QWidget(parent)
    , m_maxWidth(maxWidth)
    , m_body(new QWidget(this))
    , m_column(new QVBoxLayout(m_body)) {
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    auto* centred = new CenteredLayout(maxWidth, this);
    centred->addWidget(m_body);
}

void CenteredColumn::setMaxWidth(int maxWidth) {
    m_maxWidth = maxWidth;
    // The cast relies on the constructor's CenteredLayout still being this widget's layout.
    static_cast<CenteredLayout*>(layout())->setMaxWidth(maxWidth);
}

void CenteredColumn::addWidget(QWidget* widget, int stretch) {
    m_column->addWidget(widget, stretch);
}

} // namespace vorimo
