#pragma once

#include <QMargins>

namespace vorimo {

// The measures both home screens share.
class HomeLayout final {
public:
    HomeLayout() = delete;

    // The sections' column, at most this wide and centred under the full-width header.
    static constexpr int kDashboardWidth = 980;
    static constexpr int kMemberWidth = 760;

    // Around the sections: 16 at the sides, 18 above, 28 below.
    static QMargins sectionMargins() { return {16, 18, 16, 28}; }
    // The width of what a column of `maxWidth` holds, inside its side margins: the header's
    // content is centred at it, so that both line up on a wide window.
    static constexpr int contentWidth(int maxWidth) { return maxWidth - 32; }
};

} // namespace vorimo
