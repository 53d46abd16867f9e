/*
 * Fills a record row from a fine, with the full amount at the end and the part still owed in the
 * subtitle. Whether the fine is cleared decides both the badge colour and the wording, through the
 * same check.
 */
#include "ui/tiles/FineTile.h"

#include "data/util/Fmt.h"
#include "ui/kit/TextLabel.h"
#include "ui/state/MoneyRef.h"
#include "ui/theme/AppColors.h"
#include "ui/tiles/SubtitleList.h"
#include "ui/views/IconBadge.h"

namespace vorimo {

FineTile::FineTile(const ViewRef& ref, const Fine& fine, QWidget* parent)
    : RecordRow(parent) {
    auto* leading = new IconBadge(Icon::named("gavel"), QColor::fromRgba(badgeColorOf(fine)), 42);
    const QString figure = money(ref, fine.amount);
    auto* amount = new TextLabel(figure, TextStyle::BodyLarge);
    amount->setFontOverride(TypeScale::font(TextStyle::BodyLarge, 800));
    // Holds the ref by reference, which works because subtitleOf calls it before this constructor
    // returns; it must not be stored.
    const MoneyText inCurrency = [&ref](double value) { return money(ref, value); };
    build(leading, titleOf(fine), 700, subtitleOf(fine, inCurrency), amount, figure);
}

bool FineTile::isCleared(const Fine& fine) {
    return fine.isCleared();
}

QRgb FineTile::badgeColorOf(const Fine& fine) {
    return isCleared(fine) ? AppColors::green : AppColors::red;
}

QString FineTile::titleOf(const Fine& fine) {
    return fine.reason.value_or(QStringLiteral("Fine"));
}

QString FineTile::subtitleOf(const Fine& fine, const MoneyText& money) {
    std::optional<QString> day;
    if (fine.date)
        day = Fmt::date(*fine.date);
    // Uses the outstanding part, not the amount: a fine of 50 with 20 left shows 50 at the end and
    // 20 here.
    const QString owed = isCleared(fine) ? QStringLiteral("cleared")
                                         : money(fine.outstanding) + QStringLiteral(" outstanding");
    return SubtitleList::join({day, owed});
}

} // namespace vorimo
