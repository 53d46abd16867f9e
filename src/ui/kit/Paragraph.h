#pragma once

#include "ui/kit/TextLabel.h"

#include <QFont>
#include <QLabel>

namespace vorimo {

// Plain text wrapped over as many lines as its width needs, at a line height of its own: a
// multiple of the font's size, each line's glyphs centred in their line box. Its height follows
// its width; the colour follows the theme. A label to screen readers, with the whole text.
class Paragraph final : public QLabel {
    Q_OBJECT

public:
    Paragraph(const QString& text, const QFont& font, qreal lineHeight, TextLabel::ColorOf colorOf,
              QWidget* parent = nullptr);

    qreal lineHeight() const { return m_lineHeight; }
    // From one line's top to the next, in logical pixels: the font's size times the line height.
    qreal lineSpacing() const;
    // The lines the text takes at `width`.
    int lineCountFor(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont m_font;
    qreal m_lineHeight;
    TextLabel::ColorOf m_colorOf;
};

} // namespace vorimo
