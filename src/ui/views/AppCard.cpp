#include "ui/views/AppCard.h"

#include "ui/theme/AppTheme.h"
#include "ui/theme/ThemeSignals.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QVBoxLayout>

#include <algorithm>

namespace vorimo {
namespace {

// What a screen reader calls a tappable card: the texts it shows, in order.
QString textsOf(const QWidget* root) {
    QStringList texts;
    for (const QLabel* label : root->findChildren<QLabel*>()) {
        const QString text = label->text().simplified();
        if (!text.isEmpty())
            texts << text;
    }
    if (const auto* self = qobject_cast<const QLabel*>(root))
        texts.prepend(self->text().simplified());
    return texts.join(QLatin1Char(' '));
}

// The band a pen of `width` would stroke along the inside of the card's outline, filled as the
// ring between the outline and a box `width` inside it: the raster engine hands a stroke's spans
// to its thread pool, and the hand-over cost more than the cards' edges themselves.
void paintAppCardEdge(QPainter& painter, const QRectF& box, qreal radius, const QColor& color, qreal width) {
    QPainterPath ring;
    ring.setFillRule(Qt::OddEvenFill);
    ring.addRoundedRect(box, radius, radius);
    const qreal inner = std::max<qreal>(0, radius - width);
    ring.addRoundedRect(box.adjusted(width, width, -width, -width), inner, inner);
    painter.fillPath(ring, color);
}

} // namespace

AppCard::AppCard(QWidget* child, QMargins padding, std::function<void()> onTap, std::optional<QColor> color,
                 QWidget* parent)
    : TapSurface(parent)
    , m_child(child)
    , m_onTap(std::move(onTap))
    , m_color(std::move(color)) {
    setRadius(AppTheme::active().card.radius);
    setInteractive(static_cast<bool>(m_onTap));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding);
    layout->setSpacing(0);
    if (m_child) {
        layout->addWidget(m_child);
        m_child->installEventFilter(this);
    }
    if (m_onTap) {
        connect(this, &TapSurface::clicked, this, [this] { m_onTap(); });
        if (m_child)
            setAccessibleName(textsOf(m_child));
    }
    connect(&ThemeSignals::instance(), &ThemeSignals::changed, this, [this] {
        setRadius(AppTheme::active().card.radius);
        clipChild();
        update();
    });
}

QColor AppCard::fill() const {
    if (m_colorOf)
        return m_colorOf(AppTheme::active());
    return m_color ? *m_color : AppTheme::active().card.color;
}

void AppCard::setColorOf(std::function<QColor(const Theme&)> colorOf) {
    m_colorOf = std::move(colorOf);
    update();
}

void AppCard::resizeEvent(QResizeEvent* event) {
    TapSurface::resizeEvent(event);
    clipChild();
}

bool AppCard::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_child && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        clipChild();
    return TapSurface::eventFilter(watched, event);
}

void AppCard::clipChild() {
    if (!m_child)
        return;
    // Inside the edge line, so content never covers it.
    const qreal w = AppTheme::active().card.edgeWidth;
    const qreal r = std::max<qreal>(0, radius() - w);
    QPainterPath inner;
    inner.addRoundedRect(QRectF(rect()).adjusted(w, w, -w, -w), r, r);
    const QRect box = m_child->geometry();
    if (box.isEmpty() || inner.contains(QRectF(box))) {
        // The usual case, padding clear of the corners: nothing to cut.
        if (!m_child->mask().isEmpty())
            m_child->clearMask();
        return;
    }
    m_child->setMask(QRegion(inner.translated(-box.topLeft()).toFillPolygon().toPolygon()));
}

void AppCard::paintEvent(QPaintEvent*) {
    const Theme::Card& card = AppTheme::active().card;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape(), fill());
    paintStates(painter);
    // The edge runs along the inside of the outline.
    const qreal w = card.edgeWidth;
    paintAppCardEdge(painter, QRectF(rect()), radius(), card.edge, w);
}

} // namespace vorimo
