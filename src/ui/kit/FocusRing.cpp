/*
 * Draws a two-colour ring round the focused widget without that widget's help. A single object
 * follows the application's focus changes, picks a host widget to hold the ring, and filters the
 * events of the focus widget, the host and the host's descendants that the ring crosses. When one
 * of them paints, the event is delivered first and the ring is painted over the result. Widgets
 * that show focus themselves opt out through a property.
 */
#include "ui/kit/FocusRing.h"

#include "ui/kit/FocusLanding.h"
#include "ui/kit/TapSurface.h"
#include "ui/theme/AppTheme.h"

#include <QAbstractScrollArea>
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
    // Focus may already be set when the ring is created, and no change would be signalled for it.
    follow(QApplication::focusWidget());
}

FocusRing* FocusRing::instance() {
    // The application owns the ring and deletes it. The QPointer then reads null, so a later call
    // does not return a dangling pointer; without an application the result is null.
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
    // An invalid QVariant removes the dynamic property, which returns the widget to the default
    // ring.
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

bool FocusRing::ringsOutside(const QWidget* widget) {
    // Headings get their ring outside their bounds, where it does not cover the text; other
    // widgets carry it inside their own rectangle.
    return FocusLanding::isHeading(widget);
}

QWidget* FocusRing::ringHost(const QWidget* widget) {
    if (!widget)
        return nullptr;
    auto* self = const_cast<QWidget*>(widget);
    if (!ringsOutside(widget) || !widget->parentWidget())
        return self;
    // The nearest holder with room for the ring round the heading; a scroll area's view is as
    // far as it goes, since nothing outside it shows.
    const QRect grown = widget->rect().adjusted(-kRoom, -kRoom, kRoom, kRoom);
    QWidget* host = widget->parentWidget();
    // Climbs until the host's rectangle holds the heading grown by kRoom on each side. A heading
    // flush with its parent's edge moves on to the grandparent, and a window ends the search.
    while (!host->isWindow() && !host->rect().contains(grown.translated(widget->mapTo(host, QPoint(0, 0))))) {
        const auto* area = qobject_cast<const QAbstractScrollArea*>(host->parentWidget());
        if ((area && area->viewport() == host) || !host->parentWidget())
            break;
        host = host->parentWidget();
    }
    return host;
}

QRect FocusRing::ringBox(const QWidget* widget) {
    QWidget* host = ringHost(widget);
    if (!host)
        return {};
    // The result is in the host's coordinates, so a widget that hosts its own ring needs no
    // mapping or growth.
    if (host == widget)
        return widget->rect();
    return QRect(widget->mapTo(host, QPoint(0, 0)), widget->size()).adjusted(-kRoom, -kRoom, kRoom, kRoom);
}

void FocusRing::updateRing() {
    if (!m_host)
        return;
    // The smaller area is enough when another widget is the host. If the focus widget is gone its
    // box can no longer be computed, so the whole host is repainted.
    if (m_host == m_focus)
        m_host->update();
    else if (m_focus)
        m_host->update(ringBox(m_focus));
    else
        m_host->update();
}

void FocusRing::follow(QWidget* now) {
    if (m_focus == now)
        return;
    if (m_focus)
        m_focus->removeEventFilter(this);
    // This must come before unwatch() and before m_focus changes: it needs the old host and the
    // old focus to repaint the area that the ring leaves.
    updateRing();
    unwatch();
    m_focus = now;
    // A focus a press gave shows no ring until a key is pressed.
    m_visible = QGuiApplication::mouseButtons() == Qt::NoButton;
    if (m_focus) {
        m_focus->installEventFilter(this);
        // The event filter stays on a widget that draws its own indication, but without a host no
        // ring is painted for it.
        if (drawsOn(m_focus)) {
            m_host = ringHost(m_focus);
            watchUnder();
        }
        m_focus->update();
        updateRing();
    }
}

// Finds the widgets that could paint over the ring. Children paint after their parent, so a ring
// drawn with the host alone would be covered by whatever child lies under it.
void FocusRing::watchUnder() {
    if (!m_host || !m_focus)
        return;
    const QRect ring = ringBox(m_focus);
    // The hole inside the ring. A child wholly within it cannot touch the bands and needs no
    // filter; nor does one wholly outside the ring.
    const QRect clear = ring.adjusted(kDepth, kDepth, -kDepth, -kDepth);
    if (m_host != m_focus) {
        m_host->installEventFilter(this);
        m_under.append(m_host);
    }
    for (QWidget* child : m_host->findChildren<QWidget*>()) {
        // Child windows have a surface of their own, and the focus widget already has the filter
        // from follow().
        if (child->isWindow() || child == m_focus)
            continue;
        const QRect box(child->mapTo(m_host, QPoint(0, 0)), child->size());
        if (!box.intersects(ring) || clear.contains(box))
            continue;
        child->installEventFilter(this);
        m_under.append(child);
    }
}

void FocusRing::unwatch() {
    for (const QPointer<QWidget>& child : std::as_const(m_under)) {
        if (child && child != m_focus)
            child->removeEventFilter(this);
    }
    m_under.clear();
    m_host.clear();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
    // The filter serves two roles: widgets under the ring are handled here, the focus widget in
    // the switch below.
    if (watched != m_focus) {
        // A widget under the ring paints, then the ring's part over it.
        auto* under = qobject_cast<QWidget*>(watched);
        // m_painting lets through the event that paintOver() sends again. The ancestor test covers
        // a widget moved out of the host since it was watched, for which mapTo() would not be
        // valid.
        if (event->type() != QEvent::Paint || m_painting || !under || !m_focus || !m_host || !m_visible ||
            (under != m_host && !m_host->isAncestorOf(under)))
            return false;
        paintOver(under, event);
        return true;
    }
    switch (event->type()) {
    case QEvent::KeyPress:
    // Qt sends ShortcutOverride before it looks for a shortcut, so the ring also appears for a key
    // that a shortcut then takes. Returning false leaves the key to the widget.
    case QEvent::ShortcutOverride:
        if (!m_visible) {
            m_visible = true;
            m_focus->update();
            updateRing();
        }
        return false;
    case QEvent::Paint:
        // With a separate host the ring is painted by way of the host and the widgets under it,
        // not here.
        if (m_painting || !m_visible || !drawsOn(m_focus) || m_host != m_focus)
            return false;
        paintOver(m_focus, event);
        // The event has already been delivered inside paintOver(); returning true stops a second
        // delivery, which would paint over the ring.
        return true;
    default:
        return false;
    }
}

// The widget paints as it would (its other filters included), then the ring goes over it.
void FocusRing::paintOver(QWidget* widget, QEvent* paint) {
    // Sending the event runs this filter again, and without the flag it would recurse without end.
    m_painting = true;
    QCoreApplication::sendEvent(widget, paint);
    m_painting = false;
    // Painting runs other code, so the focus and the host are checked again before use.
    if (!m_focus || !m_host)
        return;
    QPainter painter(widget);
    // ringBox() is in the host's coordinates. A child at (10, 20) in the host shifts the painter
    // by (-10, -20), so each widget paints its own part of the same ring.
    if (widget != m_host)
        painter.translate(-widget->mapTo(m_host, QPoint(0, 0)));
    paintRing(painter, ringBox(m_focus), radiusOf(m_focus));
}

qreal FocusRing::radiusOf(const QWidget* widget) {
    // A radius set on the widget wins over the surface's own. A negative surface radius means
    // fully rounded ends: 80 by 32 gives 16.
    if (const QVariant given = widget->property(ringRadiusProperty); given.isValid())
        return given.toReal();
    if (const auto* surface = qobject_cast<const TapSurface*>(widget))
        return surface->radius() < 0 ? std::min(widget->width(), widget->height()) / 2.0 : surface->radius();
    return kPlainRadius;
}

void FocusRing::paintRing(QPainter& painter, const QRect& ring, qreal radius) {
    const QRectF box(ring);
    if (box.width() < 2 * kDepth || box.height() < 2 * kDepth)
        return;
    // A corner cannot exceed half the shorter side: a radius of 16 on a box 24 high becomes 12.
    radius = std::min({radius, box.width() / 2, box.height() / 2});
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // Each band is centred on whole pixels' edges, so that its straight runs are solid colour.
    const auto band = [&](const QColor& color, qreal inset) {
        const qreal middle = inset + kBand / 2.0;
        // The corner shrinks with the inset, so the two bands stay concentric, and it turns square
        // rather than negative.
        const qreal corner = std::max<qreal>(radius - middle, 0);
        painter.setPen(QPen(color, kBand));
        painter.drawRoundedRect(box.adjusted(middle, middle, -middle, -middle), corner, corner);
    };
    band(ringColor(), 0);
    // The inner band starts where the outer one ends, so the two colours touch without
    // overlapping.
    band(innerColor(), kBand);
}

} // namespace vorimo
