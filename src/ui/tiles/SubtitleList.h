#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace vorimo {

// The second line of a record tile: its items joined with " · ", absent or empty ones left
// out, so a missing value never leaves a separator hanging.
class SubtitleList final {
public:
    SubtitleList() = delete;

    static QString join(const QList<std::optional<QString>>& items);
};

} // namespace vorimo
