/*
 * Runs the document actions against a plain page pushed on the router, so no viewer screen takes
 * part. Each test that needs a page opens a DocumentActionsWorld, starts a coroutine of
 * DocumentActions with that page, and then reads what came of it: the shares and opened files the
 * fakes recorded, the toasts, the overlays, the requests to the fake server and the router's
 * current page. Downloads are SharedResult objects made by the tests and settled either before the
 * action starts or while it waits. The size of the toast log has to be taken before the step that
 * may toast, as the later checks compare against it.
 */
#include "support/session/NetworkQuiet.h"
#include "support/ui/GroupWorld.h"

#include "data/errors/ApiException.h"
#include "session/reporting/DetachedTask.h"
#include "ui/documents/DocumentActions.h"
#include "ui/kit/TextField.h"
#include "ui/sheets/DocumentSheet.h"

#include <QPointer>
#include <QtTest>

#include <memory>

using namespace vorimo;
using namespace vorimo::test;

namespace {

// The id and the title come back in the checks: the delete goes to /v1/documents/5, and the
// question reads "Delete Treasurer's report?". Change them together.
GroupDocument documentActionsRecord() {
    GroupDocument d;
    d.id = 5;
    d.title = QStringLiteral("Treasurer's report");
    d.fileName = QStringLiteral("report.pdf");
    return d;
}

// A download already ended, with the file or with a failure.
DocumentDownload documentActionsDownload(const QString& name, const QByteArray& bytes) {
    // Settled before it is returned, so an action awaiting it has the file without any request to
    // the fake server.
    auto result = std::make_shared<SharedResult<DocumentFile>>();
    DocumentFile file;
    file.fileName = name;
    file.bytes = bytes;
    result->succeed(std::move(file));
    return result;
}

// The message travels inside an ApiException, and the tests expect the same words, unchanged, in
// the error toast.
DocumentDownload documentActionsFailedDownload(const QString& message) {
    auto result = std::make_shared<SharedResult<DocumentFile>>();
    result->fail(std::make_exception_ptr(ApiException(message)));
    return result;
}

// A group world on the fake server with a page pushed above the shell, as the viewer is: the
// actions' toasts, dialogs and sheets hang on the page, and a delete closes it.
struct DocumentActionsWorld {
    GroupWorld w;
    // A QPointer, as popping the page ends in its deletion and the pointer then reads null. The
    // test of a viewer that has gone waits for exactly that.
    QPointer<QWidget> page;

    bool open() {
        // Both replies are set before the sign-in and the start, so a request for either list
        // while the shell comes up already has an answer. Empty lists will do, as the tests read
        // nothing from them.
        w.server().on("GET", QStringLiteral("/v1/settings/lookups"),
                      FakeReply::success(Json::object({{"documentCategories", Json::array()}})));
        w.server().on("GET", QStringLiteral("/v1/meetings"),
                      FakeReply::success(Json::object({{"meetings", Json::array()}})));
        if (!w.signInServer({QStringLiteral("canManageDocuments")}))
            return false;
        w.start(QStringLiteral("/group?tab=documents"));
        page = new QWidget();
        page->setObjectName(QStringLiteral("documentActionsPage"));
        // Nobody awaits the push, so the router is watched below until the page is the current
        // one. An action started earlier could find another page on top.
        startDetached(w.router().pushPage(page, PageKind::Instant));
        return GroupWorld::waitFor([this] { return w.router().currentPage() == page; });
    }
    // Starts an action; the flag turns true when it has ended.
    static std::shared_ptr<bool> started(QCoro::Task<void> action) {
        // Shared by the caller and the coroutine, so the flag outlives whichever ends first. A
        // test that returns early on a failed check leaves no dangling reference behind.
        auto done = std::make_shared<bool>(false);
        // The task and the flag are parameters, not captures. A coroutine keeps its parameters in
        // its own frame, while captures live in the lambda object, which is gone once started
        // returns and the coroutine may still be waiting.
        auto run = [](QCoro::Task<void> task, std::shared_ptr<bool> ended) -> QCoro::Task<void> {
            // If the action throws, the next line is not reached and the flag stays false, so ran
            // reports an action that let an exception out as one that never ended.
            co_await std::move(task);
            *ended = true;
        };
        startDetached(run(std::move(action), done));
        return done;
    }
    // Runs an action to its end: false when it never ended.
    static bool ran(QCoro::Task<void> action) {
        const std::shared_ptr<bool> done = started(std::move(action));
        return GroupWorld::waitFor([done] { return *done; });
    }
    // Gives an empty string both when no new toast came and when the newest one is not an error,
    // so comparing with an expected message fails in either case. It cannot prove that there was
    // no toast; for that the tests compare the size of the log.
    QString lastError(qsizetype before) {
        if (!w.toasted(before) || !w.h().lastToast()->error)
            return {};
        return w.h().lastToast()->message;
    }
};

} // namespace

// The viewer's actions without the viewer: what each does, and the message each failure leaves.
class TestDocumentActions final : public QObject {
    Q_OBJECT

private slots:
    // Save a copy hands the downloaded file on under the record's title; any failure on the way is
    // an error toast.
    void saveCopy_data() {
        // An empty downloadFails or sharerFails lets that step succeed, and an empty toast means
        // that none may appear.
        QTest::addColumn<QString>("downloadFails");
        QTest::addColumn<QString>("sharerFails");
        QTest::addColumn<QString>("toast");
        QTest::newRow("saved") << QString() << QString() << QString();
        QTest::newRow("the download failed")
            << "The file is missing on the server." << QString() << "The file is missing on the server.";
        QTest::newRow("the save failed") << QString() << "The disk is full."
                                         << "The disk is full.";
    }
    void saveCopy() {
        QFETCH(QString, downloadFails);
        QFETCH(QString, sharerFails);
        QFETCH(QString, toast);
        DocumentActionsWorld v;
        QVERIFY(v.open());
        if (!sharerFails.isEmpty())
            v.w.sharer->failure = sharerFails;
        // The failing download is already settled too, so the action meets the exception at its
        // first wait for the file.
        const DocumentDownload file =
            downloadFails.isEmpty() ? documentActionsDownload(QStringLiteral("Minutes March.pdf"), "%PDF-1.4")
                                    : documentActionsFailedDownload(downloadFails);
        const qsizetype toasts = v.w.h().toastLog().size();
        QVERIFY(
            v.ran(DocumentActions::saveCopy(v.page, file, v.w.sharer, QStringLiteral("Treasurer's report"))));
        // An absence cannot be waited for, so the pending work is let run out before the log is
        // compared.
        if (toast.isEmpty()) {
            ScreenHarness::settle();
            QCOMPARE(v.w.h().toastLog().size(), toasts);
        } else {
            QCOMPARE(v.lastError(toasts), toast);
        }
        // The sharer records a share before it fails, so the full disk row counts 1 as well. Only
        // a failed download keeps the action from reaching the sharer, which gives 0.
        QCOMPARE(v.w.sharer->shares().size(), downloadFails.isEmpty() ? 1 : 0);
        if (downloadFails.isEmpty()) {
            const RecordingFileSharer::Share& share = v.w.sharer->shares().first();
            // The name comes from the download and the title from the record, "Minutes March.pdf"
            // against "Treasurer's report", so swapping them would fail here. The test gives the
            // file no mime type; application/pdf is worked out on the way to the sharer.
            QCOMPARE(share.file.bytes, QByteArray("%PDF-1.4"));
            QCOMPARE(share.file.name, QStringLiteral("Minutes March.pdf"));
            QCOMPARE(share.file.mimeType, QStringLiteral("application/pdf"));
            QCOMPARE(share.title, QStringLiteral("Treasurer's report"));
        }
        // Saving a copy leaves the page open, whether it worked or not.
        QCOMPARE(v.w.router().currentPage(), v.page.data());
    }

    // A save asked for while the file downloads waits for it; signed out, it says so.
    void saveCopyWaitsForTheDownload() {
        DocumentActionsWorld v;
        QVERIFY(v.open());
        // Left unsettled on purpose of the wait: the action has to stop at the download until
        // succeed is called below.
        auto file = std::make_shared<SharedResult<DocumentFile>>();
        startDetached(DocumentActions::saveCopy(v.page, file, v.w.sharer, QStringLiteral("Minutes")));
        ScreenHarness::settle();
        // Checked after the settling, when the action has had its chance to run ahead of the file.
        QVERIFY(v.w.sharer->shares().isEmpty());
        DocumentFile got;
        got.fileName = QStringLiteral("minutes.txt");
        got.bytes = "1. Opening prayer";
        file->succeed(got);
        QVERIFY(GroupWorld::waitFor([&] { return v.w.sharer->shares().size() == 1; }));
        QCOMPARE(v.w.sharer->shares().first().file.mimeType, QStringLiteral("text/plain"));

        const qsizetype toasts = v.w.h().toastLog().size();
        // With a null first argument startDocumentDownload still returns a download, one that
        // fails with the signed-out message. The action therefore needs no case of its own for it
        // and toasts it like other failures.
        QVERIFY(v.ran(DocumentActions::saveCopy(v.page, startDocumentDownload(nullptr, 5, false), v.w.sharer,
                                                QStringLiteral("Minutes"))));
        QCOMPARE(v.lastError(toasts), QStringLiteral("You are signed out."));
        // Still the one share of the first half, so the signed-out save handed nothing on.
        QCOMPARE(v.w.sharer->shares().size(), 1);
    }

    // Once the viewer has gone, an action that was waiting for the download does nothing.
    void nothingOnceTheViewerHasGone() {
        DocumentActionsWorld v;
        QVERIFY(v.open());
        // Two downloads, one to succeed and one to fail: after the page has gone, the first must
        // not reach the sharer or the opener, and the second must not raise a toast.
        auto file = std::make_shared<SharedResult<DocumentFile>>();
        auto failing = std::make_shared<SharedResult<DocumentFile>>();
        startDetached(DocumentActions::saveCopy(v.page, file, v.w.sharer, QStringLiteral("Minutes")));
        startDetached(DocumentActions::openWithDefaultApp(v.page, file, v.w.opener));
        startDetached(DocumentActions::saveCopy(v.page, failing, v.w.sharer, QStringLiteral("Minutes")));
        const qsizetype toasts = v.w.h().toastLog().size();
        v.w.router().pop();
        QVERIFY(GroupWorld::waitFor([&] {
            // deleteLater takes effect only when its DeferredDelete event is handled, which
            // waiting in a local loop can put off. Sending these events by hand lets the page go
            // during the wait.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return !v.page;
        }));
        DocumentFile got;
        got.fileName = QStringLiteral("minutes.pdf");
        got.bytes = "%PDF";
        // The downloads may settle only now, with the page confirmed gone. Settled earlier, the
        // actions would still have a page and would rightly carry on.
        file->succeed(got);
        failing->fail(
            std::make_exception_ptr(ApiException(QStringLiteral("The file is missing on the server."))));
        ScreenHarness::settle();
        QVERIFY(v.w.sharer->shares().isEmpty());
        QVERIFY(v.w.opener->opened().isEmpty());
        QCOMPARE(v.w.h().toastLog().size(), toasts);
    }

    // Offered for the kinds the group keeps, by the downloaded name made safe.
    void opensElsewhere_data() {
        // The question is answered from the name alone, so no world is opened. An empty name is
        // what there is before the download ends. The ending counts in either case of letters:
        // PHOTO.PNG is offered. Cleaning a name does not change its ending, so the climbing path
        // is still a .bat and is refused, while CON.pdf is still a .pdf and is offered.
        QTest::addColumn<QString>("downloadedName");
        QTest::addColumn<bool>("offered");
        QTest::newRow("not downloaded yet") << QString() << false;
        QTest::newRow(".pdf") << "minutes.pdf" << true;
        QTest::newRow(".PNG") << "PHOTO.PNG" << true;
        QTest::newRow(".bat") << "run.bat" << false;
        QTest::newRow("no kind") << "noext" << false;
        QTest::newRow("climbing batch file") << "..\\..\\run.bat" << false;
        QTest::newRow("reserved device name") << "CON.pdf" << true;
    }
    void opensElsewhere() {
        QFETCH(QString, downloadedName);
        QFETCH(bool, offered);
        QCOMPARE(DocumentActions::opensElsewhere(downloadedName), offered);
    }

    void openWithTheDefaultApp_data() {
        // As with saving, an empty failure column lets its step succeed. The name in the row of
        // the failed download plays no part, as that download never holds a file.
        QTest::addColumn<QString>("downloadedName");
        QTest::addColumn<QString>("downloadFails");
        QTest::addColumn<QString>("openerFails");
        QTest::addColumn<QString>("toast");
        QTest::newRow("opened") << "minutes.pdf" << QString() << QString() << QString();
        // Neither the download nor the opener is set to fail here, so the refusal comes from the
        // action itself, before the opener is asked.
        QTest::newRow("a kind not opened from the program")
            << "run.bat" << QString() << QString()
            << "This kind of file is not opened from Vorimo. Save a copy instead.";
        QTest::newRow("no app opens it")
            << "minutes.pdf" << QString() << "No app on this computer opens minutes.pdf."
            << "No app on this computer opens minutes.pdf.";
        QTest::newRow("the download failed")
            << "minutes.pdf"
            << "The file is missing on the server." << QString() << "The file is missing on the server.";
    }
    void openWithTheDefaultApp() {
        QFETCH(QString, downloadedName);
        QFETCH(QString, downloadFails);
        QFETCH(QString, openerFails);
        QFETCH(QString, toast);
        DocumentActionsWorld v;
        QVERIFY(v.open());
        if (!openerFails.isEmpty())
            v.w.opener->failure = openerFails;
        const DocumentDownload file = downloadFails.isEmpty()
                                          ? documentActionsDownload(downloadedName, "file bytes")
                                          : documentActionsFailedDownload(downloadFails);
        const qsizetype toasts = v.w.h().toastLog().size();
        QVERIFY(v.ran(DocumentActions::openWithDefaultApp(v.page, file, v.w.opener)));
        if (toast.isEmpty()) {
            ScreenHarness::settle();
            QCOMPARE(v.w.h().toastLog().size(), toasts);
            QCOMPARE(v.w.opener->opened().size(), 1);
            QCOMPARE(v.w.opener->opened().first().name, downloadedName);
            QCOMPARE(v.w.opener->opened().first().bytes, QByteArray("file bytes"));
        } else {
            QCOMPARE(v.lastError(toasts), toast);
            // The opener, unlike the sharer, records nothing when it fails, so the list is empty
            // for all three rows with a toast.
            QVERIFY(v.w.opener->opened().isEmpty());
        }
        // A refused kind is not saved as a copy by this action; it only tells the user to do so.
        QVERIFY(v.w.sharer->shares().isEmpty());
        QCOMPARE(v.w.router().currentPage(), v.page.data());
    }

    // Delete asks first; confirmed, it deletes once and closes the viewer's page; refused, it
    // says why and leaves the page.
    void confirmAndDelete_data() {
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("cancelled") << false << QString();
        QTest::newRow("deleted") << true << QString();
        QTest::newRow("refused") << true << "You may not delete this document.";
    }
    void confirmAndDelete() {
        QFETCH(bool, confirmed);
        QFETCH(QString, refusal);
        DocumentActionsWorld v;
        // In the cancelled row the refusal is empty, so a delete sent by mistake would be answered
        // with success and would show in the request count below.
        v.w.server().on("DELETE", QStringLiteral("/v1/documents/5"),
                        refusal.isEmpty() ? FakeReply::success() : FakeReply::failure(refusal, 403));
        QVERIFY(v.open());
        // Started and not run to its end: the action waits for an answer to its question, so ran
        // would use up its whole wait before the test could tap a button.
        const std::shared_ptr<bool> done = DocumentActionsWorld::started(
            DocumentActions::confirmAndDelete(v.page, &v.w.container(), documentActionsRecord()));
        QVERIFY(GroupWorld::waitFor([&] { return v.w.h().topOverlay() != nullptr; }));
        QVERIFY(v.w.h().find(QStringLiteral("Delete Treasurer's report?")));
        QVERIFY(
            v.w.h().find(QStringLiteral("The file is removed from the chama's repository for everyone.")));
        const qsizetype toasts = v.w.h().toastLog().size();
        QVERIFY(v.w.h().tap(confirmed ? QStringLiteral("Delete") : QStringLiteral("Cancel")));
        QVERIFY(GroupWorld::waitFor([&] { return *done; }));
        // Requests are counted once the network is quiet, so a late or second delete is counted
        // too.
        QVERIFY(networkQuiet());
        QCOMPARE(v.w.server().requestsTo(QStringLiteral("/v1/documents/5")).size(), confirmed ? 1 : 0);
        if (!confirmed) {
            ScreenHarness::settle();
            QCOMPARE(v.w.h().toastLog().size(), toasts);
            QCOMPARE(v.w.router().currentPage(), v.page.data());
        } else if (refusal.isEmpty()) {
            QVERIFY(v.w.toasted(toasts));
            QVERIFY(!v.w.h().lastToast()->error);
            QCOMPARE(v.w.h().lastToast()->message, QStringLiteral("Document deleted."));
            // One page left on the stack means that the pushed page was closed and the shell below
            // it stays. The router may need a moment, so this is waited for.
            QVERIFY(GroupWorld::waitFor([&] { return v.w.router().stack().size() == 1; }));
        } else {
            QCOMPARE(v.lastError(toasts), refusal);
            // A refused delete keeps its page, so the user can read why and go on from there.
            QCOMPARE(v.w.router().currentPage(), v.page.data());
        }
    }

    // Each choice of the menu runs its action: the document sheet over the record, or the
    // question before a delete.
    void eachChoiceRunsItsAction_data() {
        QTest::addColumn<DocumentMenuChoice>("choice");
        QTest::newRow("edit") << DocumentMenuChoice::Edit;
        QTest::newRow("delete") << DocumentMenuChoice::Delete;
    }
    void eachChoiceRunsItsAction() {
        QFETCH(DocumentMenuChoice, choice);
        DocumentActionsWorld v;
        QVERIFY(v.open());
        // Both choices open something that waits for the user, so the action is started and its
        // flag watched.
        const std::shared_ptr<bool> done = DocumentActionsWorld::started(
            DocumentActions::run(choice, v.page, &v.w.container(), documentActionsRecord()));
        QVERIFY(GroupWorld::waitFor([&] { return v.w.h().topOverlay() != nullptr; }));
        if (choice == DocumentMenuChoice::Edit) {
            // The sheet is looked for inside the top overlay, so one opened elsewhere would not
            // count.
            auto* sheet = v.w.h().topOverlay()->findChild<DocumentSheet*>();
            QVERIFY(sheet);
            QCOMPARE(sheet->titleField()->text(), QStringLiteral("Treasurer's report"));
            // Editing changes the details of a record that already has its file, and the sheet
            // offers no button to choose another.
            QVERIFY(!sheet->fileButton());
        } else {
            QVERIFY(v.w.h().find(QStringLiteral("Delete Treasurer's report?")));
        }
        // The action lasts as long as what it opened.
        ScreenHarness::settle();
        // If the action ended while its sheet or question was still open, code awaiting it would
        // go on too early.
        QVERIFY(!*done);
        QVERIFY(v.w.h().pressEscape());
        // Escape has to end the action and clear the overlay; either one alone is not enough.
        QVERIFY(GroupWorld::waitFor([&] { return *done && v.w.h().overlays().isEmpty(); }));
        QVERIFY(networkQuiet());
        // Backing out sends nothing to the record's path, for the edit as for the delete.
        QVERIFY(v.w.server().requestsTo(QStringLiteral("/v1/documents/5")).isEmpty());
        QCOMPARE(v.w.router().currentPage(), v.page.data());
    }
};

// The class is declared in a .cpp, so its moc code has to be included at the end of the same file.
// Without it the Q_OBJECT class does not link.
QTEST_MAIN(TestDocumentActions)
#include "TestDocumentActions.moc"
