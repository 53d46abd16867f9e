#include "ui/kit/ElidedLabel.h"

#include <QFontMetricsF>
#include <QPainter>

namespace vorimo {

ElidedLabel::ElidedLabel(const QString& text, const QFont& font, TextLabel::ColorOf colorOf, QWidget* parent)
    : LineLabel(text, font, std::move(colorOf), parent) {}

void ElidedLabel::setAlignment(Qt::Alignment alignment) {
    m_alignment = alignment;
    update();
}

QString ElidedLabel::shownText() const {
    return QFontMetricsF(textFont()).elidedText(text(), Qt::ElideRight, width());
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(textFont());
    painter.setPen(textColor());
    painter.drawText(QRectF(rect()), static_cast<int>(m_alignment | Qt::AlignVCenter | Qt::TextSingleLine),
                     shownText());
}

} // namespace vorimo
