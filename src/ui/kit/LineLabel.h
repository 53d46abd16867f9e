#pragma once

#include "ui/kit/TextLabel.h"

#include <QFont>
#include <QWidget>

namespace vorimo {

// The part the kit's one-line labels share: plain text in a font and a theme colour of its own,
// asking for the width of the whole text and taking any narrower one it is given. What it does
// with too little width is the label's that derives from it.
class LineLabel : public QWidget {
    Q_OBJECT

public:
    QString text() const { return m_text; }
    void setText(const QString& text);
    void setColorOf(TextLabel::ColorOf colorOf);
    void setTextFont(const QFont& font);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // A heading (a page's title) is a heading to screen readers and the place focus lands on when
    // its page opens, as a heading TextLabel is. Set before the label is first shown.
    void setHeading(bool heading) { m_heading = heading; }
    bool isHeading() const { return m_heading; }

protected:
    LineLabel(const QString& text, const QFont& font, TextLabel::ColorOf colorOf, QWidget* parent);

    const QFont& textFont() const { return m_font; }
    // The colour of the active theme.
    QColor textColor() const;
    // The width of the whole text in its font.
    qreal naturalWidth() const;

private:
    QString m_text;
    QFont m_font;
    TextLabel::ColorOf m_colorOf;
    bool m_heading = false;
};

} // namespace vorimo
