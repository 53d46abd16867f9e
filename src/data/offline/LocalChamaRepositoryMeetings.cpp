// Meetings of the offline repository, and the actions that only the group's server can carry out.
#include "data/offline/LocalChamaRepository.h"

#include "data/errors/ApiException.h"
#include "data/exchange/Exchange.h"
#include "data/offline/LocalDocumentRecords.h"
#include "data/offline/LocalInput.h"
#include "data/offline/LocalRecords.h"
#include "data/offline/LocalValue.h"
#include "data/store/EntityDef.h"

namespace vorimo {
namespace {

using namespace Qt::Literals::StringLiterals;

// Lists, saves and deletes meetings, and shows one meeting with the documents filed under its
// code. Saving and deleting await the write turn, load a snapshot, check the permission and then
// write by code. The calls for attendance, fines, notices and payments end in an exception that
// tells the user to sign in with the server, and touch no data.
const QString kMeetings = u"meetings"_s;

// No status, so views show the sentence as it is and never take it for a lost connection.
[[noreturn]] void serverOnlyRegister() {
    throw ApiException(u"The attendance register, fines and notices are kept on the Vorimo server. "
                       u"Sign in with the server to use them."_s);
}

// Maps the lower-case words of the input to the stored ones. Any other word is stored as
// Scheduled, so the store receives no status outside these three.
QString storedStatus(const QString& status) {
    if (status == QLatin1String("held"))
        return u"Held"_s;
    if (status == QLatin1String("cancelled"))
        return u"Cancelled"_s;
    return u"Scheduled"_s;
}

} // namespace

QCoro::Task<QList<Meeting>> LocalChamaRepository::meetings() {
    const auto s = load();
    QList<Meeting> out;
    out.reserve(s->meetings.size());
    // Walks backwards, so the last meeting in the snapshot comes first.
    for (auto it = s->meetings.crbegin(); it != s->meetings.crend(); ++it)
        out << LocalRecords::meeting(*it);
    co_return out;
}

QCoro::Task<QList<Meeting>> LocalChamaRepository::myMeetings() {
    // Members get the same list as officers, with nothing filtered out.
    co_return co_await meetings();
}

QCoro::Task<MeetingDetail> LocalChamaRepository::meeting(qint64 id) {
    const auto s = load();
    const MeetingRow& row = LocalRecords::findMeeting(*s, id);
    // Holds pointers to document rows, not copies, so they are turned into records before the
    // snapshot goes away.
    QList<const Row*> filed;
    for (const Row* d : LocalDocumentRecords::visible(*s)) {
        // Documents are tied to a meeting by its code, compared without regard to case. A null
        // code means the document belongs to no meeting, so it is skipped before the comparison.
        // Only documents visible to this login are considered.
        const QVariant code = d->value(u"meetingCode"_s);
        if (!code.isNull() && LocalValue::text(code).compare(row.code, Qt::CaseInsensitive) == 0)
            filed << d;
    }
    co_return MeetingDetail{LocalRecords::meeting(row), {}, LocalDocumentRecords::records(*s, filed)};
}

QCoro::Task<void> LocalChamaRepository::saveMeeting(std::optional<qint64> id, MeetingInput input) {
    WriteTurn::Awaiter turn = writeTurn();
    co_await turn;
    const auto s = load();
    s->require(u"canManageMeetings"_s, u"the chairperson or the secretary"_s);
    const QString title = input.title.trimmed();
    if (title.isEmpty())
        throw ApiException(u"Give the meeting a title."_s, 422);
    LocalInput::requireDay(input.date, u"Enter the date of the meeting."_s);

    // Unlike the dates of loans and documents, this one keeps the time of day, to the second.
    Row values{{u"title"_s, title},
               {u"date"_s, input.date.toString(u"yyyy-MM-dd'T'HH:mm:ss"_s)},
               {u"venue"_s, LocalInput::trimmedOrNull(input.venue)},
               {u"agenda"_s, LocalInput::trimmedOrNull(input.agenda)},
               {u"minutes"_s, LocalInput::trimmedOrNull(input.minutes)},
               {u"updatedAt"_s, stamp()}};
    // An edit without a status leaves the field out of the update; a new meeting without one
    // becomes Scheduled further down.
    if (input.status)
        values.insert(u"status"_s, storedStatus(*input.status));

    // An existing meeting keeps its code. Returning here keeps the default status and the new code
    // below for new meetings only.
    if (id) {
        const MeetingRow& meeting = LocalRecords::findMeeting(*s, *id);
        m_store->update(kMeetings, u"code"_s, meeting.code, values);
        co_return;
    }
    if (!values.contains(u"status"_s))
        values.insert(u"status"_s, u"Scheduled"_s);
    values.insert(u"code"_s, Exchange::newAppKey(entity(kMeetings), *m_clock));
    m_store->insert(kMeetings, values);
    co_return;
}

QCoro::Task<void> LocalChamaRepository::deleteMeeting(qint64 id) {
    WriteTurn::Awaiter turn = writeTurn();
    co_await turn;
    const auto s = load();
    s->require(u"canManageMeetings"_s, u"the chairperson or the secretary"_s);
    const MeetingRow& meeting = LocalRecords::findMeeting(*s, id);
    // Only a meeting whose code was made by the app can be removed here. One that came from the
    // server has to be cancelled or deleted there.
    if (!Exchange::isAppKey(meeting.code))
        throw ApiException(meeting.code + u" is on the server - cancel it instead, or delete it there."_s,
                           422);
    // Documents filed with it keep the code and simply show no meeting any more.
    m_store->remove(kMeetings, u"code"_s, meeting.code);
    co_return;
}

QCoro::Task<void> LocalChamaRepository::saveAttendance(qint64 /*meetingId*/, QList<AttendanceRow> /*rows*/) {
    // This call does not return, but the co_return after it is still needed: it makes the function
    // a coroutine, so the exception reaches the caller through the awaited task.
    serverOnlyRegister();
    co_return;
}

QCoro::Task<QString> LocalChamaRepository::applyAttendanceFines(qint64 /*meetingId*/) {
    serverOnlyRegister();
    co_return {};
}

QCoro::Task<QString> LocalChamaRepository::sendMeetingNotice(qint64 /*meetingId*/) {
    serverOnlyRegister();
    co_return {};
}

QCoro::Task<QString> LocalChamaRepository::requestPayment(PaymentRequest /*request*/) {
    // Thrown before the request is looked at, so nothing is recorded. As above, the co_return that
    // follows is what makes this a coroutine.
    throw ApiException(u"M-Pesa payments need the Vorimo server. Sign in with the server to pay, or ask "
                       u"the treasurer to record it."_s);
    co_return {};
}

} // namespace vorimo
