#pragma once

#include <QCoroTask>
#include <QWidget>

namespace vorimo {

class Button;
class TextLabel;

// The message of a roles save that made the member a login with a temporary password: the one
// time the officer sees that password, so it stays until closed, its text can be selected, and
// "Copy" puts it on the clipboard.
class LoginCreatedDialog final : public QWidget {
    Q_OBJECT

public:
    explicit LoginCreatedDialog(const QString& message, QWidget* parent = nullptr);

    TextLabel* messageLabel() const { return m_message; }
    Button* copyButton() const { return m_copy; }
    Button* closeButton() const { return m_close; }

private:
    void copy();

    TextLabel* m_message = nullptr;
    Button* m_copy = nullptr;
    Button* m_close = nullptr;
};

// Shows the dialog over the window of `context`; completes when it has closed.
QCoro::Task<void> showLoginCreated(QWidget* context, QString message);

} // namespace vorimo
