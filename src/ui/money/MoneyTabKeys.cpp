/*
 * Holds the fixed tab lists of the two money faces and turns a route's tab key into a position.
 * The lists are static, so the references returned stay valid, and their order decides the
 * indices.
 */
#include "ui/money/MoneyTabKeys.h"

#include <algorithm>

namespace vorimo {

const QList<MoneyTab>& MoneyTabKeys::officer() {
    static const QList<MoneyTab> tabs{
        {QStringLiteral("savings"), QStringLiteral("Savings")},
        {QStringLiteral("loans"), QStringLiteral("Loans")},
        {QStringLiteral("chama"), QStringLiteral("Merry-go-round")},
        {QStringLiteral("applications"), QStringLiteral("Applications")},
    };
    return tabs;
}

const QList<MoneyTab>& MoneyTabKeys::member() {
    static const QList<MoneyTab> tabs{
        {QStringLiteral("savings"), QStringLiteral("Savings")},
        {QStringLiteral("loans"), QStringLiteral("Loans")},
        {QStringLiteral("other"), QStringLiteral("Fines & turns")},
    };
    return tabs;
}

QStringList MoneyTabKeys::labels(const QList<MoneyTab>& tabs) {
    QStringList out;
    for (const MoneyTab& tab : tabs)
        out << tab.label;
    return out;
}

// A missing or unknown key gives 0, the first tab, and never an error. "chama" is 2 in the officer
// list but 0 in the member list, which has no such key.
int MoneyTabKeys::indexOf(const QList<MoneyTab>& tabs, const std::optional<QString>& tab) {
    const QString key = tab.value_or(QString());
    const auto it =
        std::find_if(tabs.begin(), tabs.end(), [&key](const MoneyTab& t) { return t.key == key; });
    if (it == tabs.end())
        return 0;
    return std::min(static_cast<int>(it - tabs.begin()), static_cast<int>(tabs.size()) - 1);
}

} // namespace vorimo
