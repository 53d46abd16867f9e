/*
 * Draws a line of text scaled down until its natural width fits the widget, without ever eliding
 * it. The factor is computed from the current width at each call, so a resize needs no stored
 * state.
 */
#include "ui/kit/FitLabel.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace vorimo {

FitLabel::FitLabel(const QString& text, const QFont& font, TextLabel::ColorOf colorOf, QWidget* parent)
    : LineLabel(text, font, std::move(colorOf), parent) {}

qreal FitLabel::scale() const {
    const qreal natural = naturalWidth();
    if (natural <= 0 || natural <= width())
        return 1;
    // A text 120 wide in 90 pixels is drawn at 0.75.
    return std::max<qreal>(0, width()) / natural;
}

void FitLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const qreal s = scale();
    const QFontMetricsF metrics(textFont());
    // Scaled about the left edge of the vertical middle, so a shrunk figure stays in line.
    painter.translate(0, height() / 2.0);
    painter.scale(s, s);
    painter.setFont(textFont());
    painter.setPen(textColor());
    // The origin is now the vertical middle, so the baseline goes below it by half the difference:
    // an ascent of 15 and a descent of 5 give 5, and the line spans -10 to 10.
    const qreal baseline = (metrics.ascent() - metrics.descent()) / 2;
    painter.drawText(QPointF(0, baseline), text());
}

} // namespace vorimo
