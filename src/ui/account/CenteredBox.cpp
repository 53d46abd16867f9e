/*
 * Centres one child horizontally within a width limit, without a layout of its own. It therefore
 * answers the size questions of the parent layout itself and sets the child's geometry on each
 * resize.
 */
#include "ui/account/CenteredBox.h"

#include <QEvent>
#include <QLayout>

namespace vorimo {

CenteredBox::CenteredBox(QWidget* child, int maxWidth, QWidget* parent)
    : QWidget(parent)
    , m_child(child)
    , m_maxWidth(maxWidth) {
    child->setParent(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    QSizePolicy policy = sizePolicy();
    // With no layout here, Qt takes this flag from the size policy; without it a parent layout
    // would not call heightForWidth().
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QSize CenteredBox::sizeHint() const {
    const QSize hint = m_child->sizeHint();
    const int w = childWidth(hint.width());
    return {w, heightForWidth(w)};
}

QSize CenteredBox::minimumSizeHint() const {
    return {0, 0};
}

int CenteredBox::heightForWidth(int width) const {
    const int w = childWidth(width);
    if (m_child->hasHeightForWidth())
        return m_child->heightForWidth(w);
    if (QLayout* layout = m_child->layout(); layout && layout->hasHeightForWidth())
        return layout->totalHeightForWidth(w);
    return m_child->sizeHint().height();
}

void CenteredBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int w = childWidth(width());
    // A child 480 wide in a box 1000 wide starts at (1000 - 480) / 2 = 260.
    m_child->setGeometry((width() - w) / 2, 0, w, height());
}

bool CenteredBox::event(QEvent* event) {
    // A child whose content changed asks again for room.
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QWidget::event(event);
}

} // namespace vorimo
