/*
 * Draws an arc whose length and angle both come from m_phase, which an endless animation moves
 * from 0 to 1 while the widget is shown. Showing starts the animation and hiding stops it; with
 * motion off the phase is fixed and the arc stands still.
 */
#include "ui/kit/Spinner.h"

#include "ui/theme/AppTheme.h"
#include "ui/theme/Motion.h"

#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vorimo {
namespace {

constexpr int kCycleMs = 1333 * 2;

} // namespace

Spinner::Spinner(qreal diameter, qreal strokeWidth, QWidget* parent)
    : QWidget(parent)
    , m_diameter(diameter)
    , m_strokeWidth(strokeWidth) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Clicks fall through to whatever the spinner covers.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Spinner::setColor(const QColor& color) {
    m_color = color;
    update();
}

QColor Spinner::color() const {
    // The fallback is looked up on each call, so an unset colour follows the active theme at the
    // next paint.
    return m_color.isValid() ? m_color : QColor::fromRgba(AppTheme::active().scheme.primary);
}

void Spinner::setDiameter(qreal diameter) {
    m_diameter = diameter;
    updateGeometry();
    update();
}

void Spinner::setStrokeWidth(qreal width) {
    m_strokeWidth = width;
    update();
}

void Spinner::setOpacity(qreal opacity) {
    m_opacity = std::clamp<qreal>(opacity, 0, 1);
    update();
}

bool Spinner::isTurning() const {
    return m_turn && m_turn->state() == QAbstractAnimation::Running;
}

QSize Spinner::sizeHint() const {
    const int edge = static_cast<int>(std::ceil(m_diameter));
    return {edge, edge};
}

void Spinner::paintEvent(QPaintEvent*) {
    if (m_opacity <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_opacity);
    // Taking off the stroke width keeps the round pen inside the box: 24 with a stroke of 2.6
    // gives an arc box of 21.4. A larger widget only centres it.
    const qreal edge = std::min<qreal>(std::min(width(), height()), m_diameter) - m_strokeWidth;
    const QRectF box((width() - edge) / 2, (height() - edge) / 2, edge, edge);
    QPen pen(color(), m_strokeWidth);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // The arc grows and shrinks between 10 % and 75 % of the circle while the whole turns.
    const qreal t = m_phase;
    // The wave runs from 0 to 1 and back within a cycle: the sweep is 36 degrees at phase 0 and
    // 270 at phase 0.5.
    const qreal wave = 0.5 - 0.5 * std::cos(t * 2 * std::numbers::pi);
    const qreal sweep = 36 + 234 * wave;
    const qreal start = -t * 360 * 2 - 90 - (t * 234 * 2);
    // Qt counts arc angles in sixteenths of a degree, positive being counter-clockwise, so the
    // negative values turn the arc clockwise.
    painter.drawArc(box, static_cast<int>(start * 16), static_cast<int>(-sweep * 16));
}

void Spinner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    start();
}

void Spinner::hideEvent(QHideEvent* event) {
    stop();
    QWidget::hideEvent(event);
}

void Spinner::start() {
    if (isTurning() || !Motion::enabled()) {
        m_phase = 0.35; // a still, three-quarter arc
        return;
    }
    auto* turn = new QVariantAnimation(this);
    turn->setStartValue(0.0);
    turn->setEndValue(1.0);
    turn->setDuration(kCycleMs);
    // A loop count of -1 repeats until stop() is called.
    turn->setLoopCount(-1);
    connect(turn, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_phase = v.toReal();
        update();
    });
    m_turn = turn;
    Motion::run(turn);
}

void Spinner::stop() {
    // The QPointer becomes null if the animation has been deleted, so stopping is then a no-op.
    if (m_turn)
        m_turn->stop();
}

} // namespace vorimo
