// The merry-go-round page and its payouts in the offline repository.
#include "data/offline/LocalChamaRepository.h"

#include "data/errors/ApiException.h"
#include "data/exchange/Exchange.h"
#include "data/offline/LocalInput.h"
#include "data/offline/LocalMerryGoRound.h"
#include "data/offline/LocalValue.h"
#include "data/store/EntityDef.h"

#include <algorithm>

namespace vorimo {
namespace {

using namespace Qt::Literals::StringLiterals;

const QString kPayouts = u"payouts"_s;

// Shared permission check of the three methods that write payouts. They call it right after
// loading, before looking at the input or the payout.
void requirePayouts(const LocalSnapshot& s) {
    s.require(u"canManagePayouts"_s, u"the treasurer"_s);
}

} // namespace

// Builds the merry-go-round page from one snapshot: paid payouts in reverse store order, scheduled
// ones by date, the rotation, and the totals.
QCoro::Task<ChamaPage> LocalChamaRepository::chama() {
    const auto s = load();
    QList<const PayoutRow*> paid; // newest first
    QList<const PayoutRow*> scheduled;
    for (auto it = s->payouts.crbegin(); it != s->payouts.crend(); ++it)
        if (!it->scheduled)
            paid << &*it;
    for (const PayoutRow& p : s->payouts)
        if (p.scheduled)
            scheduled << &p;
    // By planned date, undated last; equal dates keep store order.
    static const QDateTime undated(QDate(2100, 1, 1), QTime(0, 0));
    // The sort has to be stable for payouts of the same date to keep their store order. The date
    // standing in for a missing one only serves the comparison and is not written to the row.
    std::stable_sort(scheduled.begin(), scheduled.end(), [](const PayoutRow* a, const PayoutRow* b) {
        return a->paidOn.value_or(undated) < b->paidOn.value_or(undated);
    });

    ChamaPage page;
    page.payouts = LocalMerryGoRound::records(*s, paid);
    page.scheduled = LocalMerryGoRound::records(*s, scheduled);
    page.rotation = LocalMerryGoRound::rotation(*s);
    for (const PayoutRow& p : s->payouts)
        if (!p.scheduled) {
            // Amounts and service fees are totalled apart, so netPaid does not include the fees.
            // Scheduled payouts count in neither.
            page.netPaid += p.amount;
            page.fees += p.serviceFee;
        }
    co_return page;
}

// Adds a payout, or edits one when an id is given. Permission, amount, date and member are checked
// for both cases before anything is written.
QCoro::Task<void> LocalChamaRepository::savePayout(std::optional<qint64> id, PayoutInput input) {
    WriteTurn::Awaiter turn = writeTurn();
    co_await turn;
    const auto s = load();
    requirePayouts(*s);
    LocalInput::requireAmount(input.amount);
    LocalInput::requireDay(input.paidOn, u"Enter the date of the payout."_s);
    const MemberRow& member = s->member(input.memberId);

    // The month is taken from the payout date, so the two can't disagree: 14 March stores 3. The
    // dashboard's cash flow places payouts by this number.
    Row values{{u"memberNumber"_s, member.memberNumber},
               {u"month"_s, input.paidOn.month()},
               {u"amount"_s, input.amount},
               {u"serviceFee"_s, input.serviceFee},
               {u"paidOn"_s, LocalValue::day(input.paidOn)},
               {u"notes"_s, LocalInput::trimmedOrNull(input.notes)},
               {u"updatedAt"_s, stamp()}};

    if (id) {
        // An edit keeps the payout's code and status and never consults the rotation.
        const PayoutRow& payout = LocalMerryGoRound::find(*s, *id);
        // The values hold neither code nor status at this point, so a scheduled payout stays
        // scheduled after an edit.
        m_store->update(kPayouts, u"code"_s, payout.code, values);
        co_return;
    }

    // The turn check applies to a new payout that is paid at once. Scheduling one skips it, and so
    // does force, which lets the caller repeat a refused payout on purpose.
    if (!input.scheduled && !input.force) {
        const Rotation rotation = LocalMerryGoRound::rotation(*s);
        const auto entry = std::find_if(rotation.members.cbegin(), rotation.members.cend(),
                                        [&](const RotationMember& m) { return m.memberId == member.id; });
        // Refused with 409 when the member is in the rotation, is not owed a turn, and somebody
        // else is. If nobody is owed one, or the member isn't in the rotation, the payout goes
        // through.
        if (entry != rotation.members.cend() && !entry->isOwed && !rotation.owed.isEmpty())
            throw ApiException(member.name +
                                   u" has already had more turns than others. Still owed a turn: "_s +
                                   rotation.owed.join(u", "_s) + u'.',
                               409);
    }
    // The app key given here is what deletePayout later looks for to tell whether a paid payout
    // may be removed locally.
    values.insert(u"code"_s, Exchange::newAppKey(entity(kPayouts), *m_clock));
    values.insert(u"status"_s, input.scheduled ? u"Scheduled"_s : u"Paid"_s);
    m_store->insert(kPayouts, values);
    co_return;
}

// Turns a scheduled payout into a paid one. Its amount, fee and notes stay, while the planned date
// gives way to today: one planned for 28 March and paid on 2 April is stored with month 4.
QCoro::Task<void> LocalChamaRepository::payPayout(qint64 id) {
    WriteTurn::Awaiter turn = writeTurn();
    co_await turn;
    const auto s = load();
    requirePayouts(*s);
    const PayoutRow& payout = LocalMerryGoRound::find(*s, id);
    if (!payout.scheduled)
        throw ApiException(payout.code + u" is already paid."_s, 422);
    // Day and month both come from the snapshot's single time, so they agree even if midnight
    // passes during the call.
    const QDate today = s->now.date();
    m_store->update(kPayouts, u"code"_s, payout.code,
                    {{u"status"_s, u"Paid"_s},
                     {u"paidOn"_s, LocalValue::day(today)},
                     {u"month"_s, today.month()},
                     {u"updatedAt"_s, stamp()}});
    co_return;
}

// Removes a payout. A scheduled one can go whatever its code, while a paid one must still carry an
// app key.
QCoro::Task<void> LocalChamaRepository::deletePayout(qint64 id) {
    WriteTurn::Awaiter turn = writeTurn();
    co_await turn;
    const auto s = load();
    requirePayouts(*s);
    const PayoutRow& payout = LocalMerryGoRound::find(*s, id);
    // A paid payout the server already knows would come back with the next sync.
    if (!payout.scheduled && !Exchange::isAppKey(payout.code))
        throw ApiException(payout.code + u" is on the server's books - delete it there, then sync."_s, 422);
    m_store->remove(kPayouts, u"code"_s, payout.code);
    co_return;
}

} // namespace vorimo
