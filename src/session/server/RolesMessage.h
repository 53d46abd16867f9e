#pragma once

#include <QString>

namespace vorimo {

// What a roles save on the server answers: "Roles saved.", or, when the save made the member a
// login, the message naming that login and its temporary password. The server tells the password
// once, so the screens keep that message on screen until the officer closes it.
class RolesMessage final {
public:
    RolesMessage() = delete;

    static QString saved();
    // "Roles saved. Login <userName> created - temporary password <password>"
    static QString loginCreated(const QString& userName, const QString& password);
    // Whether `message` is one of loginCreated's.
    static bool namesTemporaryPassword(const QString& message);
};

} // namespace vorimo
