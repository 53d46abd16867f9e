/*
 * Wraps a content widget in a frame that takes keyboard focus, tints it while the focus ring
 * shows, and supplies the text to be read there. Ring and tint follow the same corner radius, so
 * both are set together.
 */
#include "ui/kit/ReadingStop.h"

#include "ui/kit/FocusRing.h"
#include "ui/kit/KitAccessibility.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/ColorMath.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace vorimo {
namespace {

constexpr qreal kReadingRadius = 12;

} // namespace

ReadingStop::ReadingStop(QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_content(content) {
    KitAccessibility::install();
    FocusRing::install();
    // Reached with Tab only; a click does not move the focus here.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(content->sizePolicy());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(FocusRing::kRoom, FocusRing::kRoom, FocusRing::kRoom, FocusRing::kRoom);
    layout->addWidget(content);
    m_radius = kReadingRadius;
    FocusRing::setRadius(this, m_radius);
}

void ReadingStop::setRingAlongContent(qreal radius) {
    // Without margins the stop's edge is the content's own, so the radius passed in should match
    // the content's corners.
    layout()->setContentsMargins(0, 0, 0, 0);
    FocusRing::setRadius(this, radius);
    m_radius = radius;
    update();
}

void ReadingStop::setReading(const QString& reading) {
    if (reading == m_reading)
        return;
    m_reading = reading;
    KitAccessibility::nameChanged(this);
}

QString ReadingStop::reading() const {
    // The text set here wins, then the content's accessible name, and last what its accessibility
    // interface answers. It is looked up on each call; with none of the three the result is empty.
    QString reading = m_reading.isEmpty() ? m_content->accessibleName() : m_reading;
    // A label is read as it shows now: its text may change under the stop.
    if (reading.isEmpty()) {
        if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(m_content))
            reading = face->text(QAccessible::Name);
    }
    return KitAccessibility::oneLine(reading);
}

void ReadingStop::setFocusTint(const QColor& tint) {
    m_tint = tint;
    update();
}

void ReadingStop::paintEvent(QPaintEvent*) {
    // Focus alone is not enough: the tint appears only when the ring does.
    if (!FocusRing::isShownOn(this))
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // An unset tint is an invalid colour, and the theme's colour is then read at each paint.
    const QColor tint = m_tint.isValid() ? m_tint : QColor::fromRgba(AppTheme::active().scheme.onSurface);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    painter.fillPath(box, withOpacity(tint, kFocusLayer));
}

void ReadingStop::focusInEvent(QFocusEvent* event) {
    // Whether the tint shows depends on the focus, so gaining and losing it both need a repaint.
    update();
    QWidget::focusInEvent(event);
}

void ReadingStop::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
}

} // namespace vorimo
