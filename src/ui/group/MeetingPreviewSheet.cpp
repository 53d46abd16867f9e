/*
 * Builds a scrollable, read-only page from one meeting and shows it as a sheet. The constructor
 * reads everything it needs from the meeting, adding a part only when there is something to show,
 * and keeps no copy. The static show method makes the page, passes it to the overlay and waits
 * until that is closed.
 */
#include "ui/group/MeetingPreviewSheet.h"

#include "data/util/Fmt.h"
#include "ui/blocks/ReadingText.h"
#include "ui/frame/ShowOverlay.h"
#include "ui/group/MeetingCard.h"
#include "ui/kit/TextLabel.h"
#include "ui/layout/FlowLayout.h"
#include "ui/theme/TypeScale.h"
#include "ui/views/InfoRow.h"
#include "ui/views/SectionHeader.h"
#include "ui/views/StatusPill.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace vorimo {

MeetingPreviewSheet::MeetingPreviewSheet(const Meeting& meeting, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("meetingPreview"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The body follows the width of the sheet, so long texts wrap; with the horizontal bar off
    // they could not be reached sideways.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A scroll area is a Tab stop of its own unless told otherwise: an unnamed one.
    scroll->setFocusPolicy(Qt::NoFocus);
    outer->addWidget(scroll);
    auto* body = new QWidget();
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 8, 24, 24);
    column->setSpacing(0);

    auto* title = new TextLabel(meeting.title, TextStyle::HeadlineSmall, body);
    title->setHeading(true);
    title->setFontOverride(TypeScale::font(TextStyle::HeadlineSmall, 800));
    title->setWordWrap(true);
    column->addWidget(title);
    column->addSpacing(12);

    auto* pills = new QWidget(body);
    // A flow layout moves the pills and the date to another line when the sheet is too narrow for
    // one.
    auto* flow = new FlowLayout(pills, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    if (meeting.myAttendance)
        flow->addWidget(StatusPill::status(meeting.myAttendance));
    flow->addWidget(StatusPill::status(meeting.statusName));
    if (meeting.date && meeting.date->isValid()) {
        auto* when = new TextLabel(Fmt::dateTime(*meeting.date), TextStyle::BodyMedium);
        when->setColorOf(TextLabel::onSurfaceVariant());
        flow->addWidget(when);
    }
    column->addWidget(pills);

    // A venue of spaces alone counts as missing, and the spacing is added inside the check so that
    // no gap is left behind.
    if (meeting.venue && !meeting.venue->trimmed().isEmpty()) {
        column->addSpacing(12);
        column->addWidget(new InfoRow(Icon::named("place"), QStringLiteral("Venue"), meeting.venue));
    }
    if (!meeting.isScheduled) {
        column->addSpacing(12);
        column->addWidget(new InfoRow(Icon::named("how_to_reg"), QStringLiteral("Attendance"),
                                      MeetingCard::attendanceOf(meeting)));
    }
    // Spacing, heading and text are added together or not at all: an absent or blank text leaves
    // no lone heading. Capturing by reference is fine here because the lambda is used only within
    // this constructor.
    const auto section = [&](const QString& heading, const std::optional<QString>& text) {
        if (!text || text->trimmed().isEmpty())
            return;
        column->addSpacing(18);
        column->addWidget(new SectionHeader(heading));
        auto* reading = new ReadingText(*text);
        reading->setAccessibleName(heading);
        column->addWidget(reading);
    };
    section(QStringLiteral("Agenda"), meeting.agenda);
    section(QStringLiteral("Minutes"), meeting.minutes);
    // Takes up the spare height, so a short meeting stays at the top and its rows are not spread
    // apart.
    column->addStretch(1);
    scroll->setWidget(body);
}

QCoro::Task<void> MeetingPreviewSheet::show(QWidget* context, const Meeting& meeting) {
    OverlayOptions options;
    // In a window 800 high the sheet opens at 480 and can be dragged to 736.
    options.heightFraction = 0.6;
    options.maxFraction = 0.92;
    // The meeting is read here, before the first suspension, so the reference is not used again
    // after the wait.
    QCoro::Task<std::optional<std::any>> shown =
        showSheet(context, new MeetingPreviewSheet(meeting), options);
    // Whatever result the overlay closes with is dropped, since the sheet offers nothing to
    // choose.
    co_await std::move(shown);
}

} // namespace vorimo
