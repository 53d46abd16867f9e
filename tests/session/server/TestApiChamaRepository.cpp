/*
 * Checks the requests ApiChamaRepository sends and what it makes of the answers, over real HTTP to
 * a fake server. The table in operationCases() drives several tests: each row gives the expected
 * request, a reply and a coroutine that runs one operation and describes its result as text, and
 * the data functions pass only the row's index. A test sets the route first, builds the repository
 * on that server's address, awaits the operation, then looks at the outcome and at the recorded
 * request. Other tests cover file transfers, sign-in and sign-out, and answers that are refused,
 * unreadable or hold figures out of range.
 */
#include "data/errors/ApiException.h"
#include "session/net/ApiEnvelope.h"
#include "session/server/ApiChamaRepository.h"
#include "support/AwaitTask.h"
#include "support/ColumnMetaTypes.h"
#include "support/JsonCompare.h"
#include "support/session/FakeApiServer.h"

#include <QTest>

#include <cmath>
#include <functional>
#include <limits>

using namespace vorimo;
using vorimo::test::FakeApiServer;
using vorimo::test::FakeReply;
using vorimo::test::J;
using vorimo::test::RecordedRequest;

namespace {

// Builds the usual success answer around a payload. Passing nullptr gives "data":null, which the
// rows use for writes that return nothing; rows that need a top-level message or a bare list write
// the whole reply with J instead.
Json envelope(const Json& data) {
    Json body = Json::object();
    body["success"] = true;
    body["data"] = data;
    return body;
}

// Month and day have one digit each, so the expected "2024-03-05" also proves that dates are
// padded with zeros.
const QDate kDay(2024, 3, 5);

// One operation: what the server must receive, what it answers, and the record read back
// (described as text by the operation's runner).
struct OperationCase {
    // Becomes the row's tag in every table-driven test, there often followed by the kind of reply,
    // so it should be distinct within the list.
    const char* name;
    // Also sorts the cases: the tests about confirmed writes take the rows whose method is not
    // GET.
    QByteArray method;
    QString path;
    // Compared with the raw query text, without decoding, so the percent encoding is part of what
    // is checked.
    QByteArray query; // as sent
    // A null value here means that no body at all may be sent, so this field cannot describe a
    // request whose body is the JSON value null.
    Json body;        // the exact JSON body; null for a request without a body
    Json reply;       // the whole answer body
    // The coroutine holds the repository by reference only, so the repository has to live until
    // the returned task has finished; the tests await the task while it is still on their stack.
    std::function<QCoro::Task<QString>(ApiChamaRepository&)> run;
    QString result;
};

// QString::number keeps six significant digits and drops trailing zeros: 1500.0 gives "1500" and
// 749.5 gives "749.5". A figure such as 1234567 would come out in exponent form, so expected
// results stay short. List sizes pass through as doubles too.
QString num(double v) {
    return QString::number(v);
}

// The 42 operations (some twice, for their variants), except the file transfers, which have
// their own tests below.
const QList<OperationCase>& operationCases() {
    // Built on the first call and then shared, so an index stored by a data function still points
    // to the same case when the test body runs.
    static const QList<OperationCase> cases = {
        // --- Reads
        {"me", "GET", "/v1/auth/me", "refresh=1", nullptr, envelope(J(R"({"userName":"M005@demo"})")),
         [](ApiChamaRepository& r) -> QCoro::Task<QString> { co_return (co_await r.me()).userName; },
         "M005@demo"},
        {"lookups", "GET", "/v1/settings/lookups", "", nullptr,
         envelope(J(R"({"members":[{"id":4,"name":"Asha"}],"months":[{"id":1,"name":"January"}]})")),
         [](ApiChamaRepository& r) -> QCoro::Task<QString> {
             // value(0) gives a default record when the list is empty, so a failed read shows up
             // as a wrong text in the comparison instead of an assertion that stops the run.
             const Lookups l = co_await r.lookups();
             co_return l.members.value(0).name + " " + l.months.value(0).name;
         },
         "Asha January"},
        {"dashboard", "GET", "/v1/dashboard", "", nullptr,
         envelope(J(R"({"figures":{"activeMembers":12},"cashFlow":[{"label":"Jan","contributions":100,
                        "repayments":50}]})")),
         [](ApiChamaRepository& r) -> QCoro::Task<QString> {
             const Dashboard d = co_await r.dashboard();
             // moneyIn joins both kinds of income of the month: contributions 100 plus repayments
             // 50 give the expected 150.
             co_return num(d.figures.activeMembers()) + " " + d.cashFlow.value(0).label + " " +
                 num(d.cashFlow.value(0).moneyIn);
         },
         "12 Jan 150"},
        {"members without search", "GET", "/v1/members", "", nullptr,
         envelope(J(R"({"members":[{"id":3,"fullName":"Asha Otieno"},"junk"]})")),
         [](ApiChamaRepository& r) -> QCoro::Task<QString> {
             // Without a search value the query is left out. The list holds an object and the text
             // "junk"; the entry that is no object is dropped, so the count is 1.
             const QList<Member> m = co_await r.members(std::nullopt, std::nullopt);
             co_return num(m.size()) + " " + m.value(0).fullName;
         },
         "1 Asha Otieno"},
        {"members with empty search", "GET", "/v1/members", "search=", nullptr,
         envelope(J(R"({"members":[]})")),
         [](ApiChamaRepository& r) -> QCoro::Task<QString> {
             // An empty search is not the same as none: it is still sent, as "search=".
             co_return num((co_await r.members(QString(), std::nullopt)).size());
         },
         "0"},
        {"members with search, status not sent", "GET", "/v1/members", "search=a%2Bb%20c", nullptr,
         envelope(J(R"({"members":[{"fullName":"A+B C"}]})")),
         [](ApiChamaRepository& r) -> QCoro::Task<QString> {
             // The plus sign and the space must both be escaped (a%2Bb%20c), since a bare plus is
             // commonly decoded as a space. The status "active" is passed as well and must not
             // appear in the query.
             co_return (co_await r.members(QStringLiteral("a+b c"), QStringLiteral("active")))
                 .value(0)
                 .fullName;
         },
         "A+B C"},
        {"members of a payload that is no object", "GET", "/v1/members", "", nullptr, envelope("oops"),
         [](ApiChamaRepository& r) -> QCoro::Task<QString> {
             // The payload is the text "oops". A read takes it as an empty list and does not fail.
             co_return num((co_await r.members(std::nullopt, std::nullopt)).size());
         },
         "0"},
        {"member", "GET", "/v1/members/7", "", nullptr,
         envelope(J(R"({"member":{"id":7,"fullName":"Asha"},"loans":[{"code":"LN-1"}]})")),
         [](ApiChamaRepository& r) -> QCoro::Task<QString> {
             const MemberProfile p = co_await r.member(7);
             co_return p.member.fullName + " " + p.loans.value(0).code;
         },
         "Asha LN-1"},
        {"contributions", "GET", "/v1/contributions", "limit=300", nullptr,
         envelope(J(R"({"contributions":[{"memberName":"Asha","amount":"1500"}]})")),
         [](ApiChamaRepository& r) -> QCoro::Task<QString> {
             // The amount arrives as the text "1500" and is read as a number. The caller gives no
             // limit; limit=300 comes from the repository.
             const Contribution c = (co_await r.contributions()).value(0);
             co_return c.memberName + " " + num(c.amount);
         },
         "Asha 1500"},
        {"loans without filter", "GET", "/v1/loans", "", nullptr,
         envelope(J(R"({"loans":[{"code":"LN-2"}]})")),
         [](ApiChamaRepository& r) -> QCoro::Task<QString> {
             co_return (co_await r.loans(std::nullopt)).value(0).code;
         },
         "LN-2"},
        {"loans with filter", "GET", "/v1/loans", "status=active", nullptr,
         envelope(J(R"({"loans":[{"code":"LN-3"}]})")),
         [](ApiChamaRepository& r) -> QCoro::Task<QString> {
             co_return (co_await r.loans(QStringLiteral("active"))).value(0).code;
         },
         "LN-3"},
        {"loan", "GET", "/v1/loans/5", "", nullptr,
         envelope(J(R"({"loan":{"code":"LN-5","balance":200},"repayments":[{"code":"RP-1","amount":100}]})")),
         [](ApiChamaRepository& r) -> QCoro::Task<QString> {
             const LoanDetail d = co_await r.loan(5);
             // A repayment's code is optional, hence the fallback "-", while the loan's own code
             // is a plain text.
             co_return d.loan.code + " " + num(d.loan.balance) + " " +
                 d.repayments.value(0).code.value_or("-");
         },
         "LN-5 200 RP-1"},
        {"loan without a loan object", "GET", "/v1/loans/5", "", nullptr,
         envelope(J(R"({"repayments":[{"code":"RP-1"}]})")),
         [](ApiChamaRepository& r) -> QCoro::Task<QString> {
             const LoanDetail d = co_await r.loan(5);
             // The brackets make an empty code visible. A missing loan object gives a default
             // loan, and the repayments beside it are still read.
             co_return "[" + d.loan.code + "] " + num(d.repayments.size());
         },
         "[] 1"},
        {"chama", "GET", "/v1/chama", "", nullptr,
         envelope(J(R"({"payouts":[{"memberName":"Asha"}],"totals":{"netPaid":900}})")),
         [](ApiChamaRepository& r) -> QCoro::Task<QString> {
             const ChamaPage p = co_await r.chama();
             // netPaid comes from the nested "totals" object of the answer, although the page
             // holds it directly.
             co_return p.payouts.value(0).memberName + " " + num(p.netPaid);
         },
         "Asha 900"},
        {"applications", "GET", "/v1/loan-applications", "", nullptr,
         envelope(J(R"({"applications":[{"code":"LA-1"}]})")),
         [](ApiChamaRepository& r) -> QCoro::Task<QString> {
             co_return (co_await r.applications()).value(0).code;
         },
         "LA-1"},
        {"meetings", "GET", "/v1/meetings", "", nullptr, envelope(J(R"({"meetings":[{"title":"AGM"}]})")),
         [](ApiChamaRepository& r) -> QCoro::Task<QString> {
             co_return (co_await r.meetings()).value(0).title;
         },
         "AGM"},
        {"meetings of a bare list", "GET", "/v1/meetings", "", nullptr, J(R"([{"title":"AGM"}])"),
         [](ApiChamaRepository& r) -> QCoro::Task<QString> { co_return num((co_await r.meetings()).size()); },
         "0"},
        {"meeting", "GET", "/v1/meetings/9", "", nullptr,
         envelope(J(R"({"meeting":{"title":"AGM"},"attendance":[{"memberId":3},{"memberId":4}]})")),
         [](ApiChamaRepository& r) -> QCoro::Task<QString> {
             const MeetingDetail d = co_await r.meeting(9);
             co_return d.meeting.title + " " + num(d.attendance.size());
         },
         "AGM 2"},
        {"welfare", "GET", "/v1/welfare", "", nullptr, envelope(J(R"({"claims":[{"memberName":"Asha"}]})")),
         [](ApiChamaRepository& r) -> QCoro::Task<QString> {
             co_return (co_await r.welfare()).value(0).memberName;
         },
         "Asha"},
        {"documents", "GET", "/v1/documents", "", nullptr,
         envelope(J(R"({"documents":[{"title":"Minutes"}]})")),
         [](ApiChamaRepository& r) -> QCoro::Task<QString> {
             // The flag chooses the path: false reads the group's documents, and true, in the next
             // case, reads /v1/me/documents.
             co_return (co_await r.documents(false)).value(0).title;
         },
         "Minutes"},
        {"documents, member view", "GET", "/v1/me/documents", "", nullptr,
         envelope(J(R"({"documents":[{"title":"Rules"}]})")),
         [](ApiChamaRepository& r) -> QCoro::Task<QString> {
             co_return (co_await r.documents(true)).value(0).title;
         },
         "Rules"},
        {"mySummary", "GET", "/v1/me/summary", "", nullptr,
         envelope(J(R"({"member":{"fullName":"Asha"},"rotation":{"myTurns":2}})")),
         [](ApiChamaRepository& r) -> QCoro::Task<QString> {
             const MySummary s = co_await r.mySummary();
             // The answer's top-level "member" ends up inside the profile, and myTurns is taken
             // out of "rotation".
             co_return s.profile.member.fullName + " " + num(s.myTurns);
         },
         "Asha 2"},
        {"myLoan", "GET", "/v1/me/loans/5", "", nullptr,
         envelope(J(R"({"loan":{"code":"LN-5"},"repayments":[{"code":"RP-2"}]})")),
         [](ApiChamaRepository& r) -> QCoro::Task<QString> {
             const LoanDetail d = co_await r.myLoan(5);
             co_return d.loan.code + " " + d.repayments.value(0).code.value_or("-");
         },
         "LN-5 RP-2"},
        {"myMeetings of a bare list", "GET", "/v1/me/meetings", "", nullptr,
         J(R"([{"title":"AGM"},"junk",{"title":"Review"}])"),
         [](ApiChamaRepository& r) -> QCoro::Task<QString> {
             const QList<Meeting> m = co_await r.myMeetings();
             // This read accepts a list without an envelope, unlike meetings(), which makes an
             // empty list of one. "junk" is dropped, so two meetings remain and "Review" moves
             // from position 2 to position 1.
             co_return num(m.size()) + " " + m.value(1).title;
         },
         "2 Review"},
        {"myMeetings of an enveloped list", "GET", "/v1/me/meetings", "", nullptr,
         envelope(J(R"([{"title":"AGM"}])")),
         [](ApiChamaRepository& r) -> QCoro::Task<QString> {
             // The same operation also takes the list inside an envelope, so both shapes have to
             // keep working.
             co_return (co_await r.myMeetings()).value(0).title;
         },
         "AGM"},

        // --- Writes
        {"changePassword", "POST", "/v1/auth/change-password", "",
         J(R"({"currentPassword":"old pw","newPassword":"new pw"})"),
         envelope(J(R"({"userName":"M005@demo"})")),
         [](ApiChamaRepository& r) -> QCoro::Task<QString> {
             co_return (co_await r.changePassword(QStringLiteral("old pw"), QStringLiteral("new pw")))
                 .userName;
         },
         "M005@demo"},
        {"recordContribution", "POST", "/v1/contributions", "",
         J(R"({"memberId":3,"amount":1500.0,"paidOn":"2024-03-05","month":3,"notes":null})"),
         envelope(nullptr),
         [](ApiChamaRepository& r) -> QCoro::Task<QString> {
             // The notes are left unset and must still go out, as null. The amount is a double and
             // is written 1500.0, while the ids and the month are integers and are written without
             // a fraction; the body comparison tells the two apart.
             co_await r.recordContribution({.memberId = 3, .month = 3, .amount = 1500, .paidOn = kDay});
             co_return {};
         },
         ""},
        {"repay", "POST", "/v1/loans/5/repayments", "",
         J(R"({"amount":250.5,"paidOn":"2024-03-05","notes":"cash"})"),
         envelope(J(R"({"code":"LN-5","balance":749.5})")),
         [](ApiChamaRepository& r) -> QCoro::Task<QString> {
             // The loan in the answer is what the caller gets, so the new balance of 749.5 comes
             // from the server and is not worked out here.
             const Loan l =
                 co_await r.repay(5, {.amount = 250.5, .paidOn = kDay, .notes = QStringLiteral("cash")});
             co_return l.code + " " + num(l.balance);
         },
         "LN-5 749.5"},
        {"rollOver", "POST", "/v1/loans/5/rollover", "", nullptr, envelope(J(R"({"code":"LN-6"})")),
         [](ApiChamaRepository& r) -> QCoro::Task<QString> { co_return (co_await r.rollOver(5)).code; },
         "LN-6"},
        {"savePayout, new", "POST", "/v1/chama", "",
         J(R"({"memberId":3,"amount":5000.0,"serviceFee":100.0,"paidOn":"2024-03-05","notes":null,
               "scheduled":true,"force":true})"),
         envelope(nullptr),
         [](ApiChamaRepository& r) -> QCoro::Task<QString> {
             // Without an id the payout is created by a POST to the collection, and only this form
             // carries "scheduled" and "force".
             co_await r.savePayout(std::nullopt, {.memberId = 3,
                                                  .amount = 5000,
                                                  .serviceFee = 100,
                                                  .paidOn = kDay,
                                                  .scheduled = true,
                                                  .force = true});
             co_return {};
         },
         ""},
        {"savePayout, existing", "PUT", "/v1/chama/4", "",
         J(R"({"memberId":3,"amount":5000.0,"serviceFee":0.0,"paidOn":"2024-03-05","notes":"moved"})"),
         envelope(nullptr),
         [](ApiChamaRepository& r) -> QCoro::Task<QString> {
             // With an id the same input becomes a PUT to /v1/chama/4. "scheduled" and "force" are
             // set to true here to show that an update leaves them out, and the service fee that
             // is not given goes as 0.0.
             co_await r.savePayout(4, {.memberId = 3,
                                       .amount = 5000,
                                       .paidOn = kDay,
                                       .notes = QStringLiteral("moved"),
                                       .scheduled = true,
                                       .force = true});
             co_return {};
         },
         ""},
        {"payPayout", "POST", "/v1/chama/4/pay", "", J(R"({"paidOn":null})"), envelope(nullptr),
         [](ApiChamaRepository& r) -> QCoro::Task<QString> {
             // No date is given, yet a body is still sent, with "paidOn" null; an empty request
             // would fail this case.
             co_await r.payPayout(4);
             co_return {};
         },
         ""},
        {"deletePayout", "DELETE", "/v1/chama/4", "", nullptr, envelope(nullptr),
         [](ApiChamaRepository& r) -> QCoro::Task<QString> {
             co_await r.deletePayout(4);
             co_return {};
         },
         ""},
        {"updateRules", "PUT", "/v1/settings/rules", "",
         J(R"({"monthlyContribution":1000.0,"loanMultiplier":3})"), envelope(nullptr),
         [](ApiChamaRepository& r) -> QCoro::Task<QString> {
             // The rules go through as the JSON they are given: 1000.0 keeps its fraction and 3
             // stays an integer.
             co_await r.updateRules(J(R"({"monthlyContribution":1000.0,"loanMultiplier":3})"));
             co_return {};
         },
         ""},
        {"saveInterestRate, new", "POST", "/v1/settings/interest-rates", "",
         J(R"({"interestRate":0.07,"isReducingBalance":true})"), envelope(nullptr),
         [](ApiChamaRepository& r) -> QCoro::Task<QString> {
             // A new rate is sent with isReducingBalance but without isActive, although the input
             // has both.
             co_await r.saveInterestRate(std::nullopt, {.rate = 0.07, .isReducing = true, .isActive = false});
             co_return {};
         },
         ""},
        {"saveInterestRate, existing", "PUT", "/v1/settings/interest-rates/2", "",
         J(R"({"interestRate":0.1,"isActive":false})"), envelope(nullptr),
         [](ApiChamaRepository& r) -> QCoro::Task<QString> {
             // An existing rate is the reverse: isActive is sent and isReducingBalance is left
             // out.
             co_await r.saveInterestRate(2, {.rate = 0.1, .isReducing = true, .isActive = false});
             co_return {};
         },
         ""},
        {"setMemberRoles", "PUT", "/v1/members/3/roles", "",
         J(R"({"chairperson":true,"treasurer":false,"secretary":true})"), envelope(J("{}")),
         [](ApiChamaRepository& r) -> QCoro::Task<QString> {
             // The three roles are sent together, so a role not set in the input goes as false and
             // not as missing. An answer without login details gives the plain sentence.
             co_return co_await r.setMemberRoles(3, {.chairperson = true, .secretary = true});
         },
         "Roles saved."},
        {"setMemberRoles creating a login", "PUT", "/v1/members/3/roles", "",
         J(R"({"chairperson":false,"treasurer":true,"secretary":false})"),
         envelope(J(R"({"userName":"M003@demo","temporaryPassword":"xY12"})")),
         [](ApiChamaRepository& r) -> QCoro::Task<QString> {
             // A login and a temporary password in the answer are added to the sentence. The next
             // case sends the login with an empty password, and then the text stays "Roles saved."
             co_return co_await r.setMemberRoles(3, {.treasurer = true});
         },
         "Roles saved. Login M003@demo created - temporary password xY12"},
        {"setMemberRoles with an empty temporary password", "PUT", "/v1/members/3/roles", "",
         J(R"({"chairperson":false,"treasurer":false,"secretary":false})"),
         envelope(J(R"({"userName":"M003@demo","temporaryPassword":""})")),
         [](ApiChamaRepository& r) -> QCoro::Task<QString> { co_return co_await r.setMemberRoles(3, {}); },
         "Roles saved."},
        {"decideApplication, approve", "POST", "/v1/loan-applications/8/approve", "", J(R"({"notes":"ok"})"),
         envelope(nullptr),
         [](ApiChamaRepository& r) -> QCoro::Task<QString> {
             // The boolean picks the last part of the path, approve or reject; the body has the
             // same shape for both.
             co_await r.decideApplication(8, true, QStringLiteral("ok"));
             co_return {};
         },
         ""},
        {"decideApplication, reject", "POST", "/v1/loan-applications/8/reject", "", J(R"({"notes":null})"),
         envelope(nullptr),
         [](ApiChamaRepository& r) -> QCoro::Task<QString> {
             // Missing notes are sent as null, so the key is there even when there is nothing to
             // say.
             co_await r.decideApplication(8, false, std::nullopt);
             co_return {};
         },
         ""},
        {"disburseApplication", "POST", "/v1/loan-applications/8/disburse", "", nullptr, envelope(nullptr),
         [](ApiChamaRepository& r) -> QCoro::Task<QString> {
             co_await r.disburseApplication(8);
             co_return {};
         },
         ""},
        {"saveMeeting, new", "POST", "/v1/meetings", "",
         J(R"({"title":"AGM","date":"2024-03-05 14:30","venue":"Hall","agenda":null,"minutes":null,
               "status":"scheduled"})"),
         envelope(nullptr),
         [](ApiChamaRepository& r) -> QCoro::Task<QString> {
             // Seconds are cut off and not rounded: 14:30:59 is sent as "14:30". The agenda and
             // minutes that are not given go as null.
             co_await r.saveMeeting(std::nullopt, {.title = QStringLiteral("AGM"),
                                                   .date = QDateTime(kDay, QTime(14, 30, 59)),
                                                   .venue = QStringLiteral("Hall"),
                                                   .status = QStringLiteral("scheduled")});
             co_return {};
         },
         ""},
        {"saveMeeting, existing", "PUT", "/v1/meetings/9", "",
         J(R"({"title":"AGM","date":"2024-03-05 09:05","venue":null,"agenda":"Loans","minutes":"Agreed",
               "status":null})"),
         envelope(nullptr),
         [](ApiChamaRepository& r) -> QCoro::Task<QString> {
             // The time 9:05 checks the padding of the hour ("09:05"), and the unset venue and
             // status check that an update writes null for them instead of leaving them out.
             co_await r.saveMeeting(9, {.title = QStringLiteral("AGM"),
                                        .date = QDateTime(kDay, QTime(9, 5)),
                                        .agenda = QStringLiteral("Loans"),
                                        .minutes = QStringLiteral("Agreed")});
             co_return {};
         },
         ""},
        {"deleteMeeting", "DELETE", "/v1/meetings/9", "", nullptr, envelope(nullptr),
         [](ApiChamaRepository& r) -> QCoro::Task<QString> {
             co_await r.deleteMeeting(9);
             co_return {};
         },
         ""},
        {"saveAttendance skips unmarked rows", "PUT", "/v1/meetings/9/attendance", "",
         J(R"({"rows":[{"memberId":3,"status":"present","notes":null},
                        {"memberId":5,"status":"absent","notes":"sick"}]})"),
         envelope(nullptr),
         [](ApiChamaRepository& r) -> QCoro::Task<QString> {
             // The middle row has a note but no status, so it counts as unmarked and is left out
             // together with its note. The statuses of the other two are sent in lower case:
             // "Present" becomes "present" and "ABSENT" becomes "absent".
             QList<AttendanceRow> rows(3);
             rows[0].memberId = 3;
             rows[0].status = QStringLiteral("Present");
             rows[1].memberId = 4;
             rows[1].notes = QStringLiteral("not marked");
             rows[2].memberId = 5;
             rows[2].status = QStringLiteral("ABSENT");
             rows[2].notes = QStringLiteral("sick");
             co_await r.saveAttendance(9, rows);
             co_return {};
         },
         ""},
        {"saveAttendance of no rows", "PUT", "/v1/meetings/9/attendance", "", J(R"({"rows":[]})"),
         envelope(nullptr),
         [](ApiChamaRepository& r) -> QCoro::Task<QString> {
             // An empty list still makes a request, with an empty "rows" array.
             co_await r.saveAttendance(9, {});
             co_return {};
         },
         ""},
        {"applyAttendanceFines", "POST", "/v1/meetings/9/fines", "", nullptr,
         J(R"({"success":true,"message":"3 fines applied.","data":{"count":3}})"),
         [](ApiChamaRepository& r) -> QCoro::Task<QString> { co_return co_await r.applyAttendanceFines(9); },
         "3 fines applied."},
        {"sendMeetingNotice without a message", "POST", "/v1/meetings/9/notice", "", nullptr,
         envelope(nullptr),
         [](ApiChamaRepository& r) -> QCoro::Task<QString> {
             // The envelope has no message, and the result is then an empty text, which the
             // brackets show. The fines case before this one takes its text from the message at
             // the top level of the answer, beside "data".
             co_return "[" + co_await r.sendMeetingNotice(9) + "]";
         },
         "[]"},
        {"updateDocument", "PUT", "/v1/documents/11", "",
         J(R"({"title":"Minutes","categoryId":2,"date":"2024-03-05","description":null,"tags":"agm,2024",
               "isConfidential":true,"meetingId":9})"),
         envelope(nullptr),
         [](ApiChamaRepository& r) -> QCoro::Task<QString> {
             // Gives each field of the update a value, so the expected body fixes the complete key
             // order.
             co_await r.updateDocument(11, {.categoryId = 2,
                                            .title = QStringLiteral("Minutes"),
                                            .date = kDay,
                                            .tags = QStringLiteral("agm,2024"),
                                            .isConfidential = true,
                                            .meetingId = 9});
             co_return {};
         },
         ""},
        {"updateDocument without category or tags", "PUT", "/v1/documents/11", "",
         J(R"({"title":null,"date":"2024-03-05","description":"Signed","tags":null,"isConfidential":false,
               "meetingId":null})"),
         envelope(nullptr),
         [](ApiChamaRepository& r) -> QCoro::Task<QString> {
             // Unset fields are not treated alike: "categoryId" is left out of the body, while
             // title, tags and meetingId go as null. A change that evens this out would alter what
             // the server receives.
             co_await r.updateDocument(11, {.date = kDay, .description = QStringLiteral("Signed")});
             co_return {};
         },
         ""},
        {"deleteDocument", "DELETE", "/v1/documents/11", "", nullptr, envelope(nullptr),
         [](ApiChamaRepository& r) -> QCoro::Task<QString> {
             co_await r.deleteDocument(11);
             co_return {};
         },
         ""},
        {"decideWelfare, approve", "POST", "/v1/welfare/6/approve", "", J(R"({"notes":null})"),
         envelope(nullptr),
         [](ApiChamaRepository& r) -> QCoro::Task<QString> {
             co_await r.decideWelfare(6, true, std::nullopt);
             co_return {};
         },
         ""},
        {"decideWelfare, reject", "POST", "/v1/welfare/6/reject", "", J(R"({"notes":"No receipt"})"),
         envelope(nullptr),
         [](ApiChamaRepository& r) -> QCoro::Task<QString> {
             co_await r.decideWelfare(6, false, QStringLiteral("No receipt"));
             co_return {};
         },
         ""},
        {"requestPayment for oneself", "POST", "/v1/me/pay", "",
         J(R"({"phone":"0712345678","amount":500.0,"purpose":"contribution"})"), envelope(J("{}")),
         [](ApiChamaRepository& r) -> QCoro::Task<QString> {
             // Without a memberId the request goes to /v1/me/pay and has no such key, and the
             // purpose falls back to "contribution". The answer has no message, so the fixed
             // sentence for one's own phone is returned.
             co_return co_await r.requestPayment({.amount = 500, .phone = QStringLiteral("0712345678")});
         },
         "Check your phone for the M-Pesa prompt."},
        {"requestPayment for a member", "POST", "/v1/mpesa/request", "",
         J(R"({"memberId":3,"phone":"0712345678","amount":200.0,"purpose":"fine"})"), envelope(J("{}")),
         [](ApiChamaRepository& r) -> QCoro::Task<QString> {
             // A memberId changes both the path and the fixed sentence, and is sent as the first
             // key of the body.
             co_return co_await r.requestPayment({.amount = 200,
                                                  .phone = QStringLiteral("0712345678"),
                                                  .purpose = PaymentPurpose::fine(),
                                                  .memberId = 3});
         },
         "Payment prompt sent."},
        {"requestPayment with the server's message", "POST", "/v1/mpesa/request", "",
         J(R"({"memberId":3,"phone":"0712","amount":200.0,"purpose":"repayment"})"),
         envelope(J(R"({"message":"Prompt sent to Asha."})")),
         [](ApiChamaRepository& r) -> QCoro::Task<QString> {
             // Here the message is read from inside "data", where the fines read it from the top
             // level of the answer.
             co_return co_await r.requestPayment({.amount = 200,
                                                  .phone = QStringLiteral("0712"),
                                                  .purpose = PaymentPurpose::repayment(),
                                                  .memberId = 3});
         },
         "Prompt sent to Asha."},
        {"requestPayment with an empty message", "POST", "/v1/me/pay", "",
         J(R"({"phone":"0712","amount":200.0,"purpose":"contribution"})"), envelope(J(R"({"message":""})")),
         [](ApiChamaRepository& r) -> QCoro::Task<QString> {
             // A message that is present but empty is returned as it is; the fixed sentence stands
             // in only when there is none.
             co_return "[" + co_await r.requestPayment({.amount = 200, .phone = QStringLiteral("0712")}) +
                 "]";
         },
         "[]"},
        {"applyForLoan", "POST", "/v1/me/loan-applications", "",
         J(R"({"amount":20000.0,"months":6,"purpose":"School fees","interestRateId":null})"),
         envelope(nullptr),
         [](ApiChamaRepository& r) -> QCoro::
                                       Task<QString> {
                                           // Without a chosen rate "interestRateId" is sent as
                                           // null; the next case sends the integer 4 in its place.
                                           co_await r.applyForLoan(
                                               {.amount = 20000,
                                                .months = 6,
                                                .purpose = QStringLiteral("School fees")});
                                           co_return {};
                                       },
         ""},
        {"applyForLoan with a rate", "POST", "/v1/me/loan-applications", "",
         J(R"({"amount":1000.0,"months":2,"purpose":"Stock","interestRateId":4})"), envelope(nullptr),
         [](ApiChamaRepository& r) -> QCoro::Task<QString> {
             co_await r.applyForLoan(
                 {.amount = 1000, .months = 2, .purpose = QStringLiteral("Stock"), .interestRateId = 4});
             co_return {};
         },
         ""},
        {"claimWelfare", "POST", "/v1/me/welfare", "",
         J(R"({"typeId":2,"amount":3000.0,"description":"Hospital bill"})"), envelope(nullptr),
         [](ApiChamaRepository& r) -> QCoro::Task<QString> {
             // The amount goes as 3000.0 and the type id as 2, the same split between doubles and
             // integers as in the other writes.
             co_await r.claimWelfare(
                 {.typeId = 2, .amount = 3000, .description = QStringLiteral("Hospital bill")});
             co_return {};
         },
         ""},
    };
    return cases;
}

// Sets the bearer token and leaves the other options at their defaults. Sign-out tests use it as
// well, since they need a client but no repository.
ApiClientOptions repositoryToken(const char* token) {
    ApiClientOptions options;
    options.token = QString::fromLatin1(token);
    return options;
}

// Takes the address from a running server, so the server has to be made first and has to stay
// alive while the repository is used. The token here is the one operationRequestAndResult expects
// in the Authorization header.
ApiChamaRepository repositoryOn(const FakeApiServer& server) {
    return ApiChamaRepository(createApiClient(server.baseUrl(), repositoryToken("tok-1")));
}

// Passes an index rather than the case itself, which keeps the column a plain int. A test using it
// must fetch "index" and look the case up in operationCases().
void addOperationRows() {
    QTest::addColumn<int>("index");
    const QList<OperationCase>& cases = operationCases();
    for (int i = 0; i < cases.size(); ++i)
        QTest::newRow(cases[i].name) << i;
}

} // namespace

// The tests start their servers on the stack, one for each run of a row, so routes and recorded
// requests do not carry over from one row to the next.
class TestApiChamaRepository final : public QObject {
    Q_OBJECT

private slots:
    void operationRequestAndResult_data() { addOperationRows(); }
    void operationRequestAndResult() {
        QFETCH(int, index);
        const OperationCase& c = operationCases().at(index);
        FakeApiServer server;
        server.on(c.method, c.path, FakeReply::json(c.reply));
        ApiChamaRepository repository = repositoryOn(server);

        const auto outcome = test::await(c.run(repository));
        // An ApiException is reported with its message, which says more than a bare failed check;
        // the QVERIFY after it catches an error of another type.
        if (const auto* e = test::errorAs<ApiException>(outcome))
            QFAIL(qPrintable(e->message()));
        QVERIFY(outcome.ok());
        QCOMPARE(*outcome.value, c.result);

        // One call must make exactly one request, so a silent retry or a second read would fail
        // here. The check also comes before at(0) is used.
        QCOMPARE(server.requests().size(), 1);
        const RecordedRequest& seen = server.requests().at(0);
        QCOMPARE(seen.method, c.method);
        QCOMPARE(seen.path, c.path);
        QCOMPARE(seen.rawQuery, c.query);
        QCOMPARE(seen.header("Authorization"), QByteArray("Bearer tok-1"));
        // For an operation without a body the raw bytes are compared, so even "null" or "{}" would
        // be an error.
        if (c.body.is_null()) {
            QCOMPARE(seen.body, QByteArray());
        } else {
            QCOMPARE(seen.header("Content-Type"), QByteArray("application/json"));
            // Text comparison: key order and number forms (1500.0 against 3) are part of the contract.
            QCOMPARE(QString::fromStdString(seen.json.dump()), QString::fromStdString(c.body.dump()));
        }
    }

    // Every operation applies the envelope rule: a 2xx answer with "success" false fails with the
    // server's message (or the fixed sentence) and the status.
    void unsuccessfulEnvelopeFails_data() {
        // Reads are included along with writes, giving two rows for each operation.
        QTest::addColumn<int>("index");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("message");
        const QList<OperationCase>& cases = operationCases();
        for (int i = 0; i < cases.size(); ++i) {
            QTest::addRow("%s, with message", cases[i].name)
                << i << QByteArray(R"({"success":false,"message":"Only officers can do that."})")
                << "Only officers can do that.";
            // This reply holds a members list next to the false flag; the refusal has to win over
            // data that could be read.
            QTest::addRow("%s, without message", cases[i].name)
                << i << QByteArray(R"({"success":false,"data":{"members":[]}})") << "The request failed.";
        }
    }
    void unsuccessfulEnvelopeFails() {
        QFETCH(int, index);
        QFETCH(QByteArray, reply);
        QFETCH(QString, message);
        const OperationCase& c = operationCases().at(index);
        FakeApiServer server;
        // The reply is sent with 201 and not 200, so the status expected below must come from the
        // answer and cannot be a fixed number.
        server.on(c.method, c.path, FakeReply::json(J(reply), 201));
        ApiChamaRepository repository = repositoryOn(server);

        const auto outcome = test::await(c.run(repository));
        const auto* e = test::errorAs<ApiException>(outcome);
        QVERIFY(e);
        QCOMPARE(e->message(), message);
        QCOMPARE(e->statusCode(), std::optional<int>(201));
        // A refusal in the envelope must look neither like an ended session nor like a lost
        // connection, the two cases the flags mark.
        QVERIFY(!e->unauthorized());
        QVERIFY(!e->network());
    }

    // Only the JSON boolean false refuses. The text "false", the number 0 and a missing flag all
    // count as success.
    void successOtherThanFalseCounts_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("text false") << QByteArray(
            R"({"success":"false","data":{"members":[{"fullName":"A"}]}})");
        QTest::newRow("number 0") << QByteArray(R"({"success":0,"data":{"members":[{"fullName":"A"}]}})");
        QTest::newRow("absent") << QByteArray(R"({"data":{"members":[{"fullName":"A"}]}})");
    }
    void successOtherThanFalseCounts() {
        QFETCH(QByteArray, reply);
        FakeApiServer server;
        server.on("GET", "/v1/members", FakeReply::json(J(reply)));
        ApiChamaRepository repository = repositoryOn(server);
        const auto outcome = test::await(repository.members(std::nullopt, std::nullopt));
        QVERIFY(outcome.ok());
        // Checks the name as well as the success, because an empty list would also be a successful
        // read.
        QCOMPARE(outcome.value->value(0).fullName, QStringLiteral("A"));
    }

    // Statuses outside 200 to 299 and missing connections become the system's messages.
    void transportFailuresBecomeApiExceptions_data() {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("message");
        QTest::addColumn<std::optional<int>>("status");
        QTest::addColumn<bool>("unauthorized");
        QTest::addColumn<bool>("network");
        // The server's own words are kept for a 403. The 503 row below sends "Down" and gets a
        // fixed sentence with the status in it instead.
        QTest::newRow("403 with message")
            << FakeReply::json(J(R"({"success":false,"message":"Not yours."})"), 403) << "Not yours."
            << std::optional<int>(403) << false << false;
        QTest::newRow("401") << FakeReply::empty(401) << "Your session has expired. Please sign in again."
                             << std::optional<int>(401) << true << false;
        QTest::newRow("503") << FakeReply::json(J(R"({"message":"Down"})"), 503)
                             << "The server ran into a problem (503). Please try again shortly."
                             << std::optional<int>(503) << false << false;
        // With no answer there is no status, so the optional is empty and the network flag alone
        // tells what happened.
        QTest::newRow("dropped") << FakeReply::closeConnection()
                                 << "Can't reach the Vorimo server. Check your internet connection."
                                 << std::optional<int>() << false << true;
    }
    void transportFailuresBecomeApiExceptions() {
        QFETCH(FakeReply, reply);
        QFETCH(QString, message);
        QFETCH(std::optional<int>, status);
        QFETCH(bool, unauthorized);
        QFETCH(bool, network);
        FakeApiServer server;
        // The operations below use both GET and POST, and the "*" method lets one reply serve
        // either.
        server.on("*", "/v1/loans/5", reply);
        server.on("*", "/v1/loans/5/repayments", reply);
        server.on("*", "/v1/meetings/9/fines", reply);
        server.on("*", "/v1/documents/11/download", reply);
        ApiChamaRepository repository = repositoryOn(server);

        // One of each request routine: a read, a write, a message and a raw download.
        const auto check = [&](const std::exception_ptr& error) {
            // These macros return from the lambda and not from the test, so after one operation
            // fails its check, the others are still run. An operation that succeeded has a null
            // error and stops here, before the rethrow, which needs a real exception.
            QVERIFY(error);
            try {
                std::rethrow_exception(error);
            } catch (const ApiException& e) {
                QCOMPARE(e.message(), message);
                QCOMPARE(e.statusCode(), status);
                QCOMPARE(e.unauthorized(), unauthorized);
                QCOMPARE(e.network(), network);
            } catch (...) {
                // Catching the rest turns an exception of another type into an ordinary test
                // failure instead of letting it escape the test function.
                QFAIL("not an ApiException");
            }
        };
        check(test::await(repository.loan(5)).error);
        check(test::await(repository.repay(5, {.amount = 1, .paidOn = kDay})).error);
        check(test::await(repository.applyAttendanceFines(9)).error);
        check(test::await(repository.downloadDocument(11, false)).error);
    }

    void uploadSendsPartsInOrder_data() {
        // "names" and "values" run in step and in sending order: the part at position i must have
        // both the name and the text at position i.
        QTest::addColumn<bool>("full");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("every field") << true << QStringList{"file",           "categoryId",  "title",
                                                            "date",           "description", "tags",
                                                            "isConfidential", "meetingId"}
                                     << QStringList{"%PDF-1.7\n\x01", "2",        "Minutes", "2024-03-05",
                                                    "Signed copy",    "agm,2024", "true",    "9"};
        // Fields not given are left out as parts. The JSON update of a document differs, as it
        // sends null for a missing title, tags or meeting.
        QTest::newRow("only the required")
            << false << QStringList{"file", "categoryId", "date", "isConfidential"}
            << QStringList{"%PDF-1.7\n\x01", "2", "2024-03-05", "false"};
    }
    void uploadSendsPartsInOrder() {
        QFETCH(bool, full);
        QFETCH(QStringList, names);
        QFETCH(QStringList, values);
        FakeApiServer server;
        server.on("POST", "/v1/documents", FakeReply::success(J(R"({"id":11})")));
        ApiChamaRepository repository = repositoryOn(server);

        // The control byte at the end of the content checks that the file is sent as bytes and is
        // not tidied up as text.
        DocumentUpload upload{.bytes = QByteArray("%PDF-1.7\n\x01"),
                              .fileName = QStringLiteral("minutes.pdf"),
                              .categoryId = 2,
                              .date = kDay};
        if (full) {
            upload.title = QStringLiteral("Minutes");
            upload.description = QStringLiteral("Signed copy");
            upload.tags = QStringLiteral("agm,2024");
            upload.isConfidential = true;
            upload.meetingId = 9;
        }
        QVERIFY(test::await(repository.uploadDocument(upload)).ok());

        const RecordedRequest& seen = server.requests().at(0);
        // Only the start is compared, since the boundary that follows is not known in advance.
        QVERIFY(seen.header("Content-Type").startsWith("multipart/form-data"));
        QStringList seenNames;
        QStringList seenValues;
        for (const auto& part : seen.parts) {
            seenNames << part.name;
            // The expected values are valid UTF-8, the \x01 included, so the conversion to text
            // loses nothing.
            seenValues << QString::fromUtf8(part.data);
        }
        QCOMPARE(seenNames, names);
        QCOMPARE(seenValues, values);
        QCOMPARE(seen.parts.at(0).fileName, std::optional<QString>("minutes.pdf"));
        // In a multipart form a file name marks a part as a file, so the plain fields after the
        // first part must have none.
        for (qsizetype i = 1; i < seen.parts.size(); ++i)
            QCOMPARE(seen.parts.at(i).fileName, std::optional<QString>());
    }

    void uploadFailsOnUnsuccessfulEnvelope() {
        FakeApiServer server;
        // The upload sends multipart data and not JSON, but its answer goes through the same
        // envelope rule, with the server's message kept.
        server.on("POST", "/v1/documents", FakeReply::failure(QStringLiteral("File too large.")));
        ApiChamaRepository repository = repositoryOn(server);
        const auto outcome = test::await(repository.uploadDocument({.fileName = QStringLiteral("a.pdf")}));
        const auto* e = test::errorAs<ApiException>(outcome);
        QVERIFY(e);
        QCOMPARE(e->message(), QStringLiteral("File too large."));
    }

    void downloadGivesBytesAndName_data() {
        QTest::addColumn<bool>("mine");
        QTest::addColumn<QByteArray>("disposition"); // empty: no header
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("fileName");
        // The length is given because the zero byte after the line feed would otherwise end the
        // array there. The byte \xff is not valid UTF-8, so a detour through text would change the
        // content.
        const QByteArray pdf("%PDF-1.7\n\0\xff\x01 end", 15);
        QTest::newRow("quoted name") << false << QByteArray(R"(attachment; filename="minutes 2024.pdf")")
                                     << pdf << "/v1/documents/11/download"
                                     << "minutes 2024.pdf";
        // A name without quotes ends at the semicolon, so "size=15" is not part of it. This is
        // also the row that takes the member's own download path.
        QTest::newRow("bare name before a parameter")
            << true << QByteArray("attachment; filename=report.pdf; size=15") << pdf
            << "/v1/me/documents/11/download"
            << "report.pdf";
        // Without the header the name falls back to "document"; the next row shows the same for a
        // header whose name is empty.
        QTest::newRow("no header") << false << QByteArray() << pdf << "/v1/documents/11/download"
                                   << "document";
        QTest::newRow("empty quoted name")
            << false << QByteArray(R"(attachment; filename="")") << pdf << "/v1/documents/11/download"
            << "document";
        // Kept as data: whoever builds a path from it sanitises it.
        QTest::newRow("name with folders") << false << QByteArray(R"(attachment; filename="../../x.pdf")")
                                           << pdf << "/v1/documents/11/download"
                                           << "../../x.pdf";
        // An empty file is a successful download and keeps its name.
        QTest::newRow("empty body") << false << QByteArray("attachment; filename=a.pdf") << QByteArray()
                                    << "/v1/documents/11/download"
                                    << "a.pdf";
    }
    void downloadGivesBytesAndName() {
        QFETCH(bool, mine);
        QFETCH(QByteArray, disposition);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, path);
        QFETCH(QString, fileName);
        FakeApiServer server;
        FakeReply reply = FakeReply::bytes(bytes, "application/pdf");
        // Leaving the header out is a different case from sending it empty, so it is added only
        // when the row has one.
        if (!disposition.isEmpty())
            reply.withHeader("Content-Disposition", disposition);
        server.on("GET", path, reply);
        ApiChamaRepository repository = repositoryOn(server);

        const auto outcome = test::await(repository.downloadDocument(11, mine));
        QVERIFY(outcome.ok());
        QCOMPARE(outcome.value->fileName, fileName);
        QCOMPARE(outcome.value->bytes, bytes);
        QCOMPARE(server.requests().at(0).path, path);
    }

    // A JSON answer to a download is the file, not an envelope.
    void downloadIgnoresEnvelope() {
        FakeApiServer server;
        server.on("GET", "/v1/documents/11/download", FakeReply::failure(QStringLiteral("nope")));
        ApiChamaRepository repository = repositoryOn(server);
        const auto outcome = test::await(repository.downloadDocument(11, false));
        QVERIFY(outcome.ok());
        // The text is compared as raw bytes, so the answer must come through without being parsed
        // and written again, and its false flag must not turn the download into a failure.
        QCOMPARE(outcome.value->bytes, QByteArray(R"({"success":false,"message":"nope"})"));
    }

    void loginSendsCredentialsAndReadsSession_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("envelope") << QByteArray(
            R"({"success":true,"data":{"token":"tok-9","me":{"userName":"M005@demo"}}})");
        // The sign-in reads "data" without the envelope test: the token decides.
        QTest::newRow("success false with a token")
            << QByteArray(R"({"success":false,"data":{"token":"tok-9","me":{"userName":"M005@demo"}}})");
        // Keys are found whatever their case: "Token", "ME" and "username" give the same session
        // as the usual spelling.
        QTest::newRow("keys in other case")
            << QByteArray(R"({"data":{"Token":"tok-9","ME":{"username":"M005@demo"}}})");
    }
    void loginSendsCredentialsAndReadsSession() {
        QFETCH(QByteArray, reply);
        FakeApiServer server;
        server.on("POST", "/v1/auth/login", FakeReply::json(J(reply)));

        // The static login takes a client without a token, as there is no session yet. The login
        // name has blanks and a line feed around it, and the password has spaces, to show that
        // only the name is trimmed.
        const auto outcome = test::await(ApiChamaRepository::login(
            createApiClient(server.baseUrl()), QStringLiteral("  M005@demo \n"), QStringLiteral(" secret ")));
        QVERIFY(outcome.ok());
        QCOMPARE(outcome.value->token, QStringLiteral("tok-9"));
        QCOMPARE(outcome.value->me.userName, QStringLiteral("M005@demo"));

        const QList<RecordedRequest> seen = server.requestsTo("/v1/auth/login");
        QCOMPARE(seen.size(), 1);
        // Comparing the written text fixes the order of the keys as well as the values, including
        // the constant "client" entry.
        QCOMPARE(QString::fromStdString(seen.at(0).json.dump()),
                 QStringLiteral(R"({"email":"M005@demo","password":" secret ","client":"mobile"})"));
        // The sign-in has to carry a CSRF header even though the caller does not supply one; only
        // its presence is checked, not its value.
        QVERIFY(!seen.at(0).header("X-CSRF-Token").isEmpty());
        QVERIFY(!seen.at(0).hasHeader("Authorization"));
    }

    // An answer without a token is a failed sign-in, never a session, whatever it says.
    void loginWithoutTokenFails_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("no data") << QByteArray(R"({"success":true})")
                                 << "The server did not sign you in. Try signing in again.";
        QTest::newRow("empty token")
            << QByteArray(R"({"success":true,"data":{"token":"","me":{"userName":"M005@demo"}}})")
            << "The server did not sign you in. Try signing in again.";
        QTest::newRow("null token") << QByteArray(R"({"data":{"token":null}})")
                                    << "The server did not sign you in. Try signing in again.";
        // The message is trimmed before use: " Wrong password. " is shown as "Wrong password."
        QTest::newRow("failure with message")
            << QByteArray(R"({"success":false,"message":" Wrong password. ","data":null})")
            << "Wrong password.";
        // Even with success true the message explains the missing token, so it is preferred to the
        // fixed sentence.
        QTest::newRow("success with message")
            << QByteArray(R"({"success":true,"message":"Check your e-mail first.","data":{"me":{}}})")
            << "Check your e-mail first.";
    }
    void loginWithoutTokenFails() {
        QFETCH(QByteArray, reply);
        QFETCH(QString, message);
        FakeApiServer server;
        server.on("POST", "/v1/auth/login", FakeReply::json(J(reply)));

        const auto outcome = test::await(
            ApiChamaRepository::login(createApiClient(server.baseUrl()), QStringLiteral("M005@demo"), "pw"));
        const auto* e = test::errorAs<ApiException>(outcome);
        QVERIFY(e);
        QCOMPARE(e->message(), message);
        // The HTTP exchange itself went well, so the exception keeps status 200, and neither flag
        // may suggest an expired session or a lost connection.
        QCOMPARE(e->statusCode(), std::optional<int>(200));
        QVERIFY(!e->unauthorized());
        QVERIFY(!e->network());
    }

    // A write, a sign-in or the restore of a session whose 2xx answer cannot be read as the envelope
    // (a proxy's or captive portal's page, an empty body, a bare value) fails with its own message,
    // never as a success; a read takes such an answer as an empty one.
    void answerThatIsNoEnvelopeFailsWhatMustBeConfirmed_data() {
        QTest::addColumn<int>("index"); // into operationCases(); -1: login
        QTest::addColumn<FakeReply>("reply");
        // One page is declared as HTML and another as JSON, so the declared type alone cannot
        // decide the case. The bare list is valid JSON but still no envelope.
        const QList<FakeReply> replies{
            FakeReply::html("<html><body>Sign in to the hotel Wi-Fi</body></html>"),
            FakeReply::bytes("<html><body>Proxy</body></html>", "application/json"),
            FakeReply::text("OK"),
            FakeReply::empty(200),
            FakeReply::json(J(R"(["done"])")),
        };
        // Names the replies by position, so a reply added above needs its name at the same place
        // here.
        const QStringList kinds{"html page", "html declared json", "plain text", "empty", "bare list"};
        const QList<OperationCase>& cases = operationCases();
        for (int r = 0; r < replies.size(); ++r) {
            QTest::addRow("login, %s", qPrintable(kinds[r])) << -1 << replies[r];
            for (int i = 0; i < cases.size(); ++i)
                if (cases[i].method != "GET" || cases[i].path == QLatin1String("/v1/auth/me"))
                    QTest::addRow("%s, %s", cases[i].name, qPrintable(kinds[r])) << i << replies[r];
        }
    }
    void answerThatIsNoEnvelopeFailsWhatMustBeConfirmed() {
        QFETCH(int, index);
        QFETCH(FakeReply, reply);
        FakeApiServer server;
        // The sign-in and the operations return different types, so only their error is kept, in
        // an outcome without a value. If one of them succeeds, the error stays null and the
        // QVERIFY(e) below fails.
        test::Outcome<void> outcome;
        if (index < 0) {
            server.on("POST", "/v1/auth/login", reply);
            outcome.error = test::await(ApiChamaRepository::login(createApiClient(server.baseUrl()),
                                                                  QStringLiteral("M005@demo"), "pw"))
                                .error;
        } else {
            const OperationCase& c = operationCases().at(index);
            server.on(c.method, c.path, reply);
            ApiChamaRepository repository = repositoryOn(server);
            outcome.error = test::await(c.run(repository)).error;
        }
        const auto* e = test::errorAs<ApiException>(outcome);
        QVERIFY(e);
        QCOMPARE(e->message(), ApiEnvelope::kUnreadableMessage);
        QVERIFY(!e->unauthorized());
        QVERIFY(!e->network());
    }

    // A write's answer comes after the write: figures out of range in it (beyond any amount, or
    // written past a double's range, which no JSON value holds) never make a landed write a
    // failure, while a refusal beside them is still one, with the server's message.
    void writesLandWhateverFiguresTheirAnswerHolds_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("refusal"); // empty: the write succeeds
        // The answers are kept as text because a parsed JSON value could not hold 1e400, NaN or
        // Infinity, and J would have to parse them first.
        const QList<std::pair<const char*, QByteArray>> answers{
            {"a rate of 1e300", R"({"success":true,"data":{"code":"L8","interestRate":1e300}})"},
            {"a raw 1e400", R"({"success":true,"message":"Done.","data":{"code":"L8","balance":1e400}})"},
            {"a raw -1e400 in a list",
             R"({"success":true,"data":{"loan":{"amount":-1e400},"repayments":[{"amount":1E+400}]}})"},
            {"a raw 1e400 beside a text holding one",
             R"({"success":true,"data":{"notes":"1e400","rate":1e400}})"},
            // What common JSON writers put for figures JSON has no number for.
            {"a bare NaN", R"({"success":true,"message":"Done.","data":{"code":"L8","balance":NaN}})"},
            {"bare Infinity and -Infinity in a list",
             R"({"success":true,"data":{"loan":{"amount":Infinity},"repayments":[ -Infinity , NaN]}})"},
            {"a bare NaN beside a text holding the words",
             "{\"success\":true,\"data\":{\"notes\":\"NaN, Infinity \\\" -Infinity\",\"rate\":NaN}}"},
        };
        const QList<OperationCase>& cases = operationCases();
        for (int i = 0; i < cases.size(); ++i) {
            // Reads are left out, as they refuse such figures; readsRefuseAmountsOutOfRange covers
            // two of them.
            if (cases[i].method == "GET")
                continue;
            for (const auto& [name, reply] : answers)
                QTest::addRow("%s, %s", cases[i].name, name) << i << reply << QString();
            // The odd figure sits next to a false flag, so making the answer readable must not
            // lose the refusal or its message.
            QTest::addRow("%s, refused beside a raw 1e400", cases[i].name)
                << i << QByteArray(R"({"success":false,"message":"Not allowed.","data":{"amount":1e400}})")
                << QStringLiteral("Not allowed.");
            QTest::addRow("%s, refused beside a bare NaN", cases[i].name)
                << i << QByteArray(R"({"success":false,"message":"Not allowed.","data":{"amount":NaN}})")
                << QStringLiteral("Not allowed.");
            // Only the words themselves: anything else that is no JSON stays unreadable.
            QTest::addRow("%s, a word run on", cases[i].name)
                << i << QByteArray(R"({"success":true,"data":{"balance":NaNa}})")
                << ApiEnvelope::kUnreadableMessage;
            // The words count only in their exact spelling: "NaN" is accepted and "nan" leaves the
            // answer unreadable.
            QTest::addRow("%s, a word in other letters", cases[i].name)
                << i << QByteArray(R"({"success":true,"data":{"balance":nan}})")
                << ApiEnvelope::kUnreadableMessage;
        }
    }
    void writesLandWhateverFiguresTheirAnswerHolds() {
        QFETCH(int, index);
        QFETCH(QByteArray, reply);
        QFETCH(QString, refusal);
        const OperationCase& c = operationCases().at(index);
        FakeApiServer server;
        // Sends the text as it stands, with a charset after the type, so the answer must be taken
        // as JSON in spite of that parameter.
        server.on(c.method, c.path, FakeReply::bytes(reply, "application/json; charset=utf-8"));
        ApiChamaRepository repository = repositoryOn(server);
        const auto outcome = test::await(c.run(repository));
        // An odd answer must not lead to a second attempt, because the write would then be done
        // twice.
        QCOMPARE(server.requestsTo(c.path).size(), 1);
        const auto* e = test::errorAs<ApiException>(outcome);
        if (refusal.isEmpty()) {
            // The exception pointer is null for success and for errors of other types, so it is
            // tested before its message is used.
            QVERIFY2(outcome.ok(), e ? qPrintable(e->message()) : "not an ApiException");
            return;
        }
        QVERIFY(e);
        QCOMPARE(e->message(), refusal);
    }

    // The loan a roll-over answers keeps a figure written past a double's range as one out of
    // range (the largest double), never as a figure of its own, and the rest of the loan as sent.
    void aRollOverAnswerPastADoublesRangeReadsOutOfRange_data() {
        QTest::addColumn<QByteArray>("rate");
        QTest::addColumn<double>("read");
        QTest::newRow("1e400") << QByteArray("1e400") << std::numeric_limits<double>::max();
        QTest::newRow("-1e400") << QByteArray("-1e400") << -std::numeric_limits<double>::max();
        // A number of 400 nines is past the limit of about 1.8e308 without any exponent, so
        // looking for a large exponent alone would miss it.
        QTest::newRow("400 digits") << QByteArray(400, '9') << std::numeric_limits<double>::max();
        QTest::newRow("1e300") << QByteArray("1e300") << 1e300;
        QTest::newRow("0.1") << QByteArray("0.1") << 0.1;
        // Too small is not out of range: 1e-400 lies below the smallest double and becomes plain
        // zero.
        QTest::newRow("1e-400 is zero") << QByteArray("1e-400") << 0.0;
        // NaN has no sign and reads as the largest positive double, like Infinity; only -Infinity
        // and -1e400 give the negative end.
        QTest::newRow("NaN") << QByteArray("NaN") << std::numeric_limits<double>::max();
        QTest::newRow("Infinity") << QByteArray("Infinity") << std::numeric_limits<double>::max();
        QTest::newRow("-Infinity") << QByteArray("-Infinity") << -std::numeric_limits<double>::max();
    }
    void aRollOverAnswerPastADoublesRangeReadsOutOfRange() {
        QFETCH(QByteArray, rate);
        QFETCH(double, read);
        FakeApiServer server;
        // The rate is joined into the text of the answer because most rows cannot pass through a
        // parsed value. The notes hold 1e400 on both sides of an escaped quote, so the run also
        // covers the figure standing inside a text.
        server.on("POST", "/v1/loans/7/rollover",
                  FakeReply::bytes(R"({"success":true,"data":{"code":"L8","amount":4400,"interestRate":)" +
                                       rate + ",\"notes\":\"1e400 \\\" 1e400\"}}",
                                   "application/json"));
        ApiChamaRepository repository = repositoryOn(server);
        const auto outcome = test::await(repository.rollOver(7));
        QVERIFY(outcome.ok());
        QCOMPARE(outcome.value->code, QStringLiteral("L8"));
        // The fields around the odd figure must be read as sent, so a loan replaced by an empty
        // one would not pass.
        QCOMPARE(outcome.value->amount, 4400.0);
        QCOMPARE(outcome.value->interestRate, read);
    }

    // The loan a write answers has no figure where the answer gives none as a number: a text (the
    // lenient reader would make 0 or its number of it) or nothing at all is NaN, never a figure
    // to tell; a number is read as it is.
    void aWritesLoanHasNoFigureNotGivenAsANumber_data() {
        QTest::addColumn<QByteArray>("balance"); // the member as the answer's text has it
        QTest::addColumn<double>("read");        // NaN: no figure
        // NaN stands for "no figure" in the expected column. It is unequal even to itself, so the
        // test asks std::isnan before comparing.
        const double none = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("a number") << QByteArray(R"("balance":25800)") << 25800.0;
        QTest::newRow("a fraction") << QByteArray(R"("balance":540.5)") << 540.5;
        QTest::newRow("zero") << QByteArray(R"("balance":0)") << 0.0;
        QTest::newRow("a text of a number") << QByteArray(R"("balance":"25800")") << none;
        QTest::newRow("a text of no number") << QByteArray(R"("balance":"abc")") << none;
        QTest::newRow("an empty text") << QByteArray(R"("balance":"")") << none;
        QTest::newRow("a flag") << QByteArray(R"("balance":true)") << none;
        QTest::newRow("null") << QByteArray(R"("balance":null)") << none;
        // The body built below ends in a comma before this piece, so another member has to take
        // the place of the missing balance to keep the JSON valid.
        QTest::newRow("none at all") << QByteArray(R"("notes":"n")") << none;
    }
    void aWritesLoanHasNoFigureNotGivenAsANumber() {
        QFETCH(QByteArray, balance);
        QFETCH(double, read);
        FakeApiServer server;
        const QByteArray body =
            R"({"success":true,"data":{"id":7,"code":"L7","amount":5000,)" + balance + "}}";
        // Both writes that return a loan get the same body, so they are held to the same rule.
        server.on("POST", "/v1/loans/7/repayments", FakeReply::bytes(body, "application/json"));
        server.on("POST", "/v1/loans/7/rollover", FakeReply::bytes(body, "application/json"));
        ApiChamaRepository repository = repositoryOn(server);
        const auto repaid = test::await(repository.repay(7, {.amount = 1, .paidOn = kDay}));
        const auto rolled = test::await(repository.rollOver(7));
        QVERIFY(repaid.ok());
        QVERIFY(rolled.ok());
        // The values are dereferenced only after both outcomes have passed ok(), since a failed
        // one has no loan to read.
        for (const Loan& loan : {*repaid.value, *rolled.value}) {
            QCOMPARE(loan.amount, 5000.0);
            if (std::isnan(read))
                QVERIFY2(std::isnan(loan.balance), qPrintable(QString::number(loan.balance)));
            else
                QCOMPARE(loan.balance, read);
        }
    }

    // An amount out of range in a read's answer (a number beyond the largest amount either way,
    // one past a double's range, or a text of one) fails the read with a message naming the
    // member, as the exchange refuses such an amount; a real amount reads. A list and a detail.
    void readsRefuseAmountsOutOfRange_data() {
        QTest::addColumn<bool>("detail");
        QTest::addColumn<QByteArray>("amount"); // as the answer's text has it
        QTest::addColumn<QString>("message");   // empty: the amount reads
        QTest::addColumn<double>("value");
        // Each figure is tried in two places: the balance of a single loan and the amount of a
        // loan in a list.
        for (const bool detail : {false, true}) {
            const char* where = detail ? "loan detail" : "loan list";
            const QString member = detail ? QStringLiteral("balance") : QStringLiteral("amount");
            // The message has curly quotes around the member's name, written as escapes so that
            // they do not depend on the encoding of the source.
            const QString refused =
                QStringLiteral("The server sent an amount out of range in \u201c%1\u201d.").arg(member);
            // Refused rows carry 0.0 as their value only to fill the column; the test returns a
            // value only for rows with an empty message.
            QTest::addRow("%s, 1e300", where) << detail << QByteArray("1e300") << refused << 0.0;
            QTest::addRow("%s, -1e300", where) << detail << QByteArray("-1e300") << refused << 0.0;
            QTest::addRow("%s, 1e400 written out", where) << detail << QByteArray("1e400") << refused << 0.0;
            QTest::addRow("%s, the text 1e400", where)
                << detail << QByteArray(R"("1e400")") << refused << 0.0;
            QTest::addRow("%s, 2500.5", where) << detail << QByteArray("2500.5") << QString() << 2500.5;
            // A number given as text is accepted by a read, whereas the loan answered by a write
            // treats a text as no figure.
            QTest::addRow("%s, the text 2500.5", where)
                << detail << QByteArray(R"("2500.5")") << QString() << 2500.5;
            for (const char* word : {"NaN", "Infinity", "-Infinity"})
                QTest::addRow("%s, a bare %s", where, word) << detail << QByteArray(word) << refused << 0.0;
        }
    }
    void readsRefuseAmountsOutOfRange() {
        QFETCH(bool, detail);
        QFETCH(QByteArray, amount);
        QFETCH(QString, message);
        QFETCH(double, value);
        FakeApiServer server;
        // In the list the odd amount belongs to the second loan, after a good one. The whole read
        // must fail, not just drop or blank that entry.
        const QByteArray body =
            detail ? R"({"success":true,"data":{"loan":{"id":7,"amount":1000,"balance":)" + amount +
                         R"(},"repayments":[]}})"
                   : R"({"success":true,"data":{"loans":[{"id":1,"amount":1000},{"id":2,"amount":)" + amount +
                         "}]}}";
        server.on("GET", detail ? "/v1/loans/7" : "/v1/loans", FakeReply::bytes(body, "application/json"));
        ApiChamaRepository repository = repositoryOn(server);
        std::exception_ptr error;
        // Stays 0.0 when nothing could be read, which differs from the 2500.5 expected by the rows
        // that succeed.
        double read = 0.0;
        if (detail) {
            const auto outcome = test::await(repository.loan(7));
            error = outcome.error;
            if (outcome.value)
                read = outcome.value->loan.balance;
        } else {
            const auto outcome = test::await(repository.loans(std::nullopt));
            error = outcome.error;
            // The size is checked first because at(1) needs two loans; a shorter list leaves the
            // value at 0.0 and fails the comparison.
            if (outcome.value && outcome.value->size() == 2)
                read = outcome.value->at(1).amount;
        }
        QCOMPARE(server.requestsTo(detail ? "/v1/loans/7" : "/v1/loans").size(), 1);
        if (message.isEmpty()) {
            QVERIFY(!error);
            QCOMPARE(read, value);
            return;
        }
        // Wraps the bare error in an outcome, the form errorAs is given elsewhere, so both kinds
        // of read share the checks below.
        test::Outcome<void> failed{error};
        const auto* e = test::errorAs<ApiException>(failed);
        QVERIFY2(e, "the read succeeded");
        QCOMPARE(e->message(), message);
        // The answer arrived with 200 and was refused while it was being read, so the status stays
        // and neither flag is set.
        QCOMPARE(e->statusCode(), std::optional<int>(200));
        QVERIFY(!e->network());
        QVERIFY(!e->unauthorized());
    }

    // A refusal whose message is blank gets the fixed sentence, never a blank toast.
    void blankRefusalMessageGetsTheFixedSentence_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("empty") << QByteArray(R"({"success":false,"message":""})");
        // Spaces alone count as blank, so the message has to be trimmed before it is tested for
        // being empty.
        QTest::newRow("blanks") << QByteArray(R"({"success":false,"message":"  "})");
    }
    void blankRefusalMessageGetsTheFixedSentence() {
        QFETCH(QByteArray, reply);
        FakeApiServer server;
        server.on("POST", "/v1/contributions", FakeReply::json(J(reply)));
        ApiChamaRepository repository = repositoryOn(server);
        ContributionInput input;
        input.memberId = 4;
        input.amount = 100;
        input.paidOn = kDay;
        input.month = 3;
        const auto outcome = test::await(repository.recordContribution(input));
        const auto* e = test::errorAs<ApiException>(outcome);
        QVERIFY(e);
        QCOMPARE(e->message(), QStringLiteral("The request failed."));
    }

    void loginRefusedByStatus() {
        FakeApiServer server;
        // A 401 with a message keeps the server's words here. The 401 row of the transport test
        // has an empty body and gives the sentence about an expired session, which would mislead
        // someone who is only signing in.
        server.on("POST", "/v1/auth/login",
                  FakeReply::json(J(R"({"success":false,"message":"Wrong login or password."})"), 401));
        const auto outcome = test::await(
            ApiChamaRepository::login(createApiClient(server.baseUrl()), QStringLiteral("M005@demo"), "pw"));
        const auto* e = test::errorAs<ApiException>(outcome);
        QVERIFY(e);
        QCOMPARE(e->message(), QStringLiteral("Wrong login or password."));
        QCOMPARE(e->statusCode(), std::optional<int>(401));
    }

    void logoutPostsWithToken() {
        FakeApiServer server;
        server.on("POST", "/v1/auth/logout", FakeReply::success());
        // The static logout works on a client and not on a repository, and the token in its
        // options is what tells the server which session is ending.
        const auto outcome = test::await(
            ApiChamaRepository::logout(createApiClient(server.baseUrl(), repositoryToken("tok-1"))));
        QVERIFY(outcome.ok());
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(server.requests().at(0).method, QByteArray("POST"));
        QCOMPARE(server.requests().at(0).header("Authorization"), QByteArray("Bearer tok-1"));
        QCOMPARE(server.requests().at(0).body, QByteArray());
    }

    // Sign-out reports success after an error status, a 401 or a dropped connection, so a caller
    // cannot learn from its outcome whether the server ended the session.
    void logoutCompletesWhateverTheServerSays_data() {
        QTest::addColumn<FakeReply>("reply");
        QTest::newRow("500") << FakeReply::json(J(R"({"message":"boom"})"), 500);
        QTest::newRow("401") << FakeReply::empty(401);
        QTest::newRow("dropped") << FakeReply::closeConnection();
    }
    void logoutCompletesWhateverTheServerSays() {
        QFETCH(FakeReply, reply);
        FakeApiServer server;
        server.on("POST", "/v1/auth/logout", reply);
        // The client has no token here, and the call still has to complete.
        QVERIFY(test::await(ApiChamaRepository::logout(createApiClient(server.baseUrl()))).ok());
    }

    void logoutCompletesWithoutServer() {
        QString baseUrl;
        {
            // The server exists only inside this block. Its address is copied out first, and once
            // the block ends the sign-out goes to a place where that server no longer answers.
            FakeApiServer gone;
            baseUrl = gone.baseUrl();
        }
        QVERIFY(test::await(ApiChamaRepository::logout(createApiClient(baseUrl))).ok());
    }
};

// The tests need an event loop for network traffic but no window system, so the main function
// creates a core application only.
QTEST_GUILESS_MAIN(TestApiChamaRepository)
#include "TestApiChamaRepository.moc"
