#pragma once

#include <QString>

#include <optional>

namespace vorimo {

// A branch screen with tabs chosen by the location's "tab" query ("/money?tab=loans"). The router
// calls it when a later location of the branch carries another value (none included); the same
// value again keeps the tab the user chose.
class RouteTabTarget {
public:
    virtual ~RouteTabTarget() = default;
    virtual void setRouteTab(const std::optional<QString>& tab) = 0;
};

} // namespace vorimo
