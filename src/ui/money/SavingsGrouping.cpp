#include "ui/money/SavingsGrouping.h"

#include <QStringList>

#include <algorithm>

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
    QList<Contribution> sorted = shown;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Contribution& a, const Contribution& b) {
        return monthRank(a.month) > monthRank(b.month);
    });
    QList<SavingsGroup> groups;
    for (const Contribution& c : sorted) {
        const QString key = c.month.value_or(QStringLiteral("Other"));
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&key](const SavingsGroup& g) { return g.month == key; });
        if (it == groups.end()) {
            groups.append(SavingsGroup{key, {}});
            it = groups.end() - 1;
        }
        it->entries.append(c);
    }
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
