/*
 * Sends the group's writes to the server, one HTTP call per method. A method copies its input into
 * a JSON body (uploadDocument into a multipart form), picks verb and route, and awaits the call
 * through ApiCalls; nothing is caught here, so a failure thrown there reaches whoever awaits the
 * task. Where one method both creates and changes a record, an absent id means POST to the
 * collection and a present one PUT to that record. The helpers on top hold what several methods
 * share: routes, bodies and the reading of loan and role answers. downloadDocument is the one read
 * among them.
 */
#include "session/server/ApiChamaRepository.h"

#include "data/errors/ApiException.h"
#include "session/net/MultipartForm.h"
#include "session/net/RequestUrl.h"
#include "session/server/ApiCalls.h"
#include "session/server/RolesMessage.h"

#include <limits>
#include <string_view>
#include <utility>

namespace vorimo {

namespace {

using ApiCalls::day;
using ApiCalls::idOrNull;
using ApiCalls::text;
using ApiCalls::textOrNull;

// The route with the id as its one path segment.
QString path(const char* format, qint64 id) {
    return QString::fromLatin1(format).arg(pathSegment(id));
}

// The result becomes the last segment of a route, so the callers' route text must end in a slash.
QString decision(bool approve) {
    return approve ? QStringLiteral("approve") : QStringLiteral("reject");
}

// The "notes" key is written even when there are no notes, unlike the optional parts of
// uploadDocument, which are left out.
Json notesBody(const std::optional<QString>& notes) {
    Json body = Json::object();
    body["notes"] = textOrNull(notes);
    return body;
}

// savePayout passes isNew as true exactly when it has no id, so the same input gives seven keys on
// creation and five on a change.
Json payoutBody(const PayoutInput& input, bool isNew) {
    Json body = Json::object();
    body["memberId"] = input.memberId;
    body["amount"] = input.amount;
    body["serviceFee"] = input.serviceFee;
    body["paidOn"] = text(day(input.paidOn));
    body["notes"] = textOrNull(input.notes);
    // The turn check and its override belong to the creation of a payout only.
    if (isNew) {
        body["scheduled"] = input.scheduled;
        body["force"] = input.force;
    }
    return body;
}

// Creation and change share this body, so a change sends all six fields and not only the edited
// ones; the caller has to fill in the others too.
Json meetingBody(const MeetingInput& input) {
    Json body = Json::object();
    body["title"] = text(input.title);
    body["date"] = text(ApiCalls::dateTime(input.date));
    body["venue"] = textOrNull(input.venue);
    body["agenda"] = textOrNull(input.agenda);
    body["minutes"] = textOrNull(input.minutes);
    body["status"] = textOrNull(input.status);
    return body;
}

// The password alone decides which message is given: when it is missing or empty the user name is
// not looked at.
QString rolesMessage(const Json& data) {
    const Json payload = ApiCalls::object(data);
    const JsonRead read(payload);
    const QString password = read.str("temporaryPassword");
    if (password.isEmpty())
        return RolesMessage::saved();
    return RolesMessage::loginCreated(read.str("userName"), password);
}

// The loan a write answers, to be told to the user: a figure the answer does not give as a JSON
// number (a text, or none at all) is no figure (NaN), never the 0 or the number the lenient
// reader would make of it.
Loan answeredLoan(const Json& data) {
    // The loan is read leniently first, then checked figure by figure against the raw JSON. For
    // {"amount": 5000, "balance": "1200"} the amount stays 5000, while the balance and the eight
    // figures not given become NaN. NaN is not equal even to itself, so code that shows the loan
    // must test for it with a function such as std::isnan.
    const Json object = ApiCalls::object(data);
    Loan loan = Loan::fromJson(object);
    // Each row ties a JSON member to the field it fills. A figure of Loan without a row here keeps
    // whatever the lenient reader made of it.
    static constexpr std::pair<std::string_view, double Loan::*> kFigures[] = {
        {"amount", &Loan::amount},
        {"interestRate", &Loan::interestRate},
        {"interest", &Loan::interest},
        {"totalPayable", &Loan::totalPayable},
        {"totalRepaid", &Loan::totalRepaid},
        {"balance", &Loan::balance},
        {"minimumDue", &Loan::minimumDue},
        {"minimumOutstanding", &Loan::minimumOutstanding},
        {"freshDisbursement", &Loan::freshDisbursement},
        {"rolledAmount", &Loan::rolledAmount},
    };
    const JsonRead read(object);
    for (const auto& [member, field] : kFigures) {
        const Json* given = read.value(member);
        // A member that is present but null is not a number either, so it also ends as NaN.
        if (!given || !given->is_number())
            loan.*field = std::numeric_limits<double>::quiet_NaN();
    }
    return loan;
}

} // namespace

// The input is taken by value, as in the other coroutines here, because a reference could dangle
// while the coroutine is suspended. The month is sent as its own field and is not derived from
// paidOn.
QCoro::Task<void> ApiChamaRepository::recordContribution(ContributionInput input) {
    Json body = Json::object();
    body["memberId"] = input.memberId;
    body["amount"] = input.amount;
    body["paidOn"] = text(day(input.paidOn));
    body["month"] = input.month;
    body["notes"] = textOrNull(input.notes);
    co_await ApiCalls::sendWrite(m_apiClient.post(QStringLiteral("/v1/contributions"), std::move(body)));
}

// The returned loan is built from the server's answer and not worked out here; figures the answer
// lacks are NaN (see answeredLoan).
QCoro::Task<Loan> ApiChamaRepository::repay(qint64 id, RepaymentInput input) {
    Json body = Json::object();
    body["amount"] = input.amount;
    body["paidOn"] = text(day(input.paidOn));
    body["notes"] = textOrNull(input.notes);
    const Json data =
        co_await ApiCalls::sendWrite(m_apiClient.post(path("/v1/loans/%1/repayments", id), std::move(body)));
    co_return answeredLoan(data);
}

// The request has no body, and the id of the loan in the answer is not compared with the one
// passed in.
QCoro::Task<Loan> ApiChamaRepository::rollOver(qint64 id) {
    const Json data = co_await ApiCalls::sendWrite(m_apiClient.post(path("/v1/loans/%1/rollover", id)));
    co_return answeredLoan(data);
}

// For id 12 and approve set to true this posts to "/v1/loan-applications/12/approve", otherwise to
// ".../reject"; the notes go along in both cases.
QCoro::Task<void> ApiChamaRepository::decideApplication(qint64 id, bool approve,
                                                        std::optional<QString> notes) {
    co_await ApiCalls::sendWrite(
        m_apiClient.post(path("/v1/loan-applications/%1/", id) + decision(approve), notesBody(notes)));
}

// Paying out is a call of its own, apart from decideApplication; nothing here checks that the
// application was approved first.
QCoro::Task<void> ApiChamaRepository::disburseApplication(qint64 id) {
    co_await ApiCalls::sendWrite(m_apiClient.post(path("/v1/loan-applications/%1/disburse", id)));
}

QCoro::Task<void> ApiChamaRepository::decideWelfare(qint64 id, bool approve, std::optional<QString> notes) {
    co_await ApiCalls::sendWrite(
        m_apiClient.post(path("/v1/welfare/%1/", id) + decision(approve), notesBody(notes)));
}

// Each branch sends the rate and one flag: creation ignores input.isActive, and a change ignores
// input.isReducing.
QCoro::Task<void> ApiChamaRepository::saveInterestRate(std::optional<qint64> id, InterestRateInput input) {
    Json body = Json::object();
    body["interestRate"] = input.rate;
    if (!id) {
        body["isReducingBalance"] = input.isReducing;
        co_await ApiCalls::sendWrite(
            m_apiClient.post(QStringLiteral("/v1/settings/interest-rates"), std::move(body)));
    } else {
        body["isActive"] = input.isActive;
        co_await ApiCalls::sendWrite(
            m_apiClient.put(path("/v1/settings/interest-rates/%1", *id), std::move(body)));
    }
}

// The values go out exactly as given: no key is checked, added or renamed, so the caller is
// responsible for their names and types.
QCoro::Task<void> ApiChamaRepository::updateRules(Json values) {
    co_await ApiCalls::sendWrite(m_apiClient.put(QStringLiteral("/v1/settings/rules"), std::move(values)));
}

// All three offices are sent each time, so the caller must also pass the ones that stay as they
// are. The returned text can contain a temporary password.
QCoro::Task<QString> ApiChamaRepository::setMemberRoles(qint64 memberId, MemberRolesInput roles) {
    Json body = Json::object();
    body["chairperson"] = roles.chairperson;
    body["treasurer"] = roles.treasurer;
    body["secretary"] = roles.secretary;
    const Json data = co_await ApiCalls::sendWrite(
        m_apiClient.put(path("/v1/members/%1/roles", memberId), std::move(body)));
    co_return rolesMessage(data);
}

// On a change, input.scheduled and input.force have no effect, since payoutBody leaves them out.
QCoro::Task<void> ApiChamaRepository::savePayout(std::optional<qint64> id, PayoutInput input) {
    if (!id)
        co_await ApiCalls::sendWrite(m_apiClient.post(QStringLiteral("/v1/chama"), payoutBody(input, true)));
    else
        co_await ApiCalls::sendWrite(m_apiClient.put(path("/v1/chama/%1", *id), payoutBody(input, false)));
}

QCoro::Task<void> ApiChamaRepository::payPayout(qint64 id) {
    Json body = Json::object();
    // The key is sent with an explicit null, so a caller of this method cannot choose the payment
    // date.
    body["paidOn"] = nullptr;
    co_await ApiCalls::sendWrite(m_apiClient.post(path("/v1/chama/%1/pay", id), std::move(body)));
}

QCoro::Task<void> ApiChamaRepository::deletePayout(qint64 id) {
    co_await ApiCalls::sendWrite(m_apiClient.del(path("/v1/chama/%1", id)));
}

// Neither the "/v1/me" route nor the body names a member, so this cannot be used to apply on
// behalf of someone else by id. claimWelfare works the same way.
QCoro::Task<void> ApiChamaRepository::applyForLoan(LoanApplicationInput input) {
    Json body = Json::object();
    body["amount"] = input.amount;
    body["months"] = input.months;
    body["purpose"] = text(input.purpose);
    body["interestRateId"] = idOrNull(input.interestRateId);
    co_await ApiCalls::sendWrite(
        m_apiClient.post(QStringLiteral("/v1/me/loan-applications"), std::move(body)));
}

QCoro::Task<void> ApiChamaRepository::claimWelfare(WelfareClaimInput input) {
    Json body = Json::object();
    body["typeId"] = input.typeId;
    body["amount"] = input.amount;
    body["description"] = text(input.description);
    co_await ApiCalls::sendWrite(m_apiClient.post(QStringLiteral("/v1/me/welfare"), std::move(body)));
}

// The member id selects route, body and fallback together: without one the request goes to the
// "/v1/me" route and carries no "memberId".
QCoro::Task<QString> ApiChamaRepository::requestPayment(PaymentRequest request) {
    Json body = Json::object();
    QString route;
    QString fallback;
    if (!request.memberId) {
        route = QStringLiteral("/v1/me/pay");
        fallback = QStringLiteral("Check your phone for the M-Pesa prompt.");
    } else {
        body["memberId"] = *request.memberId;
        route = QStringLiteral("/v1/mpesa/request");
        fallback = QStringLiteral("Payment prompt sent.");
    }
    body["phone"] = text(request.phone);
    body["amount"] = request.amount;
    body["purpose"] = text(request.purpose.value);
    const Json data = co_await ApiCalls::sendWrite(m_apiClient.post(route, std::move(body)));
    // An empty message is the server's choice and is kept; only a missing one falls back.
    const Json payload = ApiCalls::object(data);
    co_return JsonRead(payload).str("message", fallback);
}

// Both branches send the full meetingBody; only verb and route differ.
QCoro::Task<void> ApiChamaRepository::saveMeeting(std::optional<qint64> id, MeetingInput input) {
    if (!id)
        co_await ApiCalls::sendWrite(m_apiClient.post(QStringLiteral("/v1/meetings"), meetingBody(input)));
    else
        co_await ApiCalls::sendWrite(m_apiClient.put(path("/v1/meetings/%1", *id), meetingBody(input)));
}

QCoro::Task<void> ApiChamaRepository::deleteMeeting(qint64 id) {
    co_await ApiCalls::sendWrite(m_apiClient.del(path("/v1/meetings/%1", id)));
}

QCoro::Task<void> ApiChamaRepository::saveAttendance(qint64 meetingId, QList<AttendanceRow> rows) {
    // Started as an array so that "rows" is [] and not null when no row is marked.
    Json list = Json::array();
    for (const AttendanceRow& row : rows) {
        if (!row.status)
            continue; // not marked: nothing to record
        Json item = Json::object();
        item["memberId"] = row.memberId;
        // Statuses go out in lower case. Of three rows marked "Present", unmarked and "Absent",
        // two items are sent, with "present" and "absent".
        item["status"] = text(row.status->toLower());
        item["notes"] = textOrNull(row.notes);
        list.push_back(std::move(item));
    }
    Json body = Json::object();
    body["rows"] = std::move(list);
    co_await ApiCalls::sendWrite(
        m_apiClient.put(path("/v1/meetings/%1/attendance", meetingId), std::move(body)));
}

// Only the meeting is named; neither members nor amounts are sent from here.
QCoro::Task<QString> ApiChamaRepository::applyAttendanceFines(qint64 meetingId) {
    co_return co_await ApiCalls::message(m_apiClient.post(path("/v1/meetings/%1/fines", meetingId)));
}

QCoro::Task<QString> ApiChamaRepository::sendMeetingNotice(qint64 meetingId) {
    co_return co_await ApiCalls::message(m_apiClient.post(path("/v1/meetings/%1/notice", meetingId)));
}

// Absent optional values add no part to the form, while one that holds an empty text is still
// added.
QCoro::Task<void> ApiChamaRepository::uploadDocument(DocumentUpload upload) {
    MultipartForm form;
    // The bytes are given up here to spare a copy of the file, so upload.bytes must not be read
    // afterwards.
    form.addFile(QStringLiteral("file"), upload.fileName, std::move(upload.bytes));
    form.addInteger(QStringLiteral("categoryId"), upload.categoryId);
    if (upload.title)
        form.addText(QStringLiteral("title"), *upload.title);
    form.addText(QStringLiteral("date"), day(upload.date));
    if (upload.description)
        form.addText(QStringLiteral("description"), *upload.description);
    if (upload.tags)
        form.addText(QStringLiteral("tags"), *upload.tags);
    form.addFlag(QStringLiteral("isConfidential"), upload.isConfidential);
    if (upload.meetingId)
        form.addInteger(QStringLiteral("meetingId"), *upload.meetingId);
    co_await ApiCalls::sendWrite(m_apiClient.postMultipart(QStringLiteral("/v1/documents"), std::move(form)));
}

// An absent category leaves its key out, while the other optional fields keep their keys. The
// file's content is not part of this call.
QCoro::Task<void> ApiChamaRepository::updateDocument(qint64 id, DocumentInput input) {
    Json body = Json::object();
    body["title"] = textOrNull(input.title);
    if (input.categoryId)
        body["categoryId"] = *input.categoryId;
    body["date"] = text(day(input.date));
    body["description"] = textOrNull(input.description);
    body["tags"] = textOrNull(input.tags);
    body["isConfidential"] = input.isConfidential;
    body["meetingId"] = idOrNull(input.meetingId);
    co_await ApiCalls::sendWrite(m_apiClient.put(path("/v1/documents/%1", id), std::move(body)));
}

QCoro::Task<void> ApiChamaRepository::deleteDocument(qint64 id) {
    co_await ApiCalls::sendWrite(m_apiClient.del(path("/v1/documents/%1", id)));
}

QCoro::Task<DocumentFile> ApiChamaRepository::downloadDocument(qint64 id, bool mine) {
    // arg() binds to the last literal only, before the pieces are joined. For id 7 the route is
    // "/v1/me/documents/7/download" when mine is true, else "/v1/documents/7/download".
    const QString route = QStringLiteral("/v1/") + (mine ? QStringLiteral("me/") : QString()) +
                          QStringLiteral("documents/%1/download").arg(pathSegment(id));
    RequestOptions options;
    options.rawBytes = true;
    const ApiResponse answer = co_await ApiCalls::response(m_apiClient.get(route, {}, std::move(options)));
    // The file name comes from the answer's header; when none can be read from it, the file is
    // called "document".
    co_return DocumentFile{ApiCalls::dispositionFileName(answer.header("content-disposition"))
                               .value_or(QStringLiteral("document")),
                           answer.bytes};
}

} // namespace vorimo
