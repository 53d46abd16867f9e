#pragma once

#include "data/models/Meeting.h"
#include "ui/sheets/RecordSheet.h"

#include <QDateTime>

#include <optional>

namespace vorimo {

class DateField;
class SegmentedButton;
class TextArea;
class TextField;
class TimeField;

// Schedules a group meeting, or edits one: title, day and time, venue and agenda, and for a
// meeting that exists its status and minutes. A new meeting is proposed for the same weekday of
// the coming week at 14:00 and is sent without a status. The texts are sent trimmed, also when
// that leaves them empty.
class MeetingSheet final : public RecordSheet {
    Q_OBJECT

public:
    MeetingSheet(ProviderContainer& container, std::optional<Meeting> meeting, QWidget* parent = nullptr);

    TextField* titleField() const { return m_title; }
    DateField* dateField() const { return m_date; }
    TimeField* timeField() const { return m_time; }
    TextField* venueField() const { return m_venue; }
    TextArea* agendaField() const { return m_agenda; }
    // Only for an existing meeting.
    SegmentedButton* statusButton() const { return m_statusButton; }
    TextArea* minutesField() const { return m_minutes; }

    QDateTime date() const { return m_dateValue; }
    QString status() const { return m_status; }

    // Seven days of 24 hours after `now`, at 14:00 of that day.
    static QDateTime nextAfternoon(const QDateTime& now);
    // "held" before "cancelled", else "scheduled".
    static QString statusOf(const Meeting& meeting);

protected:
    bool check() override;
    QCoro::Task<void> send() override;

private:
    void setDate(const QDateTime& date);

    std::optional<Meeting> m_meeting;
    TextField* m_title = nullptr;
    DateField* m_date = nullptr;
    TimeField* m_time = nullptr;
    TextField* m_venue = nullptr;
    TextArea* m_agenda = nullptr;
    SegmentedButton* m_statusButton = nullptr;
    TextArea* m_minutes = nullptr;
    QDateTime m_dateValue;
    QString m_status;
};

// Opens the meeting sheet from `context`: a new meeting without `meeting`, else that meeting to
// edit; completes when it has closed.
QCoro::Task<void> showMeetingSheet(QWidget* context, ProviderContainer& container,
                                   std::optional<Meeting> meeting = std::nullopt);

} // namespace vorimo
