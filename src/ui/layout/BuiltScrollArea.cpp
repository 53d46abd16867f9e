#include "ui/layout/BuiltScrollArea.h"

#include <QEvent>

namespace vorimo {

BuiltScrollArea::BuiltScrollArea(QWidget* parent)
    : QScrollArea(parent) {
    // A page's scroll area is no Tab stop of its own: Tab goes to the controls in it, and keys
    // they leave (Page Down) still scroll it.
    setFocusPolicy(Qt::NoFocus);
}

bool BuiltScrollArea::event(QEvent* event) {
    if (event->type() == QEvent::StyleChange && !isVisible()) {
        m_styleChangedHidden = true;
        return QAbstractScrollArea::event(event);
    }
    return QScrollArea::event(event);
}

void BuiltScrollArea::showEvent(QShowEvent* event) {
    if (m_styleChangedHidden) {
        m_styleChangedHidden = false;
        QEvent changed(QEvent::StyleChange);
        QScrollArea::event(&changed);
    }
    QScrollArea::showEvent(event);
}

} // namespace vorimo
