/*
 * Sends the group's sign-in, sign-out, reads and password change to the server and reads the
 * answers into records. A read typically passes its request through ApiCalls::send, reduces the
 * payload to an object or a list under a fixed key, and hands it to the record's fromJson. The
 * calls where a false success would do harm are stricter: login and me demand a readable envelope,
 * and changePassword goes through sendWrite. login and logout take their client as an argument,
 * and the other calls use the repository's own.
 */
#include "session/server/ApiChamaRepository.h"

#include "data/errors/ApiException.h"
#include "session/net/ApiEnvelope.h"
#include "session/net/RequestUrl.h"
#include "session/server/ApiCalls.h"

namespace vorimo {

namespace {

const QString kNotSignedIn = QStringLiteral("The server did not sign you in. Try signing in again.");

// Shared by loan and myLoan, whose answers are read alike: the loan under "loan" and its
// repayments beside it under "repayments", not inside the loan. A payload that is no object is
// read as an empty one, so it gives no repayments.
LoanDetail loanDetailOf(const Json& data) {
    const Json obj = ApiCalls::object(data);
    return LoanDetail{Loan::fromJson(JsonRead(obj).obj("loan")),
                      ApiCalls::listOf(data, "repayments", Repayment::fromJson)};
}

} // namespace

ApiChamaRepository::ApiChamaRepository(ApiClient apiClient)
    : m_apiClient(std::move(apiClient)) {}

// The e-mail is trimmed but the password is sent exactly as typed, since blanks can be part of it.
// The answer passes through response rather than send, because send would throw on "success":
// false before the token could be looked at.
QCoro::Task<SignInResult> ApiChamaRepository::login(ApiClient client, QString email, QString password) {
    Json body = Json::object();
    body["email"] = ApiCalls::text(email.trimmed());
    body["password"] = ApiCalls::text(password);
    body["client"] = "mobile";
    const ApiResponse answer =
        co_await ApiCalls::response(client.post(QStringLiteral("/v1/auth/login"), body));
    if (!ApiEnvelope::readable(answer.body))
        throw ApiException(ApiEnvelope::kUnreadableMessage, answer.status);

    // "data" is read whatever "success" says: only the token decides.
    const Json outer = ApiCalls::object(answer.body);
    const auto data = outer.find("data");
    // A missing "data", or one that is not an object, becomes an empty object here; it then yields
    // no token and ends in the exception below.
    const Json payload = ApiCalls::object(data == outer.end() ? Json() : *data);
    const JsonRead read(payload);
    SignInResult result{read.str("token"), Me::fromJson(read.obj("me"))};
    // An answer such as {"success": true, "data": {}} fails here as well, so no result with an
    // empty token leaves this method. The server's own message is preferred, and kNotSignedIn
    // stands in when there is none.
    if (result.token.isEmpty())
        throw ApiException(ApiException::serverMessage(answer.body).value_or(kNotSignedIn), answer.status);
    co_return result;
}

// The request is awaited directly, not through ApiCalls::response: that would turn the
// TransportFailure into an ApiException, which the catch below does not take, and the sign-out
// would stop on it.
QCoro::Task<void> ApiChamaRepository::logout(ApiClient client) {
    try {
        co_await client.post(QStringLiteral("/v1/auth/logout"));
    } catch (const TransportFailure&) {
        // The local sign-out goes on whatever the server says.
    }
}

// sendConfirmed makes an unreadable answer throw. With send, such a page could be read as an empty
// object and pass for a user without any details.
QCoro::Task<Me> ApiChamaRepository::me() {
    // The restore of a session rests on it: a page in the server's place is no user.
    const Json data = co_await ApiCalls::sendConfirmed(m_apiClient.get(
        QStringLiteral("/v1/auth/me"), ApiCalls::query(QStringLiteral("refresh"), QStringLiteral("1"))));
    co_return Me::fromJson(ApiCalls::object(data));
}

QCoro::Task<Lookups> ApiChamaRepository::lookups() {
    const Json data = co_await ApiCalls::send(m_apiClient.get(QStringLiteral("/v1/settings/lookups")));
    co_return Lookups::fromJson(ApiCalls::object(data));
}

QCoro::Task<Dashboard> ApiChamaRepository::dashboard() {
    const Json data = co_await ApiCalls::send(m_apiClient.get(QStringLiteral("/v1/dashboard")));
    co_return Dashboard::fromJson(ApiCalls::object(data));
}

QCoro::Task<QList<Member>> ApiChamaRepository::members(std::optional<QString> search,
                                                       std::optional<QString> /*status*/) {
    // The search text goes out as it is given: none leaves the query out, while an empty text is
    // sent as an empty "search".
    const Json data = co_await ApiCalls::send(
        m_apiClient.get(QStringLiteral("/v1/members"), ApiCalls::query(QStringLiteral("search"), search)));
    co_return ApiCalls::listOf(data, "members", Member::fromJson);
}

QCoro::Task<MemberProfile> ApiChamaRepository::member(qint64 id) {
    const Json data =
        co_await ApiCalls::send(m_apiClient.get(QStringLiteral("/v1/members/%1").arg(pathSegment(id))));
    co_return MemberProfile::fromJson(ApiCalls::object(data));
}

QCoro::Task<QList<Contribution>> ApiChamaRepository::contributions() {
    // The limit is a fixed query entry, so the caller gets no sign that further rows were left
    // out.
    const Json data = co_await ApiCalls::send(
        m_apiClient.get(QStringLiteral("/v1/contributions"),
                        ApiCalls::query(QStringLiteral("limit"), QStringLiteral("300"))));
    co_return ApiCalls::listOf(data, "contributions", Contribution::fromJson);
}

QCoro::Task<QList<Loan>> ApiChamaRepository::loans(std::optional<QString> status) {
    // The filtering is left to the server; the rows that come back are not tested against the
    // status again.
    const Json data = co_await ApiCalls::send(
        m_apiClient.get(QStringLiteral("/v1/loans"), ApiCalls::query(QStringLiteral("status"), status)));
    co_return ApiCalls::listOf(data, "loans", Loan::fromJson);
}

QCoro::Task<LoanDetail> ApiChamaRepository::loan(qint64 id) {
    const Json data =
        co_await ApiCalls::send(m_apiClient.get(QStringLiteral("/v1/loans/%1").arg(pathSegment(id))));
    co_return loanDetailOf(data);
}

QCoro::Task<ChamaPage> ApiChamaRepository::chama() {
    const Json data = co_await ApiCalls::send(m_apiClient.get(QStringLiteral("/v1/chama")));
    co_return ChamaPage::fromJson(ApiCalls::object(data));
}

QCoro::Task<QList<LoanApplication>> ApiChamaRepository::applications() {
    const Json data = co_await ApiCalls::send(m_apiClient.get(QStringLiteral("/v1/loan-applications")));
    co_return ApiCalls::listOf(data, "applications", LoanApplication::fromJson);
}

QCoro::Task<QList<Meeting>> ApiChamaRepository::meetings() {
    const Json data = co_await ApiCalls::send(m_apiClient.get(QStringLiteral("/v1/meetings")));
    co_return ApiCalls::listOf(data, "meetings", Meeting::fromJson);
}

QCoro::Task<MeetingDetail> ApiChamaRepository::meeting(qint64 id) {
    const Json data =
        co_await ApiCalls::send(m_apiClient.get(QStringLiteral("/v1/meetings/%1").arg(pathSegment(id))));
    co_return MeetingDetail::fromJson(ApiCalls::object(data));
}

QCoro::Task<QList<WelfareClaim>> ApiChamaRepository::welfare() {
    const Json data = co_await ApiCalls::send(m_apiClient.get(QStringLiteral("/v1/welfare")));
    co_return ApiCalls::listOf(data, "claims", WelfareClaim::fromJson);
}

// The flag changes only the path. Both answers are read from the same "documents" key.
QCoro::Task<QList<GroupDocument>> ApiChamaRepository::documents(bool mine) {
    const QString path = mine ? QStringLiteral("/v1/me/documents") : QStringLiteral("/v1/documents");
    const Json data = co_await ApiCalls::send(m_apiClient.get(path));
    co_return ApiCalls::listOf(data, "documents", GroupDocument::fromJson);
}

QCoro::Task<MySummary> ApiChamaRepository::mySummary() {
    const Json data = co_await ApiCalls::send(m_apiClient.get(QStringLiteral("/v1/me/summary")));
    co_return MySummary::fromJson(ApiCalls::object(data));
}

// Differs from loan only in its path under "/v1/me"; loanDetailOf reads both answers.
QCoro::Task<LoanDetail> ApiChamaRepository::myLoan(qint64 id) {
    const Json data =
        co_await ApiCalls::send(m_apiClient.get(QStringLiteral("/v1/me/loans/%1").arg(pathSegment(id))));
    co_return loanDetailOf(data);
}

QCoro::Task<QList<Meeting>> ApiChamaRepository::myMeetings() {
    // This one path answers a bare list rather than an object holding one.
    const Json data = co_await ApiCalls::send(m_apiClient.get(QStringLiteral("/v1/me/meetings")));
    QList<Meeting> out;
    // listOf cannot be used here, as it would turn the bare array into an empty object and lose
    // the meetings. Anything but an array gives an empty list, and elements that are no objects
    // are skipped: [{...}, null, {...}] gives two meetings.
    if (data.is_array())
        for (const Json& item : data)
            if (item.is_object())
                out.push_back(Meeting::fromJson(item));
    co_return out;
}

// Both passwords are sent untrimmed. By the time an answer comes the password may already be
// changed, so sendWrite keeps an out-of-range figure in it from being reported as a failed change,
// while a refusal or an unreadable answer still throws.
QCoro::Task<Me> ApiChamaRepository::changePassword(QString currentPassword, QString newPassword) {
    Json body = Json::object();
    body["currentPassword"] = ApiCalls::text(currentPassword);
    body["newPassword"] = ApiCalls::text(newPassword);
    const Json data = co_await ApiCalls::sendWrite(
        m_apiClient.post(QStringLiteral("/v1/auth/change-password"), std::move(body)));
    co_return Me::fromJson(ApiCalls::object(data));
}

} // namespace vorimo
