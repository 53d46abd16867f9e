#pragma once

#include "data/models/Dashboard.h"
#include "ui/theme/Icon.h"

#include <QList>
#include <QRgb>
#include <QString>
#include <QStringList>

#include <functional>

namespace vorimo {

// One line of "Needs your attention" on the dashboard: what waits for an officer, and where to
// deal with it.
struct AttentionRow {
    enum class Kind { Applications, Welfare, Overdue, Penalty, PendingSavings };

    Kind kind = Kind::Applications;
    QString text;
    QRgb color = 0;
    Icon icon;
    QString location;

    using MoneyText = std::function<QString(double)>;

    // The penalty rate the group charges before its rules are known.
    static constexpr double kDefaultPenaltyRate = 0.1;

    // The rows that apply to the figures, in their fixed order; none when nothing waits.
    static QList<AttentionRow> listFor(const Figures& figures, const MoneyText& money, double penaltyRate);
    // "On the 12% penalty rate: Jane, Peter".
    static QString penaltyText(const QStringList& names, double penaltyRate);
};

} // namespace vorimo
