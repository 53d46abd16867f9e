/*
 * Fills a record row from a repayment with the amount as its title, in a heavier weight than the
 * other record tiles use, and the repayment's code at the end. The row gets no tap action.
 */
#include "ui/tiles/RepaymentTile.h"

#include "data/util/Fmt.h"
#include "ui/kit/TextLabel.h"
#include "ui/state/MoneyRef.h"
#include "ui/theme/AppColors.h"
#include "ui/tiles/SpokenKeys.h"
#include "ui/tiles/SubtitleList.h"
#include "ui/views/IconBadge.h"

namespace vorimo {

RepaymentTile::RepaymentTile(const ViewRef& ref, const Repayment& repayment, QWidget* parent)
    : RecordRow(parent) {
    auto* leading = new IconBadge(Icon::named("south_west"), QColor::fromRgba(AppColors::green), 42);
    // Stays null without a code, and build then sets no trailing view.
    TextLabel* code = nullptr;
    if (repayment.code) {
        code = new TextLabel(*repayment.code, TextStyle::LabelSmall);
        code->setColorOf(TextLabel::onSurfaceVariant());
        code->setAccessibleName(SpokenKeys::spoken(*repayment.code));
    }
    // The title already says the amount, so the code is passed as the figure to be heard after it.
    build(leading, money(ref, repayment.amount), 800, subtitleOf(repayment), code,
          repayment.code.value_or(QString()));
}

QString RepaymentTile::subtitleOf(const Repayment& repayment) {
    std::optional<QString> day;
    if (repayment.paidOn)
        day = Fmt::date(*repayment.paidOn);
    return SubtitleList::join({day, repayment.loanCode, repayment.notes});
}

} // namespace vorimo
