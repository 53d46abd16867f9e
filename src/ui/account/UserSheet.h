#pragma once

#include "data/util/Json.h"
#include "session/state/ProviderContainer.h"
#include "ui/account/GroupUsers.h"

#include <QCoroTask>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <optional>

namespace vorimo {

class Chip;
class SaveButton;
class SheetFrame;
class Switch;
class TextField;
class ErrorLine;
class TextLabel;

// The sheet that adds a login ("Add a user") or edits one ("Edit user"): the login (fixed once
// made), name, phone, a password (needed for a new login, optional for an edit), the roles as
// chips, whether the password must change at the first sign-in and, for an edit, whether the
// login is active. The fields are checked only when saving; a refusal stays in the sheet's error
// line with everything entered. A successful save closes the sheet with `saved` set.
class UserSheet final : public QWidget {
    Q_OBJECT

public:
    UserSheet(ProviderContainer& container, QList<GroupRole> roles, std::optional<GroupUser> user,
              std::shared_ptr<bool> saved, QWidget* parent = nullptr);

    bool isNew() const { return !m_user.has_value(); }
    SheetFrame* frame() const { return m_frame; }
    TextField* emailField() const { return m_email; }
    TextField* nameField() const { return m_name; }
    TextField* phoneField() const { return m_phone; }
    TextField* passwordField() const { return m_password; }
    const QList<Chip*>& roleChips() const { return m_roleChips; }
    Switch* changeOnFirstSwitch() const { return m_changeOnFirst; }
    Switch* activeSwitch() const { return m_active; } // null for a new login
    SaveButton* saveButton() const { return m_save; }
    QString errorText() const;
    // The role names chosen, in the order they were chosen.
    const QStringList& chosenRoles() const { return m_roles; }
    bool isBusy() const { return m_busy; }

    // What an edit sends, keys in the server's order: "name" and "phone" trimmed or null when
    // blank, "password" only when typed (exactly as typed), "roles", "isActive",
    // "changePasswordOnFirstLogon". Never the login.
    static Json editBody(const QString& name, const QString& phone, const QString& password,
                         const QStringList& roles, bool active, bool changeOnFirst);

    // The submit action.
    void save();

private:
    bool check();
    void setError(const QString& error);
    void setBusy(bool busy);
    static QCoro::Task<void> runSave(QPointer<UserSheet> self, ProviderContainer* container, bool isNew,
                                     QString oid, QString email, QString password, QStringList roles,
                                     QString name, QString phone, bool active, bool changeOnFirst);

    ProviderContainer& m_container;
    std::optional<GroupUser> m_user;
    std::shared_ptr<bool> m_saved;
    SheetFrame* m_frame = nullptr;
    ErrorLine* m_error = nullptr;
    TextField* m_email = nullptr;
    TextField* m_name = nullptr;
    TextField* m_phone = nullptr;
    TextField* m_password = nullptr;
    QList<Chip*> m_roleChips;
    QStringList m_roles;
    Switch* m_changeOnFirst = nullptr;
    Switch* m_active = nullptr;
    SaveButton* m_save = nullptr;
    bool m_busy = false;
};

// Opens the sheet from `context` and completes when it has closed: true after a save.
QCoro::Task<bool> showUserSheet(QWidget* context, ProviderContainer& container, QList<GroupRole> roles,
                                std::optional<GroupUser> user = std::nullopt);

} // namespace vorimo
