/*
 * Tests a new password against fixed rules in a set order and returns the message for the first
 * one broken, so the user is told one thing at a time.
 */
#include "ui/account/NewPasswordRule.h"

#include <QList>

#include <algorithm>

namespace vorimo {

std::optional<QString> newPasswordProblem(const QString& newPassword, const QString& currentPassword) {
    // Characters as the user sees them: a letter outside the basic plane counts once.
    if (newPassword.toUcs4().size() < 8)
        return QStringLiteral("Use at least 8 characters");
    const auto asciiLetter = [](QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); };
    const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    if (std::none_of(newPassword.begin(), newPassword.end(), asciiLetter) ||
        std::none_of(newPassword.begin(), newPassword.end(), digit))
        return QStringLiteral("Mix letters and numbers");
    // Comes last: a reused password that is also too short gets the message about its length.
    if (newPassword == currentPassword)
        return QStringLiteral("Choose a different password");
    return std::nullopt;
}

} // namespace vorimo
