/*
 * Keeps one line of text with its font and colour source, and sizes the widget from that font's
 * metrics. A change of text or font asks the layout for room again as well as repainting, while a
 * new colour or theme only repaints.
 */
#include "ui/kit/LineLabel.h"

#include "ui/theme/AppTheme.h"
#include "ui/theme/ThemeSignals.h"

#include <QFontMetricsF>

#include <cmath>

namespace vorimo {

LineLabel::LineLabel(const QString& text, const QFont& font, TextLabel::ColorOf colorOf, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_font(font)
    , m_colorOf(std::move(colorOf)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(text);
    connect(&ThemeSignals::instance(), &ThemeSignals::changed, this, qOverload<>(&QWidget::update));
}

void LineLabel::setText(const QString& text) {
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void LineLabel::setColorOf(TextLabel::ColorOf colorOf) {
    m_colorOf = std::move(colorOf);
    update();
}

void LineLabel::setTextFont(const QFont& font) {
    m_font = font;
    updateGeometry();
    update();
}

QColor LineLabel::textColor() const {
    // Worked out on each call and not stored, so the repaint after a theme change picks up the new
    // colour.
    return m_colorOf(AppTheme::active());
}

qreal LineLabel::naturalWidth() const {
    return QFontMetricsF(m_font).horizontalAdvance(m_text);
}

QSize LineLabel::sizeHint() const {
    const QFontMetricsF metrics(m_font);
    // Rounded up, so a text 80.2 pixels wide asks for 81 and loses no fraction.
    return {static_cast<int>(std::ceil(naturalWidth())), static_cast<int>(std::ceil(metrics.height()))};
}

QSize LineLabel::minimumSizeHint() const {
    return {0, sizeHint().height()};
}

} // namespace vorimo
