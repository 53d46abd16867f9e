#include "ui/kit/FocusRing.h"

#include "ui/kit/TapSurface.h"
#include "ui/theme/AppTheme.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include <algorithm>

namespace vorimo {
namespace {

constexpr const char* ownIndicationProperty = "vorimoOwnFocusIndication";
constexpr const char* ringRadiusProperty = "vorimoFocusRingRadius";
// The corner of a widget that says nothing of its shape.
constexpr qreal kPlainRadius = 6;

} // namespace

FocusRing::FocusRing()
    : QObject(qApp) {
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { follow(now); });
    follow(QApplication::focusWidget());
}

FocusRing* FocusRing::instance() {
    static QPointer<FocusRing> ring;
    if (!ring && qApp)
        ring = new FocusRing();
    return ring;
}

void FocusRing::install() {
    instance();
}

bool FocusRing::isShownOn(const QWidget* widget) {
    const FocusRing* ring = instance();
    return ring && widget && ring->m_focus == widget && ring->m_visible && drawsOn(widget);
}

QColor FocusRing::ringColor() {
    return QColor::fromRgba(AppTheme::active().scheme.onSurface);
}

QColor FocusRing::innerColor() {
    return QColor::fromRgba(AppTheme::active().scheme.surface);
}

void FocusRing::setOwnIndication(QWidget* widget, bool own) {
    if (widget)
        widget->setProperty(ownIndicationProperty, own ? QVariant(true) : QVariant());
}

bool FocusRing::hasOwnIndication(const QWidget* widget) {
    return widget && widget->property(ownIndicationProperty).toBool();
}

void FocusRing::setRadius(QWidget* widget, qreal radius) {
    if (widget)
        widget->setProperty(ringRadiusProperty, radius);
}

bool FocusRing::drawsOn(const QWidget* widget) {
    return !widget->property(ownIndicationProperty).toBool() && !widget->isWindow();
}

void FocusRing::follow(QWidget* now) {
    if (m_focus == now)
        return;
    if (m_focus) {
        m_focus->removeEventFilter(this);
        m_focus->update();
    }
    unwatch();
    m_focus = now;
    // A focus a press gave shows no ring until a key is pressed.
    m_visible = QGuiApplication::mouseButtons() == Qt::NoButton;
    if (m_focus) {
        m_focus->installEventFilter(this);
        if (drawsOn(m_focus))
            watchInside(m_focus);
        m_focus->update();
    }
}

void FocusRing::watchInside(QWidget* focus) {
    const QRect clear = focus->rect().adjusted(kDepth, kDepth, -kDepth, -kDepth);
    for (QWidget* child : focus->findChildren<QWidget*>()) {
        if (child->isWindow())
            continue;
        const QRect box(child->mapTo(focus, QPoint(0, 0)), child->size());
        if (clear.contains(box))
            continue;
        child->installEventFilter(this);
        m_inside.append(child);
    }
}

void FocusRing::unwatch() {
    for (const QPointer<QWidget>& child : std::as_const(m_inside)) {
        if (child)
            child->removeEventFilter(this);
    }
    m_inside.clear();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_focus) {
        // A child reaching into the ring's depth paints, then the ring's part over it.
        auto* child = qobject_cast<QWidget*>(watched);
        if (event->type() != QEvent::Paint || m_painting || !child || !m_focus || !m_visible ||
            !m_focus->isAncestorOf(child))
            return false;
        paintOver(child, event);
        return true;
    }
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
        if (!m_visible) {
            m_visible = true;
            m_focus->update();
        }
        return false;
    case QEvent::Paint:
        if (m_painting || !m_visible || !drawsOn(m_focus))
            return false;
        paintOver(m_focus, event);
        return true;
    default:
        return false;
    }
}

// The widget paints as it would (its other filters included), then the ring goes over it.
void FocusRing::paintOver(QWidget* widget, QEvent* paint) {
    m_painting = true;
    QCoreApplication::sendEvent(widget, paint);
    m_painting = false;
    QPainter painter(widget);
    if (widget != m_focus)
        painter.translate(-widget->mapTo(m_focus, QPoint(0, 0)));
    paintRing(painter, m_focus);
}

void FocusRing::paintRing(QPainter& painter, const QWidget* widget) {
    const QRectF box = QRectF(widget->rect());
    if (box.width() < 2 * kDepth || box.height() < 2 * kDepth)
        return;
    qreal radius = kPlainRadius;
    if (const QVariant given = widget->property(ringRadiusProperty); given.isValid())
        radius = given.toReal();
    else if (const auto* surface = qobject_cast<const TapSurface*>(widget))
        radius = surface->radius() < 0 ? std::min(box.width(), box.height()) / 2 : surface->radius();
    radius = std::min({radius, box.width() / 2, box.height() / 2});
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // Each band is centred on whole pixels' edges, so that its straight runs are solid colour.
    const auto band = [&](const QColor& color, qreal inset) {
        const qreal middle = inset + kBand / 2.0;
        const qreal corner = std::max<qreal>(radius - middle, 0);
        painter.setPen(QPen(color, kBand));
        painter.drawRoundedRect(box.adjusted(middle, middle, -middle, -middle), corner, corner);
    };
    band(ringColor(), 0);
    band(innerColor(), kBand);
}

} // namespace vorimo
