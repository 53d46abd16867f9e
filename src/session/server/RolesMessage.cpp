#include "session/server/RolesMessage.h"

namespace vorimo {
namespace {

const QString kLogin = QStringLiteral("Roles saved. Login ");
const QString kPassword = QStringLiteral(" created - temporary password ");

} // namespace

QString RolesMessage::saved() {
    return QStringLiteral("Roles saved.");
}

QString RolesMessage::loginCreated(const QString& userName, const QString& password) {
    return kLogin + userName + kPassword + password;
}

bool RolesMessage::namesTemporaryPassword(const QString& message) {
    return message.startsWith(kLogin) && message.indexOf(kPassword, kLogin.size()) >= 0;
}

} // namespace vorimo
