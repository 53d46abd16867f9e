#include "ui/recon/ReconLabels.h"

#include "ui/kit/ReadingStop.h"
#include "ui/kit/TextLabel.h"
#include "ui/theme/TypeScale.h"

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

TextLabel* labelOf(const ReadingStop* line) {
    return static_cast<TextLabel*>(line->content());
}

} // namespace vorimo::ReconLabels
