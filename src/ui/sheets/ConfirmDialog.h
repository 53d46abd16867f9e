#pragma once

#include <QWidget>

namespace vorimo {

class Button;

// The content of confirm(): the title, the message, and the actions "Cancel" (closes its dialog
// with false) and a filled confirming button at least 120 × 48 (closes it with true).
class ConfirmDialog final : public QWidget {
    Q_OBJECT

public:
    ConfirmDialog(const QString& title, const QString& message, const QString& confirmLabel,
                  QWidget* parent = nullptr);

    Button* cancelButton() const { return m_cancel; }
    Button* confirmButton() const { return m_confirm; }

private:
    void answer(bool yes);

    Button* m_cancel = nullptr;
    Button* m_confirm = nullptr;
};

} // namespace vorimo
