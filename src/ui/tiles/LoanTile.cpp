/*
 * Lays out a loan as a card and, while the loan is open, adds a progress bar and a sentence about
 * the minimum repayment. The constructor builds the widgets first and fills the sentence last. A
 * loan that has met its minimum gets its text at once, while one that has not gets it from a watch
 * on the pick lists, which sets it again when they change. The static helpers make the texts,
 * figures and colours from the loan alone or from the values passed in, so the layout and the
 * watch share the same rules.
 */
#include "ui/tiles/LoanTile.h"

#include "data/models/InterestRate.h"
#include "data/util/Fmt.h"
#include "session/providers/DataProviders.h"
#include "ui/kit/TextLabel.h"
#include "ui/state/MoneyRef.h"
#include "ui/state/ViewRef.h"
#include "ui/theme/AppColors.h"
#include "ui/tiles/SpokenKeys.h"
#include "ui/tiles/SubtitleList.h"
#include "ui/views/AppCard.h"
#include "ui/views/InitialsAvatar.h"
#include "ui/views/ProgressTrack.h"
#include "ui/views/StatusPill.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace vorimo {

LoanTile::LoanTile(const ViewRef& ref, const Loan& loan, std::function<void()> onTap, bool showMember,
                   QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* content = new QWidget();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* first = new QHBoxLayout();
    first->setContentsMargins(0, 0, 0, 0);
    first->setSpacing(0);
    // Without the avatar the texts start at the card's left edge, and titleOf puts the loan code
    // where the name would be.
    if (showMember) {
        first->addWidget(new InitialsAvatar(loan.memberName, 40), 0, Qt::AlignVCenter);
        first->addSpacing(12);
    }
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    const QString title = titleOf(loan, showMember);
    auto* titleLabel = new TextLabel(title, TextStyle::TitleSmall);
    titleLabel->setFontOverride(TypeScale::font(TextStyle::TitleSmall, 700));
    auto* subtitle = new TextLabel(subtitleOf(loan, showMember), TextStyle::BodySmall);
    subtitle->setColorOf(TextLabel::onSurfaceVariant());
    subtitle->setWordWrap(true);
    titleLabel->setWordWrap(true);
    texts->addWidget(titleLabel);
    texts->addWidget(subtitle);
    first->addLayout(texts, 1);

    auto* right = new QVBoxLayout();
    right->setSpacing(4);
    // Kept as text because the label and the card's accessible name both use it.
    const QString figure = money(ref, figureOf(loan));
    auto* amount = new TextLabel(figure, TextStyle::TitleSmall);
    amount->setFontOverride(TypeScale::font(TextStyle::TitleSmall, 800));
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    right->addWidget(amount, 0, Qt::AlignRight);
    right->addWidget(StatusPill::status(loan.statusName), 0, Qt::AlignRight);
    first->addSpacing(8);
    first->addLayout(right);
    column->addLayout(first);

    // A closed loan leaves m_track and m_sentence null, which track() and sentence() pass on to
    // callers.
    if (loan.isOpen) {
        // One colour for the bar and the sentence, so the two always agree on whether the minimum
        // is met.
        const QColor tone = QColor::fromRgba(progressColorOf(loan));
        column->addSpacing(14);
        m_track = new ProgressTrack(progressOf(loan), tone, 6);
        column->addWidget(m_track);
        column->addSpacing(6);
        // Starts empty; the text is set at the end of the constructor or by the watch.
        m_sentence = new TextLabel(QString(), TextStyle::LabelSmall);
        m_sentence->setFontOverride(TypeScale::font(TextStyle::LabelSmall, 700));
        m_sentence->setColorOf(TextLabel::fixed(tone));
        m_sentence->setWordWrap(true);
        column->addWidget(m_sentence);
    }

    m_card = new AppCard(content, QMargins(16, 16, 16, 16), std::move(onTap));
    // The figure says what it is, and the status ("Overdue") is part of the name.
    const QString figureName =
        (loan.isOpen ? QStringLiteral("balance ") : QStringLiteral("amount ")) + figure;
    // A loan made on this device is heard as where it is, not by its key spelt out.
    QStringList named{SpokenKeys::spoken(title.simplified()), figureName};
    // A missing or blank status is left out, so the name does not end in a stray comma.
    if (loan.statusName && !loan.statusName->trimmed().isEmpty())
        named << loan.statusName->trimmed();
    m_card->setAccessibleName(named.join(QStringLiteral(", ")));
    m_card->setAccessibleDescription(SpokenKeys::spoken(subtitleOf(loan, showMember)));
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(m_card);

    // No sentence means a closed loan, which has nothing to watch for.
    if (!m_sentence)
        return;
    const MoneyText inCurrency = [&ref](double value) { return money(ref, value); };
    // This wording contains no percentage, so no watch is needed; the rate passed here goes
    // unused.
    if (loan.metMinimum) {
        m_sentence->setText(sentenceOf(loan, inCurrency, kDefaultMinimumRate));
        return;
    }
    // The minimum's percentage comes with the pick lists; the sentence follows them.
    const QString outstanding = money(ref, loan.minimumOutstanding);
    auto* own = new ViewRef(ref.container(), this);
    const QPointer<TextLabel> sentence = m_sentence;
    // The callback can run after the constructor has returned, so it holds copies of the loan and
    // the formatted money instead of references to the arguments.
    own->watch(lookupsProvider, [sentence, loan, outstanding](const AsyncValue<Lookups>& lookups) {
        // The guarded pointer turns null if the label is deleted before the callback runs.
        if (!sentence)
            return;
        // Stays empty while there is no value to read, and minimumRateOf then gives the default
        // rate.
        std::optional<Lookups> known;
        if (const Lookups* value = lookups.valueOrNull())
            known = *value;
        // Ignores its argument: sentenceOf formats only minimumOutstanding, and that text was made
        // beforehand.
        const MoneyText fixed = [&outstanding](double) { return outstanding; };
        sentence->setText(sentenceOf(loan, fixed, minimumRateOf(known)));
    });
}

double LoanTile::progressOf(const Loan& loan) {
    // With 200 due, 50 repaid gives 0.25 and 250 repaid is held at 1. The test also keeps a zero
    // minimum out of the division.
    if (loan.minimumDue > 0)
        return std::clamp(loan.totalRepaid / loan.minimumDue, 0.0, 1.0);
    return 1;
}

QString LoanTile::titleOf(const Loan& loan, bool showMember) {
    return showMember ? loan.memberName : loan.code;
}

QString LoanTile::subtitleOf(const Loan& loan, bool showMember) {
    // The code goes in the subtitle only when the member has taken the title, so it is shown once.
    std::optional<QString> code;
    if (showMember)
        code = loan.code;
    const QString rate =
        loan.ratePercent() + (loan.onPenaltyRate ? QStringLiteral(" penalty") : QStringLiteral(" reducing"));
    std::optional<QString> due;
    if (loan.dueDate)
        due = QStringLiteral("due ") + Fmt::shortDate(*loan.dueDate);
    return SubtitleList::join({code, rate, due});
}

double LoanTile::figureOf(const Loan& loan) {
    return loan.isOpen ? loan.balance : loan.amount;
}

QRgb LoanTile::progressColorOf(const Loan& loan) {
    return loan.metMinimum ? AppColors::green : AppColors::orange;
}

double LoanTile::minimumRateOf(const std::optional<Lookups>& lookups) {
    // The pick lists can be present without rules, so both are checked before the rate is read.
    if (lookups && lookups->rules)
        return lookups->rules->minimumRepaymentRate;
    return kDefaultMinimumRate;
}

QString LoanTile::sentenceOf(const Loan& loan, const MoneyText& money, double minimumRate) {
    // Tested first, so neither the money function nor the rate is used once the minimum is met.
    if (loan.metMinimum)
        return QStringLiteral("Minimum met - rolls over at the reducing rate");
    return money(loan.minimumOutstanding) + QStringLiteral(" more to meet the ") +
           InterestRate::percent(minimumRate) + QStringLiteral(" minimum");
}

} // namespace vorimo
