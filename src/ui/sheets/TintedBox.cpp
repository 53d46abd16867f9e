/*
 * Paints a translucent rounded box behind a single wrapping label, which starts empty and is
 * filled through label().
 */
#include "ui/sheets/TintedBox.h"

#include "ui/kit/TextLabel.h"
#include "ui/theme/ColorMath.h"
#include "ui/theme/TypeScale.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace vorimo {

TintedBox::TintedBox(const QColor& color, QWidget* parent)
    : QWidget(parent)
    , m_color(color) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    m_label = new TextLabel(QString(), TextStyle::BodySmall, this);
    m_label->setFontOverride(TypeScale::font(TextStyle::BodySmall, 600));
    m_label->setWordWrap(true);
    layout->addWidget(m_label);
}

void TintedBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), 16, 16);
    // Only the fill is thinned; m_color stays as given, so color() returns the full colour.
    painter.fillPath(box, withOpacity(m_color, 0.10));
}

} // namespace vorimo
