// Loans, repayments, roll-overs, interest rates and rules of the offline repository.
#include "data/offline/LocalChamaRepository.h"

#include "data/errors/ApiException.h"
#include "data/exchange/Exchange.h"
#include "data/offline/LocalFigures.h"
#include "data/offline/LocalInput.h"
#include "data/offline/LocalKeptFigures.h"
#include "data/offline/LocalMonths.h"
#include "data/offline/LocalValue.h"
#include "data/store/EntityDef.h"
#include "data/util/Fmt.h"
#include "data/util/Money.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vorimo {
namespace {

// Works out loans with their repayments, takes payments, rolls unpaid balances into new loans, and
// maintains the interest rates and rules. Repaying and rolling over judge the loan on a snapshot
// loaded after the write turn was gained, write in a transaction, then load again so that the
// returned figures include the write. Rates and rules are not rows but JSON text in the store's
// meta entries, replaced as a whole on each save. The exception here is returned and not thrown,
// so the throw stays visible at the caller.
ApiException notOpen(const QString& code) {
    return ApiException(code + QStringLiteral(" is not open."), 422);
}

// A rule value that must be a number: a missing or null entry gives the fallback.
double ruleNumber(const Json& rules, const char* key, double fallback) {
    const auto it = rules.find(key);
    if (it == rules.end() || it->is_null())
        return fallback;
    // A value of the wrong type is an error and does not take the fallback. As updateRules calls
    // this before it saves, the exception keeps such a value out of the store.
    if (!it->is_number())
        throw std::invalid_argument(std::string(key) + " is not a number");
    return it->get<double>();
}

} // namespace

LoanDetail LocalChamaRepository::loanDetail(const LocalSnapshot& s, qint64 id) const {
    const LoanRow& row = s.loan(id);
    // Someone else's loan is answered with "Not found", so the reply does not say that the loan
    // exists.
    if (!s.isOfficer() && s.myId() != row.memberId)
        throw ApiException(QStringLiteral("Not found."), 404);
    LoanDetail out{LocalFigures::loan(s, row), {}};
    // The pointers are followed while the caller still holds the snapshot. Going backwards puts
    // the last repayment first.
    const QList<const RepaymentRow*> repayments = s.repaymentsOf(row.id);
    for (auto it = repayments.crbegin(); it != repayments.crend(); ++it)
        out.repayments << LocalFigures::repayment(s, **it);
    return out;
}

QCoro::Task<QList<Loan>> LocalChamaRepository::loans(std::optional<QString> status) {
    const auto s = load();
    const QString filter = status.value_or(QString());
    const QList<Loan>& loans = s->kept().loans();
    QList<Loan> out;
    for (auto it = loans.crbegin(); it != loans.crend(); ++it) {
        // Brought up to the snapshot's time before filtering, because whether a loan is overdue
        // depends on the current time and the kept figures may have been worked out earlier.
        Loan loan = LocalFigures::dueAsOf(*it, s->now);
        // No filter, or a word other than these three, keeps every loan.
        const bool keep = filter == QLatin1String("open")      ? loan.isOpen
                          : filter == QLatin1String("overdue") ? loan.overdue
                          : filter == QLatin1String("closed")  ? !loan.isOpen
                                                               : true;
        if (keep)
            out << std::move(loan);
    }
    co_return out;
}

QCoro::Task<LoanDetail> LocalChamaRepository::loan(qint64 id) {
    const auto s = load();
    co_return loanDetail(*s, id);
}

QCoro::Task<LoanDetail> LocalChamaRepository::myLoan(qint64 id) {
    const auto s = load();
    co_return loanDetail(*s, id);
}

QCoro::Task<Loan> LocalChamaRepository::repay(qint64 id, RepaymentInput input) {
    WriteTurn::Awaiter turn = writeTurn();
    co_await turn;
    const auto s = load();
    s->require(QStringLiteral("canManageLoans"), QStringLiteral("the treasurer"));
    const LoanRow& row = s->loan(id);
    const Loan loan = LocalFigures::loan(*s, row);
    if (!loan.isOpen)
        throw notOpen(row.code);
    LocalInput::requireAmount(input.amount);
    // Paying exactly the balance is allowed: with 1070 outstanding, 1070 passes and 1100 is
    // refused.
    if (!amounts::atLeast(loan.balance, input.amount))
        throw ApiException(QStringLiteral("That is more than the balance of ") +
                               Fmt::money(loan.balance, s->currency) + QLatin1Char('.'),
                           422);
    LocalInput::requireDay(input.paidOn, QStringLiteral("Enter the date it was paid."));

    {
        // The block ends the transaction before the snapshot is loaded again below.
        StoreTransaction transaction(*m_store);
        m_store->insert(
            QStringLiteral("repayments"),
            {{QStringLiteral("code"), Exchange::newAppKey(entity(QStringLiteral("repayments")), *m_clock)},
             {QStringLiteral("loanCode"), row.code},
             {QStringLiteral("amount"), input.amount},
             {QStringLiteral("paidOn"), LocalValue::day(input.paidOn)},
             {QStringLiteral("notes"), input.notes ? QVariant(*input.notes) : QVariant()},
             {QStringLiteral("updatedAt"), stamp()}});
        // The same comparison the other way round. Since larger payments were refused above, it
        // holds only when the payment matches the balance: of 1070 outstanding, paying 1070 closes
        // the loan and paying 500 leaves the status alone. It shares the transaction, so a final
        // repayment is not stored without the new status.
        if (amounts::atLeast(input.amount, loan.balance))
            m_store->update(QStringLiteral("loans"), QStringLiteral("code"), row.code,
                            {{QStringLiteral("status"), QStringLiteral("Fully Paid")},
                             {QStringLiteral("updatedAt"), stamp()}});
        transaction.commit();
    }

    // The first snapshot was taken before the repayment, so its figures would still show the old
    // balance.
    const auto after = load();
    co_return LocalFigures::loan(*after, after->loan(id));
}

QCoro::Task<Loan> LocalChamaRepository::rollOver(qint64 id) {
    WriteTurn::Awaiter turn = writeTurn();
    co_await turn;
    const auto s = load();
    s->require(QStringLiteral("canManageLoans"), QStringLiteral("the treasurer"));
    const LoanRow& row = s->loan(id);
    const Loan old = LocalFigures::loan(*s, row);
    if (!old.isOpen)
        throw notOpen(row.code);
    if (old.balance <= 0)
        throw ApiException(row.code + QStringLiteral(" has no outstanding balance to roll over."), 422);

    // The new loan starts from the balance rounded up to a multiple of 5, so 1072 becomes 1075 and
    // 1070 stays as it is.
    const double base = amounts::roundUpToMultiple(old.balance, 5);
    // Meeting the minimum repayment earns the reducing-balance rate; missing it brings the penalty
    // rate. The same flag picks the rate, the wording of the notes and the kind of the new loan.
    const bool reducing = old.metMinimum;
    // There is no fallback to the rules as there is when disbursing: without an active rate of the
    // right kind the roll-over stops before anything is written.
    const std::optional<InterestRate> rate = s->rate(reducing);
    if (!rate)
        throw ApiException(
            QStringLiteral("There is no active ") +
                (reducing ? QStringLiteral("reducing-balance") : QStringLiteral("initial / penalty")) +
                QStringLiteral(" interest rate. Ask the administrator to add one."),
            422);

    // The new loan follows on from the old due date, whatever day it is rolled over. One due on 10
    // March and rolled over on 15 March runs from 10 March to 10 April. Today is used only when
    // there is no due date.
    const QDate start = row.dueDate ? row.dueDate->date() : s->now.date();
    const QString code = Exchange::newAppKey(entity(QStringLiteral("loans")), *m_clock);
    const QString notes =
        QStringLiteral("Base: ") + Fmt::count(base) + QStringLiteral(" rolled from ") + row.code +
        QStringLiteral(". ") +
        (reducing ? QStringLiteral("Minimum repayment met - reducing-balance rate.")
                  : QStringLiteral("Missed minimum repayment (") + Fmt::count(old.totalRepaid) +
                        QStringLiteral(" paid of ") + Fmt::count(old.minimumDue) +
                        QStringLiteral(" due) - penalty rate."));

    {
        StoreTransaction transaction(*m_store);
        // No new money is paid out, so the fresh disbursement is zero although the amount is not.
        // The interest is worked out on the rounded base.
        m_store->insert(QStringLiteral("loans"),
                        {{QStringLiteral("code"), code},
                         {QStringLiteral("memberNumber"), s->member(row.memberId).memberNumber},
                         {QStringLiteral("amount"), base},
                         {QStringLiteral("interestRate"), rate->rate},
                         {QStringLiteral("interest"), amounts::roundToUnits(base * rate->rate)},
                         {QStringLiteral("penaltyFine"), 0.0},
                         {QStringLiteral("freshDisbursement"), 0.0},
                         {QStringLiteral("rolledAmount"), 0.0},
                         {QStringLiteral("dateIssued"), LocalValue::day(start)},
                         {QStringLiteral("dueDate"), LocalValue::day(LocalMonths::add(start, 1))},
                         {QStringLiteral("status"), QStringLiteral("Active")},
                         {QStringLiteral("reducing"), reducing},
                         {QStringLiteral("notes"), notes},
                         {QStringLiteral("updatedAt"), stamp()}});
        // Adds the exact balance, not the rounded base, to what the row already held as rolled.
        // Closing the old loan in the same transaction keeps the debt from standing in both loans.
        m_store->update(QStringLiteral("loans"), QStringLiteral("code"), row.code,
                        {{QStringLiteral("status"), QStringLiteral("Rolled Over")},
                         {QStringLiteral("rolledAmount"), row.rolledAmount + old.balance},
                         {QStringLiteral("updatedAt"), stamp()}});
        transaction.commit();
    }

    const auto after = load();
    // The id of the inserted loan is not known here, so it is found by its code.
    const LoanRow* created = after->loanByCode(code);
    if (!created)
        throw ApiException(QStringLiteral("Loan not found."), 404);
    co_return LocalFigures::loan(*after, *created);
}

QCoro::Task<void> LocalChamaRepository::saveInterestRate(std::optional<qint64> id, InterestRateInput input) {
    WriteTurn::Awaiter turn = writeTurn();
    co_await turn;
    const auto s = load();
    s->requireAdmin();
    // The rate is a fraction, so 7% arrives as 0.07. Written as a negated range so that NaN, which
    // fails every comparison, is refused too.
    if (!(input.rate > 0 && input.rate <= 1))
        throw ApiException(QStringLiteral("Enter the monthly rate, e.g. 7 for 7%."), 422);

    // Changes are made on a copy, because the whole list is written back at the end.
    QList<InterestRate> rates = s->rates;
    if (id) {
        bool found = false;
        for (InterestRate& r : rates)
            if (r.id == *id) {
                // A rate never changes kind; its own name is not kept in the stored list.
                r = InterestRate{r.id, input.rate, r.isReducing, input.isActive, std::nullopt};
                found = true;
            }
        if (!found)
            throw ApiException(QStringLiteral("Rate not found."), 404);
    } else {
        // A new rate takes the highest id plus one: 6 after 1, 2 and 5, and 1 in an empty list. It
        // starts active whatever the input says.
        qint64 highest = 0;
        for (const InterestRate& r : rates)
            highest = std::max(highest, r.id);
        rates << InterestRate{highest + 1, input.rate, input.isReducing, true, std::nullopt};
    }

    Json list = Json::array();
    for (const InterestRate& r : rates)
        list.push_back(r.toJson());
    m_store->setMeta(QStringLiteral("rates"), QString::fromStdString(list.dump()));
    co_return;
}

QCoro::Task<void> LocalChamaRepository::updateRules(Json values) {
    WriteTurn::Awaiter turn = writeTurn();
    co_await turn;
    const auto s = load();
    s->requireAdmin();

    // Starts from the stored rules, so keys that are not sent keep their values. A null also means
    // no change and does not clear the rule.
    Json rules = s->rulesJson;
    if (values.is_object())
        for (auto it = values.begin(); it != values.end(); ++it)
            if (!it->is_null())
                rules[it.key()] = *it;
    // The rates are derived from the rate list at every load; a copy here would go stale.
    for (const char* key : {"reducingBalanceRate", "initialPenaltyRate", "interestRates"})
        rules.erase(key);

    // The checks run on the merged rules, so they also cover stored values that this call did not
    // send.
    if (ruleNumber(rules, "monthlyContribution", 0) < 0)
        throw ApiException(QStringLiteral("The monthly contribution cannot be negative."), 422);
    // Fractions are cut off before the range check: 31.9 counts as 31 and passes, while 0.5 counts
    // as 0 and is refused.
    const double dueDay = std::trunc(ruleNumber(rules, "contributionDueDay", 25));
    if (dueDay < 1 || dueDay > 31)
        throw ApiException(QStringLiteral("The due day is a day of the month (1-31)."), 422);

    m_store->setMeta(QStringLiteral("rules"), QString::fromStdString(rules.dump()));
    co_return;
}

} // namespace vorimo
