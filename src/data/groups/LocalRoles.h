#pragma once

#include <QString>
#include <QStringList>

namespace vorimo {

// The role text of a local login: lower-case role names joined by "," in a fixed order
// (admin, member, chairperson, treasurer, secretary). Change roles by parse, edit, join.
class LocalRoles final {
public:
    // The five role names in their stored order.
    static const QStringList& order();
    // The distinct role names of a text (trimmed, lower-cased), in the order they first occur.
    static QStringList parse(const QString& text);
    // The role text of a set of names: the known ones in the fixed order; others are dropped.
    static QString join(const QStringList& roles);
};

} // namespace vorimo
