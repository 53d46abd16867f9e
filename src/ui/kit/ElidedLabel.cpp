#include "ui/kit/ElidedLabel.h"

#include "ui/theme/AppTheme.h"
#include "ui/theme/ThemeSignals.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace vorimo {

ElidedLabel::ElidedLabel(const QString& text, const QFont& font, TextLabel::ColorOf colorOf, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_font(font)
    , m_colorOf(std::move(colorOf)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(text);
    connect(&ThemeSignals::instance(), &ThemeSignals::changed, this, qOverload<>(&QWidget::update));
}

void ElidedLabel::setText(const QString& text) {
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void ElidedLabel::setColorOf(TextLabel::ColorOf colorOf) {
    m_colorOf = std::move(colorOf);
    update();
}

void ElidedLabel::setTextFont(const QFont& font) {
    m_font = font;
    updateGeometry();
    update();
}

void ElidedLabel::setAlignment(Qt::Alignment alignment) {
    m_alignment = alignment;
    update();
}

QString ElidedLabel::shownText() const {
    return QFontMetricsF(m_font).elidedText(m_text, Qt::ElideRight, width());
}

QSize ElidedLabel::sizeHint() const {
    const QFontMetricsF metrics(m_font);
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(m_text))),
            static_cast<int>(std::ceil(metrics.height()))};
}

QSize ElidedLabel::minimumSizeHint() const {
    return {0, sizeHint().height()};
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(m_font);
    painter.setPen(m_colorOf(AppTheme::active()));
    painter.drawText(QRectF(rect()), static_cast<int>(m_alignment | Qt::AlignVCenter | Qt::TextSingleLine),
                     shownText());
}

} // namespace vorimo
