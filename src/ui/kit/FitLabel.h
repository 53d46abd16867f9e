#pragma once

#include "ui/kit/TextLabel.h"

#include <QFont>
#include <QWidget>

namespace vorimo {

// One line of plain text, left-aligned, that shrinks to fit the width it is given and never
// grows beyond its font: a figure that must show whole. Its height stays that of the font.
class FitLabel final : public QWidget {
    Q_OBJECT

public:
    FitLabel(const QString& text, const QFont& font, TextLabel::ColorOf colorOf, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    void setColorOf(TextLabel::ColorOf colorOf);
    void setTextFont(const QFont& font);
    // The factor the text is drawn at in the current width: 1 when it fits.
    qreal scale() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal naturalWidth() const;

    QString m_text;
    QFont m_font;
    TextLabel::ColorOf m_colorOf;
};

} // namespace vorimo
