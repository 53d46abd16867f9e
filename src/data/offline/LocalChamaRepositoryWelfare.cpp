// Welfare claims of the offline repository: claiming within the group's limit and deciding.
#include "data/offline/LocalChamaRepository.h"

#include "data/errors/ApiException.h"
#include "data/exchange/Exchange.h"
#include "data/offline/LocalInput.h"
#include "data/offline/LocalLookup.h"
#include "data/offline/LocalRecords.h"
#include "data/offline/LocalRequests.h"
#include "data/offline/LocalValue.h"
#include "data/store/EntityDef.h"
#include "data/util/Fmt.h"

namespace vorimo {
namespace {

using namespace Qt::Literals::StringLiterals;

const QString kClaims = u"welfareClaims"_s;

} // namespace

// Lists the claims in reverse store order, so the row added last comes first.
QCoro::Task<QList<WelfareClaim>> LocalChamaRepository::welfare() {
    const auto s = load();
    QList<WelfareClaim> out;
    out.reserve(s->claims.size());
    for (auto it = s->claims.crbegin(); it != s->claims.crend(); ++it)
        out << LocalRecords::claim(*s, *it);
    co_return out;
}

// Approves or rejects one claim. The decision is checked against the claim's current status before
// any value is built, and it is read after the write turn has come, so an earlier decision is
// already visible here.
QCoro::Task<void> LocalChamaRepository::decideWelfare(qint64 id, bool approve, std::optional<QString> notes) {
    WriteTurn::Awaiter turn = writeTurn();
    co_await turn;
    const auto s = load();
    s->require(u"canApproveWelfare"_s, u"the chairperson or the treasurer"_s);
    const ClaimRow& claim = LocalLookup::byId(s->claims, id, u"Claim not found."_s);
    LocalRequests::checkDecision(claim.code, claim.status, approve, notes);
    Row values = LocalRequests::decision(approve, notes, stamp());
    // Approval grants the full amount asked for: a claim of 3000 stores 3000 when approved and 0
    // when rejected. There is no partial approval.
    values.insert(u"amountApproved"_s, approve ? claim.amountRequested : 0.0);
    m_store->update(kClaims, u"code"_s, claim.code, values);
    co_return;
}

// Files a claim for the member linked to the signed-in login; the input has no say in whose claim
// it is.
QCoro::Task<void> LocalChamaRepository::claimWelfare(WelfareClaimInput input) {
    WriteTurn::Awaiter turn = writeTurn();
    co_await turn;
    const auto s = load();
    const qint64 me = LocalRequests::linkedMember(*s);
    LocalInput::requireAmount(input.amount);
    // A limit of zero or less means there is none. With a limit of 5000, a claim of exactly 5000
    // passes and 5000.01 is refused.
    const double limit = s->rules.welfareClaimLimit;
    if (limit > 0 && input.amount > limit)
        throw ApiException(u"The group pays up to "_s + Fmt::money(limit, s->currency) + u" a claim."_s, 422);
    // Type ids are places in the group's type list counted from 1. With three types, id 3 reads
    // index 2, while 0 and 4 fall back to Other. The range test must come before at(), which needs
    // a valid index.
    const bool known = input.typeId >= 1 && input.typeId <= s->welfareTypes.size();
    const QString type = known ? s->welfareTypes.at(input.typeId - 1) : u"Other"_s;

    // The type is stored by name, so later changes to the list don't alter this claim. Submitted
    // is the status the dashboard counts as pending.
    m_store->insert(kClaims, {{u"code"_s, Exchange::newAppKey(entity(kClaims), *m_clock)},
                              {u"memberNumber"_s, s->member(me).memberNumber},
                              {u"type"_s, type},
                              {u"description"_s, input.description.trimmed()},
                              {u"amountRequested"_s, input.amount},
                              {u"amountApproved"_s, 0.0},
                              {u"status"_s, u"Submitted"_s},
                              {u"submittedOn"_s, LocalValue::day(s->now.date())},
                              {u"updatedAt"_s, stamp()}});
    co_return;
}

} // namespace vorimo
