/*
 * Animates a bar between two numbers: m_target is where it should be and m_fraction what is
 * painted now. setValue() changes just the target, and runTo() moves the fraction toward it,
 * repainting on each step. Until the first show no animation runs, so a value set early is stored
 * and showEvent() starts from there.
 */
#include "ui/views/ProgressTrack.h"

#include "ui/theme/AppTheme.h"
#include "ui/theme/ColorMath.h"
#include "ui/theme/Motion.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace vorimo {

ProgressTrack::ProgressTrack(double value, const QColor& color, qreal height, QWidget* parent)
    : QWidget(parent)
    , m_color(color)
    , m_height(height)
    , m_target(clampFraction(value)) {
    setFixedHeight(static_cast<int>(std::ceil(height)));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

double ProgressTrack::clampFraction(double value) {
    // std::clamp passes NaN through, and a NaN width is undefined once it becomes pixels.
    if (std::isnan(value))
        return 0;
    return std::clamp(value, 0.0, 1.0);
}

void ProgressTrack::setValue(double value) {
    const double next = clampFraction(value);
    // Besides saving work, this keeps a repeated value from restarting a run already on its way to
    // it.
    if (next == m_target)
        return;
    m_target = next;
    if (m_shown)
        runTo(m_target);
}

void ProgressTrack::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Later shows leave the bar as it is, so the fill from zero happens once.
    if (m_shown)
        return;
    m_shown = true;
    runTo(m_target);
}

void ProgressTrack::runTo(double target) {
    // The former run must stop first, or two animations would write m_fraction in turn. The new
    // one starts from the painted value: at 0.4 on the way to 0.8, a new target of 0.2 runs from
    // 0.4 down without a jump.
    if (m_animation)
        m_animation->stop();
    auto* run = new QVariantAnimation(this);
    run->setStartValue(m_fraction);
    run->setEndValue(target);
    run->setDuration(kDurationMs);
    run->setEasingCurve(QEasingCurve::OutCubic);
    connect(run, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_fraction = v.toDouble();
        update();
    });
    // Stored before the start so that the QPointer follows the run from the beginning. It turns
    // null by itself once the animation is deleted, which keeps the test at the top of runTo()
    // valid.
    m_animation = run;
    Motion::run(run);
}

QSize ProgressTrack::sizeHint() const {
    return {120, static_cast<int>(std::ceil(m_height))};
}

void ProgressTrack::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(0, 0, width(), m_height);
    const qreal r = std::min(m_height, track.height() / 2);
    QPainterPath clip;
    clip.addRoundedRect(track, r, r);
    // The clip holds the fill inside the track's rounded ends.
    painter.setClipPath(clip);
    painter.setPen(Qt::NoPen);
    const QColor onSurface = QColor::fromRgba(AppTheme::active().scheme.onSurface);
    painter.fillPath(clip, withOpacity(onSurface, 0.07));
    // A track 200 wide at 0.25 gets a fill of 50. At zero the method ends here with just the bare
    // track.
    const qreal w = track.width() * m_fraction;
    if (w <= 0)
        return;
    // The gradient spans the filled part, not the track, so the full colour sits at the tip at any
    // fraction.
    QLinearGradient fill(0, 0, w, 0);
    fill.setColorAt(0, blend(m_color, Qt::white, 0.2));
    fill.setColorAt(1, m_color);
    painter.setBrush(fill);
    // The horizontal radius can't exceed half the fill: 2 px of fill in a bar 8 high gets radii of
    // 1 and 4, a narrow ellipse that the clip then trims.
    painter.drawRoundedRect(QRectF(0, 0, w, m_height), std::min(r, w / 2), r);
}

} // namespace vorimo
