#pragma once

#include <QString>

namespace vorimo {

// One point of a chart; the views build them from records.
struct ChartPoint {
    QString label{};
    double value = 0.0;

    bool operator==(const ChartPoint&) const = default;
};

} // namespace vorimo
