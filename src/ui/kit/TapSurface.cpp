/*
 * Turns pointer, key and focus events into a state layer, a ripple and clicked(). The event
 * handlers change flags and ask for a repaint, and paintStates() later draws from those flags and
 * the ripple fields. A ripple is two separate animations owned by the surface: one grows
 * m_rippleRadius, the other fades m_rippleOpacity. A mouse press starts the growth and its release
 * the fade, while a key press starts both at once.
 */
#include "ui/kit/TapSurface.h"

#include "ui/kit/FocusRing.h"
#include "ui/kit/KitAccessibility.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/ColorMath.h"
#include "ui/theme/Motion.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace vorimo {
namespace {

// Material's state layer opacities.
constexpr qreal kHover = 0.08;
constexpr qreal kFocus = TapSurface::kFocusLayer;
constexpr qreal kPressed = 0.10;
constexpr qreal kRipple = 0.12;

} // namespace

TapSurface::TapSurface(QWidget* parent)
    : QWidget(parent) {
    KitAccessibility::install();
    FocusRing::install();
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void TapSurface::setInteractive(bool interactive) {
    if (m_interactive == interactive)
        return;
    m_interactive = interactive;
    // A surface that is not interactive also leaves the Tab order.
    setFocusPolicy(interactive ? Qt::StrongFocus : Qt::NoFocus);
    if (interactive)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    // A press under way is dropped here, so its release finds m_pressed false and emits no
    // clicked(), even if the surface is interactive again by then.
    m_pressed = false;
    m_rippleOpacity = 0;
    update();
}

void TapSurface::setRadius(qreal radius) {
    m_radius = radius;
    update();
}

void TapSurface::setStateColor(const QColor& color) {
    m_stateColor = color;
    update();
}

QPainterPath TapSurface::shape() const {
    const QRectF box = QRectF(rect());
    // A negative radius becomes half the shorter side: a box of 120 by 40 gets 20, which makes a
    // capsule.
    const qreal r = m_radius < 0 ? std::min(box.width(), box.height()) / 2 : m_radius;
    QPainterPath path;
    path.addRoundedRect(box, r, r);
    return path;
}

QColor TapSurface::stateColor() const {
    // The fallback is read from the active theme at each call, so a surface with no colour of its
    // own takes a new theme's colour at its next repaint.
    return m_stateColor.isValid() ? m_stateColor : QColor::fromRgba(AppTheme::active().scheme.onSurface);
}

void TapSurface::paintStates(QPainter& painter) const {
    if (!m_interactive || !isEnabled())
        return;
    // One layer shows at a time and they do not add up: press wins over focus, and focus over
    // hover.
    qreal layer = 0;
    if (m_pressed)
        layer = kPressed;
    else if (FocusRing::isShownOn(this))
        layer = kFocus;
    else if (m_hovered)
        layer = kHover;
    const QColor color = stateColor();
    // The ripple's circle reaches past the edges, so it needs the clip. Subclasses go on painting
    // their content with this painter, so the clip must be undone by restore().
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(shape());
    painter.setPen(Qt::NoPen);
    if (layer > 0) {
        painter.setBrush(withOpacity(color, layer));
        painter.drawRect(rect());
    }
    if (m_rippleOpacity > 0 && m_rippleRadius > 0) {
        // The fade scales the ripple's own strength: half faded, it is 0.12 * 0.5 = 0.06, drawn on
        // top of the state layer.
        painter.setBrush(withOpacity(color, kRipple * m_rippleOpacity));
        painter.drawEllipse(m_rippleCentre, m_rippleRadius, m_rippleRadius);
    }
    painter.restore();
}

void TapSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintStates(painter);
}

void TapSurface::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void TapSurface::leaveEvent(QEvent* event) {
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

void TapSurface::mousePressEvent(QMouseEvent* event) {
    if (!m_interactive || event->button() != Qt::LeftButton) {
        // QWidget ignores the press, which lets it go on to the parent widget.
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    startRipple(event->position());
    update();
}

void TapSurface::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_interactive || event->button() != Qt::LeftButton || !m_pressed) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_pressed = false;
    releaseRipple();
    update();
    // Leaving the surface before the release cancels the click, though the ripple still fades. The
    // signal comes last, so slots see isPressed() already false.
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

void TapSurface::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Auto-repeat is left out so that a held key clicks once. Keys click on the press and never
    // set m_pressed.
    if (m_interactive && !event->isAutoRepeat() &&
        (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        startRipple(QRectF(rect()).center());
        releaseRipple();
        emit clicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TapSurface::focusInEvent(QFocusEvent* event) {
    // The layer follows the focus ring: shown unless a click gave the focus.
    update();
    QWidget::focusInEvent(event);
}

void TapSurface::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
}

void TapSurface::changeEvent(QEvent* event) {
    // Qt sends a disabled widget no mouse events, so the release that would clear m_pressed might
    // never arrive.
    if (event->type() == QEvent::EnabledChange) {
        m_pressed = false;
        m_rippleOpacity = 0;
        update();
    }
    QWidget::changeEvent(event);
}

void TapSurface::startRipple(const QPointF& centre) {
    // An older growth would go on writing m_rippleRadius against the new one.
    if (m_rippleGrow)
        m_rippleGrow->stop();
    m_rippleCentre = centre;
    m_rippleOpacity = 1;
    // Far enough to cover the farthest corner.
    const QRectF box = QRectF(rect());
    // Pressed at (20, 20) in a surface of 100 by 40, the farthest corners lie 80 across and 20
    // down: the reach is about 82.5, and the growth starts at a tenth of it, about 8.2.
    qreal reach = 0;
    for (const QPointF& corner : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()})
        reach = std::max(reach, std::hypot(corner.x() - centre.x(), corner.y() - centre.y()));
    auto* grow = new QVariantAnimation(this);
    grow->setStartValue(reach * 0.1);
    grow->setEndValue(reach);
    grow->setDuration(AppTheme::active().motion.medium);
    grow->setEasingCurve(QEasingCurve::OutCubic);
    connect(grow, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_rippleRadius = v.toReal();
        update();
    });
    // The QPointer turns null if the animation is deleted, so the next startRipple() has no stale
    // pointer to stop.
    m_rippleGrow = grow;
    Motion::run(grow);
}

void TapSurface::releaseRipple() {
    auto* fadeOut = new QVariantAnimation(this);
    fadeOut->setStartValue(1.0);
    fadeOut->setEndValue(0.0);
    fadeOut->setDuration(AppTheme::active().motion.medium);
    connect(fadeOut, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        // The ripple keeps growing while it fades.
        m_rippleOpacity = v.toReal();
        update();
    });
    Motion::run(fadeOut);
}

} // namespace vorimo
