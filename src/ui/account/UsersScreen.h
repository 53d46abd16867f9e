#pragma once

#include "data/util/Json.h"
#include "session/state/ProviderContainer.h"
#include "ui/account/GroupUsers.h"

#include <QPointer>
#include <QWidget>

#include <optional>

namespace vorimo {

class AsyncViewBase;
class Button;
class Router;

// The group's server logins with their roles and state, and the roles the server defines
// ("/users"). A login is added with "Add user" and edited by a tap; both open the user sheet,
// and a save reloads the list and says so. Works only through the session's account interface:
// without one the page shows the connect message.
class UsersScreen final : public QWidget {
    Q_OBJECT

public:
    UsersScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);

    AsyncViewBase* listView() const;
    // Shown only while the list holds a value.
    Button* addButton() const { return m_add; }

    // "3 users", "1 user", "0 users".
    static QString countText(qsizetype users);

    // Opens the user sheet (a new login without `user`) and, after a save, reloads and toasts.
    void edit(const QList<GroupRole>& roles, const std::optional<GroupUser>& user = std::nullopt);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildList(const Json& answer);
    void placeAddButton();
    static QCoro::Task<void> runEdit(QPointer<UsersScreen> self, ProviderContainer* container,
                                     QList<GroupRole> roles, std::optional<GroupUser> user);

    ProviderContainer& m_container;
    Router& m_router;
    QWidget* m_list = nullptr;
    Button* m_add = nullptr;
    QList<GroupRole> m_roles;
};

} // namespace vorimo
