/*
 * Builds a permission set from a JSON object and answers whether a key is allowed.
 */
#include "data/models/Permissions.h"

namespace vorimo {

Permissions Permissions::fromJson(const Json& object, bool isAdministrator, const QStringList& lockedKeys) {
    Permissions p;
    // Anything but an object, null included, grants no key, while the administrator flag and the
    // locks still apply.
    if (object.is_object())
        for (auto it = object.begin(); it != object.end(); ++it)
            p.values.insert(QString::fromStdString(it.key()),
                            it.value().is_boolean() && it.value().get<bool>());
    p.isAdministrator = isAdministrator;
    p.locked = QSet<QString>(lockedKeys.begin(), lockedKeys.end());
    return p;
}

bool Permissions::can(const QString& key) const {
    // Has to come before the administrator test, or an administrator would pass a locked key.
    if (locked.contains(key))
        return false;
    if (isAdministrator)
        return true;
    // A key that was not in the JSON counts as denied.
    return values.value(key, false);
}

} // namespace vorimo
