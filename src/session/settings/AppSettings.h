#pragma once

#include "session/settings/ThemeMode.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace vorimo {

// The user's settings as one immutable value.
struct AppSettings {
    QString serverUrl; // API base URL, ending in "/api"
    ThemeMode themeMode = ThemeMode::System;
    std::optional<QString> lastUserName; // the user name last used to sign in
    QString localTenant;                 // the group a login without "@" opens
    QStringList knownChamas;             // groups kept on this device: lower case, each once
    bool autoSync = true;

    // The fields copyWith may change; each one left empty keeps the current value. The server
    // URL always carries over, and the last user name cannot be cleared this way.
    struct Changes {
        std::optional<bool> autoSync = std::nullopt;
        std::optional<QStringList> knownChamas = std::nullopt;
        std::optional<QString> lastUserName = std::nullopt;
        std::optional<QString> localTenant = std::nullopt;
        std::optional<ThemeMode> themeMode = std::nullopt;
    };

    AppSettings copyWith(const Changes& changes) const {
        AppSettings out = *this;
        if (changes.autoSync)
            out.autoSync = *changes.autoSync;
        if (changes.knownChamas)
            out.knownChamas = *changes.knownChamas;
        if (changes.lastUserName)
            out.lastUserName = *changes.lastUserName;
        if (changes.localTenant)
            out.localTenant = *changes.localTenant;
        if (changes.themeMode)
            out.themeMode = *changes.themeMode;
        return out;
    }

    friend bool operator==(const AppSettings&, const AppSettings&) = default;
};

} // namespace vorimo
