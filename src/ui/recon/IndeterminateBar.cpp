/*
 * Draws a thin bar with a segment sweeping across it in an endless loop while the widget is shown.
 * showEvent starts an animation that writes its value, 0 to 1, into m_phase and asks for a
 * repaint; paintEvent turns the phase into the segment's place; hideEvent stops the animation.
 * With motion off no animation starts and the segment stands still.
 */
#include "ui/recon/IndeterminateBar.h"

#include "ui/theme/AppTheme.h"
#include "ui/theme/ColorMath.h"
#include "ui/theme/Motion.h"

#include <QPainter>
#include <QVariantAnimation>

namespace vorimo {

namespace {
constexpr int kSweepMs = 1400;
constexpr qreal kSegment = 0.35; // share of the width the moving segment covers
} // namespace

IndeterminateBar::IndeterminateBar(QWidget* parent)
    : QWidget(parent) {
    setFixedHeight(4);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("Working"));
}

void IndeterminateBar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A sweep still held is not started a second time.
    if (m_sweep || !Motion::enabled())
        return;
    auto* sweep = new QVariantAnimation(this);
    sweep->setStartValue(0.0);
    sweep->setEndValue(1.0);
    sweep->setDuration(kSweepMs);
    sweep->setLoopCount(-1);
    connect(sweep, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_phase = v.toReal();
        update();
    });
    m_sweep = sweep;
    Motion::run(sweep);
}

void IndeterminateBar::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (m_sweep)
        m_sweep->stop();
    m_phase = 0.5;
}

void IndeterminateBar::paintEvent(QPaintEvent*) {
    const Theme& theme = AppTheme::active();
    const QColor primary = theme.color(theme.scheme.primary);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF track(rect());
    const qreal r = track.height() / 2;
    painter.setBrush(withOpacity(primary, 0.18));
    painter.drawRoundedRect(track, r, r);
    // The segment enters at the left and leaves at the right, clipped to the track.
    const qreal w = track.width() * kSegment;
    // Phase 0 hides the segment just left of the track, phase 1 just right of it. On a track 200
    // wide w is 70, and phase 0.5 gives -70 + 270 * 0.5 = 65, the segment centred.
    const qreal x = -w + (track.width() + w) * m_phase;
    painter.setClipRect(track);
    painter.setBrush(primary);
    painter.drawRoundedRect(QRectF(x, 0, w, track.height()), r, r);
}

} // namespace vorimo
