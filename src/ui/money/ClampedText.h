#pragma once

#include "ui/kit/TextLabel.h"

#include <QString>
#include <QWidget>

namespace vorimo {

// Plain text wrapped over at most `maxLines` lines, the last one cut with an ellipsis when the
// text needs more. Colour and type as TextLabel's.
class ClampedText final : public QWidget {
    Q_OBJECT

public:
    ClampedText(const QString& text, TextStyle style, int maxLines, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setColorOf(TextLabel::ColorOf colorOf);
    // The lines as drawn at `width`.
    QStringList linesFor(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    TextStyle m_style;
    int m_maxLines;
    TextLabel::ColorOf m_colorOf;
};

} // namespace vorimo
