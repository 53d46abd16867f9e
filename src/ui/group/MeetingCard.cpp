/*
 * Lays out one meeting as a single tappable card, with a date badge, texts and a pill side by
 * side. The static helpers turn the meeting into the strings shown, and the constructor assembles
 * them once. The card keeps its own copy of the meeting and has no way to update it, so changed
 * data needs a new card. Whether the meeting is scheduled decides both the badge's tint and what
 * the subtitle says.
 */
#include "ui/group/MeetingCard.h"

#include "data/util/Fmt.h"
#include "ui/group/MeetingDateBadge.h"
#include "ui/kit/TextLabel.h"
#include "ui/theme/AppColors.h"
#include "ui/theme/TypeScale.h"
#include "ui/tiles/SubtitleList.h"
#include "ui/views/AppCard.h"
#include "ui/views/StatusPill.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vorimo {
namespace {

constexpr QRgb kScheduledTint = AppColors::indigo;
constexpr QRgb kPastTint = AppColors::brand;

} // namespace

QString MeetingCard::monthOf(const std::optional<QDateTime>& date) {
    static const char* const months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                         "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    // The validity check also protects the lookup below: an invalid date has month 0, which would
    // index before the array.
    if (!date || !date->isValid())
        return QStringLiteral("--");
    // Months count from 1 and the array from 0, so March, month 3, reads entry 2, "MAR".
    return QString::fromLatin1(months[date->date().month() - 1]);
}

QString MeetingCard::attendanceOf(const Meeting& meeting) {
    // For example, 12 and 3 give "12 present · 3 absent".
    return QString::number(meeting.present) + QStringLiteral(" present \u00b7 ") +
           QString::number(meeting.absent) + QStringLiteral(" absent");
}

QString MeetingCard::subtitleOf(const Meeting& meeting, const Clock& clock) {
    std::optional<QString> countdown;
    // Countdown and attendance exclude each other: the first needs a scheduled meeting with a
    // valid date, the second a meeting that is not scheduled. A scheduled meeting without a date
    // is left with its venue alone.
    if (meeting.isScheduled && meeting.date && meeting.date->isValid())
        countdown = Fmt::untilDay(*meeting.date, clock);
    std::optional<QString> attendance;
    if (!meeting.isScheduled)
        attendance = attendanceOf(meeting);
    return SubtitleList::join({countdown, meeting.venue, attendance});
}

MeetingCard::MeetingCard(const Meeting& meeting, const Clock& clock, std::function<void()> onTap,
                         QWidget* parent)
    : QWidget(parent)
    , m_meeting(meeting) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Guards each later read of the date; an undated meeting gets "--" over an empty day.
    const bool dated = meeting.date && meeting.date->isValid();
    m_month = monthOf(meeting.date);
    m_day = dated ? QString::number(meeting.date->date().day()) : QString();

    auto* content = new QWidget();
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(new MeetingDateBadge(m_month, m_day,
                                        QColor::fromRgba(meeting.isScheduled ? kScheduledTint : kPastTint)),
                   0, Qt::AlignVCenter);
    row->addSpacing(14);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(3);
    auto* title = new TextLabel(meeting.title, TextStyle::BodyLarge);
    title->setFontOverride(TypeScale::font(TextStyle::BodyLarge, 800));
    title->setWordWrap(true);
    texts->addWidget(title);
    const QString subtitle = subtitleOf(meeting, clock);
    m_subtitle = new TextLabel(subtitle, TextStyle::BodySmall);
    m_subtitle->setColorOf(TextLabel::onSurfaceVariant());
    m_subtitle->setWordWrap(true);
    // Hidden only: showing a widget that has no parent yet would open it as a window.
    if (subtitle.isEmpty())
        m_subtitle->hide();
    // Added even when hidden, so subtitleLabel() returns a label for every meeting.
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    row->addSpacing(10);
    m_pill = StatusPill::status(meeting.myAttendance ? meeting.myAttendance : meeting.statusName);
    row->addWidget(m_pill, 0, Qt::AlignVCenter);

    m_card = new AppCard(content, QMargins(14, 14, 14, 14), std::move(onTap));
    // The card is one target, so its accessible name gathers what the separate parts show: the
    // title, the date if there is one, and the pill's label. The pill must therefore exist before
    // this point.
    QString name = meeting.title;
    if (dated)
        name += QStringLiteral(", ") + Fmt::date(*meeting.date);
    name += QStringLiteral(", ") + m_pill->label();
    m_card->setAccessibleName(name);
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(m_card);
}

} // namespace vorimo
