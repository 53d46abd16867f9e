#pragma once

#include "data/models/Chama.h"
#include "data/models/Permissions.h"
#include "data/util/Json.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace vorimo {

// The signed-in user as the server or the local store describes it.
struct Me {
    bool isPlatformAdmin = false;
    QString userName{};
    QString displayName{};
    QStringList roles{};
    bool isAdministrator = false;
    bool isOfficer = false;
    bool isMember = false;
    Permissions permissions{};
    Chama chama{};
    std::optional<QString> memberNumber{};
    bool mustChangePassword = false;
    std::optional<QString> tenant{};
    bool isLocal = false; // only the offline repository sets it; never read from JSON

    // The locked keys come from the top-level "lockedPermissions" list.
    static Me fromJson(const Json& object);

    // The display name up to its first blank.
    QString firstName() const;
    bool canImportData() const;

    bool operator==(const Me&) const = default;
};

} // namespace vorimo
