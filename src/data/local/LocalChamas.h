#pragma once

#include <QString>

#include <optional>

namespace vorimo {

// The groups this device may keep in a database of its own (see BuiltInChamas), and the way
// into them.
class LocalChamas final {
public:
    // Whether the tenant, in any letter case, is a registered group.
    static bool isKnown(const QString& tenant);
    // The registered tenant named after a login's last "@" (lower-cased), or none: also for a
    // login without "@" or one that begins with it.
    static std::optional<QString> tenantOf(const QString& login);
};

} // namespace vorimo
