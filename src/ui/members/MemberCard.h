#pragma once

#include "data/models/Member.h"
#include "ui/theme/Icon.h"

#include <QColor>
#include <QList>
#include <QString>

#include <functional>

namespace vorimo {

class AppCard;

// One figure of a member's card, in the order the card shows them.
struct MemberChipSpec {
    Icon icon;
    QString text;
    QRgb color = 0;
};

// Savings always; the loan balance and the fines outstanding only when above 0; the turns
// always ("1 turn", "0 turns"). Amounts compact, in `currency`.
QList<MemberChipSpec> memberChips(const Member& member, const QString& currency);

// The members list's card: avatar, name and number on one line, the figures as chips wrapped
// under it, and a chevron; the whole card is one tap that calls `onTap`.
AppCard* makeMemberCard(const Member& member, const QString& currency, std::function<void()> onTap);

} // namespace vorimo
