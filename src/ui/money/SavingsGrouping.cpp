/*
 * Turns a flat list of contributions into month groups and the figures shown beside them. group()
 * asks monthRank() for each entry's calendar place, collects entry positions in buckets, then
 * copies the entries out bucket by bucket. filter() can narrow the list beforehand, while
 * paidTotal() skips pending entries itself and so gives the same result on an unfiltered list.
 * Nothing is kept between calls.
 */
#include "ui/money/SavingsGrouping.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <array>

namespace vorimo {

qsizetype SavingsGroup::paidCount() const {
    return std::count_if(entries.begin(), entries.end(), [](const Contribution& c) { return !c.isPending; });
}

double SavingsGroup::sum() const {
    double total = 0;
    for (const Contribution& c : entries)
        total += c.amount;
    return total;
}

// The match is exact and case-sensitive: "March" gives 2, while "march", "2025-03" and an absent
// month give -1.
int SavingsGrouping::monthRank(const std::optional<QString>& month) {
    static const QStringList names{
        QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
        QStringLiteral("April"),   QStringLiteral("May"),      QStringLiteral("June"),
        QStringLiteral("July"),    QStringLiteral("August"),   QStringLiteral("September"),
        QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December"),
    };
    return static_cast<int>(names.indexOf(month.value_or(QString())));
}

QList<SavingsGroup> SavingsGrouping::group(const QList<Contribution>& shown) {
    // One pass into buckets, no sort: the twelve months by rank, the other texts in the order
    // they first appear, which is the order a stable sort by rank would give.
    constexpr int kMonths = 12;
    // Buckets hold positions in `shown`, not copies. For January, March, "2025-03", January they
    // become March {1}, January {0, 3} and "2025-03" {2}, and the groups come out in that order.
    std::array<QList<qsizetype>, kMonths> byMonth;
    QList<QString> otherKeys;
    QList<QList<qsizetype>> byOther;
    QHash<QString, qsizetype> otherIndex;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const Contribution& c = shown[i];
        const int rank = monthRank(c.month);
        if (rank >= 0) {
            byMonth[static_cast<size_t>(rank)].append(i);
            continue;
        }
        // Entries without a month share a bucket with any whose text is literally "Other".
        const QString key = c.month.value_or(QStringLiteral("Other"));
        auto it = otherIndex.constFind(key);
        if (it == otherIndex.cend()) {
            // The size is read before the key is appended, so it is the new key's index. otherKeys
            // and byOther must grow together, since that index serves both.
            it = otherIndex.insert(key, otherKeys.size());
            otherKeys.append(key);
            byOther.append(QList<qsizetype>());
        }
        byOther[*it].append(i);
    }
    QList<SavingsGroup> groups;
    const auto add = [&groups, &shown](const QString& key, const QList<qsizetype>& members) {
        if (members.isEmpty())
            return;
        SavingsGroup group{key, {}};
        group.entries.reserve(members.size());
        for (qsizetype i : members)
            group.entries.append(shown[i]);
        groups.append(std::move(group));
    };
    for (int rank = kMonths - 1; rank >= 0; --rank) {
        const QList<qsizetype>& members = byMonth[static_cast<size_t>(rank)];
        // Dereferencing the month needs no check here: an absent one ranks -1 and never reaches
        // byMonth. The emptiness test must stay ahead of first(), which needs an element.
        if (!members.isEmpty())
            add(*shown[members.first()].month, members);
    }
    for (qsizetype k = 0; k < otherKeys.size(); ++k)
        add(otherKeys[k], byOther[k]);
    return groups;
}

QList<Contribution> SavingsGrouping::filter(const QList<Contribution>& all, bool pendingOnly) {
    if (!pendingOnly)
        return all;
    QList<Contribution> out;
    std::copy_if(all.begin(), all.end(), std::back_inserter(out),
                 [](const Contribution& c) { return c.isPending; });
    return out;
}

double SavingsGrouping::paidTotal(const QList<Contribution>& all) {
    double total = 0;
    for (const Contribution& c : all)
        if (!c.isPending)
            total += c.amount;
    return total;
}

QString SavingsGrouping::subtitleOf(const SavingsGroup& group, const MoneyText& money) {
    return QString::number(group.paidCount()) + QStringLiteral(" paid · ") + money(group.sum());
}

} // namespace vorimo
