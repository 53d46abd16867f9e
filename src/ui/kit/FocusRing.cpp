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
    m_focus = now;
    // A focus a press gave shows no ring until a key is pressed.
    m_visible = QGuiApplication::mouseButtons() == Qt::NoButton;
    if (m_focus) {
        m_focus->installEventFilter(this);
        m_focus->update();
    }
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_focus)
        return false;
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
    paintRing(painter, widget);
}

void FocusRing::paintRing(QPainter& painter, const QWidget* widget) {
    const QRectF box = QRectF(widget->rect());
    if (box.width() < 2 * kWidth || box.height() < 2 * kWidth)
        return;
    qreal radius = kPlainRadius;
    if (const auto* surface = qobject_cast<const TapSurface*>(widget))
        radius = surface->radius() < 0 ? std::min(box.width(), box.height()) / 2 : surface->radius();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    const qreal outer = kWidth / 2.0;
    QPen ring(ringColor(), kWidth);
    painter.setPen(ring);
    painter.drawRoundedRect(box.adjusted(outer, outer, -outer, -outer), std::max<qreal>(radius - outer, 0),
                            std::max<qreal>(radius - outer, 0));
    const qreal inner = kWidth + kInnerWidth / 2.0;
    painter.setPen(QPen(innerColor(), kInnerWidth));
    painter.drawRoundedRect(box.adjusted(inner, inner, -inner, -inner), std::max<qreal>(radius - inner, 0),
                            std::max<qreal>(radius - inner, 0));
}

} // namespace vorimo
