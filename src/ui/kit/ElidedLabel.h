#pragma once

#include "ui/kit/LineLabel.h"

namespace vorimo {

// One line of plain text cut with an ellipsis when the width it is given is too short. It may first
// shrink its text a little (setShrinkBefore), so that a caption a few pixels too long shows whole.
class ElidedLabel final : public LineLabel {
    Q_OBJECT

public:
    ElidedLabel(const QString& text, const QFont& font, TextLabel::ColorOf colorOf,
                QWidget* parent = nullptr);

    void setAlignment(Qt::Alignment alignment);
    // Before it cuts, the text shrinks down to `minimumScale` of its font (1: never shrinks).
    void setShrinkBefore(qreal minimumScale);
    // The factor the text is drawn at in the current width.
    qreal scale() const;
    // The text as drawn in the current width.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Alignment m_alignment = Qt::AlignLeft;
    qreal m_minimumScale = 1;
};

} // namespace vorimo
