#pragma once

#include <QString>

#include <optional>

namespace vorimo {

// Every place the router knows. The five branches are the shell's tabs, in branch order.
enum class RouteId {
    Splash,
    Login,
    ChangePassword,
    MemberDetail,
    Recon,
    Users,
    Platform,
    LoanDetail,
    Home,
    Members,
    Money,
    Group,
    Profile,
    NotFound,
};

inline constexpr int kBranchCount = 5;

// A location read against the route table: "/member/12", "/money?tab=loans".
struct RouteMatch {
    RouteId route = RouteId::NotFound;
    QString location;           // as given
    QString path;               // without the query
    std::optional<qint64> id;   // of "/member/:id" and "/loan/:id"
    std::optional<QString> tab; // the "tab" query value, decoded; "" for "?tab="

    // The shell branch (0-4) of a branch route, else -1.
    int branch() const;
    bool isBranch() const { return branch() >= 0; }
};

// The path part of a location: everything before the first "?" (and "#").
QString locationPath(const QString& location);

// Matches a location. An id is decimal digits only that fit in 64 bits; anything else (a sign,
// a blank, too many digits) and every unknown path give RouteId::NotFound.
RouteMatch matchRoute(const QString& location);

// The location of a branch without a query: "/home", "/members", "/money", "/group", "/profile".
QString branchPath(int branch);
// The branch of a route, or -1.
int branchOf(RouteId route);

} // namespace vorimo
