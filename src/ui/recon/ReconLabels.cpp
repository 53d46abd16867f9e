#include "ui/recon/ReconLabels.h"

#include "ui/kit/TextLabel.h"
#include "ui/theme/TypeScale.h"

namespace vorimo::ReconLabels {

TextLabel* bold(const QString& text, QWidget* parent) {
    auto* label = new TextLabel(text, TextStyle::BodyLarge, parent);
    label->setFontOverride(TypeScale::font(TextStyle::BodyLarge, 700));
    label->setWordWrap(true);
    return label;
}

TextLabel* muted(const QString& text, QWidget* parent) {
    auto* label = new TextLabel(text, TextStyle::BodySmall, parent);
    label->setColorOf(TextLabel::onSurfaceVariant());
    label->setWordWrap(true);
    return label;
}

TextLabel* small(const QString& text, QWidget* parent) {
    auto* label = new TextLabel(text, TextStyle::BodySmall, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace vorimo::ReconLabels
