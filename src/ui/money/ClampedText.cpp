/*
 * Wraps a text with QTextLayout and draws it itself, line by line. linesFor() is the one place
 * that breaks and cuts the text; heightForWidth() and paintEvent() both use it, so the height
 * asked for matches the lines drawn at that width. Lines aren't cached, so each call lays the text
 * out again.
 */
#include "ui/money/ClampedText.h"

#include "ui/theme/AppTheme.h"
#include "ui/theme/ThemeSignals.h"
#include "ui/theme/TypeScale.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace vorimo {

ClampedText::ClampedText(const QString& text, TextStyle style, int maxLines, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_style(style)
    , m_maxLines(std::max(1, maxLines))
    , m_colorOf(TextLabel::onSurface()) {
    setFont(TypeScale::font(style));
    // The full text, so assistive tools get what the ellipsis hides.
    setAccessibleName(text);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(&ThemeSignals::instance(), &ThemeSignals::changed, this, qOverload<>(&QWidget::update));
}

void ClampedText::setColorOf(TextLabel::ColorOf colorOf) {
    m_colorOf = std::move(colorOf);
    update();
}

QStringList ClampedText::linesFor(int width) const {
    QStringList lines;
    if (width <= 0 || m_text.isEmpty())
        return lines;
    const QFontMetrics metrics(font());
    QTextLayout layout(m_text, font());
    layout.beginLayout();
    while (lines.size() < m_maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        const QString part = m_text.mid(line.textStart(), line.textLength());
        // On the last allowed line with text left over, everything from this line's start is
        // elided, not just the wrapped part, so the ellipsis comes where the width ends.
        if (lines.size() == m_maxLines - 1 && line.textStart() + line.textLength() < m_text.size()) {
            // The last line allowed holds the rest, cut to the width.
            lines << metrics.elidedText(m_text.mid(line.textStart()).simplified(), Qt::ElideRight, width);
            break;
        }
        lines << part.trimmed();
    }
    layout.endLayout();
    return lines;
}

int ClampedText::heightForWidth(int width) const {
    // An empty text or a width of 0 still takes one line's height.
    const qsizetype n = std::max<qsizetype>(1, linesFor(width).size());
    return static_cast<int>(n) * QFontMetrics(font()).lineSpacing();
}

QSize ClampedText::sizeHint() const {
    const QFontMetrics metrics(font());
    return {std::min(metrics.horizontalAdvance(m_text), 320), metrics.lineSpacing()};
}

QSize ClampedText::minimumSizeHint() const {
    return {40, QFontMetrics(font()).lineSpacing()};
}

void ClampedText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(m_colorOf(AppTheme::active()));
    const QFontMetrics metrics(font());
    // drawText() takes the baseline, so the first line starts one ascent down.
    int y = metrics.ascent();
    for (const QString& line : linesFor(width())) {
        painter.drawText(0, y, line);
        y += metrics.lineSpacing();
    }
}

} // namespace vorimo
