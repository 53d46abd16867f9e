/*
 * Builds the meeting form and turns what it holds into one MeetingInput for the repository. The
 * constructor lays out the fields from the given meeting, or from defaults for a new one, and
 * wires their callbacks. Day, time and status are kept in m_dateValue and m_status, which the
 * pickers and the status button update, and are not read back from the widgets. On saving, check
 * judges the title and send packs the values into an action for runAction.
 */
#include "ui/sheets/MeetingSheet.h"

#include "data/repository/ChamaRepository.h"
#include "session/providers/ClockProvider.h"
#include "session/providers/RepositoryProvider.h"
#include "ui/kit/SegmentedButton.h"
#include "ui/kit/TextArea.h"
#include "ui/kit/TextField.h"
#include "ui/platform/PickersProvider.h"
#include "ui/sheets/DateField.h"
#include "ui/sheets/RecordActions.h"
#include "ui/sheets/SaveButton.h"
#include "ui/sheets/SheetFrame.h"
#include "ui/sheets/SheetStyle.h"
#include "ui/sheets/TimeField.h"
#include "ui/state/ViewRef.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>

namespace vorimo {
namespace {

// The order must match the labels of the status button: the index of a segment looks up the word
// to send, and the position of the word selects the segment.
const QStringList kStatuses{QStringLiteral("scheduled"), QStringLiteral("held"), QStringLiteral("cancelled")};

} // namespace

// The time of day of `now` is dropped: from Wednesday the 10th at 16:30 the proposal is Wednesday
// the 17th at 14:00, local time.
QDateTime MeetingSheet::nextAfternoon(const QDateTime& now) {
    const QDateTime week = now.addSecs(7 * 24 * 3600);
    return QDateTime(week.date(), QTime(14, 0));
}

QString MeetingSheet::statusOf(const Meeting& meeting) {
    // A meeting with both flags set counts as held, so the order of the two tests matters.
    if (meeting.isHeld)
        return kStatuses[1];
    if (meeting.isCancelled)
        return kStatuses[2];
    return kStatuses[0];
}

MeetingSheet::MeetingSheet(ProviderContainer& container, std::optional<Meeting> meeting, QWidget* parent)
    : RecordSheet(container, parent)
    , m_meeting(std::move(meeting)) {
    const std::shared_ptr<const Clock> clock = ref().read(clockProvider);
    const bool existing = m_meeting.has_value();
    // A stored meeting without a date gets the same proposal as a new one, and that date goes out
    // with the next save.
    m_dateValue = existing && m_meeting->date ? *m_meeting->date : nextAfternoon(clock->now());
    m_status = existing ? statusOf(*m_meeting) : kStatuses[0];

    std::optional<QString> subtitle;
    if (!existing)
        subtitle = tr("Every active member is invited and put on the attendance register.");
    else
        subtitle = m_meeting->code;
    setFrame(new SheetFrame(existing ? tr("Edit meeting") : tr("Schedule a meeting"), subtitle,
                            Icon::named("event"), SheetStyle::kSlateBlue));

    m_title = new TextField(tr("Title"));
    m_title->setLeadingIcon(Icon::named("title"));
    // An empty string means the title passes. Trimming here matches send, so a title of blanks
    // cannot go out as an empty one.
    m_title->setCheck([](const QString& text) {
        return text.trimmed().isEmpty() ? tr("Give the meeting a title") : QString();
    });
    m_title->setText(existing ? m_meeting->title : tr("Monthly meeting"));
    frame()->addChild(m_title);
    frame()->addGap(14);

    auto* row = new QWidget;
    auto* halves = new QHBoxLayout(row);
    halves->setContentsMargins(0, 0, 0, 0);
    halves->setSpacing(12);
    const std::shared_ptr<Pickers> pickers = ref().read(pickersProvider);
    m_date = new DateField(tr("Date"), true, pickers, clock);
    halves->addWidget(m_date, 1, Qt::AlignTop);
    m_time = new TimeField(tr("Time"), pickers);
    halves->addWidget(m_time, 1, Qt::AlignTop);
    frame()->addChild(row);
    frame()->addGap(14);
    // Needs both fields to exist, as setDate writes to each; placed above the row it would use
    // null pointers.
    setDate(m_dateValue);

    m_venue = new TextField(tr("Venue"));
    m_venue->setLeadingIcon(Icon::named("place"));
    m_venue->setText(existing ? m_meeting->venue.value_or(QString()) : QString());
    frame()->addChild(m_venue);
    frame()->addGap(14);

    m_agenda = new TextArea(tr("Agenda"), 3, 8);
    m_agenda->textEdit()->setPlaceholderText(tr("1. Opening prayer\n2. Treasurer's report\n3. AOB"));
    m_agenda->setText(existing ? m_meeting->agenda.value_or(QString()) : QString());
    frame()->addChild(m_agenda);

    // A new meeting leaves m_statusButton and m_minutes null. That is why send tests m_minutes,
    // and callers of the two accessors must expect null as well.
    if (existing) {
        frame()->addGap(14);
        m_statusButton = new SegmentedButton({tr("Scheduled"), tr("Held"), tr("Cancelled")});
        m_statusButton->setAccessibleName(tr("Status"));
        m_statusButton->setCurrentIndex(static_cast<int>(kStatuses.indexOf(m_status)));
        connect(m_statusButton, &SegmentedButton::chosen, this,
                [this](int index) { m_status = kStatuses.value(index, m_status); });
        frame()->addChild(m_statusButton);
        frame()->addGap(14);
        m_minutes = new TextArea(tr("Minutes"), 4, 14);
        m_minutes->setText(m_meeting->minutes.value_or(QString()));
        frame()->addChild(m_minutes);
        saveOnEnter(m_minutes);
    }
    setSaveButton(new SaveButton(existing ? tr("Save meeting") : tr("Schedule meeting"),
                                 Icon::named("event_available")));

    // Each picker replaces its own half and keeps the other: from 12 May 14:00, picking 20 May
    // gives 20 May 14:00, and then picking 09:30 gives 20 May 09:30. Seconds of a picked time are
    // dropped.
    m_date->setOnPicked([this](const QDate& day) { setDate(QDateTime(day, m_dateValue.time())); });
    m_time->setOnPicked([this](const QTime& time) {
        setDate(QDateTime(m_dateValue.date(), QTime(time.hour(), time.minute())));
    });
    saveOnEnter(m_title);
    saveOnEnter(m_venue);
    saveOnEnter(m_agenda);
}

// Moves the value and both fields together, so what the fields show is what send takes from
// m_dateValue.
void MeetingSheet::setDate(const QDateTime& date) {
    m_dateValue = date;
    m_date->setValue(date);
    m_time->setValue(date.time());
}

bool MeetingSheet::check() {
    return m_title->validate();
}

QCoro::Task<void> MeetingSheet::send() {
    const bool existing = m_meeting.has_value();
    const std::optional<qint64> id = existing ? std::optional<qint64>(m_meeting->id) : std::nullopt;
    MeetingInput input;
    input.title = m_title->text().trimmed();
    input.date = m_dateValue;
    // Sent trimmed even when empty: an emptied venue clears the stored one.
    input.venue = m_venue->text().trimmed();
    input.agenda = m_agenda->text().trimmed();
    input.minutes = m_minutes ? m_minutes->text().trimmed() : QString();
    if (existing)
        input.status = m_status;
    std::shared_ptr<ChamaRepository> repository = ref().read(repositoryProvider);
    // The action holds its own copies of the repository pointer, the id and the input, so running
    // it touches neither the widgets nor the sheet.
    auto action = [repository, id, input] { return repository->saveMeeting(id, input); };
    const QString success =
        existing ? tr("Meeting saved.") : tr("Meeting scheduled - every active member is on the register.");
    QCoro::Task<void> run = runAction(this, container(), std::move(action), success);
    co_await std::move(run);
}

QCoro::Task<void> showMeetingSheet(QWidget* context, ProviderContainer& container,
                                   std::optional<Meeting> meeting) {
    QCoro::Task<void> shown = openSheet(context, new MeetingSheet(container, std::move(meeting)));
    co_await std::move(shown);
}

} // namespace vorimo
