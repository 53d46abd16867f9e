/*
 * Turns a location string into a route with its id and tab. matchRoute cuts off the path, reads
 * the "tab" item, then tries the fixed paths by exact comparison and after them the two prefixes
 * that carry an id. A match starts as NotFound and keeps that unless one of these succeeds. The
 * branch functions translate between routes and the shell's indexes.
 */
#include "ui/routing/RouteMatch.h"

#include <QUrlQuery>

#include <array>
#include <limits>

namespace vorimo {
namespace {

struct FixedRoute {
    const char* path;
    RouteId route;
};

constexpr std::array<FixedRoute, 11> kFixed{{
    {"/splash", RouteId::Splash},
    {"/login", RouteId::Login},
    {"/change-password", RouteId::ChangePassword},
    {"/recon", RouteId::Recon},
    {"/users", RouteId::Users},
    {"/platform", RouteId::Platform},
    {"/home", RouteId::Home},
    {"/members", RouteId::Members},
    {"/money", RouteId::Money},
    {"/group", RouteId::Group},
    {"/profile", RouteId::Profile},
}};

// The position is the branch index, so the order must agree with the paths in branchPath: Money is
// 2 here and "/money" is entry 2 there.
constexpr std::array<RouteId, kBranchCount> kBranches{RouteId::Home, RouteId::Members, RouteId::Money,
                                                      RouteId::Group, RouteId::Profile};

// Decimal digits that fit in a signed 64-bit number; nothing else.
std::optional<qint64> parseId(QStringView text) {
    // Without this, "/member/" would yield id 0.
    if (text.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c.unicode() - u'0';
        // Checks before multiplying, as signed overflow is undefined. The maximum ends in ...807:
        // with 922337203685477580 read so far, a 7 still fits, while for an 8 the limit drops to
        // 922337203685477579 and the text is refused.
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

} // namespace

int branchOf(RouteId route) {
    for (int i = 0; i < kBranchCount; ++i)
        if (kBranches[static_cast<size_t>(i)] == route)
            return i;
    return -1;
}

int RouteMatch::branch() const {
    return branchOf(route);
}

QString branchPath(int branch) {
    static const std::array<QString, kBranchCount> paths{QStringLiteral("/home"), QStringLiteral("/members"),
                                                         QStringLiteral("/money"), QStringLiteral("/group"),
                                                         QStringLiteral("/profile")};
    if (branch < 0 || branch >= kBranchCount)
        return {};
    return paths[static_cast<size_t>(branch)];
}

QString locationPath(const QString& location) {
    qsizetype end = location.indexOf(u'?');
    const qsizetype hash = location.indexOf(u'#');
    // Whichever mark comes first ends the path: "/money#a?b" gives "/money".
    if (hash >= 0 && (end < 0 || hash < end))
        end = hash;
    return end < 0 ? location : location.left(end);
}

RouteMatch matchRoute(const QString& location) {
    RouteMatch match;
    match.location = location;
    match.path = locationPath(location);
    const qsizetype queryStart = location.indexOf(u'?');
    if (queryStart >= 0) {
        QString query = location.mid(queryStart + 1);
        if (const qsizetype hash = query.indexOf(u'#'); hash >= 0)
            query.truncate(hash);
        // QUrlQuery reads "+" as itself; a location carries a blank as "%20".
        const QUrlQuery items(query);
        // Asked separately because an absent item and "?tab=" both read as an empty value; only
        // the latter sets the tab.
        if (items.hasQueryItem(QStringLiteral("tab")))
            match.tab = items.queryItemValue(QStringLiteral("tab"), QUrl::FullyDecoded);
    }

    for (const FixedRoute& fixed : kFixed) {
        if (match.path == QLatin1String(fixed.path)) {
            match.route = fixed.route;
            break;
        }
    }
    if (match.route == RouteId::NotFound) {
        for (const auto& [prefix, route] : {std::pair{QStringLiteral("/member/"), RouteId::MemberDetail},
                                            std::pair{QStringLiteral("/loan/"), RouteId::LoanDetail}}) {
            if (!match.path.startsWith(prefix))
                continue;
            // The whole rest must be an id: "/member/12" gives 12, while "/member/12/x" stays
            // NotFound.
            if (const std::optional<qint64> id = parseId(QStringView(match.path).mid(prefix.size()))) {
                match.route = route;
                match.id = id;
            }
            // The prefixes exclude each other, so a bad id needs no further try.
            break;
        }
    }
    // Only the tabbed branches take the query.
    if (match.route != RouteId::Money && match.route != RouteId::Group)
        match.tab.reset();
    return match;
}

} // namespace vorimo
