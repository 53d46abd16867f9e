// Welfare claims of the offline repository: claiming within the group's limit and deciding.
#include "data/repositories/LocalChamaRepository.h"

#include "core/network/ApiException.h"
#include "core/utils/Fmt.h"
#include "data/exchange/Exchange.h"
#include "data/local/EntityDef.h"
#include "data/repositories/LocalInput.h"
#include "data/repositories/LocalRecords.h"
#include "data/repositories/LocalValue.h"

#include <cmath>

namespace vorimo {
namespace {

using namespace Qt::Literals::StringLiterals;

const QString kClaims = u"welfareClaims"_s;

// Searches the snapshot's list from the start. The reference points into that list, so the caller
// must hold the snapshot for as long as it uses the claim. A claim whose member number names no
// member is not in the list and gives the 404 too.
const ClaimRow& findClaim(const LocalSnapshot& s, qint64 id) {
    for (const ClaimRow& c : s.claims)
        if (c.id == id)
            return c;
    throw ApiException(u"Claim not found."_s, 404);
}

} // namespace

QCoro::Task<QList<WelfareClaim>> LocalChamaRepository::welfare() {
    const auto s = load();
    QList<WelfareClaim> out;
    out.reserve(s->claims.size());
    // Claims are held by ascending id, so walking backwards puts the highest id first.
    for (auto it = s->claims.crbegin(); it != s->claims.crend(); ++it)
        out << LocalRecords::claim(*s, *it);
    co_return out;
}

QCoro::Task<void> LocalChamaRepository::decideWelfare(qint64 id, bool approve, std::optional<QString> notes) {
    const auto s = load();
    // The right is checked before the lookup, so a login without it gets 403 whether or not the
    // claim exists.
    s->require(u"canApproveWelfare"_s, u"the chairperson or the treasurer"_s);
    const ClaimRow& claim = findClaim(*s, id);
    // Only a claim still "Submitted" passes, so a second decision can't overwrite the first.
    if (claim.status != QLatin1String("Submitted"))
        throw ApiException(claim.code + u" has already been decided."_s, 422);
    if (!approve && notes.value_or(QString()).trimmed().isEmpty())
        throw ApiException(u"Give a reason for rejecting."_s, 422);
    // Approval grants the full request: 3000 asked gives 3000 approved, while rejection stores 0.
    // Notes are trimmed only for the check above and are stored as typed, or as NULL when none
    // were given.
    m_store->update(kClaims, u"code"_s, claim.code,
                    {{u"status"_s, approve ? u"Approved"_s : u"Rejected"_s},
                     {u"amountApproved"_s, approve ? claim.amountRequested : 0.0},
                     {u"decisionNotes"_s, LocalInput::orNull(notes)},
                     {u"updatedAt"_s, stamp()}});
    co_return;
}

QCoro::Task<void> LocalChamaRepository::claimWelfare(WelfareClaimInput input) {
    const auto s = load();
    const std::optional<qint64> me = s->myId();
    if (!me)
        throw ApiException(u"Your account is not linked to a member."_s, 403);
    // The negated comparison also refuses NaN, which is not above zero; infinity passes it and is
    // stopped by the second test.
    if (!(input.amount > 0) || !std::isfinite(input.amount))
        throw ApiException(u"Enter an amount above zero."_s, 422);
    const double limit = s->rules.welfareClaimLimit;
    // A limit of zero or less means no cap. With a limit of 5000, a claim of 5000 passes and 5001
    // is refused.
    if (limit > 0 && input.amount > limit)
        throw ApiException(u"The group pays up to "_s + Fmt::money(limit) + u" a claim."_s, 422);
    // The type id is a position counted from one: with three types, 3 picks the last, while 0 or 4
    // falls back to "Other".
    const bool known = input.typeId >= 1 && input.typeId <= s->welfareTypes.size();
    const QString type = known ? s->welfareTypes.at(input.typeId - 1) : u"Other"_s;

    // The claim starts as "Submitted", the one status decideWelfare accepts, with nothing approved
    // yet.
    m_store->insert(kClaims, {{u"code"_s, Exchange::newAppKey(entity(kClaims), *m_clock)},
                              {u"memberNumber"_s, s->member(*me).memberNumber},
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
