#pragma once

#include <QString>

namespace vorimo {

// The checks the registration, verification and reset forms share.
namespace AccountRules {

// The text with every character but the digits 0-9 removed.
QString digitsOnly(const QString& text);
// Exactly six digits once everything else is dropped.
bool isSixDigitCode(const QString& text);
// The text as typed (never trimmed): at least 8 characters, an ASCII letter and a digit 0-9.
bool isStrongPassword(const QString& password);
// One or more characters other than "@" and white space, "@", more of them, a dot and at least
// two ASCII letters to the end. The caller trims first.
bool isEmailAddress(const QString& email);

} // namespace AccountRules

} // namespace vorimo
