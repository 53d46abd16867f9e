#pragma once

#include "data/models/Contribution.h"
#include "data/models/Loan.h"
#include "data/models/Me.h"
#include "data/models/MySummary.h"
#include "ui/sheets/MpesaSheet.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace vorimo {

// What the member's home works out from the summary at each build; nothing of it is stored.
class MyHomeFacts final {
public:
    MyHomeFacts() = delete;

    using MoneyText = std::function<QString(double)>;

    // A member signed in on the group's server: only such a member can pay through M-Pesa.
    static bool isServerMember(const Me& me);

    static QList<Loan> openLoans(const MySummary& summary);
    static QList<Contribution> pending(const MySummary& summary);
    static QList<Contribution> paid(const MySummary& summary);

    // "January, February savings not yet paid - due on the 25th." The months of the pending
    // savings that have one; the due day only with the group's rules.
    static QString unpaidSentence(const MySummary& summary);
    // The M-Pesa payment the quick action offers: the minimum still owed on the first open loan
    // when that loan is short of it (only the first is looked at), else the monthly savings (no
    // amount without rules). Always for the signed-in member, so never with a member id.
    static MpesaSheet::Start payment(const MySummary& summary);
    // The payment the unpaid-savings card offers: the monthly savings.
    static MpesaSheet::Start savingsPayment(const MySummary& summary);

    // "Your turn is still coming this cycle." or "You have had your turns this cycle - KES 0
    // received so far."
    static QString turnsLine(const MySummary& summary, const MoneyText& money);
    // The header's borrowing figure; "No limit" where the group sets none.
    static QString borrowFigure(const MySummary& summary, const MoneyText& compactMoney);
    // The card shown while no loan is open.
    static QString noLoanSentence(const MySummary& summary, const MoneyText& money);
};

} // namespace vorimo
