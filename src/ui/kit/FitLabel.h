#pragma once

#include "ui/kit/LineLabel.h"

namespace vorimo {

// One line of plain text, left-aligned, that shrinks to fit the width it is given and never
// grows beyond its font: a figure that must show whole. Its height stays that of the font.
class FitLabel final : public LineLabel {
    Q_OBJECT

public:
    FitLabel(const QString& text, const QFont& font, TextLabel::ColorOf colorOf, QWidget* parent = nullptr);

    // The factor the text is drawn at in the current width: 1 when it fits.
    qreal scale() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vorimo
