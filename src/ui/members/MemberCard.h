#pragma once

#include "data/models/Member.h"
#include "ui/theme/Icon.h"

#include <QColor>
#include <QList>
#include <QString>

#include <functional>

namespace vorimo {

class AppCard;

// One figure of a member's card, in the order the card shows them: the compact text the chip
// shows and what a screen reader says of it, the figure in full with its label.
struct MemberChipSpec {
    Icon icon;
    QString text;
    QRgb color = 0;
    QString spoken;
};

// Savings always; the loan balance and the fines outstanding only when above 0; the turns
// always ("1 turn", "0 turns"). Amounts compact, in `currency`.
QList<MemberChipSpec> memberChips(const Member& member, const QString& currency);

// What a screen reader calls a member's card: the name, the number, then each figure with its
// label ("Esther Wanjiru, M005: Savings KES 40,000, loan balance KES 16,500, 2 turns").
QString memberCardName(const Member& member, const QString& currency);

// The members list's card: avatar, name and number on one line, the figures as chips wrapped
// under it, and a chevron; the whole card is one tap that calls `onTap`.
AppCard* makeMemberCard(const Member& member, const QString& currency, std::function<void()> onTap);

} // namespace vorimo
