/*
 * Turns one member's fields into the texts shown on their record, holding no state of its own.
 * phoneOf decides whether there is a phone to use at all, and subLine relies on it so a blank one
 * adds no part.
 */
#include "ui/members/MemberFigures.h"

#include "data/util/Fmt.h"
#include "ui/sheets/RuleText.h"

#include <QStringList>

namespace vorimo {

std::optional<QString> MemberFigures::phoneOf(const Member& member) {
    if (!member.phone || member.phone->trimmed().isEmpty())
        return std::nullopt;
    // Only the test trims: "   " counts as no phone, while " 0712 " comes back with its spaces.
    return member.phone;
}

QString MemberFigures::subLine(const Member& member) {
    QStringList parts;
    if (member.memberNumber && !member.memberNumber->isEmpty())
        parts << *member.memberNumber;
    if (const std::optional<QString> phone = phoneOf(member))
        parts << Fmt::phone(phone);
    if (member.hasLogin)
        parts << QStringLiteral("has app login");
    parts << member.roles.names();
    return parts.join(QStringLiteral(" \u00b7 "));
}

QString MemberFigures::canBorrowLabel(const Member& member, const QString& currency) {
    // Only an absent limit means no limit; a limit of 0 is still shown as an amount.
    if (!member.loanLimit)
        return QStringLiteral("Can borrow\nNo limit");
    return QStringLiteral("Can borrow\n") + Fmt::moneyCompact(*member.loanLimit, currency);
}

QString MemberFigures::loanLimitMessage(const Member& member, const std::optional<Rules>& rules) {
    // The same rule as the button: no limit figure, no limit.
    if (!member.loanLimit)
        return QStringLiteral("The group sets no limit on what ") + member.fullName +
               QStringLiteral(" can borrow.");
    const QString times = RuleText::savingsMultiple(rules);
    // The replace binds to the last literal alone, before the joins, so a curly apostrophe inside
    // the member's name stays as it is.
    return QStringLiteral("Loan limit: ") + times + QLatin1Char(' ') + member.fullName +
           QStringLiteral("\u2019s savings, less what they owe.").replace(QChar(0x2019), QLatin1Char('\''));
}

} // namespace vorimo
