/*
 * Turns a loaded summary into the lists, payment presets and sentences of the member's home. The
 * functions are static and keep no state, so a result is only as fresh as the summary passed in.
 * The open-loan and pending filters feed the payment and sentence functions, and money becomes
 * text through the formatter the caller hands over. Missing rules or a missing loan limit change
 * the wording or leave the amount unset.
 */
#include "ui/home/MyHomeFacts.h"

#include "data/util/Fmt.h"

namespace vorimo {

bool MyHomeFacts::isServerMember(const Me& me) {
    return me.isMember && !me.isLocal;
}

QList<Loan> MyHomeFacts::openLoans(const MySummary& summary) {
    QList<Loan> out;
    for (const Loan& loan : summary.profile.loans)
        if (loan.isOpen)
            out << loan;
    return out;
}

QList<Contribution> MyHomeFacts::pending(const MySummary& summary) {
    QList<Contribution> out;
    for (const Contribution& c : summary.profile.contributions)
        if (c.isPending)
            out << c;
    return out;
}

QList<Contribution> MyHomeFacts::paid(const MySummary& summary) {
    QList<Contribution> out;
    for (const Contribution& c : summary.profile.contributions)
        if (!c.isPending)
            out << c;
    return out;
}

// Pending savings without a month are left out of the list. With January and February pending and
// a due day of 25 this gives "January, February savings not yet paid - due on the 25th."
QString MyHomeFacts::unpaidSentence(const MySummary& summary) {
    QStringList months;
    for (const Contribution& c : pending(summary))
        if (c.month)
            months << *c.month;
    QString text = months.join(QStringLiteral(", ")) + QStringLiteral(" savings not yet paid");
    if (summary.rules)
        text += QStringLiteral(" - due on the ") + Fmt::ordinal(summary.rules->contributionDueDay);
    return text + QLatin1Char('.');
}

MpesaSheet::Start MyHomeFacts::payment(const MySummary& summary) {
    const QList<Loan> open = openLoans(summary);
    // The empty check must come first, because first() needs a non-empty list. If the first open
    // loan has met its minimum, the savings are offered even when a later loan is short.
    if (!open.isEmpty() && !open.first().metMinimum) {
        MpesaSheet::Start start;
        start.phone = summary.profile.member.phone;
        start.purpose = PaymentPurpose::repayment();
        start.amount = open.first().minimumOutstanding;
        return start;
    }
    return savingsPayment(summary);
}

MpesaSheet::Start MyHomeFacts::savingsPayment(const MySummary& summary) {
    MpesaSheet::Start start;
    start.phone = summary.profile.member.phone;
    start.purpose = PaymentPurpose::contribution();
    if (summary.rules)
        start.amount = summary.rules->monthlyContribution;
    return start;
}

QString MyHomeFacts::turnsLine(const MySummary& summary, const MoneyText& money) {
    if (summary.isOwed)
        return QStringLiteral("Your turn is still coming this cycle.");
    // A count of 1 gives "turn"; other counts, 0 included, give "turns".
    return QStringLiteral("You have had your turn") +
           (summary.myTurns == 1 ? QString() : QStringLiteral("s")) + QStringLiteral(" this cycle - ") +
           money(summary.profile.member.chamaReceived) + QStringLiteral(" received so far.");
}

QString MyHomeFacts::borrowFigure(const MySummary& summary, const MoneyText& compactMoney) {
    // The test is whether a limit is present, not its value: a limit of 0 is formatted as money
    // and does not read "No limit".
    const std::optional<double>& limit = summary.profile.member.loanLimit;
    return limit ? compactMoney(*limit) : QStringLiteral("No limit");
}

QString MyHomeFacts::noLoanSentence(const MySummary& summary, const MoneyText& money) {
    const std::optional<double>& limit = summary.profile.member.loanLimit;
    if (!limit)
        return QStringLiteral("No loan running. The group sets no limit on what you can borrow.");
    return QStringLiteral("No loan running. You can borrow up to ") + money(*limit) + QLatin1Char('.');
}

} // namespace vorimo
