#pragma once

#include "ui/theme/TypeScale.h"

#include <QTextEdit>

namespace vorimo {

// Plain text to read: selectable, never editable, at a line height of 1.5 and in the theme's
// colours. Fitted, it is as high as its text and scrolls with the page around it; otherwise it
// fills its place and scrolls itself. Text is never read as rich text.
class ReadingText final : public QTextEdit {
    Q_OBJECT

public:
    explicit ReadingText(const QString& text, bool fitted = true, TextStyle style = TextStyle::BodyMedium,
                         QWidget* parent = nullptr);

    QString text() const { return toPlainText(); }
    bool isFitted() const { return m_fitted; }
    // Room around the text inside the view.
    void setMargin(int margin) { setViewportMargins(margin, margin, margin, margin); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void applyTheme();
    void fitHeight();

    bool m_fitted;
};

} // namespace vorimo
