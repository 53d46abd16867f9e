// Operations of the offline repository that are not built yet. Each fails at once with an
// error that is no ApiException, so a view shows the generic failure sentence.
#include "data/repositories/LocalChamaRepository.h"

#include <stdexcept>

namespace vorimo {
namespace {

// Builds the message from the name passed in, so each caller must give its own method name:
// "dashboard" yields "LocalChamaRepository::dashboard is not built yet". Because it never returns,
// no statement after a call to it runs.
[[noreturn]] void notBuilt(const char* operation) {
    throw std::logic_error(std::string("LocalChamaRepository::") + operation + " is not built yet");
}

} // namespace

// The co_return is never reached, but it makes the function a coroutine. The exception is
// therefore kept in the task and rethrown where the caller awaits it; without the co_return it
// would leave the call itself.
QCoro::Task<Dashboard> LocalChamaRepository::dashboard() {
    notBuilt("dashboard");
    co_return {};
}

// The id is not looked at, so an existing member and an unknown one fail alike.
QCoro::Task<MemberProfile> LocalChamaRepository::member(qint64 /*id*/) {
    notBuilt("member");
    co_return {};
}

QCoro::Task<ChamaPage> LocalChamaRepository::chama() {
    notBuilt("chama");
    co_return {};
}

QCoro::Task<QList<LoanApplication>> LocalChamaRepository::applications() {
    notBuilt("applications");
    co_return {};
}

QCoro::Task<QList<Meeting>> LocalChamaRepository::meetings() {
    notBuilt("meetings");
    co_return {};
}

QCoro::Task<MeetingDetail> LocalChamaRepository::meeting(qint64 /*id*/) {
    notBuilt("meeting");
    co_return {};
}

QCoro::Task<QList<WelfareClaim>> LocalChamaRepository::welfare() {
    notBuilt("welfare");
    co_return {};
}

// Both values of the flag end in the same error, not in an empty list that would read as a group
// without documents.
QCoro::Task<QList<GroupDocument>> LocalChamaRepository::documents(bool /*mine*/) {
    notBuilt("documents");
    co_return {};
}

QCoro::Task<DocumentFile> LocalChamaRepository::downloadDocument(qint64 /*id*/, bool /*mine*/) {
    notBuilt("downloadDocument");
    co_return {};
}

QCoro::Task<MySummary> LocalChamaRepository::mySummary() {
    notBuilt("mySummary");
    co_return {};
}

QCoro::Task<QList<Meeting>> LocalChamaRepository::myMeetings() {
    notBuilt("myMeetings");
    co_return {};
}

// A task without a result needs the bare co_return for the same reason: it keeps this a coroutine,
// so the error arrives through the await.
QCoro::Task<void> LocalChamaRepository::savePayout(std::optional<qint64> /*id*/, PayoutInput /*input*/) {
    notBuilt("savePayout");
    co_return;
}

QCoro::Task<void> LocalChamaRepository::payPayout(qint64 /*id*/) {
    notBuilt("payPayout");
    co_return;
}

QCoro::Task<void> LocalChamaRepository::deletePayout(qint64 /*id*/) {
    notBuilt("deletePayout");
    co_return;
}

// The throw comes before any right is checked or any row is written, so the application keeps its
// status.
QCoro::Task<void> LocalChamaRepository::decideApplication(qint64 /*id*/, bool /*approve*/,
                                                          std::optional<QString> /*notes*/) {
    notBuilt("decideApplication");
    co_return;
}

QCoro::Task<void> LocalChamaRepository::disburseApplication(qint64 /*id*/) {
    notBuilt("disburseApplication");
    co_return;
}

QCoro::Task<void> LocalChamaRepository::saveMeeting(std::optional<qint64> /*id*/, MeetingInput /*input*/) {
    notBuilt("saveMeeting");
    co_return;
}

QCoro::Task<void> LocalChamaRepository::deleteMeeting(qint64 /*id*/) {
    notBuilt("deleteMeeting");
    co_return;
}

// The rows are taken by value, which gives the coroutine its own copy, and are then dropped
// without being stored.
QCoro::Task<void> LocalChamaRepository::saveAttendance(qint64 /*meetingId*/, QList<AttendanceRow> /*rows*/) {
    notBuilt("saveAttendance");
    co_return;
}

// The empty text in the co_return never reaches a caller, so it can't be mistaken for a result
// message.
QCoro::Task<QString> LocalChamaRepository::applyAttendanceFines(qint64 /*meetingId*/) {
    notBuilt("applyAttendanceFines");
    co_return {};
}

QCoro::Task<QString> LocalChamaRepository::sendMeetingNotice(qint64 /*meetingId*/) {
    notBuilt("sendMeetingNotice");
    co_return {};
}

QCoro::Task<void> LocalChamaRepository::uploadDocument(DocumentUpload /*upload*/) {
    notBuilt("uploadDocument");
    co_return;
}

QCoro::Task<void> LocalChamaRepository::updateDocument(qint64 /*id*/, DocumentInput /*input*/) {
    notBuilt("updateDocument");
    co_return;
}

QCoro::Task<void> LocalChamaRepository::deleteDocument(qint64 /*id*/) {
    notBuilt("deleteDocument");
    co_return;
}

QCoro::Task<void> LocalChamaRepository::decideWelfare(qint64 /*id*/, bool /*approve*/,
                                                      std::optional<QString> /*notes*/) {
    notBuilt("decideWelfare");
    co_return;
}

// Fails before anything is sent or recorded, so a caller must not treat the request as started.
QCoro::Task<QString> LocalChamaRepository::requestPayment(PaymentRequest /*request*/) {
    notBuilt("requestPayment");
    co_return {};
}

QCoro::Task<void> LocalChamaRepository::applyForLoan(LoanApplicationInput /*input*/) {
    notBuilt("applyForLoan");
    co_return;
}

QCoro::Task<void> LocalChamaRepository::claimWelfare(WelfareClaimInput /*input*/) {
    notBuilt("claimWelfare");
    co_return;
}

} // namespace vorimo
