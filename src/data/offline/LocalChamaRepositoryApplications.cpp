// Loan applications of the offline repository: applying, deciding and disbursing into a loan.
#include "data/offline/LocalChamaRepository.h"

#include "data/errors/ApiException.h"
#include "data/exchange/Exchange.h"
#include "data/offline/LocalFigures.h"
#include "data/offline/LocalInput.h"
#include "data/offline/LocalLookup.h"
#include "data/offline/LocalMonths.h"
#include "data/offline/LocalRecords.h"
#include "data/offline/LocalRequests.h"
#include "data/offline/LocalValue.h"
#include "data/store/EntityDef.h"
#include "data/util/Money.h"

#include <QHash>

#include <algorithm>
#include <limits>

namespace vorimo {
namespace {

using namespace Qt::Literals::StringLiterals;

// Takes a loan application from request to loan: a linked member submits it, an officer decides
// it, and disbursing turns an approved one into a loan row. Each write awaits its turn before it
// loads the snapshot, so its checks run on data read after the turn was gained. The status is the
// thread between the calls, from Submitted through the decision to Disbursed, and rows are written
// by code although callers pass ids. Listing only reads, so it takes no turn.
const QString kApplications = u"loanApplications"_s;

const ApplicationRow& findApplication(const LocalSnapshot& s, qint64 id) {
    return LocalLookup::byId(s.applications, id, u"Application not found."_s);
}

} // namespace

QCoro::Task<QList<LoanApplication>> LocalChamaRepository::applications() {
    const auto s = load();
    // One applicant's figures serve all of the applicant's applications.
    QHash<qint64, Member> applicants;
    QList<LoanApplication> out;
    out.reserve(s->applications.size());
    // Walks the rows backwards, so the last application in the snapshot heads the list.
    for (auto it = s->applications.crbegin(); it != s->applications.crend(); ++it) {
        // The iterator is used up within the same pass, because a later insert may rehash the
        // table and invalidate it.
        auto applicant = applicants.constFind(it->memberId);
        if (applicant == applicants.cend())
            applicant = applicants.insert(it->memberId, LocalFigures::member(*s, s->member(it->memberId)));
        out << LocalRecords::application(*it, *applicant);
    }
    co_return out;
}

QCoro::Task<void> LocalChamaRepository::decideApplication(qint64 id, bool approve,
                                                          std::optional<QString> notes) {
    WriteTurn::Awaiter turn = writeTurn();
    co_await turn;
    const auto s = load();
    s->require(u"canApproveLoans"_s, u"the chairperson or the treasurer"_s);
    const ApplicationRow& application = findApplication(*s, id);
    // Runs before the update, so an exception thrown by the check leaves the application as it
    // was.
    LocalRequests::checkDecision(application.code, application.status, approve, notes);
    m_store->update(kApplications, u"code"_s, application.code,
                    LocalRequests::decision(approve, notes, stamp()));
    co_return;
}

QCoro::Task<void> LocalChamaRepository::disburseApplication(qint64 id) {
    WriteTurn::Awaiter turn = writeTurn();
    co_await turn;
    const auto s = load();
    s->require(u"canDisburseLoans"_s, u"the treasurer"_s);
    const ApplicationRow& application = findApplication(*s, id);
    // The update at the end sets Disbursed, so a second call for the same application stops here
    // instead of paying out a second loan.
    if (application.status != QLatin1String("Approved"))
        throw ApiException(u"Approve "_s + application.code + u" before disbursing it."_s, 422);

    const QDate today = s->now.date();
    const QString code = Exchange::newAppKey(entity(u"loans"_s), *m_clock);
    const bool reducing = application.reducing.value_or(false);
    // The rate agreed in the application wins, then the active rate that is not reducing-balance,
    // and last the rate in the rules. An application made without a choice has a null reducing
    // flag as well, which reads as false above and so matches the second case.
    double rate = s->rules.initialPenaltyRate;
    if (application.interestRate)
        rate = *application.interestRate;
    else if (const auto current = s->rate(false))
        rate = current->rate;
    // Clamped before the cast, since a count beyond int would otherwise wrap: 5000000000 becomes
    // 2147483647 and not 705032704.
    const int months = int(std::clamp<qint64>(application.months, std::numeric_limits<int>::min(),
                                              std::numeric_limits<int>::max()));

    // The loan and the change to its application must be stored together. If only the loan were
    // stored, the application would still be Approved and could be disbursed again.
    StoreTransaction transaction(*m_store);
    // The whole amount counts as fresh disbursement because all of it is new money, unlike in a
    // roll-over. The interest is the amount times the rate, so 10000 at 0.07 gives 700; the months
    // only move the due date.
    m_store->insert(u"loans"_s,
                    {{u"code"_s, code},
                     {u"memberNumber"_s, s->member(application.memberId).memberNumber},
                     {u"amount"_s, application.amount},
                     {u"interestRate"_s, rate},
                     {u"interest"_s, amounts::roundToUnits(application.amount * rate)},
                     {u"penaltyFine"_s, 0.0},
                     {u"freshDisbursement"_s, application.amount},
                     {u"rolledAmount"_s, 0.0},
                     {u"dateIssued"_s, LocalValue::day(today)},
                     {u"dueDate"_s, LocalValue::day(LocalMonths::add(today, months))},
                     {u"status"_s, u"Active"_s},
                     {u"reducing"_s, reducing},
                     {u"notes"_s, u"From application "_s + application.code + u": "_s + application.purpose},
                     {u"updatedAt"_s, stamp()}});
    // The code generated above goes into both rows, which is what links the application to its
    // loan.
    m_store->update(kApplications, u"code"_s, application.code,
                    {{u"status"_s, u"Disbursed"_s}, {u"loanCode"_s, code}, {u"updatedAt"_s, stamp()}});
    transaction.commit();
    co_return;
}

QCoro::Task<void> LocalChamaRepository::applyForLoan(LoanApplicationInput input) {
    WriteTurn::Awaiter turn = writeTurn();
    co_await turn;
    const auto s = load();
    // The applicant is taken from the login and never from the input, so nobody applies here in
    // another member's name.
    const qint64 me = LocalRequests::linkedMember(*s);
    LocalInput::requireAmount(input.amount);
    if (input.months < 1)
        throw ApiException(u"Repay over at least one month."_s, 422);
    // The length is measured after trimming, so two letters padded with spaces are still refused.
    const QString purpose = input.purpose.trimmed();
    if (purpose.size() < 3)
        throw ApiException(u"Say what the loan is for."_s, 422);
    // Stays empty when no rate was chosen. Null is then stored for both the rate and the reducing
    // flag, and disburseApplication picks the rate.
    std::optional<InterestRate> rate;
    if (input.interestRateId) {
        // A rate that is no longer active is refused just like an unknown id.
        const auto found = std::find_if(s->rates.cbegin(), s->rates.cend(), [&](const InterestRate& r) {
            return r.id == *input.interestRateId && r.isActive;
        });
        if (found == s->rates.cend())
            throw ApiException(u"Choose one of the group's interest rates."_s, 422);
        // The values of the rate are stored, not its id, so later changes to the rate list do not
        // alter this application.
        rate = *found;
    }

    m_store->insert(kApplications, {{u"code"_s, Exchange::newAppKey(entity(kApplications), *m_clock)},
                                    {u"memberNumber"_s, s->member(me).memberNumber},
                                    {u"amount"_s, input.amount},
                                    {u"months"_s, input.months},
                                    {u"purpose"_s, purpose},
                                    {u"appliedOn"_s, LocalValue::day(s->now.date())},
                                    {u"status"_s, u"Submitted"_s},
                                    {u"interestRate"_s, rate ? QVariant(rate->rate) : QVariant()},
                                    {u"reducing"_s, rate ? QVariant(rate->isReducing) : QVariant()},
                                    {u"updatedAt"_s, stamp()}});
    co_return;
}

} // namespace vorimo
