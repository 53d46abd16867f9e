#pragma once

#include "data/models/Contribution.h"

#include <QList>
#include <QString>

#include <functional>

namespace vorimo {

// The group's savings by month name, as the savings tab lists them.
struct SavingsGroup {
    QString month; // the contributions' month text, "Other" when they have none
    QList<Contribution> entries;

    qsizetype paidCount() const;
    // Every entry's amount, pending ones included.
    double sum() const;
};

class SavingsGrouping final {
public:
    using MoneyText = std::function<QString(double)>;

    SavingsGrouping() = delete;

    // December first, back to January; a month that is not a month name (absent, "2025-03")
    // after every month name. Entries of the same rank keep their order. The year plays no part:
    // the Januaries of two years share a group.
    static QList<SavingsGroup> group(const QList<Contribution>& shown);
    // The entries of `all` that are still pending, or `all` itself.
    static QList<Contribution> filter(const QList<Contribution>& all, bool pendingOnly);
    // What the paid entries of `all` add up to: what the group has saved.
    static double paidTotal(const QList<Contribution>& all);
    // "1 paid · KES 5,000".
    static QString subtitleOf(const SavingsGroup& group, const MoneyText& money);
    // The month's place in the calendar (January 0), -1 for any other text.
    static int monthRank(const std::optional<QString>& month);
};

} // namespace vorimo
