#pragma once

#include "data/store/ChamaStore.h"

#include <QString>

#include <optional>

namespace vorimo {

// Salted password hashes of local logins: PBKDF2 with HMAC-SHA-256, 10000 iterations, one
// 32-byte block, salt and hash stored as standard base64. These parameters are fixed: changing
// any of them invalidates every stored hash.
class LocalPasswords final {
public:
    static constexpr int kIterations = 10000;
    static constexpr int kSaltBytes = 16;

    // A fresh salt: 16 secure-random bytes as base64 (24 characters).
    static QString salt();
    // The hash (44 characters of base64) of the password's UTF-8 bytes under the salt's decoded bytes.
    static QString hash(const QString& password, const QString& salt);
    // Whether the password under the salt gives the stored hash; compares in constant time.
    static bool verify(const QString& password, const QString& salt, const QString& hash);
    // A complete new users row with a fresh salt; mustChangePassword is set exactly when the
    // password is empty. Writes nothing.
    static Row user(const QString& userName, const QString& displayName, const QString& role,
                    const QString& password, const std::optional<QString>& memberNumber = std::nullopt);
};

} // namespace vorimo
