/*
 * Turns one contribution into the views and texts of a record row and hands them to build in a
 * single call. The showMember flag picks the leading view and the title together, and so decides
 * whether the month can appear in the subtitle. The pending flag picks the trailing view, the
 * spoken figure and the badge colour.
 */
#include "ui/tiles/ContributionTile.h"

#include "data/util/Fmt.h"
#include "ui/kit/TextLabel.h"
#include "ui/state/MoneyRef.h"
#include "ui/theme/AppColors.h"
#include "ui/tiles/SubtitleList.h"
#include "ui/views/IconBadge.h"
#include "ui/views/InitialsAvatar.h"
#include "ui/views/StatusPill.h"

namespace vorimo {

ContributionTile::ContributionTile(const ViewRef& ref, const Contribution& contribution, bool showMember,
                                   bool showMonth, QWidget* parent)
    : RecordRow(parent) {
    QWidget* leading = nullptr;
    if (showMember)
        leading = new InitialsAvatar(contribution.memberName, 42);
    else
        leading = new IconBadge(Icon::named("savings"), QColor::fromRgba(badgeColorOf(contribution)), 42);
    QWidget* trailing = nullptr;
    // Set in the same branch as the trailing view, so a reader hears what is shown: a pending
    // saving gives no amount in either.
    QString figure;
    if (contribution.isPending) {
        trailing = StatusPill::status(QStringLiteral("Pending"));
        figure = QStringLiteral("Pending");
    } else {
        figure = money(ref, contribution.amount);
        auto* amount = new TextLabel(figure, TextStyle::BodyLarge);
        amount->setFontOverride(TypeScale::font(TextStyle::BodyLarge, 800));
        trailing = amount;
    }
    build(leading, titleOf(contribution, showMember), 700, subtitleOf(contribution, showMember, showMonth),
          trailing, figure);
}

QString ContributionTile::titleOf(const Contribution& contribution, bool showMember) {
    if (showMember)
        return contribution.memberName;
    // A saving without a month still needs a title, so it falls back to a plain word.
    return contribution.month.value_or(QStringLiteral("Savings"));
}

QString ContributionTile::subtitleOf(const Contribution& contribution, bool showMember, bool showMonth) {
    std::optional<QString> month;
    // Left empty when the row is about the month, since the title already carries it.
    if (showMember && showMonth)
        month = contribution.month;
    const QString paid = contribution.paidOn ? QStringLiteral("paid ") + Fmt::date(*contribution.paidOn)
                                             : QStringLiteral("not yet paid");
    return SubtitleList::join({month, paid, contribution.code});
}

QRgb ContributionTile::badgeColorOf(const Contribution& contribution) {
    return contribution.isPending ? AppColors::orange : AppColors::brand;
}

} // namespace vorimo
