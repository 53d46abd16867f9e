/*
 * Shows the meetings that meetingsProvider delivers as a column of cards. The AsyncView made in
 * the constructor calls build with the list; build returns a fresh TabListView, and its cards lead
 * back to open when tapped. The row builder and key maker handed to LazyColumn outlive the build
 * call, so they carry their own copies of what they need.
 */
#include "ui/group/MeetingsTab.h"

#include "session/auth/SessionProviders.h"
#include "session/providers/ClockProvider.h"
#include "session/providers/DataProviders.h"
#include "session/reporting/DetachedTask.h"
#include "ui/blocks/AsyncView.h"
#include "ui/blocks/Entrance.h"
#include "ui/group/MeetingCard.h"
#include "ui/group/MeetingPreviewSheet.h"
#include "ui/group/TabListView.h"
#include "ui/layout/LazyColumn.h"
#include "ui/meetings/OpenMeeting.h"
#include "ui/views/EmptyState.h"

#include <QVBoxLayout>

namespace vorimo {
namespace {

// A meeting card's height before the first one is measured.
constexpr int kMeetingCardHeight = 96;

} // namespace

MeetingsTab::MeetingsTab(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new AsyncView<QList<Meeting>>(
        container, meetingsProvider, [this](const QList<Meeting>& meetings) { return build(meetings); });
    layout->addWidget(m_view);
}

QWidget* MeetingsTab::build(const QList<Meeting>& meetings) {
    auto* list = new TabListView();
    // An empty list ends here with a single placeholder, so the row code below has at least one
    // meeting to index.
    if (meetings.isEmpty()) {
        list->add(new EmptyState(Icon::named("groups"), QStringLiteral("No meetings yet")));
        list->finish();
        return list;
    }
    const std::shared_ptr<const Clock> clock = m_container.read(clockProvider);
    // Runs when LazyColumn wants row i, which can be after build has returned. Hence the list and
    // the shared clock are captured by value; references to them would dangle.
    const auto cardOf = [this, meetings, clock](int i) -> QWidget* {
        const Meeting meeting = meetings[i];
        auto* card = new MeetingCard(meeting, *clock, [this, meeting] { open(meeting); });
        return rowEntrance(card, i);
    };
    auto* cards = new LazyColumn(static_cast<int>(meetings.size()), cardOf, kMeetingCardHeight, 10);
    // Keys come from the record, not its position: the meeting with id 7 is "meeting:7" in
    // whichever row it stands.
    cards->setRowKeys([meetings](int i) { return QStringLiteral("meeting:%1").arg(meetings[i].id); });
    list->add(cards);
    list->finish();
    return list;
}

void MeetingsTab::open(const Meeting& meeting) {
    // Read at the tap: a role changed since the list was built counts.
    if (m_container.read(isOfficerProvider))
        startDetached(openMeeting(this, m_container, meeting.id));
    else
        startDetached(MeetingPreviewSheet::show(this, meeting));
}

} // namespace vorimo
