#pragma once

#include <QString>

#include <optional>

namespace vorimo {

// A signed-in session as stored between runs.
struct Session {
    QString token;                      // bearer token of a server session; "" for a local one
    QString user;                       // the signed-in user name
    std::optional<QString> localTenant; // the group of a local session; none for a server one

    bool isLocal() const { return localTenant.has_value(); }

    friend bool operator==(const Session&, const Session&) = default;
};

} // namespace vorimo
