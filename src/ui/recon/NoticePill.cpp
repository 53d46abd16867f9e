/*
 * Lays an icon and a wrapping label in one row and paints a rounded box behind them. The one
 * colour given to the constructor serves the icon, the text and, at low opacity, the box.
 */
#include "ui/recon/NoticePill.h"

#include "ui/kit/IconView.h"
#include "ui/kit/TextLabel.h"
#include "ui/theme/ColorMath.h"
#include "ui/theme/TypeScale.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>

namespace vorimo {

NoticePill::NoticePill(const QString& text, const QColor& color, const Icon& icon, QWidget* parent)
    : QWidget(parent)
    , m_color(color) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 5, 12, 5);
    row->setSpacing(6);
    row->addWidget(new IconView(icon, color, 16, 16, this), 0, Qt::AlignTop);
    m_label = new TextLabel(text, TextStyle::LabelMedium, this);
    m_label->setFontOverride(TypeScale::font(12, 700));
    m_label->setColorOf(TextLabel::fixed(color));
    m_label->setWordWrap(true);
    row->addWidget(m_label, 1);
    setAccessibleName(text);
}

QString NoticePill::text() const {
    return m_label->text();
}

QSize NoticePill::sizeHint() const {
    // A wrapping label hints at a width of its own choosing, well short of a line.
    const QMargins margins = layout()->contentsMargins();
    // Margins 10 and 12, the icon's 16, the spacing 6 and 2 to spare make 46 beside the text: a
    // text 100 wide hints at 146. The icon's width is written out here and must follow the
    // constructor's.
    const int oneLine = margins.left() + 16 + layout()->spacing() +
                        m_label->fontMetrics().horizontalAdvance(m_label->text()) + margins.right() + 2;
    return {oneLine, heightForWidth(oneLine)};
}

void NoticePill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(m_color, 0.14));
    // Half the height caps the radius: a box 24 high gets 12, one 40 high the full 14.
    const qreal r = std::min<qreal>(kRadius, height() / 2.0);
    painter.drawRoundedRect(QRectF(rect()), r, r);
}

} // namespace vorimo
