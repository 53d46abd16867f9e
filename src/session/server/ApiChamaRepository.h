#pragma once

#include "data/repository/ChamaRepository.h"
#include "session/net/ApiClient.h"

#include <QCoroTask>
#include <QString>

namespace vorimo {

// What a server sign-in answers: the bearer token and the signed-in user.
struct SignInResult {
    QString token{}; // never empty: an answer without a token is a failed sign-in
    Me me{};
};

// The group's business on the server: every operation is one request to the JSON interface under
// "/v1/", unwrapped from the envelope {"success", "message", "data"} and read leniently into the
// records. A status outside 200 to 299 fails with ApiException::fromTransportError; a 2xx answer
// whose "success" is the bool false fails with the server's message, or "The request failed.".
// Stateless apart from its client; calls may overlap freely.
class ApiChamaRepository final : public ChamaRepository {
public:
    explicit ApiChamaRepository(ApiClient apiClient);

    // Signs in on a client made without a token. The answer's "data" is read without the envelope
    // test; an answer without a token (missing or empty, whatever "success" says) fails with the
    // server's message and the answer's status, never yielding a session.
    static QCoro::Task<SignInResult> login(ApiClient client, QString email, QString password);
    // Ends the session on the server. Sign-out goes on locally whatever the server says, so
    // transport failures (no connection, any status) are swallowed.
    static QCoro::Task<void> logout(ApiClient client);

    // --- Reads
    QCoro::Task<Me> me() override;
    QCoro::Task<Lookups> lookups() override;
    QCoro::Task<Dashboard> dashboard() override;
    // The status filter is never sent; a search text of none sends no query.
    QCoro::Task<QList<Member>> members(std::optional<QString> search, std::optional<QString> status) override;
    QCoro::Task<MemberProfile> member(qint64 id) override;
    QCoro::Task<QList<Contribution>> contributions() override; // at most 300 rows
    QCoro::Task<QList<Loan>> loans(std::optional<QString> status) override;
    QCoro::Task<LoanDetail> loan(qint64 id) override;
    QCoro::Task<ChamaPage> chama() override;
    QCoro::Task<QList<LoanApplication>> applications() override;
    QCoro::Task<QList<Meeting>> meetings() override;
    QCoro::Task<MeetingDetail> meeting(qint64 id) override;
    QCoro::Task<QList<WelfareClaim>> welfare() override;
    QCoro::Task<QList<GroupDocument>> documents(bool mine) override;
    // The file name is the server's, taken from "content-disposition" ("document" without one),
    // and is not sanitised here: whoever builds a path from it must.
    QCoro::Task<DocumentFile> downloadDocument(qint64 id, bool mine) override;
    QCoro::Task<MySummary> mySummary() override;
    QCoro::Task<LoanDetail> myLoan(qint64 id) override;
    QCoro::Task<QList<Meeting>> myMeetings() override;

    // --- Writes and actions
    QCoro::Task<Me> changePassword(QString currentPassword, QString newPassword) override;
    QCoro::Task<void> recordContribution(ContributionInput input) override;
    QCoro::Task<Loan> repay(qint64 id, RepaymentInput input) override;
    QCoro::Task<Loan> rollOver(qint64 id) override;
    QCoro::Task<void> savePayout(std::optional<qint64> id, PayoutInput input) override;
    QCoro::Task<void> payPayout(qint64 id) override;
    QCoro::Task<void> deletePayout(qint64 id) override;
    QCoro::Task<void> updateRules(Json values) override;
    QCoro::Task<void> saveInterestRate(std::optional<qint64> id, InterestRateInput input) override;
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
    ApiClient m_apiClient;
};

} // namespace vorimo
