#pragma once

#include "data/models/InterestRate.h"
#include "data/models/Rules.h"
#include "data/util/Json.h"

#include <QList>
#include <QString>

#include <optional>

namespace vorimo {

// One member in a pick list.
struct MemberOption {
    qint64 id = 0;
    QString name{};
    std::optional<QString> memberNumber{};
    std::optional<QString> phone{};

    static MemberOption fromJson(const Json& object);

    bool operator==(const MemberOption&) const = default;
};

struct NamedItem {
    qint64 id = 0;
    QString name{};

    static NamedItem fromJson(const Json& object);

    bool operator==(const NamedItem&) const = default;
};

// The pick lists of the record sheets.
struct Lookups {
    QList<InterestRate> interestRates{};
    QList<NamedItem> months{};
    QList<NamedItem> welfareClaimTypes{};
    QList<MemberOption> members{};
    QList<NamedItem> documentCategories{};
    std::optional<Rules> rules{}; // only when "rules" is an object

    static Lookups fromJson(const Json& object);

    bool operator==(const Lookups&) const = default;
};

} // namespace vorimo
