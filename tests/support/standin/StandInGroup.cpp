/*
 * Answers the HTTP requests of one small savings group out of a member list held in memory. The
 * serve method registers the routes on a fake server, and the handlers that read members build
 * their JSON anew for each request. A saved register replaces that list through takeAttendance, so
 * the next read of the meeting, its counts or the user's own meetings shows the new marks. Nothing
 * is written to disk: a new object starts again from the members its constructor lists.
 */
#include "support/standin/StandInGroup.h"

#include "support/session/FakeApiServer.h"

#include <utility>

namespace vorimo::test {

namespace {

// Used both for the id in the meeting's JSON and for the paths serve registers, so the id a client
// reads leads back to the same meeting.
constexpr qint64 kMeetingId = 1;
const char* const kStatuses[] = {"Present", "Late", "Absent", "Apology"};

std::string text(const QString& value) {
    return value.toStdString();
}

// A missing key, a null and a value of another type all come back as an empty string, so callers
// refuse them the same way as empty text.
QString textOf(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// The status word of the four that `word` names in any case; empty when it names none.
QString statusWord(const QString& word) {
    // The table's own spelling is returned, not the caller's: "late" is kept as "Late". The counts
    // in meetingJson compare case-sensitively and would miss any other spelling.
    for (const char* status : kStatuses)
        if (word.compare(QLatin1String(status), Qt::CaseInsensitive) == 0)
            return QLatin1String(status);
    return {};
}

} // namespace

// The first member is the one who signs in: me, memberJson and the user's own meetings all use the
// front of the list, so it must not be empty and its order matters. The ids must stay unique, as
// rows and paths find a member by them. Members 3 and 6 start unmarked.
StandInGroup::StandInGroup(QString password)
    : m_password(std::move(password))
    , m_members{
          {1, QStringLiteral("Grace Wanjiku Kamau"), QStringLiteral("M001"), QStringLiteral("0722000001"),
           QStringLiteral("Present")},
          {2, QStringLiteral("Peter Otieno"), QStringLiteral("M002"), QStringLiteral("0722000002"),
           QStringLiteral("Late")},
          {3,
           QStringLiteral("Mary Akinyi Odhiambo"),
           QStringLiteral("M003"),
           QStringLiteral("0722000003"),
           {}},
          {4, QStringLiteral("John Kiprono Mutai"), QStringLiteral("M004"), QStringLiteral("0722000004"),
           QStringLiteral("Present")},
          {5, QStringLiteral("Faith Njeri Mwangi"), QStringLiteral("M005"), QStringLiteral("0722000005"),
           QStringLiteral("Absent")},
          {6,
           QStringLiteral("Samuel Kiptoo Rotich"),
           QStringLiteral("M006"),
           QStringLiteral("0722000006"),
           {}},
      } {}

Json StandInGroup::me() const {
    Json permissions = Json::object();
    for (const char* key :
         {"canRecordContributions", "canViewMembers", "canManageLoans", "canApproveLoans", "canDisburseLoans",
          "canManagePayouts", "canManageMeetings", "canKeepMeetingRecords", "canApplyAttendanceFines",
          "canApproveWelfare", "canManageDocuments"})
        permissions[key] = true;
    Json out = Json::object();
    out["userName"] = "treasurer";
    out["displayName"] = text(m_members.front().name);
    out["roles"] = Json::array({"treasurer"});
    out["isAdministrator"] = false;
    out["isOfficer"] = true;
    out["isMember"] = true;
    out["isPlatformAdmin"] = false;
    out["permissions"] = permissions;
    out["chama"] = Json::object({{"name", "Tumaini Self-Help Group"}, {"currency", "KES"}});
    out["memberNumber"] = text(m_members.front().number);
    out["tenant"] = kTenant;
    return out;
}

// Only the first member, whose details me reports, is shown as having a login.
Json StandInGroup::memberJson(const Member& member) const {
    Json out = Json::object();
    out["id"] = member.id;
    out["fullName"] = text(member.name);
    out["memberNumber"] = text(member.number);
    out["phone"] = text(member.phone);
    out["hasLogin"] = member.id == m_members.front().id;
    return out;
}

// Late counts as present, while an apology or a missing mark counts as neither, so the two counts
// need not add up to the number registered. The starting list gives 3 present (one of them late)
// and 1 absent out of 6.
Json StandInGroup::meetingJson() const {
    int present = 0;
    int absent = 0;
    for (const Member& member : m_members) {
        if (member.status == QLatin1String("Present") || member.status == QLatin1String("Late"))
            ++present;
        else if (member.status == QLatin1String("Absent"))
            ++absent;
    }
    Json out = Json::object();
    out["id"] = kMeetingId;
    out["code"] = "MTG-2026-12";
    out["title"] = "December general meeting";
    out["date"] = "2026-12-05T14:00:00";
    out["venue"] = "Tumaini Hall, Kisumu";
    out["agenda"] = "Savings for the year, loan applications, the merry-go-round order for 2027.";
    out["minutes"] = nullptr;
    out["status"] = Json::object({{"name", "Held"}, {"isHeld", true}});
    out["finesApplied"] = false;
    out["registered"] = m_members.size();
    out["present"] = present;
    out["absent"] = absent;
    return out;
}

Json StandInGroup::detailJson() const {
    Json rows = Json::array();
    for (const Member& member : m_members) {
        Json row = Json::object();
        row["memberId"] = member.id;
        row["memberName"] = text(member.name);
        row["memberNumber"] = text(member.number);
        // An unmarked member still gets a row, with a null status. Sent back unchanged, that null
        // is refused by takeAttendance, which wants one of the four words in each row.
        row["status"] = member.status.isEmpty() ? Json() : Json(text(member.status));
        row["notes"] = nullptr;
        rows.push_back(row);
    }
    return Json::object({{"meeting", meetingJson()}, {"attendance", rows}, {"documents", Json::array()}});
}

// The members here carry their name under "name", where memberJson uses "fullName". The fines are
// plain figures for the client; saving attendance does not apply them.
Json StandInGroup::lookupsJson() const {
    Json members = Json::array();
    for (const Member& member : m_members)
        members.push_back(Json::object({{"id", member.id},
                                        {"name", text(member.name)},
                                        {"memberNumber", text(member.number)},
                                        {"phone", text(member.phone)}}));
    Json rules = Json::object();
    rules["monthlyContribution"] = 2000.0;
    rules["absentFine"] = 200.0;
    rules["lateArrivalFine"] = 100.0;
    rules["lateFee"] = 100.0;
    return Json::object({{"members", members}, {"rules", rules}});
}

// A save takes effect as a whole or not at all. Members without a row keep their mark, an empty
// list of rows succeeds and changes nothing, and of two rows for one member the later wins.
bool StandInGroup::takeAttendance(const Json& body) {
    const auto rows = body.is_object() ? body.find("rows") : body.end();
    if (rows == body.end() || !rows->is_array())
        return false;
    // Rows are applied to a copy. If member 3 is sent as "late" and the next row names member 9,
    // the call returns false and member 3 is still unmarked.
    QList<Member> marked = m_members;
    for (const Json& row : *rows) {
        const auto id = row.is_object() ? row.find("memberId") : row.end();
        const QString status = row.is_object() ? statusWord(textOf(row, "status")) : QString();
        // The id must be a JSON integer, so "3" in quotes is refused. This check has to come
        // before the search below, which reads the id as a number.
        if (id == row.end() || !id->is_number_integer() || status.isEmpty())
            return false;
        const auto member = std::find_if(marked.begin(), marked.end(),
                                         [&](const Member& m) { return m.id == id->get<qint64>(); });
        if (member == marked.end())
            return false;
        member->status = status;
    }
    m_members = marked;
    return true;
}

// The handlers keep a pointer to this object, so it must stay alive and in place for as long as
// the server may answer requests.
void StandInGroup::serve(FakeApiServer& server) {
    // Whatever else the screens read is there and empty; the group's own answers come after,
    // and the newest registration wins.
    for (const QString& path :
         {QStringLiteral("/v1/*"), QStringLiteral("/v1/*/*"), QStringLiteral("/v1/*/*/*")})
        server.on("GET", path, FakeReply::success(Json::object()));

    // The login is compared without outer spaces and in any case, the password exactly. Either
    // mismatch gets the same 401 message.
    server.on("POST", QStringLiteral("/v1/auth/login"), [this](const RecordedRequest& request) {
        const QString login = textOf(request.json, "email").trimmed();
        if (login.compare(QLatin1String(kLogin), Qt::CaseInsensitive) != 0 ||
            textOf(request.json, "password") != m_password)
            return FakeReply::failure(QStringLiteral("Incorrect user name or password."), 401);
        return FakeReply::success(Json::object({{"token", kToken}, {"me", me()}}));
    });
    server.on("GET", QStringLiteral("/v1/auth/me"), [this](const RecordedRequest& request) {
        if (request.header("Authorization") != QByteArray("Bearer ") + kToken)
            return FakeReply::failure(QStringLiteral("Your session has ended."), 401);
        return FakeReply::success(me());
    });
    // Signing out changes nothing in the group, so saved marks are still there at the next
    // sign-in.
    server.on("POST", QStringLiteral("/v1/auth/logout"), FakeReply::success());
    server.on("GET", QStringLiteral("/v1/settings/lookups"),
              [this](const RecordedRequest&) { return FakeReply::success(lookupsJson()); });
    server.on("GET", QStringLiteral("/v1/members"), [this](const RecordedRequest&) {
        Json members = Json::array();
        for (const Member& member : m_members)
            members.push_back(memberJson(member));
        return FakeReply::success(Json::object({{"members", members}}));
    });
    // The path splits into "v1", "members" and the id, hence segment 2. It is compared as text:
    // "3" finds a member, "03" gets the 404.
    server.on("GET", QStringLiteral("/v1/members/*"), [this](const RecordedRequest& request) {
        for (const Member& member : m_members)
            if (request.segments.value(2) == QString::number(member.id))
                return FakeReply::success(Json::object({{"member", memberJson(member)}}));
        return FakeReply::failure(QStringLiteral("Member not found."), 404);
    });
    server.on("GET", QStringLiteral("/v1/meetings"), [this](const RecordedRequest&) {
        return FakeReply::success(Json::object({{"meetings", Json::array({meetingJson()})}}));
    });
    server.on("GET", QStringLiteral("/v1/me/meetings"), [this](const RecordedRequest&) {
        Json meeting = meetingJson();
        // The key is left out altogether while the member is unmarked.
        if (!m_members.front().status.isEmpty())
            meeting["myAttendance"] = text(m_members.front().status);
        return FakeReply::success(Json::array({meeting}));
    });
    const QString meeting = QStringLiteral("/v1/meetings/") + QString::number(kMeetingId);
    // Must be registered before the exact path below, because the newest match wins. In this order
    // meeting 1 gets its details and meeting 2 the 404; the other way round, meeting 1 would get
    // the 404 too.
    server.on("GET", QStringLiteral("/v1/meetings/*"),
              FakeReply::failure(QStringLiteral("Meeting not found."), 404));
    server.on("GET", meeting, [this](const RecordedRequest&) { return FakeReply::success(detailJson()); });
    server.on("PUT", meeting + QStringLiteral("/attendance"), [this](const RecordedRequest& request) {
        if (!takeAttendance(request.json))
            return FakeReply::failure(QStringLiteral("Each row needs a member of the register and a status."),
                                      422);
        // The answer carries no register; a client sees the stored marks by reading the meeting
        // again.
        return FakeReply::success(nullptr, QStringLiteral("Attendance saved."));
    });
}

} // namespace vorimo::test
