/*
 * Drives the sheets for meetings and documents as a user would, from the button that opens them to
 * the toast that confirms the save, and then checks both the stored record and the screen behind.
 * The helpers wait for a sheet, fill in the parts that need care and read records back from the
 * repository, so a test does not rely on the screen alone. The tests share one order: sign in,
 * start the router, open the sheet, note the toast count, tap the confirming button and wait for a
 * new toast. One test runs against scripted server replies and checks the request that was sent.
 */
#include "support/WaitLimit.h"
#include "support/ui/GroupWorld.h"
#include "support/ui/TypeInto.h"

#include "session/reporting/DetachedTask.h"
#include "ui/blocks/ExtendedFab.h"
#include "ui/blocks/TabController.h"
#include "ui/documents/DocumentViewerScreen.h"
#include "ui/documents/OpenDocument.h"
#include "ui/frame/ModalHost.h"
#include "ui/group/GroupScreen.h"
#include "ui/group/TabButton.h"
#include "ui/kit/Button.h"
#include "ui/kit/IconButton.h"
#include "ui/kit/SelectField.h"
#include "ui/kit/TextField.h"
#include "ui/kit/TopBar.h"
#include "ui/meetings/MeetingDetailScreen.h"
#include "ui/meetings/OpenMeeting.h"
#include "ui/routing/NavigationShell.h"
#include "ui/sheets/DocumentSheet.h"
#include "ui/sheets/MeetingSheet.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QtTest>

using namespace vorimo;
using namespace vorimo::test;

namespace {

// Polls until the top overlay holds a sheet of type S and returns it. An overlay with other
// content casts to null and the wait goes on. On a timeout the result is null, so callers must
// check it before use.
template <class S> S* waitForSheet(GroupWorld& w) {
    S* sheet = nullptr;
    GroupWorld::waitFor([&] {
        sheet = w.h().topOverlay() ? qobject_cast<S*>(w.h().topOverlay()->content()) : nullptr;
        return sheet != nullptr;
    });
    return sheet;
}

// Chooses the category `name` in the sheet's drop-down.
bool chooseCategory(DocumentSheet* sheet, const QString& name) {
    QComboBox* combo = sheet->categoryField()->comboBox();
    // The name is missing while the drop-down is still unfilled. That gives false and not a
    // failure, so the tests call this function repeatedly until it succeeds.
    const int index = combo->findText(name);
    if (index < 0)
        return false;
    combo->setFocus();
    combo->setCurrentIndex(index);
    // Setting the index from code does not emit activated, which Qt keeps for a choice made by the
    // user. It is emitted by hand so that the sheet reacts as it would to a real choice; the
    // return value then tells whether the sheet took a category.
    emit combo->activated(index);
    return sheet->categoryId().has_value();
}

// Picks the scripted file through the sheet's file button.
bool pickFile(DocumentSheet* sheet) {
    // The picker must have been offered a file before this click. The pick ends asynchronously, so
    // the result is true once the sheet is no longer picking and false if the wait runs out.
    QTest::mouseClick(sheet->fileButton(), Qt::LeftButton);
    return waitUntil([sheet] { return !sheet->isPicking(); });
}

// Needs a started router, since the shell is used unchecked. The result is null when that branch
// holds another kind of page.
GroupScreen* groupScreen(GroupWorld& w) {
    return qobject_cast<GroupScreen*>(w.router().navigationShell()->branchPage(3));
}

// Reads the lookups as they stand now, without waiting. An empty name means that they have not
// loaded or hold no category, so callers poll until it is filled.
QString firstCategory(GroupWorld& w) {
    const AsyncValue<Lookups> lookups = w.container().read(lookupsProvider);
    const Lookups* value = lookups.valueOrNull();
    return value && !value->documentCategories.isEmpty() ? value->documentCategories.first().name : QString();
}

// Asks the repository and not the screen, so it shows what was really kept. A failed read is
// treated as an empty list and looks the same as no match; with equal titles the first one wins.
std::optional<Meeting> meetingTitled(GroupWorld& w, const QString& title) {
    const Outcome<QList<Meeting>> meetings = await(w.repository()->meetings());
    for (const Meeting& m : meetings.value.value_or(QList<Meeting>()))
        if (m.title == title)
            return m;
    return std::nullopt;
}

// Works as meetingTitled does, for documents: the first record with exactly this title, or nothing
// when there is none or the read fails.
std::optional<GroupDocument> documentTitled(GroupWorld& w, const QString& title) {
    const Outcome<QList<GroupDocument>> documents = await(w.repository()->documents(false));
    for (const GroupDocument& d : documents.value.value_or(QList<GroupDocument>()))
        if (d.title == title)
            return d;
    return std::nullopt;
}

// A meeting of this device's making, for the demo chair to edit and file documents with.
qint64 deviceMeeting(GroupWorld& w) {
    MeetingInput input;
    input.title = QStringLiteral("Budget meeting");
    input.date = QDateTime(QDate(2026, 3, 20), QTime(15, 0));
    input.venue = QStringLiteral("Parish hall");
    if (!await(w.repository()->saveMeeting(std::nullopt, input)).ok())
        return 0;
    const std::optional<Meeting> made = meetingTitled(w, input.title);
    return made ? made->id : 0;
}

// Returns the page only once its meeting has loaded, so callers can use the buttons and fields at
// once. Null means that the page never came or that its meeting did not load in time.
MeetingDetailScreen* openDetail(GroupWorld& w, qint64 id) {
    startDetached(openMeeting(w.router().view(), w.container(), id));
    auto* screen = w.waitForPage<MeetingDetailScreen>();
    if (screen && !GroupWorld::waitFor([&] { return screen->meeting().has_value(); }))
        return nullptr;
    return screen;
}

} // namespace

// Each test makes its own GroupWorld, so a record saved by one is not seen by another.
class TestGroupSheets final : public QObject {
    Q_OBJECT

private slots:
    // The meetings tab's button schedules a meeting: the sheet opens, the store keeps it, the list
    // shows it.
    void newMeetingFromTheMeetingsTab() {
        GroupWorld w(GroupWorldOptions{Brightness::Light, QSize(420, 860), false, true});
        QVERIFY(w.signInLocal(QStringLiteral("chair")));
        w.start(QStringLiteral("/group"));
        GroupScreen* screen = groupScreen(w);
        QVERIFY(screen);
        TabButton* button = screen->tabButton();
        QCOMPARE(button->label(), QStringLiteral("New meeting"));
        QVERIFY(button->isOffered());
        QTest::mouseClick(button, Qt::LeftButton);
        auto* sheet = waitForSheet<MeetingSheet>(w);
        QVERIFY(sheet);
        // A new meeting has no status to change, so the sheet leaves the button out. The edit test
        // below expects it to be there.
        QVERIFY(!sheet->statusButton());
        typeInto(sheet->titleField()->editor(), QStringLiteral("Harvest meeting"), Typing::OverSelection);
        // The count is taken before the tap, so that toasted waits for a toast newer than these
        // and an earlier message cannot pass for the confirmation.
        const qsizetype toasts = w.h().toastLog().size();
        QVERIFY(w.h().tap(QStringLiteral("Schedule meeting")));
        QVERIFY(w.toasted(toasts));
        QCOMPARE(w.h().lastToast()->message,
                 QStringLiteral("Meeting scheduled - every active member is on the register."));
        QVERIFY(GroupWorld::waitFor([&] { return w.h().overlays().isEmpty(); }));
        // Only the title was typed, so the date checked below is the sheet's own default.
        // Expecting 17 March for a week ahead means that the world's clock stands at 10 March
        // 2026.
        const std::optional<Meeting> kept = meetingTitled(w, QStringLiteral("Harvest meeting"));
        QVERIFY(kept);
        // A week ahead of the clock, at 14:00.
        QCOMPARE(kept->date, std::optional<QDateTime>(QDateTime(QDate(2026, 3, 17), QTime(14, 0))));
        QVERIFY(
            GroupWorld::waitFor([&] { return w.h().find(QStringLiteral("Harvest meeting")) != nullptr; }));
    }

    // The documents tab's button uploads a document, filed with no meeting.
    void newDocumentFromTheDocumentsTab() {
        GroupWorld w;
        QVERIFY(w.signInDemo());
        w.start(QStringLiteral("/group?tab=documents"));
        GroupScreen* screen = groupScreen(w);
        QVERIFY(screen);
        TabButton* button = screen->tabButton();
        QCOMPARE(button->label(), QStringLiteral("New document"));
        QVERIFY(button->isOffered());
        QTest::mouseClick(button, Qt::LeftButton);
        auto* sheet = waitForSheet<DocumentSheet>(w);
        QVERIFY(sheet);
        // Opened from the tab and not from a meeting, the sheet starts with no meeting chosen. The
        // stored record is checked for the same thing further down.
        QCOMPARE(sheet->meetingField()->currentText(), QStringLiteral("None"));
        QVERIFY(GroupWorld::waitFor([&] { return !firstCategory(w).isEmpty(); }));
        // The file is set up before the button is clicked, because the picker answers with
        // whatever was offered to it.
        w.picker->offer(QStringLiteral("Budget 2026.pdf"), QByteArrayLiteral("%PDF-1.4 budget"));
        QVERIFY(pickFile(sheet));
        // No title has been typed. The sheet takes it from the file name without its extension, so
        // "Budget 2026.pdf" gives "Budget 2026", while the stored file name keeps the extension.
        QCOMPARE(sheet->titleField()->text(), QStringLiteral("Budget 2026"));
        // Tried again until it works, as the sheet's drop-down may fill later than the lookups
        // read by firstCategory.
        QVERIFY(GroupWorld::waitFor([&] { return chooseCategory(sheet, firstCategory(w)); }));
        const qsizetype toasts = w.h().toastLog().size();
        QVERIFY(w.h().tap(QStringLiteral("Upload")));
        QVERIFY(w.toasted(toasts));
        QCOMPARE(w.h().lastToast()->message, QStringLiteral("Document uploaded."));
        const std::optional<GroupDocument> kept = documentTitled(w, QStringLiteral("Budget 2026"));
        QVERIFY(kept);
        QCOMPARE(kept->fileName, std::optional<QString>(QStringLiteral("Budget 2026.pdf")));
        QVERIFY(!kept->meetingId);
        QVERIFY(GroupWorld::waitFor([&] { return w.h().find(QStringLiteral("Budget 2026")) != nullptr; }));
    }

    // The meeting detail's edit button opens the sheet on that meeting; the detail shows the edit.
    void editFromTheMeetingDetail() {
        GroupWorld w(GroupWorldOptions{Brightness::Light, QSize(420, 860), false, true});
        QVERIFY(w.signInLocal(QStringLiteral("chair")));
        // The meeting is made before the screens start, so it is already in the store when the
        // detail page asks for it.
        const qint64 id = deviceMeeting(w);
        QVERIFY(id > 0);
        w.start(QStringLiteral("/group"));
        MeetingDetailScreen* screen = openDetail(w, id);
        QVERIFY(screen);
        QVERIFY(screen->editButton()->isVisible());
        QTest::mouseClick(screen->editButton(), Qt::LeftButton);
        auto* sheet = waitForSheet<MeetingSheet>(w);
        QVERIFY(sheet);
        // The sheet must open filled with this meeting's values. Only the venue is changed
        // afterwards, so the record can still be found by its old title.
        QCOMPARE(sheet->titleField()->text(), QStringLiteral("Budget meeting"));
        QVERIFY(sheet->statusButton());
        // While the sheet is open, a second edit does nothing.
        QVERIFY(screen->isActing());
        typeInto(sheet->venueField()->editor(), QStringLiteral("Chief's camp"), Typing::OverSelection);
        const qsizetype toasts = w.h().toastLog().size();
        QVERIFY(w.h().tap(QStringLiteral("Save meeting")));
        QVERIFY(w.toasted(toasts));
        QCOMPARE(w.h().lastToast()->message, QStringLiteral("Meeting saved."));
        QCOMPARE(meetingTitled(w, QStringLiteral("Budget meeting"))->venue,
                 std::optional<QString>(QStringLiteral("Chief's camp")));
        QVERIFY(GroupWorld::waitFor([&] { return w.h().find(QStringLiteral("Chief's camp")) != nullptr; }));
        // The page goes back to accepting actions once the sheet is done. This is polled because
        // it may happen a little after the toast.
        QVERIFY(GroupWorld::waitFor([&] { return !screen->isActing(); }));
    }

    // The detail's floating button files a document with the meeting; the detail lists it.
    void aDocumentFiledWithTheMeeting() {
        GroupWorld w(GroupWorldOptions{Brightness::Light, QSize(420, 860), false, true});
        // Gives the group a document category before sign-in, for the choice of the first category
        // later in the test.
        w.group->param(QStringLiteral("DocumentCategory"), QStringLiteral("Minutes"));
        QVERIFY(w.signInLocal(QStringLiteral("chair")));
        const qint64 id = deviceMeeting(w);
        QVERIFY(id > 0);
        w.start(QStringLiteral("/group"));
        MeetingDetailScreen* screen = openDetail(w, id);
        QVERIFY(screen);
        ExtendedFab* file = screen->fileButton();
        QVERIFY(file->isOffered());
        QCOMPARE(file->label(), QStringLiteral("Add minutes / file"));
        QTest::mouseClick(file, Qt::LeftButton);
        auto* sheet = waitForSheet<DocumentSheet>(w);
        QVERIFY(sheet);
        // The sheet already carries the meeting's id, although the user has picked nothing. The
        // name in the field is waited for separately, since it can only appear once the meetings
        // have loaded.
        QCOMPARE(sheet->meetingId(), std::optional<qint64>(id));
        // Only the start is compared, because the field may show more than the title.
        QVERIFY(GroupWorld::waitFor([&] {
            return sheet->meetingField()->currentText().startsWith(QStringLiteral("Budget meeting"));
        }));
        w.picker->offer(QStringLiteral("Minutes March.txt"), QByteArrayLiteral("1. Opening prayer"));
        QVERIFY(pickFile(sheet));
        QVERIFY(GroupWorld::waitFor([&] { return chooseCategory(sheet, firstCategory(w)); }));
        const qsizetype toasts = w.h().toastLog().size();
        QVERIFY(w.h().tap(QStringLiteral("Upload")));
        QVERIFY(w.toasted(toasts));
        QCOMPARE(w.h().lastToast()->message, QStringLiteral("Document uploaded."));
        const std::optional<GroupDocument> kept = documentTitled(w, QStringLiteral("Minutes March"));
        QVERIFY(kept);
        QCOMPARE(kept->meetingId, std::optional<qint64>(id));
        QVERIFY(GroupWorld::waitFor([&] { return w.h().find(QStringLiteral("Minutes March")) != nullptr; }));
        // The very same page object must still be on top, so filing the document neither closed
        // the detail nor opened it anew.
        QCOMPARE(w.page<MeetingDetailScreen>(), screen);
    }

    // The viewer's "Edit details" opens the sheet on its record; the store takes the edit, the list
    // behind shows it, and the viewer keeps the record it was opened with.
    void editDetailsFromTheViewer() {
        GroupWorld w;
        QVERIFY(w.signInDemo());
        GroupDocument document;
        {
            DocumentUpload upload;
            upload.bytes = QByteArrayLiteral("a,b\n1,2\n");
            upload.fileName = QStringLiteral("balances.csv");
            upload.title = QStringLiteral("Balances");
            // The lookups must be loaded first: the lines below use the value and its first
            // category without a check.
            QVERIFY(GroupWorld::waitFor([&] { return !firstCategory(w).isEmpty(); }));
            upload.categoryId =
                w.container().read(lookupsProvider).valueOrNull()->documentCategories.first().id;
            upload.date = QDate(2026, 3, 2);
            QVERIFY(await(w.repository()->uploadDocument(upload)).ok());
            // The upload is only checked for success, so the record, with the id it was given, is
            // read back by title for the viewer to open.
            const std::optional<GroupDocument> made = documentTitled(w, QStringLiteral("Balances"));
            QVERIFY(made);
            document = *made;
        }
        w.start(QStringLiteral("/group?tab=documents"));
        startDetached(openDocument(w.router().view(), w.container(), document));
        auto* viewer = w.waitForPage<DocumentViewerScreen>();
        QVERIFY(viewer);
        QVERIFY(viewer->menuButton());
        viewer->showMenu();
        ScreenHarness::settle();
        QMenu* menu = viewer->openMenu();
        QVERIFY(menu);
        QStringList items;
        QAction* edit = nullptr;
        for (QAction* a : menu->actions()) {
            items << a->text();
            if (a->text() == QLatin1String("Edit details"))
                edit = a;
        }
        // Comparing the whole list checks the entries and their order. It also guards the next
        // line: without an "Edit details" entry the test ends here, before a null action could be
        // triggered.
        QCOMPARE(items, (QStringList{QStringLiteral("Edit details"), QStringLiteral("Delete")}));
        edit->trigger();
        auto* sheet = waitForSheet<DocumentSheet>(w);
        QVERIFY(sheet);
        // When editing an existing document the sheet offers no file button, so only the details
        // can change.
        QVERIFY(!sheet->fileButton());
        QCOMPARE(sheet->titleField()->text(), QStringLiteral("Balances"));
        typeInto(sheet->titleField()->editor(), QStringLiteral("Balances, March"), Typing::OverSelection);
        const qsizetype toasts = w.h().toastLog().size();
        QVERIFY(w.h().tap(QStringLiteral("Save details")));
        QVERIFY(w.toasted(toasts));
        QCOMPARE(w.h().lastToast()->message, QStringLiteral("Document saved."));
        QVERIFY(GroupWorld::waitFor([&] { return w.h().overlays().isEmpty(); }));
        QVERIFY(documentTitled(w, QStringLiteral("Balances, March")));
        // The viewer stays, with its record as it was given.
        QCOMPARE(w.page<DocumentViewerScreen>(), viewer);
        // The stored title is "Balances, March" by now, but the viewer still holds the copy it was
        // opened with. The new title is looked for in the list after the viewer is popped.
        QCOMPARE(viewer->document().title, QStringLiteral("Balances"));
        QCOMPARE(viewer->topBar()->title(), QStringLiteral("Balances"));
        // The list behind it follows the edit.
        w.router().pop();
        QVERIFY(
            GroupWorld::waitFor([&] { return w.h().find(QStringLiteral("Balances, March")) != nullptr; }));
    }

    // On a server group the viewer's edit sends the record once, without a file.
    void editDetailsOnTheServer() {
        GroupWorld w;
        // The replies are registered before sign-in, so they are in place whenever the lookups,
        // the file or the meetings are first asked for.
        w.server().on(
            "GET", QStringLiteral("/v1/settings/lookups"),
            FakeReply::success(Json::object(
                {{"documentCategories", Json::array({Json::object({{"id", 3}, {"name", "Reports"}})})}})));
        w.server().on("GET", QStringLiteral("/v1/documents/5/download"),
                      FakeReply::bytes("a,b\n", "text/csv")
                          .withHeader("Content-Disposition", "attachment; filename=\"list.csv\""));
        w.server().on("PUT", QStringLiteral("/v1/documents/5"), FakeReply::success(Json::object()));
        // The sheet's meeting picker loads the meetings.
        w.server().on("GET", QStringLiteral("/v1/meetings"),
                      FakeReply::success(Json::object({{"meetings", Json::array()}})));
        QVERIFY(w.signInServer({QStringLiteral("canManageDocuments")}));
        w.start(QStringLiteral("/group?tab=documents"));
        // This record is filled in by hand and not read from the server. Its id has to match the
        // scripted paths, and category 3 has to match the lookup named "Reports".
        GroupDocument document;
        document.id = 5;
        document.title = QStringLiteral("List");
        document.fileName = QStringLiteral("list.csv");
        document.categoryId = 3;
        startDetached(openDocument(w.router().view(), w.container(), document));
        auto* viewer = w.waitForPage<DocumentViewerScreen>();
        QVERIFY(viewer);
        // Makes the menu's choice directly, without opening the menu, whose entries the test above
        // goes through.
        viewer->choose(DocumentMenuChoice::Edit);
        auto* sheet = waitForSheet<DocumentSheet>(w);
        QVERIFY(sheet);
        // The record holds only the category's id, so the name shows once the lookups have
        // arrived. Waiting for it keeps the save from running ahead of them.
        QVERIFY(GroupWorld::waitFor([&] { return sheet->categoryField()->currentText() == "Reports"; }));
        typeInto(sheet->tagsField()->editor(), QStringLiteral(" q1 "), Typing::OverSelection);
        const qsizetype toasts = w.h().toastLog().size();
        QVERIFY(w.h().tap(QStringLiteral("Save details")));
        QVERIFY(w.toasted(toasts));
        QCOMPARE(w.h().lastToast()->message, QStringLiteral("Document saved."));
        const QList<RecordedRequest> sent = w.server().requestsTo(QStringLiteral("/v1/documents/5"));
        // The size is checked first, as a mismatch ends the test before the list is indexed.
        // Exactly one request also rules out a save that was sent twice.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].method, QByteArray("PUT"));
        // The tag was typed as " q1 " and must be sent as "q1", without the spaces. If the key
        // were missing, the default empty string would fail the comparison.
        QCOMPARE(sent[0].json.value("tags", std::string()), std::string("q1"));
        QVERIFY(!sent[0].json.contains("fileName"));
        QCOMPARE(w.page<DocumentViewerScreen>(), viewer);
        QCOMPARE(viewer->topBar()->title(), QStringLiteral("List"));
    }
};

QTEST_MAIN(TestGroupSheets)
#include "TestGroupSheets.moc"
