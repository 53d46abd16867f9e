#pragma once

#include "data/models/Loan.h"
#include "data/models/Rules.h"

#include <QString>

#include <functional>

namespace vorimo {

// The figures and sentences of one loan's detail. Sentences that state a rule (the minimum
// repayment, the reducing and the penalty rate) state the group's own rates.
class LoanFigures final {
public:
    using MoneyText = std::function<QString(double)>;

    LoanFigures() = delete;

    // Repaid over total payable, 0..1; empty when nothing is payable.
    static double toTotal(const Loan& loan);
    // Repaid over this month's minimum, 0..1; full when no minimum is due.
    static double toMinimum(const Loan& loan);
    // What a roll-over moves into the new loan: the balance up to the next multiple of 5.
    static double rollOverBase(double balance);
    // What an M-Pesa repayment starts at: the outstanding minimum, else the whole balance.
    static double mpesaAmount(const Loan& loan);

    // "7% reducing rate · due 10 Mar 2025".
    static QString heroNote(const Loan& loan);
    // "20% minimum met", or "KES 400 to the 20% minimum".
    static QString minimumTitle(const Loan& loan, const MoneyText& money, const Rules& rules);
    // "Minimum this month: ... What is left rolls over at the 7% reducing rate." and so on.
    static QString minimumNote(const Loan& loan, const MoneyText& money, const Rules& rules);
    static QString rollOverTitle(const Loan& loan);
    static QString rollOverMessage(const Loan& loan, const MoneyText& money, const Rules& rules);
    // "Rolled over into L7 at 10%."; without the rate when the server's answer holds none that
    // is a figure (the roll-over landed all the same): "Rolled over into L7."
    static QString rolledText(const Loan& next);
};

} // namespace vorimo
