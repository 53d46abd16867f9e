#pragma once

#include "data/offline/LocalSnapshot.h"
#include "data/offline/OwnWritesStore.h"
#include "data/repository/ChamaRepository.h"
#include "data/store/ChamaStore.h"
#include "data/util/Clock.h"

#include <memory>

namespace vorimo {

// The offline implementation of ChamaRepository: answers every operation from the group's own
// store the way the group's server would, with the server's statuses and messages.
//
// Every operation takes a LocalSnapshot of the group, checks the login's right, computes, and
// writes. The rows of the last load are kept and taken again while the store reports no change
// (its change count: every write through it, and every commit by another connection) and the time
// zone they were read in holds; after writes of this repository alone only the rows they wrote are
// read again (LocalSnapshot::withRowsReread); otherwise the group is read afresh. With the rows go
// the figures
// they alone decide (LocalKeptFigures), so a repeated read on an unchanged store recomputes only
// what depends on the time (overdue states, the current month).
// The store is synchronous and no operation awaits anything between its load and its last
// write, so nothing (a sync renaming a key, another operation) can slip in between; an operation
// that writes first waits for the store's write turn (an import applying on another connection
// ends first). Every
// refusal is raised before any write; an operation that writes more than one row does so in one
// store transaction. Nothing derived (figures, balances, overdue states, current rates) is ever
// stored: it is derived from the rows of the operation's load.
//
// The operations are spread over several source files by subject; all of them build on load(),
// the snapshot's lookups and guards, and LocalFigures.
class LocalChamaRepository final : public ChamaRepository {
public:
    // The largest file the store keeps (20 MB); uploadDocument refuses a larger one.
    static constexpr qsizetype kMaxFileBytes = 20 * 1024 * 1024;

    // userName: the login name the user signed in with, with or without "@" and the tenant.
    LocalChamaRepository(std::shared_ptr<ChamaStore> store, QString userName,
                         std::shared_ptr<const Clock> clock = Clock::system());

    const QString& userName() const { return m_userName; }

    // --- Reads
    QCoro::Task<Me> me() override;
    QCoro::Task<Lookups> lookups() override;
    QCoro::Task<Dashboard> dashboard() override;
    // search matches name and member number in any letter case and the phone as stored; status
    // takes no part offline.
    QCoro::Task<QList<Member>> members(std::optional<QString> search, std::optional<QString> status) override;
    QCoro::Task<MemberProfile> member(qint64 id) override;
    // Newest month first (by month number alone), then newest row first.
    QCoro::Task<QList<Contribution>> contributions() override;
    // status "open", "overdue" or "closed" filters (compared exactly); anything else lists all.
    QCoro::Task<QList<Loan>> loans(std::optional<QString> status) override;
    // Officers see every loan; anyone else only their own ("Not found." for others').
    QCoro::Task<LoanDetail> loan(qint64 id) override;
    QCoro::Task<ChamaPage> chama() override;
    QCoro::Task<QList<LoanApplication>> applications() override;
    QCoro::Task<QList<Meeting>> meetings() override;
    QCoro::Task<MeetingDetail> meeting(qint64 id) override;
    QCoro::Task<QList<WelfareClaim>> welfare() override;
    QCoro::Task<QList<GroupDocument>> documents(bool mine) override;
    QCoro::Task<DocumentFile> downloadDocument(qint64 id, bool mine) override;
    QCoro::Task<MySummary> mySummary() override;
    QCoro::Task<LoanDetail> myLoan(qint64 id) override; // the same as loan(id)
    QCoro::Task<QList<Meeting>> myMeetings() override;

    // --- Writes and actions
    QCoro::Task<Me> changePassword(QString currentPassword, QString newPassword) override;
    // Completes the member's first pending row of that month (any year), else adds a paid row.
    QCoro::Task<void> recordContribution(ContributionInput input) override;
    // Closes the loan as "Fully Paid" when at most half a cent is left.
    QCoro::Task<Loan> repay(qint64 id, RepaymentInput input) override;
    // The balance, raised to a multiple of 5, becomes a new one-month loan at the reducing rate
    // when the minimum was met, else at the penalty rate; the old loan is closed as "Rolled Over".
    QCoro::Task<Loan> rollOver(qint64 id) override;
    QCoro::Task<void> savePayout(std::optional<qint64> id, PayoutInput input) override;
    QCoro::Task<void> payPayout(qint64 id) override;
    QCoro::Task<void> deletePayout(qint64 id) override;
    // Merges the non-null entries into the stored rules; the rates are never stored there.
    QCoro::Task<void> updateRules(Json values) override;
    // Editing keeps a rate's kind; adding makes an active rate with the next free id. Editing a
    // rate that does not exist fails with 404 "Rate not found.".
    QCoro::Task<void> saveInterestRate(std::optional<qint64> id, InterestRateInput input) override;
    // Makes the member a login (no password, must change it) when there is none.
    QCoro::Task<QString> setMemberRoles(qint64 memberId, MemberRolesInput roles) override;
    QCoro::Task<void> decideApplication(qint64 id, bool approve, std::optional<QString> notes) override;
    QCoro::Task<void> disburseApplication(qint64 id) override;
    QCoro::Task<void> saveMeeting(std::optional<qint64> id, MeetingInput input) override;
    QCoro::Task<void> deleteMeeting(qint64 id) override;
    QCoro::Task<void> saveAttendance(qint64 meetingId, QList<AttendanceRow> rows) override;
    QCoro::Task<QString> applyAttendanceFines(qint64 meetingId) override;
    QCoro::Task<QString> sendMeetingNotice(qint64 meetingId) override;
    QCoro::Task<void> uploadDocument(DocumentUpload upload) override;
    QCoro::Task<void> updateDocument(qint64 id, DocumentInput input) override;
    QCoro::Task<void> deleteDocument(qint64 id) override;
    QCoro::Task<void> decideWelfare(qint64 id, bool approve, std::optional<QString> notes) override;
    QCoro::Task<QString> requestPayment(PaymentRequest request) override;
    QCoro::Task<void> applyForLoan(LoanApplicationInput input) override;
    QCoro::Task<void> claimWelfare(WelfareClaimInput input) override;

private:
    // The whole group as of now, for one operation: the last load's rows while the store is
    // unchanged, else a new load. Throws as LocalSnapshot::load does.
    std::shared_ptr<const LocalSnapshot> load() const;
    // The signed-in login as the server would describe it.
    Me describeMe(const LocalSnapshot& snapshot) const;
    // The loan and its repayments, newest first, for loan and myLoan.
    LoanDetail loanDetail(const LocalSnapshot& snapshot, qint64 id) const;
    // The time stamp of a row written now ("yyyy-MM-dd'T'HH:mm:ss").
    QString stamp() const;
    // Awaited by every operation that writes, before its load: a long write of the program's own
    // on another connection (an import's apply) ends first, so the operation neither meets its
    // lock nor loads what it is about to change.
    WriteTurn::Awaiter writeTurn() const { return m_store->writeTurn()->wait(); }

    std::shared_ptr<OwnWritesStore> m_store; // the group's store, noting this repository's writes
    QString m_userName;
    std::shared_ptr<const Clock> m_clock;

    // The last load, the store's change count before it, and the time zone it was read in.
    mutable std::shared_ptr<const LocalSnapshot> m_loaded;
    mutable quint64 m_loadedAt = 0;
    mutable QByteArray m_loadedZone;
};

} // namespace vorimo
