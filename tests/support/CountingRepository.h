/*
 * Wraps a repository so that a test can see which operations were called and make chosen ones
 * fail. Each operation passes its own name to `note`, then hands its arguments to the wrapped
 * repository and returns that repository's task as it is. The operations are plain functions, not
 * coroutines, so counting and failing happen at the call itself, before any task is awaited. The
 * record lives in a shared struct that the test holds too, which lets it read counts, or change
 * what is broken, between calls.
 */
#pragma once

#include "data/repository/ChamaRepository.h"

#include <QMap>
#include <QString>

#include <memory>
#include <stdexcept>

namespace vorimo::test {

// How often each repository operation was called, by name ("members", "member", ...), shared by
// every CountingRepository a test makes (a provider may build a new one after each change).
struct RepositoryCalls {
    // Keyed by the exact method name. A name gets its entry at its first call, and nothing here
    // resets the numbers, so a test that wants the calls of one step compares the count before and
    // after it.
    QMap<QString, int> counts;
    QStringList log; // "members" and the like, in call order; "members:<search>" for searches
    // Operations that fail with a programming error (std::logic_error "broken: <name>") when
    // called, after being counted.
    QStringList broken;
    // Gives 0 for an operation not called yet, and also for a misspelt name, without adding an
    // entry.
    int count(const QString& name) const { return counts.value(name); }
};

// Forwards every operation to `inner` unchanged, counting the calls (or fails it, when broken).
class CountingRepository final : public ChamaRepository {
public:
    // Both pointers must be non-null, as they are used without a check. Passing the same `calls`
    // to several wrappers adds their calls into one record.
    CountingRepository(std::shared_ptr<ChamaRepository> inner, std::shared_ptr<RepositoryCalls> calls)
        : m_inner(std::move(inner))
        , m_calls(std::move(calls)) {}

    // A broken operation throws out of this call instead of returning a failed task. In a
    // coroutine, `co_await repo.me()` raises it at that expression all the same, but in
    // `await(repo.me())` the argument throws before `await` starts, so no Outcome is made.
    QCoro::Task<Me> me() override {
        note(QStringLiteral("me"));
        return m_inner->me();
    }
    QCoro::Task<Lookups> lookups() override {
        note(QStringLiteral("lookups"));
        return m_inner->lookups();
    }
    QCoro::Task<Dashboard> dashboard() override {
        note(QStringLiteral("dashboard"));
        return m_inner->dashboard();
    }
    QCoro::Task<QList<Member>> members(std::optional<QString> search,
                                       std::optional<QString> status) override {
        note(QStringLiteral("members"));
        // Has to run before `search` is moved from on the next line. A search for "jane" logs
        // "members:jane"; no search and an empty one both log "members:", and the status is not
        // logged. When "members" is broken, `note` throws first, so the call is counted but gets
        // no log entry.
        m_calls->log << QStringLiteral("members:") + search.value_or(QString());
        return m_inner->members(std::move(search), std::move(status));
    }
    // Counted apart from `members`. Moving an integer id merely copies it; the arguments are
    // passed on in the same way throughout.
    QCoro::Task<MemberProfile> member(qint64 id) override {
        note(QStringLiteral("member"));
        return m_inner->member(std::move(id));
    }
    QCoro::Task<QList<Contribution>> contributions() override {
        note(QStringLiteral("contributions"));
        return m_inner->contributions();
    }
    QCoro::Task<QList<Loan>> loans(std::optional<QString> status) override {
        note(QStringLiteral("loans"));
        return m_inner->loans(std::move(status));
    }
    QCoro::Task<LoanDetail> loan(qint64 id) override {
        note(QStringLiteral("loan"));
        return m_inner->loan(std::move(id));
    }
    QCoro::Task<ChamaPage> chama() override {
        note(QStringLiteral("chama"));
        return m_inner->chama();
    }
    QCoro::Task<QList<LoanApplication>> applications() override {
        note(QStringLiteral("applications"));
        return m_inner->applications();
    }
    QCoro::Task<QList<Meeting>> meetings() override {
        note(QStringLiteral("meetings"));
        return m_inner->meetings();
    }
    QCoro::Task<MeetingDetail> meeting(qint64 id) override {
        note(QStringLiteral("meeting"));
        return m_inner->meeting(std::move(id));
    }
    QCoro::Task<QList<WelfareClaim>> welfare() override {
        note(QStringLiteral("welfare"));
        return m_inner->welfare();
    }
    // Both values of `mine` count under one name, so the record does not tell the two kinds of
    // request apart.
    QCoro::Task<QList<GroupDocument>> documents(bool mine) override {
        note(QStringLiteral("documents"));
        return m_inner->documents(std::move(mine));
    }
    QCoro::Task<DocumentFile> downloadDocument(qint64 id, bool mine) override {
        note(QStringLiteral("downloadDocument"));
        return m_inner->downloadDocument(std::move(id), std::move(mine));
    }
    QCoro::Task<MySummary> mySummary() override {
        note(QStringLiteral("mySummary"));
        return m_inner->mySummary();
    }
    // Has a name of its own, so a test can tell whether a loan was fetched through this operation
    // or through `loan`.
    QCoro::Task<LoanDetail> myLoan(qint64 id) override {
        note(QStringLiteral("myLoan"));
        return m_inner->myLoan(std::move(id));
    }
    QCoro::Task<QList<Meeting>> myMeetings() override {
        note(QStringLiteral("myMeetings"));
        return m_inner->myMeetings();
    }
    // Just the name is recorded, so neither password ends up in the log. Calls the wrapped
    // repository makes to its own methods do not pass through here and are not counted.
    QCoro::Task<Me> changePassword(QString currentPassword, QString newPassword) override {
        note(QStringLiteral("changePassword"));
        return m_inner->changePassword(std::move(currentPassword), std::move(newPassword));
    }
    // When this is broken, `note` throws before the wrapped repository is reached, so a failed
    // write leaves its data untouched. The same holds for the other writes below.
    QCoro::Task<void> recordContribution(ContributionInput input) override {
        note(QStringLiteral("recordContribution"));
        return m_inner->recordContribution(std::move(input));
    }
    QCoro::Task<Loan> repay(qint64 id, RepaymentInput input) override {
        note(QStringLiteral("repay"));
        return m_inner->repay(std::move(id), std::move(input));
    }
    QCoro::Task<Loan> rollOver(qint64 id) override {
        note(QStringLiteral("rollOver"));
        return m_inner->rollOver(std::move(id));
    }
    // Calls with and without an id share one count, as in `saveInterestRate` and `saveMeeting`; a
    // test that must tell them apart has to look at the resulting data.
    QCoro::Task<void> savePayout(std::optional<qint64> id, PayoutInput input) override {
        note(QStringLiteral("savePayout"));
        return m_inner->savePayout(std::move(id), std::move(input));
    }
    QCoro::Task<void> payPayout(qint64 id) override {
        note(QStringLiteral("payPayout"));
        return m_inner->payPayout(std::move(id));
    }
    QCoro::Task<void> deletePayout(qint64 id) override {
        note(QStringLiteral("deletePayout"));
        return m_inner->deletePayout(std::move(id));
    }
    QCoro::Task<void> updateRules(Json values) override {
        note(QStringLiteral("updateRules"));
        return m_inner->updateRules(std::move(values));
    }
    QCoro::Task<void> saveInterestRate(std::optional<qint64> id, InterestRateInput input) override {
        note(QStringLiteral("saveInterestRate"));
        return m_inner->saveInterestRate(std::move(id), std::move(input));
    }
    QCoro::Task<QString> setMemberRoles(qint64 memberId, MemberRolesInput roles) override {
        note(QStringLiteral("setMemberRoles"));
        return m_inner->setMemberRoles(std::move(memberId), std::move(roles));
    }
    // Approving and rejecting both count as "decideApplication", and the notes are not recorded.
    QCoro::Task<void> decideApplication(qint64 id, bool approve, std::optional<QString> notes) override {
        note(QStringLiteral("decideApplication"));
        return m_inner->decideApplication(std::move(id), std::move(approve), std::move(notes));
    }
    QCoro::Task<void> disburseApplication(qint64 id) override {
        note(QStringLiteral("disburseApplication"));
        return m_inner->disburseApplication(std::move(id));
    }
    QCoro::Task<void> saveMeeting(std::optional<qint64> id, MeetingInput input) override {
        note(QStringLiteral("saveMeeting"));
        return m_inner->saveMeeting(std::move(id), std::move(input));
    }
    QCoro::Task<void> deleteMeeting(qint64 id) override {
        note(QStringLiteral("deleteMeeting"));
        return m_inner->deleteMeeting(std::move(id));
    }
    QCoro::Task<void> saveAttendance(qint64 meetingId, QList<AttendanceRow> rows) override {
        note(QStringLiteral("saveAttendance"));
        return m_inner->saveAttendance(std::move(meetingId), std::move(rows));
    }
    // Separate from `saveAttendance`, so the log shows the order of the two: saving and then
    // fining reads "saveAttendance", "applyAttendanceFines".
    QCoro::Task<QString> applyAttendanceFines(qint64 meetingId) override {
        note(QStringLiteral("applyAttendanceFines"));
        return m_inner->applyAttendanceFines(std::move(meetingId));
    }
    QCoro::Task<QString> sendMeetingNotice(qint64 meetingId) override {
        note(QStringLiteral("sendMeetingNotice"));
        return m_inner->sendMeetingNotice(std::move(meetingId));
    }
    QCoro::Task<void> uploadDocument(DocumentUpload upload) override {
        note(QStringLiteral("uploadDocument"));
        return m_inner->uploadDocument(std::move(upload));
    }
    QCoro::Task<void> updateDocument(qint64 id, DocumentInput input) override {
        note(QStringLiteral("updateDocument"));
        return m_inner->updateDocument(std::move(id), std::move(input));
    }
    QCoro::Task<void> deleteDocument(qint64 id) override {
        note(QStringLiteral("deleteDocument"));
        return m_inner->deleteDocument(std::move(id));
    }
    QCoro::Task<void> decideWelfare(qint64 id, bool approve, std::optional<QString> notes) override {
        note(QStringLiteral("decideWelfare"));
        return m_inner->decideWelfare(std::move(id), std::move(approve), std::move(notes));
    }
    // The returned text comes from the wrapped repository unchanged.
    QCoro::Task<QString> requestPayment(PaymentRequest request) override {
        note(QStringLiteral("requestPayment"));
        return m_inner->requestPayment(std::move(request));
    }
    QCoro::Task<void> applyForLoan(LoanApplicationInput input) override {
        note(QStringLiteral("applyForLoan"));
        return m_inner->applyForLoan(std::move(input));
    }
    QCoro::Task<void> claimWelfare(WelfareClaimInput input) override {
        note(QStringLiteral("claimWelfare"));
        return m_inner->claimWelfare(std::move(input));
    }

private:
    // Runs first in every operation. The order inside matters: the call is counted and logged
    // before the broken check, so a test can still see that a failing operation was attempted.
    void note(const QString& name) {
        // A missing name starts at 0, so the first call makes it 1.
        ++m_calls->counts[name];
        // `members` writes its own entry with the search text; logging it here too would list each
        // such call twice.
        if (name != QStringLiteral("members"))
            m_calls->log << name;
        // Looked up afresh on every call, so adding or removing a name takes effect from the next
        // call. The match is on the whole name: "loan" does not break "loans".
        if (m_calls->broken.contains(name))
            throw std::logic_error("broken: " + name.toStdString());
    }

    // Shared ownership keeps the wrapped repository alive as long as this wrapper; nothing here
    // extends that to tasks already handed out.
    std::shared_ptr<ChamaRepository> m_inner;
    // Outlives this wrapper while the test or another wrapper holds it, so counts survive a
    // rebuild of the repository.
    std::shared_ptr<RepositoryCalls> m_calls;
};

} // namespace vorimo::test
