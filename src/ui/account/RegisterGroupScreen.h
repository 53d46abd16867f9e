#pragma once

#include "session/state/ProviderContainer.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace vorimo {

class AuthFrame;
class AuthMessage;
class BusyButton;
class Button;
class Router;
class TextField;

// A new group signs itself up: group name, the registering person's name, e-mail, optional
// phone, password and country; that person becomes the group's administrator. Checked on submit
// only. The server either signs the person in at once (the router then takes them into the group)
// or asks for the e-mail to be confirmed first: the verification page opens above this one, which
// stays busy until it closes. A submit while one runs sends nothing; the back arrow works even
// then, "Already registered? Sign in" does not.
class RegisterGroupScreen final : public QWidget {
    Q_OBJECT

public:
    RegisterGroupScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);

    static inline const QString kNotSignedIn =
        QStringLiteral("The server did not sign you in. Try signing in again.");

    bool isBusy() const { return m_busy; }
    std::optional<QString> error() const;

    AuthFrame* frame() const { return m_frame; }
    AuthMessage* errorBox() const { return m_error; }
    TextField* groupNameField() const { return m_groupName; }
    TextField* nameField() const { return m_name; }
    TextField* emailField() const { return m_email; }
    TextField* phoneField() const { return m_phone; }
    TextField* passwordField() const { return m_password; }
    TextField* countryField() const { return m_country; }
    BusyButton* createButton() const { return m_create; }
    Button* signInButton() const { return m_signIn; }

    // Checks the fields and, when they pass, registers; nothing while a registration runs.
    void startSubmit();

private:
    QCoro::Task<> submit();
    bool validate();
    void setBusy(bool busy);
    void setError(const std::optional<QString>& error);
    void goBack();

    ProviderContainer& m_container;
    QPointer<Router> m_router;
    AuthFrame* m_frame = nullptr;
    AuthMessage* m_error = nullptr;
    TextField* m_groupName = nullptr;
    TextField* m_name = nullptr;
    TextField* m_email = nullptr;
    TextField* m_phone = nullptr;
    TextField* m_password = nullptr;
    TextField* m_country = nullptr;
    BusyButton* m_create = nullptr;
    Button* m_signIn = nullptr;
    bool m_busy = false;
};

} // namespace vorimo
