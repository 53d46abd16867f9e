/*
 * Derives and checks the salted hashes of local logins. A new login draws a salt, hashes the
 * password with it and keeps both texts; a check repeats the derivation with the stored salt and
 * compares the results. Both paths go through hash(), so they cannot drift apart.
 */
#include "data/groups/LocalPasswords.h"

#include "data/groups/SecureRandom.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

namespace vorimo {

QString LocalPasswords::salt() {
    return QString::fromLatin1(SecureRandom::bytes(kSaltBytes).toBase64());
}

QString LocalPasswords::hash(const QString& password, const QString& salt) {
    // The password is the HMAC key, and reset() in the loop keeps it, so only the message changes
    // from round to round.
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password.toUtf8());
    // One block of output (32 bytes) is all we keep, so only block index 1 is derived.
    mac.addData(QByteArray::fromBase64(salt.toLatin1()) + QByteArray("\x00\x00\x00\x01", 4));
    QByteArray u = mac.result();
    QByteArray t = u;
    // The first result above counts as round 1, so starting at 2 gives exactly kIterations rounds.
    for (int i = 2; i <= kIterations; ++i) {
        mac.reset();
        mac.addData(u);
        u = mac.result();
        for (int b = 0; b < t.size(); ++b)
            t[b] = static_cast<char>(t[b] ^ u[b]);
    }
    return QString::fromLatin1(t.toBase64());
}

bool LocalPasswords::verify(const QString& password, const QString& salt, const QString& hash) {
    const QString computed = LocalPasswords::hash(password, salt);
    // An empty stored hash fails here, because a computed one has 44 characters.
    if (computed.size() != hash.size())
        return false;
    // No early exit: the time taken does not tell where the texts differ.
    char16_t diff = 0;
    for (qsizetype i = 0; i < computed.size(); ++i)
        diff |= computed[i].unicode() ^ hash[i].unicode();
    return diff == 0;
}

Row LocalPasswords::user(const QString& userName, const QString& displayName, const QString& role,
                         const QString& password, const std::optional<QString>& memberNumber) {
    // Drawn once, because the stored salt must be the one the hash is made with.
    const QString s = salt();
    Row row;
    row.insert("userName", userName);
    row.insert("displayName", displayName);
    row.insert("role", role);
    if (memberNumber)
        row.insert("memberNumber", *memberNumber);
    row.insert("passwordSalt", s);
    row.insert("passwordHash", hash(password, s));
    row.insert("mustChangePassword", password.isEmpty());
    return row;
}

} // namespace vorimo
