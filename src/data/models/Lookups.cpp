/*
 * Reads the pick lists of the record sheets from one JSON object, each list through the reader of
 * its element type. Months, claim types and document categories share NamedItem, as they need only
 * an id and a name.
 */
#include "data/models/Lookups.h"

#include "data/util/JsonRead.h"

namespace vorimo {

MemberOption MemberOption::fromJson(const Json& object) {
    const JsonRead r(object);
    return MemberOption{
        .id = r.integer("id"),
        .name = r.str("name"),
        .memberNumber = r.strOrNull("memberNumber"),
        .phone = r.strOrNull("phone"),
    };
}

NamedItem NamedItem::fromJson(const Json& object) {
    const JsonRead r(object);
    return NamedItem{.id = r.integer("id"), .name = r.str("name")};
}

Lookups Lookups::fromJson(const Json& object) {
    const JsonRead r(object);
    // Kept optional so that a missing "rules" stays apart from an empty object, which still yields
    // a Rules value.
    const std::optional<Json> rules = r.objOrNull("rules");
    return Lookups{
        .interestRates = r.list("interestRates", InterestRate::fromJson),
        .months = r.list("months", NamedItem::fromJson),
        .welfareClaimTypes = r.list("welfareClaimTypes", NamedItem::fromJson),
        .members = r.list("members", MemberOption::fromJson),
        .documentCategories = r.list("documentCategories", NamedItem::fromJson),
        .rules = rules ? std::optional<Rules>(Rules::fromJson(*rules)) : std::nullopt,
    };
}

} // namespace vorimo
