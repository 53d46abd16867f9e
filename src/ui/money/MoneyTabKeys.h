#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace vorimo {

// The tabs of the money screen's two faces, in order: the key a location's "tab" query names
// ("/money?tab=loans") and the tab's label.
struct MoneyTab {
    QString key;
    QString label;
};

class MoneyTabKeys final {
public:
    MoneyTabKeys() = delete;

    // Savings, Loans, Merry-go-round, Applications.
    static const QList<MoneyTab>& officer();
    // Savings, Loans, Fines & turns.
    static const QList<MoneyTab>& member();
    static QStringList labels(const QList<MoneyTab>& tabs);
    // The tab a "tab" value opens: its index in `tabs`, else the first tab (an absent value and
    // every unknown key alike).
    static int indexOf(const QList<MoneyTab>& tabs, const std::optional<QString>& tab);
};

} // namespace vorimo
