#pragma once

#include "data/models/Lookups.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace vorimo {

// The items of a member drop-down: each member's name, then "  ·  " and the member number when
// there is one; the value is the member's id. None without pick lists.
struct MemberItems {
    static QList<QPair<QString, QVariant>> of(const Lookups* lookups) {
        QList<QPair<QString, QVariant>> items;
        if (!lookups)
            return items;
        for (const MemberOption& option : lookups->members) {
            QString text = option.name;
            if (option.memberNumber)
                text += QStringLiteral("  ·  ") + *option.memberNumber;
            items.append({text, QVariant(option.id)});
        }
        return items;
    }
};

} // namespace vorimo
