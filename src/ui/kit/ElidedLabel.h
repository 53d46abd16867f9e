#pragma once

#include "ui/kit/LineLabel.h"

namespace vorimo {

// One line of plain text cut with an ellipsis when the width it is given is too short.
class ElidedLabel final : public LineLabel {
    Q_OBJECT

public:
    ElidedLabel(const QString& text, const QFont& font, TextLabel::ColorOf colorOf,
                QWidget* parent = nullptr);

    void setAlignment(Qt::Alignment alignment);
    // The text as drawn in the current width.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Alignment m_alignment = Qt::AlignLeft;
};

} // namespace vorimo
