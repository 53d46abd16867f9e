#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace vorimo {

class Button;
class SheetFrame;
class TextArea;

// The content of askDecision(): a note for an approval or a reason for a rejection, and one
// button in the decision's colour. It closes its sheet with the note trimmed; a rejection needs
// a reason ("A reason is required").
class DecisionSheet final : public QWidget {
    Q_OBJECT

public:
    DecisionSheet(const QString& title, bool approve, QWidget* parent = nullptr);

    bool approves() const { return m_approve; }
    SheetFrame* frame() const { return m_frame; }
    TextArea* noteField() const { return m_note; }
    QPlainTextEdit* noteEditor() const;
    Button* decideButton() const { return m_button; }

private:
    void decide();

    bool m_approve;
    SheetFrame* m_frame = nullptr;
    TextArea* m_note = nullptr;
    Button* m_button = nullptr;
};

} // namespace vorimo
