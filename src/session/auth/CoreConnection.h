#pragma once

#include "data/util/Json.h"

#include <QString>

#include <optional>

namespace vorimo {

// The link from a group kept on the device to an account on the group's server, through which the
// device syncs. Stored in the secure store as JSON text, one per group.
struct CoreConnection {
    QString serverUrl;      // the API base URL the connection was made against
    QString userName;       // the server login
    QString token;          // the server's session token for that login
    bool canImport = false; // the account may upload records

    // {"serverUrl", "userName", "token", "canImport"}, in this order.
    Json toJson() const;
    QString toText() const;
    // None for no text, text that is not a JSON object, or a "serverUrl", "userName" or "token"
    // that is not a text; canImport only for the JSON value true. Never throws.
    static std::optional<CoreConnection> fromJson(const std::optional<QString>& text);

    friend bool operator==(const CoreConnection&, const CoreConnection&) = default;
};

// The server login of a local user: the user name itself when it holds an "@", else the user
// name, "@" and the tenant.
QString serverEmail(const QString& userName, const QString& tenant);

} // namespace vorimo
