/*
 * Draws a thin bar whose moving segment is placed by one number, m_phase. Showing the widget
 * starts an endless animation that writes m_phase and asks for a repaint; hiding it stops that
 * animation. Painting only reads the phase, so a bar that isn't animated still draws a segment.
 */
#include "ui/money/BusyBar.h"

#include "ui/theme/AppTheme.h"
#include "ui/theme/Motion.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace vorimo {

BusyBar::BusyBar(QWidget* parent)
    : QWidget(parent) {
    setFixedHeight(4);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("Working"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BusyBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor primary = QColor::fromRgba(AppTheme::active().scheme.primary);
    QPainterPath track;
    track.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    painter.setClipPath(track);
    QColor soft = primary;
    soft.setAlphaF(0.18f);
    painter.fillRect(rect(), soft);
    // A segment a third of the width wide, entering from the left and leaving at the right.
    const qreal w = width();
    // At width 120 the segment is 40 wide and its left edge runs from -40 at phase 0 to 120 at
    // phase 1. Both ends of a loop are out of sight, so the jump back to the start doesn't show.
    const qreal segment = w / 3;
    const qreal left = -segment + m_phase * (w + segment);
    painter.fillRect(QRectF(left, 0, segment, height()), primary);
}

// A show while m_sweep is still set starts nothing, so two animations never write m_phase at once.
void BusyBar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!Motion::enabled() || m_sweep)
        return;
    auto* sweep = new QVariantAnimation(this);
    sweep->setStartValue(0.0);
    sweep->setEndValue(1.0);
    sweep->setDuration(1400);
    sweep->setLoopCount(-1);
    sweep->setEasingCurve(Motion::easeInOut());
    connect(sweep, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_phase = v.toReal();
        update();
    });
    m_sweep = sweep;
    Motion::run(sweep);
}

void BusyBar::hideEvent(QHideEvent* event) {
    if (m_sweep)
        m_sweep->stop();
    QWidget::hideEvent(event);
}

} // namespace vorimo
