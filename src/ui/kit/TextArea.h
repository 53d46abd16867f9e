#pragma once

#include "ui/kit/FieldFrame.h"

class QPlainTextEdit;

namespace vorimo {

// A multi-line text in the kit's field box, between a least and a most number of lines high; it
// scrolls beyond that. Tab leaves the field; Ctrl+Enter submits; Enter starts a new line.
class TextArea final : public FieldFrame {
    Q_OBJECT

public:
    TextArea(const QString& label, int minLines, int maxLines, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    QPlainTextEdit* textEdit() const { return m_edit; }

signals:
    void textChanged(const QString& text);
    void submitted();

protected:
    int editorHeight() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int lines() const;

    QPlainTextEdit* m_edit = nullptr;
    int m_minLines;
    int m_maxLines;
};

} // namespace vorimo
