#pragma once

#include <QWidget>

namespace vorimo {

class Button;

// What a confirm dialog asks about. A step that deletes or removes something makes "Cancel" the
// default, so a hurried Enter keeps the record; any other makes the confirming button the default.
enum class ConfirmKind { Proceed, Remove };

// The content of confirm(): the title, the message, and the actions "Cancel" (closes its dialog
// with false) and a filled confirming button at least 120 × 48 (closes it with true). As in any
// desktop dialog one of them is the default: it opens focused, wears the default ring, and Enter
// presses it (Tab moves to the other, and Enter then presses that one).
class ConfirmDialog final : public QWidget {
    Q_OBJECT

public:
    ConfirmDialog(const QString& title, const QString& message, const QString& confirmLabel,
                  ConfirmKind kind = ConfirmKind::Proceed, QWidget* parent = nullptr);

    Button* cancelButton() const { return m_cancel; }
    Button* confirmButton() const { return m_confirm; }
    Button* defaultButton() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void answer(bool yes);

    ConfirmKind m_kind;
    Button* m_cancel = nullptr;
    Button* m_confirm = nullptr;
};

} // namespace vorimo
