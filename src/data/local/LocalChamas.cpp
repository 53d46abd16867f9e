/*
 * Maps a login or a tenant name to a registered group, with BuiltInChamas as the one source of
 * what is registered.
 */
#include "data/local/LocalChamas.h"

#include "data/local/BuiltInChamas.h"

namespace vorimo {

bool LocalChamas::isKnown(const QString& tenant) {
    return BuiltInChamas::find(tenant) != nullptr;
}

std::optional<QString> LocalChamas::tenantOf(const QString& login) {
    const QString trimmed = login.trimmed();
    const qsizetype at = trimmed.lastIndexOf(QLatin1Char('@'));
    // For " ann@x@Umoja " the last "@" is at 5, leaving "umoja" to look up.
    if (at <= 0)
        return std::nullopt;
    const QString tenant = trimmed.mid(at + 1).toLower();
    if (!isKnown(tenant))
        return std::nullopt;
    return tenant;
}

} // namespace vorimo
