#pragma once

#include "ui/kit/TextLabel.h"

#include <QFont>
#include <QWidget>

namespace vorimo {

// One line of plain text cut with an ellipsis when the width it is given is too short.
class ElidedLabel final : public QWidget {
    Q_OBJECT

public:
    ElidedLabel(const QString& text, const QFont& font, TextLabel::ColorOf colorOf,
                QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    void setColorOf(TextLabel::ColorOf colorOf);
    void setTextFont(const QFont& font);
    void setAlignment(Qt::Alignment alignment);
    // The text as drawn in the current width.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QFont m_font;
    TextLabel::ColorOf m_colorOf;
    Qt::Alignment m_alignment = Qt::AlignLeft;
};

} // namespace vorimo
