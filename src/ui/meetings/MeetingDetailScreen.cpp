/*
 * Shows one meeting as a scrolling page and runs the actions a user may take on it. Watched
 * providers feed it: a new detail goes through the async view into build(), while a change of
 * permissions or of the local flag refills the bar and the body from m_detail. The attendance
 * register is carried from one body to the next so that unsaved marks survive, and such marks keep
 * a failed reload from replacing the page and block the levying of fines. The edit button, the
 * menu entries and the floating button all end in choose(), which checks the right again and runs
 * one action at a time.
 */
#include "ui/meetings/MeetingDetailScreen.h"

#include "data/errors/ApiException.h"
#include "data/errors/DescribeError.h"
#include "data/util/Fmt.h"
#include "session/auth/SessionProviders.h"
#include "session/providers/ClockProvider.h"
#include "session/providers/DataProviders.h"
#include "session/providers/RepositoryProvider.h"
#include "session/reporting/DetachedTask.h"
#include "ui/blocks/AsyncView.h"
#include "ui/blocks/ExtendedFab.h"
#include "ui/blocks/ReadingText.h"
#include "ui/documents/OpenDocument.h"
#include "ui/frame/ShowToast.h"
#include "ui/kit/FocusKey.h"
#include "ui/kit/FocusRing.h"
#include "ui/kit/IconButton.h"
#include "ui/kit/ReadingStop.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/TopBar.h"
#include "ui/layout/CenteredColumn.h"
#include "ui/layout/ContentSlot.h"
#include "ui/layout/FlowLayout.h"
#include "ui/meetings/AttendanceRegister.h"
#include "ui/routing/PageContext.h"
#include "ui/sheets/DocumentSheet.h"
#include "ui/sheets/MeetingSheet.h"
#include "ui/sheets/RecordActions.h"
#include "ui/state/BusyGuard.h"
#include "ui/state/ViewRef.h"
#include "ui/theme/AppColors.h"
#include "ui/theme/TypeScale.h"
#include "ui/tiles/DocumentTile.h"
#include "ui/views/AppCard.h"
#include "ui/views/InfoRow.h"
#include "ui/views/SectionHeader.h"
#include "ui/views/StatusPill.h"

#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace vorimo {
namespace {

constexpr int kMaxWidth = 760;
// Told in two places: as a greyed line in the menu, and as the toast of choose() when marks were
// made after the menu had opened.
const QString kSaveFirst = QStringLiteral("Save the register first.");

AppCard* mutedCard(const QString& text) {
    auto* label = new TextLabel(text, TextStyle::BodyMedium);
    label->setColorOf(TextLabel::onSurfaceVariant());
    label->setWordWrap(true);
    return new AppCard(label);
}

// What the page tells is reached by Tab, as a screen reader follows the focus: each part a
// stop read with its name, kept by `key` across a reload.
ReadingStop* meetingReadingStop(QWidget* content, const QString& reading, const QString& key) {
    auto* stop = new ReadingStop(content);
    stop->setReading(reading);
    // The stops of the page each pass a different key ("when", "venue", "attendance", "Agenda",
    // "Minutes", "register"), so that a key stands for one stop only; a new stop needs a new one.
    FocusKey::set(stop, QStringLiteral("meeting:") + key);
    return stop;
}

// `name` names the text for screen readers ("Agenda"): a read-only text box has no label.
QWidget* textCard(const std::optional<QString>& text, const QString& none, const QString& name) {
    AppCard* card = nullptr;
    QString reading = name + QStringLiteral(": ");
    // Text of blanks only counts as none: an agenda of two spaces gives the muted card and the
    // reading "Agenda: No agenda yet.". Other text is shown and read untrimmed.
    if (!text || text->trimmed().isEmpty()) {
        card = mutedCard(none);
        reading += none;
    } else {
        auto* body = new ReadingText(*text);
        body->setAccessibleName(name);
        card = new AppCard(body);
        reading += *text;
    }
    ReadingStop* stop = meetingReadingStop(card, reading, name);
    // The card keeps its text clear of the ring: the ring runs along the card's own edge.
    stop->setRingAlongContent(card->radius());
    return stop;
}

// The reading is put together from the row's own labels, so what is heard matches what is shown,
// such as "Venue: Hall 2".
ReadingStop* meetingInfoStop(InfoRow* row, const QString& key) {
    return meetingReadingStop(
        row, row->labelLabel()->text() + QStringLiteral(": ") + row->valueLabel()->text(), key);
}

// One menu action awaited by the screen: a confirmation, then the write through runAction.
QCoro::Task<void> confirmAndRun(QPointer<MeetingDetailScreen> self, ProviderContainer* container, qint64 id,
                                bool notice) {
    const QString title =
        notice ? QStringLiteral("Send the notice?") : QStringLiteral("Levy attendance fines?");
    const QString message =
        notice
            ? QStringLiteral("Every active member gets an SMS with the date, venue and agenda.")
            : QStringLiteral("Members marked absent or late are fined as the group rules say; apologies are "
                             "not fined. The meeting is marked held.");
    const QString button = notice ? QStringLiteral("Send") : QStringLiteral("Levy fines");
    QCoro::Task<bool> asking = confirm(self, title, message, button);
    const bool confirmed = co_await std::move(asking);
    // The screen may have closed while the question stood open. The QPointer is null then, and
    // nothing is sent even if the answer was yes.
    if (confirmed && self) {
        std::shared_ptr<ChamaRepository> repository = container->read(repositoryProvider);
        // The null check sits inside the action, so being signed out fails within runAction just
        // as the write itself would. The lambda holds the repository by shared pointer and so
        // keeps it alive while the call runs.
        auto action = [repository, id, notice] {
            if (!repository)
                throw ApiException(QStringLiteral("You are signed out."));
            return notice ? repository->sendMeetingNotice(id) : repository->applyAttendanceFines(id);
        };
        QCoro::Task<void> running =
            runAction(self, *container, std::move(action),
                      notice ? QStringLiteral("Notice sent.") : QStringLiteral("Fines recorded."), false);
        co_await std::move(running);
    }
}

// Unlike confirmAndRun, this goes on without the screen once the user has confirmed; only the
// toasts and the closing of the page need it. The meeting is taken by value because the coroutine
// goes on after its caller has returned, and the container, a plain pointer used after the waits,
// has to outlive the task.
QCoro::Task<void> confirmAndDelete(QPointer<MeetingDetailScreen> self, ProviderContainer* container,
                                   Meeting meeting) {
    QCoro::Task<bool> asking = confirm(
        self, QStringLiteral("Delete ") + meeting.title + QStringLiteral("?"),
        QStringLiteral("The meeting and its register are removed. Its documents stay in the repository."),
        QStringLiteral("Delete"), ConfirmKind::Remove);
    const bool confirmed = co_await std::move(asking);
    if (confirmed) {
        // The failure is carried out of the handler so that the refresh, the toasts and the
        // closing stand outside the try: an exception from one of them is not told as a failed
        // delete.
        std::exception_ptr failure;
        try {
            std::shared_ptr<ChamaRepository> repository = container->read(repositoryProvider);
            if (!repository)
                throw ApiException(QStringLiteral("You are signed out."));
            QCoro::Task<void> deleting = repository->deleteMeeting(meeting.id);
            co_await std::move(deleting);
        } catch (const std::exception&) {
            failure = std::current_exception();
        }
        if (!failure) {
            // The meeting is gone whether or not the screen still shows: the lists follow.
            refreshChama(*container);
            if (self) {
                showToast(self, QStringLiteral("Meeting deleted."));
                closeOwnPage(self);
            }
        } else if (self) {
            showToast(self, describeError(failure), true);
        }
    }
}

// A pull or "Try again": the detail loads again, and the wait ends with its next result.
QCoro::Task<void> reloadDetail(ProviderContainer* container, qint64 meetingId) {
    container->refresh(meetingDetailProvider(meetingId));
    // Asked for after the refresh, the future belongs to the new load and not to the result
    // already held.
    QCoro::Task<MeetingDetail> next = container->future(meetingDetailProvider(meetingId));
    co_await std::move(next);
}

} // namespace

MeetingDetailScreen::MeetingDetailScreen(ProviderContainer& container, qint64 meetingId, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_id(meetingId) {
    setObjectName(QStringLiteral("meetingDetailScreen"));
    setAutoFillBackground(true);
    m_ref = new ViewRef(container, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_topBar = new TopBar(QStringLiteral("Meeting"), this);
    m_topBar->setBackVisible(true);
    m_edit = new IconButton(Icon::named("edit"), m_topBar);
    m_edit->setToolTip(QStringLiteral("Edit"));
    m_edit->setAccessibleName(QStringLiteral("Edit"));
    m_topBar->addAction(m_edit);
    m_menuButton = new IconButton(Icon::named("more_vert"), m_topBar);
    m_menuButton->setToolTip(QStringLiteral("More"));
    m_menuButton->setAccessibleName(QStringLiteral("More"));
    m_topBar->addAction(m_menuButton);
    layout->addWidget(m_topBar);
    connect(m_topBar, &TopBar::backRequested, this, [this] { closeOwnPage(this); });
    connect(m_edit, &IconButton::clicked, this, [this] { choose(QStringLiteral("edit")); });
    connect(m_menuButton, &IconButton::clicked, this, [this] { showMenu(); });

    m_fab = new ExtendedFab(this);
    // The button starts withheld. updateBar() offers it once a detail is there and the user may
    // manage documents.
    m_fab->setAction(QStringLiteral("Add minutes / file"), Icon::named("upload"), false, false);
    connect(m_fab, &ExtendedFab::triggered, this, [this] { choose(QStringLiteral("file")); });
    // Fed by the screen, which keeps the register over a failed reload while it holds unsaved marks.
    m_view = new AsyncView<MeetingDetail>(
        [this](const MeetingDetail& detail) { return build(detail); },
        [container = &container, meetingId] { return reloadDetail(container, meetingId); });
    layout->addWidget(m_view, 1);
    // The view became a child of the screen after the button and would be stacked over it without
    // this.
    m_fab->raise();

    m_ref->watch(meetingDetailProvider(meetingId), [this](const AsyncValue<MeetingDetail>& value) {
        if (value.hasError() && m_view->showing() == AsyncViewBase::Showing::Data && registerUnsaved()) {
            // The marks are the user's: the register stays as it is, and the failure is told once.
            if (m_toldError != value.error()) {
                // Exception pointers are equal when they hold the same exception object, so a
                // repeated notice of one failure stays silent while the failure of a later reload
                // is told. Any value that gets past this branch clears the memory below.
                m_toldError = value.error();
                showToast(this,
                          describeError(value.error()) + QStringLiteral(" Your unsaved marks are kept."),
                          true);
            }
            // Leaving here also keeps m_detail and the bar as they were, so the register that
            // stays on screen still has its meeting and its actions.
            return;
        }
        m_toldError = nullptr;
        m_view->setValue(value);
        // An error outweighs a value that comes with it and clears m_detail. A load with neither
        // value nor error leaves m_detail alone, so the title and the actions stay in the bar
        // while it runs.
        const MeetingDetail* detail = value.hasError() ? nullptr : value.valueOrNull();
        if (detail)
            m_detail = *detail;
        else if (!value.isLoading() || value.hasError())
            m_detail.reset();
        updateBar();
    });
    m_ref->watch(permissionsProvider, [this](const Permissions& permissions) {
        // An equal value stops here, as fillBody() would rebuild the whole page for nothing. A
        // changed one is stored first, because updateBar() and fillBody() read the member and not
        // the argument.
        if (permissions == m_permissions)
            return;
        m_permissions = permissions;
        updateBar();
        fillBody();
    });
    m_ref->watch(isLocalProvider, [this](bool local) {
        if (local == m_local)
            return;
        m_local = local;
        updateBar();
        fillBody();
    });
    placeFab();
}

std::optional<Meeting> MeetingDetailScreen::meeting() const {
    if (!m_detail)
        return std::nullopt;
    return m_detail->meeting;
}

// Worked out anew on each call, so the bar, the menu and choose() answer for the state of that
// moment. Without a detail nothing is offered.
MeetingActions MeetingDetailScreen::actions() const {
    if (!m_detail)
        return {};
    return MeetingActions::of(m_detail->meeting, m_permissions, m_local);
}

void MeetingDetailScreen::updateBar() {
    m_topBar->setTitle(m_detail ? m_detail->meeting.title : QStringLiteral("Meeting"));
    const MeetingActions now = actions();
    m_edit->setVisible(now.edit);
    m_menuButton->setVisible(now.menu);
    const bool file = m_detail && m_permissions.canManageDocuments();
    m_fab->setAction(QStringLiteral("Add minutes / file"), Icon::named("upload"), file);
    // The new action may change the button's size hint, and its position is derived from that
    // size.
    placeFab();
}

// A register that is not built yet counts as having nothing unsaved, so callers need no check of
// their own.
bool MeetingDetailScreen::registerUnsaved() const {
    return m_register && m_register->hasUnsavedChanges();
}

void MeetingDetailScreen::showMenu() {
    if (m_acting || !m_detail)
        return;
    const MeetingActions now = actions();
    if (!now.menu || now.items.isEmpty())
        return;
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The order of the entries is the order of the add() calls below, not that of `items`. An
    // entry carries only its word: choose() checks it again, since the rights or the meeting may
    // change while the menu is open.
    const auto add = [&](const QString& choice, const Icon& icon, const QColor& color, const QString& text) {
        if (!now.items.contains(choice))
            return;
        QAction* action = menu->addAction(icon.qicon(20, color), text);
        connect(action, &QAction::triggered, this, [this, choice] { choose(choice); });
    };
    const QColor ink = palette().color(QPalette::WindowText);
    add(QStringLiteral("notice"), Icon::named("campaign"), ink, QStringLiteral("Send notice to members"));
    add(QStringLiteral("fines"), Icon::named("gavel"), ink, QStringLiteral("Levy attendance fines"));
    if (now.items.contains(QStringLiteral("fines")) && registerUnsaved()) {
        // The fines are worked out from the saved register: marks on screen only would be missed.
        const QList<QAction*> actions = menu->actions();
        // last() is the fines entry only because it was added just above. An entry added between
        // the two would be greyed in its place.
        actions.last()->setEnabled(false);
        menu->addAction(kSaveFirst)->setEnabled(false);
    }
    add(QStringLiteral("delete"), Icon::named("delete"), QColor::fromRgba(AppColors::red),
        QStringLiteral("Delete meeting"));
    m_menu = menu;
    // Lines up the right edges of menu and button: with a button 40 wide and a menu 200 wide, x is
    // 40 - 200 = -160 from the button's left edge.
    menu->popup(m_menuButton->mapToGlobal(
        QPoint(m_menuButton->width() - menu->sizeHint().width(), m_menuButton->height())));
}

void MeetingDetailScreen::choose(const QString& choice) {
    // One action at a time (a second "Send notice" would text every member again).
    if (m_acting || !m_detail)
        return;
    const Meeting meeting = m_detail->meeting;
    const MeetingActions now = actions();
    // "edit" and "file" have rights of their own; any other word must be among the menu's items,
    // so an unknown one is refused.
    const bool offered = choice == QLatin1String("edit")   ? now.edit
                         : choice == QLatin1String("file") ? m_permissions.canManageDocuments()
                                                           : now.items.contains(choice);
    if (!offered)
        return;
    // The menu greys this entry only for marks present when it opened; this catches the ones made
    // since.
    if (choice == QLatin1String("fines") && registerUnsaved()) {
        showToast(this, kSaveFirst, true);
        return;
    }
    // This lambda is no coroutine: it hands back the task of the function it calls, so its
    // captures by reference are used only while choose() runs. With a co_await inside, they would
    // dangle after the first wait.
    QCoro::Task<void> work = [&]() -> QCoro::Task<void> {
        if (choice == QLatin1String("notice") || choice == QLatin1String("fines"))
            return confirmAndRun(QPointer<MeetingDetailScreen>(this), &m_container, meeting.id,
                                 choice == QLatin1String("notice"));
        if (choice == QLatin1String("delete"))
            return confirmAndDelete(QPointer<MeetingDetailScreen>(this), &m_container, meeting);
        if (choice == QLatin1String("edit"))
            return showMeetingSheet(this, m_container, meeting);
        // A document filed with this meeting: the sheet proposes it.
        return showDocumentSheet(this, m_container, std::nullopt, meeting.id);
    }();
    // Set before run() starts, whose guard clears it. The other way round, a task that is already
    // finished would leave the flag set and block every later action.
    m_acting = true;
    // Captures nothing on purpose: captures would live in `run`, which ends with this method while
    // the coroutine may still wait. Parameters are kept in the coroutine's own frame.
    auto run = [](QPointer<MeetingDetailScreen> self, QCoro::Task<void> task) -> QCoro::Task<void> {
        // The menu comes back however the action ends; a programming error goes on to the reporter.
        const BusyGuard idle(self, [screen = self.data()] { screen->m_acting = false; });
        co_await std::move(task);
    };
    startDetached(run(QPointer<MeetingDetailScreen>(this), std::move(work)));
}

QWidget* MeetingDetailScreen::build(const MeetingDetail& detail) {
    // Stored before anything else, because fillBody() and updateBar() read the detail from the
    // member.
    m_detail = detail;
    auto* host = new QWidget();
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    m_host = host;
    m_body = ContentSlot(layout);
    // A living register gets its rows here and not in fillBody(), which also runs for a mere
    // change of rights. Handing it the old rows again there would pass for a reload and could
    // bring back the rows from before a save. A register first made in fillBody() gets them
    // through its constructor.
    if (m_register)
        m_register->setData(detail.meeting, detail.attendance);
    fillBody();
    updateBar();
    return host;
}

void MeetingDetailScreen::fillBody() {
    // Rights and the local flag can change before the first build(). There is nothing to fill
    // then, and build() later uses the values stored meanwhile.
    if (!m_host || !m_detail)
        return;
    const MeetingDetail& detail = *m_detail;
    const Meeting& meeting = detail.meeting;
    // Begun before the body is built: the register, which lives on across rebuilds with its
    // working copy, is taken over by the new body, and the focus in it must not move meanwhile.
    ContentSlot::Swap swap(m_body, this);

    auto* scroll = new QScrollArea();
    scroll->setFrameShape(QFrame::NoFrame);
    // The scroll area is no Tab stop of its own; the reading stops and controls inside it are.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* centred = new CenteredColumn(kMaxWidth);
    QVBoxLayout* column = centred->column();
    // The floating button lies over the foot of the page, and the larger bottom margin lets the
    // last content scroll up from under it.
    column->setContentsMargins(16, 8, 16, 96);
    column->setSpacing(0);

    // 1. Summary.
    auto* summary = new QWidget();
    auto* summaryColumn = new QVBoxLayout(summary);
    summaryColumn->setContentsMargins(0, 0, 0, 0);
    summaryColumn->setSpacing(0);
    // The reading stops keep the focus ring's room round their rows: the card's padding is that
    // much less, and the pills keep it as their own inset, so that all stay aligned.
    constexpr int ring = FocusRing::kRoom;
    auto* pills = new QWidget();
    auto* flow = new FlowLayout(pills, 8, 8);
    flow->setContentsMargins(ring, ring, ring, 0);
    StatusPill* status = StatusPill::status(meeting.statusName);
    flow->addWidget(status);
    if (meeting.code && !meeting.code->isEmpty()) {
        auto* code = new TextLabel(*meeting.code, TextStyle::BodySmall);
        code->setColorOf(TextLabel::onSurfaceVariant());
        // As high as the pill beside it, so the two share a middle line.
        code->setMinimumHeight(status->sizeHint().height());
        code->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
        flow->addWidget(code);
    }
    if (meeting.finesApplied)
        flow->addWidget(new StatusPill(QStringLiteral("Fines levied"), QColor::fromRgba(AppColors::orange),
                                       Icon::named("gavel")));
    summaryColumn->addWidget(pills);
    // The row below brings its own ring room, so the gap seen is (10 - ring) + ring = 10. In the
    // same way the card's padding of 18 - ring plus the ring room gives 18 at the sides. The room
    // must not exceed 10, or this spacing turns negative.
    summaryColumn->addSpacing(10 - ring);
    if (meeting.date && meeting.date->isValid()) {
        QString when = Fmt::dateTime(*meeting.date);
        // The clock is read and not watched: the time left is that of this build and moves on only
        // when the body is filled again.
        if (meeting.isScheduled)
            when += QStringLiteral(" \u00b7 ") + Fmt::untilDay(*meeting.date, *m_ref->read(clockProvider));
        summaryColumn->addWidget(meetingInfoStop(
            new InfoRow(Icon::named("event"), QStringLiteral("When"), when), QStringLiteral("when")));
    }
    summaryColumn->addWidget(meetingInfoStop(
        new InfoRow(Icon::named("place"), QStringLiteral("Venue"), meeting.venue), QStringLiteral("venue")));
    if (!m_local) {
        // With 20 registered, a scheduled meeting reads "20 members invited". Any other, a
        // cancelled one included, reads like "15 present · 3 absent of 20".
        const QString figures = meeting.isScheduled
                                    ? QString::number(meeting.registered) + QStringLiteral(" members invited")
                                    : QString::number(meeting.present) + QStringLiteral(" present \u00b7 ") +
                                          QString::number(meeting.absent) + QStringLiteral(" absent of ") +
                                          QString::number(meeting.registered);
        summaryColumn->addWidget(meetingInfoStop(
            new InfoRow(Icon::named("how_to_reg"), QStringLiteral("Invited / attendance"), figures),
            QStringLiteral("attendance")));
    }
    column->addWidget(new AppCard(summary, QMargins(18 - ring, 18 - ring, 18 - ring, 18 - ring)));

    // 2, 3. Agenda and minutes.
    column->addSpacing(18);
    column->addWidget(new SectionHeader(QStringLiteral("Agenda")));
    column->addWidget(textCard(meeting.agenda, QStringLiteral("No agenda yet."), QStringLiteral("Agenda")));
    column->addSpacing(18);
    column->addWidget(new SectionHeader(QStringLiteral("Minutes")));
    column->addWidget(
        textCard(meeting.minutes, QStringLiteral("No minutes yet."), QStringLiteral("Minutes")));

    // 4. Documents.
    column->addSpacing(18);
    column->addWidget(new SectionHeader(QStringLiteral("Documents"),
                                        detail.documents.isEmpty()
                                            ? QStringLiteral("Minutes, reports and photos of this meeting")
                                            : QString()));
    if (detail.documents.isEmpty()) {
        column->addWidget(mutedCard(QStringLiteral("No documents yet.")));
    } else {
        bool first = true;
        for (const GroupDocument& document : detail.documents) {
            if (!first)
                column->addSpacing(10);
            first = false;
            // The callback holds a copy of the document, since the list it comes from is replaced
            // when the detail reloads.
            column->addWidget(new DocumentTile(
                document, [this, document] { startDetached(openDocument(this, m_container, document)); }));
        }
    }

    // 5. The register, or where it is kept.
    column->addSpacing(18);
    if (m_local) {
        const QString kept =
            QStringLiteral("The attendance register, notices and fines are kept on the Vorimo server.");
        auto* note = new TextLabel(kept, TextStyle::BodySmall);
        note->setColorOf(TextLabel::onSurfaceVariant());
        note->setWordWrap(true);
        column->addWidget(meetingReadingStop(note, kept, QStringLiteral("register")));
        // Unsaved marks go with the register: a group kept on this device has no server to save
        // them to.
        delete m_register;
    } else {
        const bool editing = m_permissions.canKeepMeetingRecords() && !m_local;
        // A living register is told only of the right to edit; its rows came through build().
        // Losing the right does not wipe its marks, which then count as stranded.
        if (!m_register)
            m_register = new AttendanceRegister(m_container, meeting, detail.attendance, editing);
        else
            m_register->setEditing(editing);
        // Adding the register to the new column takes it out of the old body. That has to come
        // before swap.put(), or it would go away with the content being replaced.
        column->addWidget(m_register);
    }
    // Takes up the spare height of a tall window, so the parts stay together at the top.
    column->addStretch(1);
    scroll->setWidget(centred);
    swap.put(scroll);
}

void MeetingDetailScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeFab();
}

void MeetingDetailScreen::placeFab() {
    if (!m_fab)
        return;
    // The button is in no layout and is placed by hand, 18 from the right and bottom edges: on a
    // screen of 400 x 800, a button of 160 x 56 goes to (222, 726). Each resize therefore has to
    // come through here.
    const QSize size = m_fab->sizeHint();
    m_fab->setGeometry(width() - size.width() - 18, height() - size.height() - 18, size.width(),
                       size.height());
    m_fab->raise();
}

} // namespace vorimo
