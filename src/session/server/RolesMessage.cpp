/*
 * Builds the roles messages and recognises the one with a password by the same two constants it is
 * joined from.
 */
#include "session/server/RolesMessage.h"

namespace vorimo {
namespace {

const QString kCreatedLogin = QStringLiteral("Roles saved. Login ");
const QString kTemporaryPassword = QStringLiteral(" created - temporary password ");

} // namespace

QString RolesMessage::saved() {
    return QStringLiteral("Roles saved.");
}

QString RolesMessage::loginCreated(const QString& userName, const QString& password) {
    return kCreatedLogin + userName + kTemporaryPassword + password;
}

bool RolesMessage::namesTemporaryPassword(const QString& message) {
    // The second piece is searched for only behind the first; plain "Roles saved." fails the first
    // test.
    return message.startsWith(kCreatedLogin) &&
           message.indexOf(kTemporaryPassword, kCreatedLogin.size()) >= 0;
}

} // namespace vorimo
