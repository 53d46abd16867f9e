#pragma once

#include <QString>

#include <optional>

namespace vorimo {

// The first problem of a new password, tested on the text as typed (no trimming): fewer than 8
// characters, no ASCII letter, no digit 0-9, or equal to the current password; none when it
// passes.
std::optional<QString> newPasswordProblem(const QString& newPassword, const QString& currentPassword);

} // namespace vorimo
