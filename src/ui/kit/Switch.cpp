/*
 * Draws an on/off track and thumb from one number, m_position, which runs from 0 (off) to 1 (on).
 * A change of state animates that number, and each paint derives colours, thumb size and thumb
 * place from it, so they move together.
 */
#include "ui/kit/Switch.h"

#include "ui/theme/AppTheme.h"
#include "ui/theme/ColorMath.h"
#include "ui/theme/Motion.h"

#include <QPainter>
#include <QVariantAnimation>

namespace vorimo {

Switch::Switch(QWidget* parent)
    : ToggleSurface(parent) {}

void Switch::showChecked(bool checked) {
    auto* slide = new QVariantAnimation(this);
    // Starts from the position now shown, which may lie between the two ends.
    slide->setStartValue(m_position);
    slide->setEndValue(checked ? 1.0 : 0.0);
    slide->setDuration(AppTheme::active().motion.fast);
    slide->setEasingCurve(QEasingCurve::OutCubic);
    connect(slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_position = v.toReal();
        update();
    });
    Motion::run(slide);
}

void Switch::paintEvent(QPaintEvent*) {
    const ColorScheme& s = AppTheme::active().scheme;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(0, 0, 52, 32).translated((width() - 52) / 2.0, (height() - 32) / 2.0);
    const QColor onSurface = QColor::fromRgba(s.onSurface);
    const qreal p = m_position;

    QColor trackColor = blend(QColor::fromRgba(s.surfaceContainerHighest), QColor::fromRgba(s.primary), p);
    // The outline fades out as the switch turns on; at zero alpha no pen is used at all.
    QColor edgeColor = withOpacity(QColor::fromRgba(s.outline), 1 - p);
    QColor thumbColor = blend(QColor::fromRgba(s.outline), QColor::fromRgba(s.onPrimary), p);
    // Disabled colours replace the blended ones, but the thumb's place still shows on or off.
    if (!isEnabled()) {
        trackColor = withOpacity(onSurface, 0.12);
        edgeColor = withOpacity(onSurface, 0.12 * (1 - p));
        thumbColor = withOpacity(onSurface, 0.38);
    }
    painter.setPen(edgeColor.alpha() > 0 ? QPen(edgeColor, 2) : Qt::NoPen);
    painter.setBrush(trackColor);
    // The inset of 1 keeps the 2-wide outline inside the track, and 15 is half the remaining
    // height of 30.
    painter.drawRoundedRect(track.adjusted(1, 1, -1, -1), 15, 15);

    // The thumb grows from 16 off to 24 on, 28 while pressed.
    const qreal d = isPressed() ? 28 : 16 + 8 * p;
    // At the hinted 60 by 40 size the track starts at x 4, so the centre goes from 20 to 40 and
    // the state circle of radius 20 just fits at both ends.
    const qreal cx = track.left() + 16 + 20 * p;
    const QPointF centre(cx, track.center().y());
    if (isInteractive() && isEnabled() && (isHovered() || isPressed())) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(
            withOpacity(p > 0.5 ? QColor::fromRgba(s.primary) : onSurface, isPressed() ? 0.10 : 0.08));
        painter.drawEllipse(centre, 20, 20);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(thumbColor);
    painter.drawEllipse(centre, d / 2, d / 2);
}

} // namespace vorimo
