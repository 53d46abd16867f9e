/*
 * Builds the text lines and headings of the cards, as labels inside a ReadingStop. The three line
 * makers differ only in the label's font and colour and share readingLine for wrapping and sizing.
 * A heading puts two labels into one stop, whose spoken text is set by hand.
 */
#include "ui/recon/ReconLabels.h"

#include "ui/kit/ReadingStop.h"
#include "ui/kit/TextLabel.h"
#include "ui/theme/TypeScale.h"

#include <QVBoxLayout>

namespace vorimo::ReconLabels {
namespace {

ReadingStop* readingLine(TextLabel* label, QWidget* parent) {
    label->setWordWrap(true);
    auto* line = new ReadingStop(label, parent);
    // As wide as the card, as high as the wrapped text.
    line->setSizePolicy(label->sizePolicy());
    return line;
}

} // namespace

ReadingStop* bold(const QString& text, QWidget* parent) {
    auto* label = new TextLabel(text, TextStyle::BodyLarge);
    label->setFontOverride(TypeScale::font(TextStyle::BodyLarge, 700));
    return readingLine(label, parent);
}

ReadingStop* muted(const QString& text, QWidget* parent) {
    auto* label = new TextLabel(text, TextStyle::BodySmall);
    label->setColorOf(TextLabel::onSurfaceVariant());
    return readingLine(label, parent);
}

ReadingStop* small(const QString& text, QWidget* parent) {
    return readingLine(new TextLabel(text, TextStyle::BodySmall), parent);
}

// The cast is unchecked. It holds for lines made by bold, muted and small, whose content is the
// label itself; a heading's stop holds a plain widget round two labels and must not be passed
// here.
TextLabel* labelOf(const ReadingStop* line) {
    return static_cast<TextLabel*>(line->content());
}

Heading heading(const QString& title, const QString& line, QWidget* parent) {
    Heading h;
    auto* both = new QWidget;
    auto* column = new QVBoxLayout(both);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    h.title = new TextLabel(title, TextStyle::BodyLarge, both);
    h.title->setFontOverride(TypeScale::font(TextStyle::BodyLarge, 700));
    h.title->setWordWrap(true);
    h.line = new TextLabel(line, TextStyle::BodySmall, both);
    h.line->setColorOf(TextLabel::onSurfaceVariant());
    h.line->setWordWrap(true);
    column->addWidget(h.title);
    column->addWidget(h.line);
    h.stop = new ReadingStop(both, parent);
    h.stop->setReading(title + QStringLiteral(", ") + line);
    return h;
}

// The label and the reading change together, or a screen reader would go on speaking the old line.
void setHeadingLine(const Heading& heading, const QString& line) {
    heading.line->setText(line);
    heading.stop->setReading(heading.title->text() + QStringLiteral(", ") + line);
}

} // namespace vorimo::ReconLabels
