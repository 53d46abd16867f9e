/*
 * Draws a chip through ChipFace and leaves the tap handling to TapSurface. The size hint depends
 * on label and icon, so both setters ask for a new layout as well as a repaint.
 */
#include "ui/kit/ActionChip.h"

#include "ui/kit/ChipFace.h"

#include <QPainter>

namespace vorimo {

ActionChip::ActionChip(const QString& label, QWidget* parent)
    : TapSurface(parent)
    , m_label(label) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setRadius(ChipFace::radius());
    setAccessibleName(label);
}

void ActionChip::setLabel(const QString& label) {
    m_label = label;
    setAccessibleName(label);
    updateGeometry();
    update();
}

void ActionChip::setIcon(const Icon& icon) {
    m_icon = icon;
    updateGeometry();
    update();
}

QSize ActionChip::sizeHint() const {
    return ChipFace::sizeFor(m_label, m_icon);
}

void ActionChip::paintEvent(QPaintEvent*) {
    setRadius(ChipFace::radius());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    // States are painted over the surface and under the label. The false here and in paintLabel()
    // is the place where Chip passes its selection.
    ChipFace::paintSurface(painter, box, false);
    paintStates(painter);
    ChipFace::paintLabel(painter, box, m_label, m_icon, false, isEnabled());
}

} // namespace vorimo
