/*
 * Builds the tappable card for one member and the sentence a screen reader says for it. Both take
 * their figures from memberChips, which turns the member's amounts into an ordered list of specs:
 * the card draws the compact text of each spec, while the accessible name joins the spoken ones. A
 * figure added or dropped in that list therefore changes in both places at once.
 */
#include "ui/members/MemberCard.h"

#include "data/util/Fmt.h"
#include "ui/kit/ElidedLabel.h"
#include "ui/kit/IconView.h"
#include "ui/kit/TextLabel.h"
#include "ui/layout/FlowLayout.h"
#include "ui/members/MemberChip.h"
#include "ui/theme/AppColors.h"
#include "ui/theme/TypeScale.h"
#include "ui/views/AppCard.h"
#include "ui/views/InitialsAvatar.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace vorimo {
namespace {

constexpr QRgb kSavingsColour = AppColors::brand;
constexpr QRgb kLoan = AppColors::orange;
constexpr QRgb kTurns = AppColors::indigo;
constexpr QRgb kFines = AppColors::red;

QString turnsText(qint64 turns) {
    return QString::number(turns) + (turns == 1 ? QStringLiteral(" turn") : QStringLiteral(" turns"));
}

} // namespace

QList<MemberChipSpec> memberChips(const Member& member, const QString& currency) {
    QList<MemberChipSpec> chips;
    chips.append({Icon::named("savings"), Fmt::moneyCompact(member.totalSaved, currency), kSavingsColour,
                  QStringLiteral("Savings ") + Fmt::money(member.totalSaved, currency)});
    // A balance of 0 or less adds no entry, so the list holds two to four specs and an index
    // doesn't identify a figure: without a loan the turns move from index 2 to index 1.
    if (member.loanBalance > 0)
        chips.append({Icon::named("account_balance"), Fmt::moneyCompact(member.loanBalance, currency), kLoan,
                      QStringLiteral("loan balance ") + Fmt::money(member.loanBalance, currency)});
    // A count has no compact form, so the shown and the spoken text are the same.
    chips.append(
        {Icon::named("autorenew"), turnsText(member.chamaTurns), kTurns, turnsText(member.chamaTurns)});
    if (member.finesOutstanding > 0)
        chips.append({Icon::named("gavel"), Fmt::moneyCompact(member.finesOutstanding, currency), kFines,
                      QStringLiteral("fines ") + Fmt::money(member.finesOutstanding, currency)});
    return chips;
}

QString memberCardName(const Member& member, const QString& currency) {
    QStringList figures;
    for (const MemberChipSpec& chip : memberChips(member, currency))
        figures << chip.spoken;
    // Trims the ends and folds inner runs of whitespace, line breaks included, into single spaces;
    // the visible label gets the name as it is stored.
    QString who = member.fullName.simplified();
    // An absent and an empty number are both left out, so that no stray comma stands before the
    // colon.
    if (member.memberNumber && !member.memberNumber->isEmpty())
        who += QStringLiteral(", ") + *member.memberNumber;
    return who + QStringLiteral(": ") + figures.join(QStringLiteral(", "));
}

AppCard* makeMemberCard(const Member& member, const QString& currency, std::function<void()> onTap) {
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(new InitialsAvatar(member.fullName, 48, content), 0, Qt::AlignVCenter);
    row->addSpacing(14);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* nameLine = new QHBoxLayout;
    nameLine->setContentsMargins(0, 0, 0, 0);
    nameLine->setSpacing(0);
    auto* name = new ElidedLabel(member.fullName, TypeScale::font(TextStyle::TitleSmall, 800),
                                 TextLabel::onSurface(), content);
    name->setObjectName(QStringLiteral("memberName"));
    // The name gives way (with an ellipsis) before the number does.
    name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    nameLine->addWidget(name);
    if (member.memberNumber) {
        nameLine->addSpacing(8);
        auto* number = new TextLabel(*member.memberNumber, TextStyle::LabelSmall, content);
        number->setObjectName(QStringLiteral("memberNumber"));
        number->setColorOf(TextLabel::onSurfaceVariant());
        nameLine->addWidget(number, 0, Qt::AlignVCenter);
    }
    // Takes up the width left over, so that the number stays 8 px behind a short name.
    nameLine->addStretch(1);
    column->addLayout(nameLine);
    column->addSpacing(6);
    auto* chips = new QWidget(content);
    chips->setObjectName(QStringLiteral("memberChips"));
    auto* flow = new FlowLayout(chips, 6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    // fromRgba keeps the alpha byte of the spec's colour, which QColor's plain QRgb constructor
    // would ignore.
    for (const MemberChipSpec& spec : memberChips(member, currency))
        flow->addWidget(new MemberChip(spec.icon, spec.text, QColor::fromRgba(spec.color), chips));
    column->addWidget(chips);
    // With stretch 1 the column gets the width that the avatar, the gaps and the chevron leave,
    // and the chips wrap within it.
    row->addLayout(column, 1);
    row->addSpacing(8);
    // The chevron keeps its place at the card's end.
    row->addWidget(
        new IconView(Icon::named("chevron_right"), &ColorScheme::onSurfaceVariant, 22, 24, content), 0,
        Qt::AlignVCenter);

    auto* card = new AppCard(content, QMargins(14, 14, 14, 14), std::move(onTap));
    // Composed once from the member passed in: figures that change later need a new card or a new
    // name set here.
    card->setAccessibleName(memberCardName(member, currency));
    return card;
}

} // namespace vorimo
