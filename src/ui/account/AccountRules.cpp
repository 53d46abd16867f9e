/*
 * Stateless text checks built on two explicit ASCII range tests, so digits and letters of other
 * scripts do not count.
 */
#include "ui/account/AccountRules.h"

#include <QRegularExpression>

#include <algorithm>

namespace vorimo::AccountRules {

namespace {

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool isAsciiLetter(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

} // namespace

QString digitsOnly(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (isDigit(c))
            out.append(c);
    return out;
}

// "12 34-56" passes, because it reduces to "123456"; a caller that needs the bare code must still
// take it from digitsOnly().
bool isSixDigitCode(const QString& text) {
    return digitsOnly(text).size() == 6;
}

bool isStrongPassword(const QString& password) {
    // Characters as the user sees them: one outside the basic plane counts once.
    return password.toUcs4().size() >= 8 && std::any_of(password.begin(), password.end(), isAsciiLetter) &&
           std::any_of(password.begin(), password.end(), isDigit);
}

bool isEmailAddress(const QString& email) {
    static const QRegularExpression pattern(QStringLiteral(R"(^[^@\s]+@[^@\s]+\.[A-Za-z]{2,}$)"));
    return pattern.match(email).hasMatch();
}

} // namespace vorimo::AccountRules
