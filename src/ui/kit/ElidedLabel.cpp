/*
 * Draws a line of text that shrinks as far as its minimum scale and is then elided. scale() works
 * out the factor from the current width, and both shownText() and paintEvent() build on it, so the
 * reported text is the drawn one.
 */
#include "ui/kit/ElidedLabel.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace vorimo {

ElidedLabel::ElidedLabel(const QString& text, const QFont& font, TextLabel::ColorOf colorOf, QWidget* parent)
    : LineLabel(text, font, std::move(colorOf), parent) {}

void ElidedLabel::setAlignment(Qt::Alignment alignment) {
    m_alignment = alignment;
    update();
}

void ElidedLabel::setShrinkBefore(qreal minimumScale) {
    // The lower bound also keeps scale() above zero, since the drawing code divides by it.
    m_minimumScale = std::clamp<qreal>(minimumScale, 0.5, 1);
    update();
}

qreal ElidedLabel::scale() const {
    const qreal natural = naturalWidth();
    if (m_minimumScale >= 1 || natural <= 0 || natural <= width())
        return 1;
    // With a natural width of 200 and a minimum of 0.8, a width of 180 gives 0.9; a width of 120
    // would need 0.6, so it stops at 0.8.
    return std::max(m_minimumScale, std::max<qreal>(0, width()) / natural);
}

QString ElidedLabel::shownText() const {
    // The room is measured in unscaled units: 120 pixels at 0.8 hold 150 units of text.
    return QFontMetricsF(textFont()).elidedText(text(), Qt::ElideRight, width() / scale());
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const qreal s = scale();
    // Shrunk about the vertical middle, so that the line stays where it was.
    const QRectF box(0, -height() / 2.0 / s, width() / s, height() / s);
    painter.translate(0, height() / 2.0);
    painter.scale(s, s);
    painter.setFont(textFont());
    painter.setPen(textColor());
    painter.drawText(box, static_cast<int>(m_alignment | Qt::AlignVCenter | Qt::TextSingleLine), shownText());
}

} // namespace vorimo
