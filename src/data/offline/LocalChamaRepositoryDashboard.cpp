// The officers' dashboard, the member's home summary and member profiles of the offline repository.
#include "data/offline/LocalChamaRepository.h"

#include "data/errors/ApiException.h"
#include "data/offline/LocalDashboardFigures.h"
#include "data/offline/LocalFigures.h"
#include "data/offline/LocalKeptFigures.h"
#include "data/offline/LocalMerryGoRound.h"
#include "data/offline/LocalRecords.h"
#include "data/offline/LocalRequests.h"

namespace vorimo {
namespace {

using namespace Qt::Literals::StringLiterals;

} // namespace

// Builds read-only views, each from a single snapshot, so the parts of one answer agree with each
// other. The dashboard starts from loans and rows kept with the snapshot and passes the snapshot's
// time along for the figures that depend on it. The home summary is built around the member linked
// to the login, while a profile is built only after the access check. Nothing is written, so no
// write turn is awaited.
QCoro::Task<Dashboard> LocalChamaRepository::dashboard() {
    const auto s = load();
    const QList<Loan>& loans = s->kept().loans();
    const LocalDashboardRows& rows = s->kept().dashboard();

    Dashboard out;
    out.figures = LocalDashboardFigures::figures(rows, loans, s->now);
    out.cashFlow = LocalDashboardFigures::cashFlow(rows, s->now.date());
    // These are positions in the loan list, not loan ids, so they are only valid with the list of
    // the same snapshot.
    for (const qsizetype at : rows.dueSoonAt)
        out.dueSoon << LocalFigures::dueAsOf(loans.at(at), s->now);
    out.rotation = rows.rotation;
    out.recentContributions = rows.recentContributions;
    co_return out;
}

QCoro::Task<MySummary> LocalChamaRepository::mySummary() {
    const auto s = load();
    const qint64 me = LocalRequests::linkedMember(*s);

    MySummary out;
    out.profile = LocalRecords::profile(*s, me);
    const Rotation rotation = LocalMerryGoRound::rotation(*s);
    out.cycle = rotation.cycle;
    // A member who is not in the rotation matches nothing, and the turns and the owed flag keep
    // their initial values.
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
