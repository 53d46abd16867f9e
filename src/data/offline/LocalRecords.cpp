/*
 * Builds display records from a snapshot's typed rows, mostly field by field, with flags compared
 * from the status text. profile() ties them together: it works out the member's figures first,
 * then gathers the member's rows through the snapshot's indexes and passes the figures on to the
 * applications.
 */
#include "data/offline/LocalRecords.h"

#include "data/offline/LocalFigures.h"
#include "data/offline/LocalLookup.h"
#include "data/offline/LocalMerryGoRound.h"
#include "data/util/Money.h"

#include <algorithm>

namespace vorimo::LocalRecords {

// Savings, loan balance and limit are the applicant's present figures, not those of the day of
// applying, because they come from the Member passed in.
LoanApplication application(const ApplicationRow& row, const Member& applicant) {
    LoanApplication out;
    out.id = row.id;
    out.code = row.code;
    out.memberName = applicant.fullName;
    out.amount = row.amount;
    out.months = row.months;
    out.purpose = row.purpose;
    out.appliedOn = row.appliedOn;
    out.statusName = row.status;
    out.decisionNotes = row.decisionNotes;
    out.memberSavings = applicant.totalSaved;
    out.memberLoanBalance = applicant.loanBalance;
    out.loanLimit = applicant.loanLimit;
    // A member without a limit counts as within it; otherwise the limit is compared with the
    // amount applied for.
    out.withinLimit = !applicant.loanLimit || amounts::atLeast(*applicant.loanLimit, row.amount);
    out.isSubmitted = row.status == QLatin1String("Submitted");
    out.isApproved = row.status == QLatin1String("Approved");
    return out;
}

WelfareClaim claim(const LocalSnapshot& s, const ClaimRow& row) {
    WelfareClaim out;
    out.id = row.id;
    out.code = row.code;
    out.memberName = s.member(row.memberId).name;
    out.type = row.type;
    out.description = row.description;
    out.amountRequested = row.amountRequested;
    out.amountApproved = row.amountApproved;
    out.statusName = row.status;
    out.submittedOn = row.submittedOn;
    out.decisionNotes = row.decisionNotes;
    out.isSubmitted = row.status == QLatin1String("Submitted");
    return out;
}

Fine fine(const FineRow& row) {
    // The second value is what is still unpaid: a fine of 500 with 200 paid gives 300.
    return Fine{row.amount, row.amount - row.amountPaid, row.date, row.reason};
}

Meeting meeting(const MeetingRow& row) {
    Meeting out;
    out.code = row.code;
    out.isHeld = row.status == QLatin1String("Held");
    out.isCancelled = row.status == QLatin1String("Cancelled");
    out.id = row.id;
    out.title = row.title;
    out.date = row.date;
    out.venue = row.venue;
    out.agenda = row.agenda;
    out.minutes = row.minutes;
    out.statusName = row.status;
    out.isScheduled = row.status == QLatin1String("Scheduled");
    return out;
}

const MeetingRow& findMeeting(const LocalSnapshot& s, qint64 id) {
    return LocalLookup::byId(s.meetings, id, QStringLiteral("Meeting not found."));
}

// No id is a valid answer for a record without a meeting, while an id that matches no meeting
// still throws.
std::optional<QString> meetingCode(const LocalSnapshot& s, std::optional<qint64> id) {
    if (!id)
        return std::nullopt;
    return findMeeting(s, *id).code;
}

MemberProfile profile(const LocalSnapshot& s, qint64 memberId) {
    const MemberRow& row = s.member(memberId);
    MemberProfile out;
    out.member = LocalFigures::member(s, row);

    const QList<const ContributionRow*> contributions = s.contributionsOf(row.id);
    // The index keeps store order, so walking it backwards puts the row stored last first.
    for (auto it = contributions.crbegin(); it != contributions.crend(); ++it)
        out.contributions << LocalFigures::contribution(s, **it);

    const QList<const LoanRow*> loans = s.loansOf(row.id);
    QList<const RepaymentRow*> repayments;
    for (auto it = loans.crbegin(); it != loans.crend(); ++it) {
        out.loans << LocalFigures::loan(s, **it);
        repayments << s.repaymentsOf((*it)->id);
    }
    // The repayments were gathered loan by loan, so they need one order across loans. With
    // repayments 1 and 4 on the first loan and 2 and 3 on the second, they arrive as 2, 3, 1, 4
    // and leave as 4, 3, 2, 1.
    std::sort(repayments.begin(), repayments.end(),
              [](const RepaymentRow* a, const RepaymentRow* b) { return a->id > b->id; });
    for (const RepaymentRow* r : std::as_const(repayments))
        out.repayments << LocalFigures::repayment(s, *r);

    for (const FineRow* f : s.finesOf(row.id))
        out.fines << fine(*f);

    const QList<const PayoutRow*> payouts = s.payoutsOf(row.id);
    QList<const PayoutRow*> paid;
    // Scheduled payouts are left out here, so the profile shows just turns already paid.
    for (auto it = payouts.crbegin(); it != payouts.crend(); ++it)
        if (!(*it)->scheduled)
            paid << *it;
    out.payouts = LocalMerryGoRound::records(s, paid);

    for (const ClaimRow* c : s.claimsOf(row.id))
        out.welfare << claim(s, *c);
    // out.member must be filled by now, since each application copies its savings, balance and
    // limit from it.
    for (const ApplicationRow* a : s.applicationsOf(row.id))
        out.applications << application(*a, out.member);
    return out;
}

} // namespace vorimo::LocalRecords
