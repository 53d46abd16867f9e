#pragma once

#include "session/state/ProviderContainer.h"

#include <QCoroTask>
#include <QWidget>

namespace vorimo {

class SaveButton;
class SheetFrame;
class TextField;
class ErrorLine;
class TextLabel;

// Asks the signed-in local user for the password and signs the group's connection to its server
// in again with it (sent exactly as typed). A success closes the sheet with true; a failure shows
// its message above the field and keeps what was typed. While a resume runs, the button and
// Enter start nothing. Closing the sheet meanwhile lets the resume finish without an answer.
class ResumeSheet final : public QWidget {
    Q_OBJECT

public:
    explicit ResumeSheet(ProviderContainer& container, QWidget* parent = nullptr);

    // "Your sync session with the Vorimo server has ended. Enter the password of <user> to continue."
    static QString message(const QString& userName);

    SheetFrame* frame() const { return m_frame; }
    TextField* passwordField() const { return m_password; }
    SaveButton* resumeButton() const { return m_button; }
    TextLabel* errorLabel() const;
    bool isBusy() const { return m_busy; }

    // Starts a resume unless one runs.
    void resume();

private:
    QCoro::Task<> run();

    ProviderContainer& m_container;
    SheetFrame* m_frame = nullptr;
    TextField* m_password = nullptr;
    SaveButton* m_button = nullptr;
    ErrorLine* m_error = nullptr;
    bool m_busy = false;
};

// Opens the resume sheet over the window of `context`, its password field focused; true when it
// resumed the connection, false when it was closed otherwise.
QCoro::Task<bool> showResumeSheet(QWidget* context, ProviderContainer& container);

} // namespace vorimo
