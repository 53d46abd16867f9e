#include "ui/kit/Paragraph.h"

#include "ui/theme/AppTheme.h"
#include "ui/theme/ThemeSignals.h"

#include <QFontInfo>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace vorimo {
namespace {

// The font's size in logical pixels, whether it was given in pixels or in points.
qreal emOf(const QFont& font) {
    if (font.pixelSize() > 0)
        return font.pixelSize();
    return QFontInfo(font).pixelSize();
}

// Breaks `layout`'s text into lines no wider than `width`; answers how many.
int breakLines(QTextLayout& layout, qreal width) {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int count = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max<qreal>(1, width));
        ++count;
    }
    layout.endLayout();
    return count;
}

} // namespace

Paragraph::Paragraph(const QString& text, const QFont& font, qreal lineHeight, TextLabel::ColorOf colorOf,
                     QWidget* parent)
    : QLabel(parent)
    , m_font(font)
    , m_lineHeight(lineHeight)
    , m_colorOf(std::move(colorOf)) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setFont(font);
    setText(text);
    connect(&ThemeSignals::instance(), &ThemeSignals::changed, this, qOverload<>(&QWidget::update));
}

qreal Paragraph::lineSpacing() const {
    return emOf(m_font) * m_lineHeight;
}

int Paragraph::lineCountFor(int width) const {
    if (text().isEmpty())
        return 0;
    QTextLayout layout(text(), m_font);
    return breakLines(layout, width);
}

int Paragraph::heightForWidth(int width) const {
    return static_cast<int>(std::ceil(lineCountFor(width) * lineSpacing()));
}

QSize Paragraph::sizeHint() const {
    // As wide as a comfortable reading line; the layout gives it its real width.
    const int width = 320;
    return {width, heightForWidth(width)};
}

QSize Paragraph::minimumSizeHint() const {
    return {0, static_cast<int>(std::ceil(lineSpacing()))};
}

void Paragraph::paintEvent(QPaintEvent*) {
    if (text().isEmpty())
        return;
    QTextLayout layout(text(), m_font);
    const int count = breakLines(layout, width());
    QPainter painter(this);
    painter.setPen(m_colorOf ? m_colorOf(AppTheme::active()) : AppTheme::active().textColor());
    const qreal spacing = lineSpacing();
    for (int i = 0; i < count; ++i) {
        const QTextLine line = layout.lineAt(i);
        // The leading is shared above and below the glyphs.
        const qreal top = i * spacing + (spacing - line.height()) / 2;
        line.draw(&painter, QPointF(0, top));
    }
}

} // namespace vorimo
