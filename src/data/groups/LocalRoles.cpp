/*
 * Converts role texts to lists and back, with order() deciding both which names are kept and their
 * sequence. For example, "Treasurer, admin,,ADMIN" parses to treasurer, admin and joins again as
 * "admin,treasurer".
 */
#include "data/groups/LocalRoles.h"

namespace vorimo {

const QStringList& LocalRoles::order() {
    static const QStringList names{"admin", "member", "chairperson", "treasurer", "secretary"};
    return names;
}

QStringList LocalRoles::parse(const QString& text) {
    QStringList out;
    for (const QString& piece : text.split(',')) {
        const QString name = piece.trimmed().toLower();
        if (!name.isEmpty() && !out.contains(name))
            out.append(name);
    }
    return out;
}

QString LocalRoles::join(const QStringList& roles) {
    QStringList kept;
    for (const QString& name : order())
        if (roles.contains(name))
            kept.append(name);
    return kept.join(',');
}

} // namespace vorimo
