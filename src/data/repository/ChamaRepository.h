#pragma once

#include "data/models/AttendanceRow.h"
#include "data/models/ChamaPage.h"
#include "data/models/Contribution.h"
#include "data/models/Dashboard.h"
#include "data/models/GroupDocument.h"
#include "data/models/Loan.h"
#include "data/models/LoanApplication.h"
#include "data/models/Lookups.h"
#include "data/models/Me.h"
#include "data/models/Meeting.h"
#include "data/models/MeetingDetail.h"
#include "data/models/Member.h"
#include "data/models/MemberProfile.h"
#include "data/models/MySummary.h"
#include "data/models/PaymentPurpose.h"
#include "data/models/Repayment.h"
#include "data/models/WelfareClaim.h"
#include "data/util/Json.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace vorimo {

// A loan with its repayments, as `loan` and `myLoan` answer it.
struct LoanDetail {
    Loan loan{};
    QList<Repayment> repayments{};
};

// A document's file as `downloadDocument` answers it.
struct DocumentFile {
    QString fileName{};
    QByteArray bytes{};
};

// Arguments of the operations that take many fields; each field is named after the JSON field
// that carries it to the server.

struct ContributionInput {
    qint64 memberId = 0;
    int month = 0; // 1 to 12
    double amount = 0.0;
    QDate paidOn{};
    std::optional<QString> notes{};
};

struct RepaymentInput {
    double amount = 0.0;
    QDate paidOn{};
    std::optional<QString> notes{};
};

struct PayoutInput {
    qint64 memberId = 0;
    double amount = 0.0;
    double serviceFee = 0.0;
    QDate paidOn{};
    std::optional<QString> notes{};
    bool scheduled = false;
    bool force = false; // skips the check that it is this member's turn
};

struct InterestRateInput {
    double rate = 0.0; // a fraction: 0.07 for 7 %
    bool isReducing = false;
    bool isActive = true;
};

struct MemberRolesInput {
    bool chairperson = false;
    bool secretary = false;
    bool treasurer = false;
};

struct MeetingInput {
    QString title{};
    QDateTime date{};
    std::optional<QString> venue{};
    std::optional<QString> agenda{};
    std::optional<QString> minutes{};
    std::optional<QString> status{}; // "scheduled", "held", "cancelled"
};

struct DocumentUpload {
    QByteArray bytes{};
    QString fileName{};
    qint64 categoryId = 0;
    std::optional<QString> title{};
    QDate date{};
    std::optional<QString> description{};
    std::optional<QString> tags{}; // one comma-separated text, as typed
    bool isConfidential = false;
    std::optional<qint64> meetingId{};
};

// A document's record as edited; the file is never changed.
struct DocumentInput {
    std::optional<qint64> categoryId{};
    std::optional<QString> title{}; // none keeps the stored title
    QDate date{};
    std::optional<QString> description{};
    std::optional<QString> tags{};
    bool isConfidential = false;
    std::optional<qint64> meetingId{};
};

struct PaymentRequest {
    double amount = 0.0;
    QString phone{};
    PaymentPurpose purpose = PaymentPurpose::contribution();
    std::optional<qint64> memberId{}; // none: the signed-in member pays
};

struct LoanApplicationInput {
    double amount = 0.0;
    int months = 1;
    QString purpose{};
    std::optional<qint64> interestRateId{};
};

struct WelfareClaimInput {
    qint64 typeId = 0; // the welfare claim type
    double amount = 0.0;
    QString description{};
};

// The one data-access interface of the group's business, answered by the server or by the
// device's own store. Every operation answers its result or throws ApiException with a message
// meant for the user. Arguments are taken by value: the implementations are coroutines and
// must own what they read after their first suspension.
class ChamaRepository {
public:
    virtual ~ChamaRepository() = default;

    // --- Reads
    virtual QCoro::Task<Me> me() = 0;
    virtual QCoro::Task<Lookups> lookups() = 0;
    virtual QCoro::Task<Dashboard> dashboard() = 0;
    virtual QCoro::Task<QList<Member>> members(std::optional<QString> search,
                                               std::optional<QString> status) = 0;
    virtual QCoro::Task<MemberProfile> member(qint64 id) = 0;
    virtual QCoro::Task<QList<Contribution>> contributions() = 0;
    virtual QCoro::Task<QList<Loan>> loans(std::optional<QString> status) = 0;
    virtual QCoro::Task<LoanDetail> loan(qint64 id) = 0;
    virtual QCoro::Task<ChamaPage> chama() = 0;
    virtual QCoro::Task<QList<LoanApplication>> applications() = 0;
    virtual QCoro::Task<QList<Meeting>> meetings() = 0;
    virtual QCoro::Task<MeetingDetail> meeting(qint64 id) = 0;
    virtual QCoro::Task<QList<WelfareClaim>> welfare() = 0;
    // mine: the member's own view (users who are not officers).
    virtual QCoro::Task<QList<GroupDocument>> documents(bool mine) = 0;
    virtual QCoro::Task<DocumentFile> downloadDocument(qint64 id, bool mine) = 0;
    virtual QCoro::Task<MySummary> mySummary() = 0;
    virtual QCoro::Task<LoanDetail> myLoan(qint64 id) = 0;
    virtual QCoro::Task<QList<Meeting>> myMeetings() = 0;

    // --- Writes and actions. Those answering a QString answer a confirmation for the user.
    virtual QCoro::Task<Me> changePassword(QString currentPassword, QString newPassword) = 0;
    virtual QCoro::Task<void> recordContribution(ContributionInput input) = 0;
    // Answers the updated loan. A figure of it that the server's answer did not give as a number
    // is NaN: there is none to tell.
    virtual QCoro::Task<Loan> repay(qint64 id, RepaymentInput input) = 0;
    // Answers the new loan, its figures as repay's.
    virtual QCoro::Task<Loan> rollOver(qint64 id) = 0;
    // id none adds a payout; otherwise edits it.
    virtual QCoro::Task<void> savePayout(std::optional<qint64> id, PayoutInput input) = 0;
    virtual QCoro::Task<void> payPayout(qint64 id) = 0;
    virtual QCoro::Task<void> deletePayout(qint64 id) = 0;
    // values: an object as Rules::toJson writes it, with the user's edits.
    virtual QCoro::Task<void> updateRules(Json values) = 0;
    // id none adds a rate; otherwise edits it.
    virtual QCoro::Task<void> saveInterestRate(std::optional<qint64> id, InterestRateInput input) = 0;
    virtual QCoro::Task<QString> setMemberRoles(qint64 memberId, MemberRolesInput roles) = 0;
    virtual QCoro::Task<void> decideApplication(qint64 id, bool approve, std::optional<QString> notes) = 0;
    virtual QCoro::Task<void> disburseApplication(qint64 id) = 0;
    // id none adds a meeting; otherwise edits it.
    virtual QCoro::Task<void> saveMeeting(std::optional<qint64> id, MeetingInput input) = 0;
    virtual QCoro::Task<void> deleteMeeting(qint64 id) = 0;
    virtual QCoro::Task<void> saveAttendance(qint64 meetingId, QList<AttendanceRow> rows) = 0;
    virtual QCoro::Task<QString> applyAttendanceFines(qint64 meetingId) = 0;
    virtual QCoro::Task<QString> sendMeetingNotice(qint64 meetingId) = 0;
    virtual QCoro::Task<void> uploadDocument(DocumentUpload upload) = 0;
    virtual QCoro::Task<void> updateDocument(qint64 id, DocumentInput input) = 0;
    virtual QCoro::Task<void> deleteDocument(qint64 id) = 0;
    virtual QCoro::Task<void> decideWelfare(qint64 id, bool approve, std::optional<QString> notes) = 0;
    virtual QCoro::Task<QString> requestPayment(PaymentRequest request) = 0;
    virtual QCoro::Task<void> applyForLoan(LoanApplicationInput input) = 0;
    virtual QCoro::Task<void> claimWelfare(WelfareClaimInput input) = 0;
};

} // namespace vorimo
