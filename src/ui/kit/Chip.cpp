/*
 * Keeps a selection that a tap flips and draws it through ChipFace. Taps and callers both go
 * through setSelected(), so the repaint, the accessibility notice and toggled() follow in the same
 * order either way.
 */
#include "ui/kit/Chip.h"

#include "ui/kit/ChipFace.h"
#include "ui/kit/KitAccessibility.h"

#include <QPainter>

namespace vorimo {

Chip::Chip(const QString& label, QWidget* parent)
    : TapSurface(parent)
    , m_label(label) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setRadius(ChipFace::radius());
    setAccessibleName(label);
    // Connected first, so slots that others connect to clicked() run later and already find the
    // new selection.
    connect(this, &TapSurface::clicked, this, [this] { setSelected(!m_selected); });
}

void Chip::setLabel(const QString& label) {
    m_label = label;
    setAccessibleName(label);
    updateGeometry();
    update();
}

void Chip::setIcon(const Icon& icon) {
    m_icon = icon;
    updateGeometry();
    update();
}

void Chip::setSelected(bool selected) {
    // Setting the present value emits nothing, so two parties that mirror each other through
    // toggled() do not loop.
    if (m_selected == selected)
        return;
    m_selected = selected;
    updateGeometry();
    update();
    KitAccessibility::checkedChanged(this);
    emit toggled(selected);
}

QSize Chip::sizeHint() const {
    return ChipFace::sizeFor(m_label, m_icon);
}

void Chip::paintEvent(QPaintEvent*) {
    setRadius(ChipFace::radius());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    ChipFace::paintSurface(painter, box, m_selected);
    paintStates(painter);
    ChipFace::paintLabel(painter, box, m_label, m_icon, m_selected, isEnabled());
}

} // namespace vorimo
