/*
 * Turns a member's JSON into a Member, with the nested "roles" object read into four flags, and
 * turns those flags back into role titles.
 */
#include "data/models/Member.h"

#include "data/util/JsonRead.h"

namespace vorimo {

MemberRoles MemberRoles::fromJson(const Json& object) {
    const JsonRead r(object);
    return MemberRoles{
        .chairperson = r.flag("chairperson"),
        .treasurer = r.flag("treasurer"),
        .secretary = r.flag("secretary"),
        .administrator = r.flag("administrator"),
    };
}

// Tests the flags in a fixed order, so the order of keys in the JSON has no effect. A treasurer
// who is also an administrator gives "Treasurer", "Administrator"; a member without a role gives
// an empty list.
QStringList MemberRoles::names() const {
    QStringList out;
    if (chairperson)
        out << QStringLiteral("Chairperson");
    if (treasurer)
        out << QStringLiteral("Treasurer");
    if (secretary)
        out << QStringLiteral("Secretary");
    if (administrator)
        out << QStringLiteral("Administrator");
    return out;
}

Member Member::fromJson(const Json& object) {
    const JsonRead r(object);
    // Designated initialisers must follow the declaration order in the header, so a field moved
    // there has to be moved here too.
    return Member{
        .userName = r.strOrNull("userName"),
        .roles = MemberRoles::fromJson(r.obj("roles")),
        .id = r.integer("id"),
        .fullName = r.str("fullName"),
        .memberNumber = r.strOrNull("memberNumber"),
        .phone = r.strOrNull("phone"),
        .hasLogin = r.flag("hasLogin"),
        .totalSaved = r.number("totalSaved"),
        .loanBalance = r.number("loanBalance"),
        .finesOutstanding = r.number("finesOutstanding"),
        .chamaTurns = r.integer("chamaTurns"),
        .chamaReceived = r.number("chamaReceived"),
        .netPosition = r.number("netPosition"),
        .loanLimit = r.numberOrNull("loanLimit"),
    };
}

} // namespace vorimo
