/*
 * Derives turns, owed members and round numbers from a snapshot's payouts. Scheduled payouts count
 * neither as turns nor as rounds. records() takes its numbers from the snapshot's kept rounds,
 * which are made by rounds() on first use.
 */
#include "data/offline/LocalMerryGoRound.h"

#include "data/offline/LocalFigures.h"
#include "data/offline/LocalKeptFigures.h"
#include "data/offline/LocalLookup.h"

#include <algorithm>

namespace vorimo::LocalMerryGoRound {

Rotation rotation(const LocalSnapshot& s) {
    Rotation out;
    qint64 highest = 0;
    for (const MemberRow& m : s.members) {
        if (m.status.toLower() != QLatin1String("active"))
            continue;
        qint64 turns = 0;
        for (const PayoutRow* p : s.payoutsOf(m.id))
            if (!p->scheduled)
                ++turns;
        highest = std::max(highest, turns);
        out.members << RotationMember{m.id, m.name, turns, false};
    }
    // Starting from highest leaves lowest at 0 when there is no active member, hence cycle 1.
    // Turns of 2, 1 and 2 give highest 2 and lowest 1, so one member is owed and the cycle is 2.
    qint64 lowest = highest;
    for (const RotationMember& m : std::as_const(out.members))
        lowest = std::min(lowest, m.turns);
    for (RotationMember& m : out.members) {
        m.isOwed = m.turns < highest;
        if (m.isOwed)
            out.owed << m.memberName;
    }
    out.cycle = lowest + 1;
    return out;
}

QHash<qint64, qint64> rounds(const LocalSnapshot& s) {
    // An undated payout compares as 1 January 1900, which puts it ahead of later dates.
    static const QDateTime undated(QDate(1900, 1, 1), QTime(0, 0));
    QList<const PayoutRow*> paid;
    paid.reserve(s.payouts.size());
    for (const PayoutRow& p : s.payouts)
        if (!p.scheduled)
            paid << &p;
    std::stable_sort(paid.begin(), paid.end(), [](const PayoutRow* a, const PayoutRow* b) {
        return a->paidOn.value_or(undated) < b->paidOn.value_or(undated);
    });
    QHash<qint64, qint64> out;
    out.reserve(paid.size());
    // Position 0 becomes round 1, so a real round is not 0.
    for (qsizetype i = 0; i < paid.size(); ++i)
        out.insert(paid.at(i)->id, i + 1);
    return out;
}

QList<Payout> records(const LocalSnapshot& s, const QList<const PayoutRow*>& rows) {
    const QHash<qint64, qint64>& roundOf = s.kept().rounds();
    QList<Payout> out;
    out.reserve(rows.size());
    for (const PayoutRow* row : rows) {
        Payout p;
        p.id = row->id;
        // A scheduled payout has no entry in roundOf; looking it up would give round 0 instead of
        // no round.
        if (!row->scheduled)
            p.round = roundOf.value(row->id);
        p.memberId = row->memberId;
        p.code = row->code;
        p.memberName = s.member(row->memberId).name;
        p.amount = row->amount;
        p.serviceFee = row->serviceFee;
        p.paidOn = row->paidOn;
        p.month = LocalFigures::monthName(row->month);
        p.notes = row->notes;
        p.isScheduled = row->scheduled;
        out << std::move(p);
    }
    return out;
}

const PayoutRow& find(const LocalSnapshot& s, qint64 id) {
    return LocalLookup::byId(s.payouts, id, QStringLiteral("Payout not found."));
}

} // namespace vorimo::LocalMerryGoRound
