// The officers' dashboard, the member's home summary and member profiles of the offline repository.
#include "data/offline/LocalChamaRepository.h"

#include "data/errors/ApiException.h"
#include "data/offline/LocalDashboardFigures.h"
#include "data/offline/LocalFigures.h"
#include "data/offline/LocalMerryGoRound.h"
#include "data/offline/LocalRecords.h"
#include "data/offline/LocalRequests.h"

#include <algorithm>

namespace vorimo {
namespace {

using namespace Qt::Literals::StringLiterals;

constexpr qsizetype kDueSoon = 6;
constexpr qsizetype kRecent = 8;

} // namespace

QCoro::Task<Dashboard> LocalChamaRepository::dashboard() {
    const auto s = load();
    QList<Loan> loans;
    loans.reserve(s->loans.size());
    for (const LoanRow& l : s->loans)
        loans << LocalFigures::loan(*s, l);

    Dashboard out;
    out.figures = LocalDashboardFigures::figures(*s, loans);
    out.cashFlow = LocalDashboardFigures::cashFlow(*s);

    // Earliest due first, undated last; equal dates keep store order.
    static const QDateTime undated(QDate(2100, 1, 1), QTime(0, 0));
    QList<const Loan*> open;
    for (const Loan& l : std::as_const(loans))
        if (l.isOpen)
            open << &l;
    std::stable_sort(open.begin(), open.end(), [](const Loan* a, const Loan* b) {
        return a->dueDate.value_or(undated) < b->dueDate.value_or(undated);
    });
    for (const Loan* l : open.first(std::min(open.size(), kDueSoon)))
        out.dueSoon << *l;

    out.rotation = LocalMerryGoRound::rotation(*s);

    // Latest payment first; payments of the same date keep store order.
    QList<const ContributionRow*> paid;
    for (const ContributionRow& c : s->contributions)
        if (c.paidOn)
            paid << &c;
    std::stable_sort(paid.begin(), paid.end(), [](const ContributionRow* a, const ContributionRow* b) {
        return *a->paidOn > *b->paidOn;
    });
    for (const ContributionRow* c : paid.first(std::min(paid.size(), kRecent)))
        out.recentContributions << LocalFigures::contribution(*s, *c);
    co_return out;
}

QCoro::Task<MySummary> LocalChamaRepository::mySummary() {
    const auto s = load();
    const qint64 me = LocalRequests::linkedMember(*s);

    MySummary out;
    out.profile = LocalRecords::profile(*s, me);
    const Rotation rotation = LocalMerryGoRound::rotation(*s);
    out.cycle = rotation.cycle;
    for (const RotationMember& m : rotation.members)
        if (m.memberId == me) {
            out.myTurns = m.turns;
            out.isOwed = m.isOwed;
        }
    // The earliest-created scheduled meeting, not the earliest-dated.
    for (const MeetingRow& m : s->meetings)
        if (m.status == QLatin1String("Scheduled")) {
            out.nextMeeting = LocalRecords::meeting(m);
            break;
        }
    out.rules = s->rules;
    co_return out;
}

QCoro::Task<MemberProfile> LocalChamaRepository::member(qint64 id) {
    const auto s = load();
    // A member sees only the member's own profile; a login without a member sees none.
    if (!s->isOfficer() && s->myId() != id)
        throw ApiException(u"Not found."_s, 404);
    co_return LocalRecords::profile(*s, id);
}

} // namespace vorimo
