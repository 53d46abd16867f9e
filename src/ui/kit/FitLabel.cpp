#include "ui/kit/FitLabel.h"

#include "ui/theme/AppTheme.h"
#include "ui/theme/ThemeSignals.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vorimo {

FitLabel::FitLabel(const QString& text, const QFont& font, TextLabel::ColorOf colorOf, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_font(font)
    , m_colorOf(std::move(colorOf)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(text);
    connect(&ThemeSignals::instance(), &ThemeSignals::changed, this, qOverload<>(&QWidget::update));
}

void FitLabel::setText(const QString& text) {
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void FitLabel::setColorOf(TextLabel::ColorOf colorOf) {
    m_colorOf = std::move(colorOf);
    update();
}

void FitLabel::setTextFont(const QFont& font) {
    m_font = font;
    updateGeometry();
    update();
}

qreal FitLabel::naturalWidth() const {
    return QFontMetricsF(m_font).horizontalAdvance(m_text);
}

qreal FitLabel::scale() const {
    const qreal natural = naturalWidth();
    if (natural <= 0 || natural <= width())
        return 1;
    return std::max<qreal>(0, width()) / natural;
}

QSize FitLabel::sizeHint() const {
    const QFontMetricsF metrics(m_font);
    return {static_cast<int>(std::ceil(naturalWidth())), static_cast<int>(std::ceil(metrics.height()))};
}

QSize FitLabel::minimumSizeHint() const {
    return {0, sizeHint().height()};
}

void FitLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const qreal s = scale();
    const QFontMetricsF metrics(m_font);
    // Scaled about the left edge of the vertical middle, so a shrunk figure stays in line.
    painter.translate(0, height() / 2.0);
    painter.scale(s, s);
    painter.setFont(m_font);
    painter.setPen(m_colorOf(AppTheme::active()));
    const qreal baseline = (metrics.ascent() - metrics.descent()) / 2;
    painter.drawText(QPointF(0, baseline), m_text);
}

} // namespace vorimo
