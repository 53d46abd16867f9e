/*
 * Works the document sheet through its own widgets and checks the field texts, the toasts and what
 * reaches the store or the fake server. A test builds a DocumentWorld, signs in, opens the sheet
 * and scripts the file picker before it presses the file button, because the press takes whatever
 * is scripted at that moment. Picks, saves and toasts finish later in the event loop, so each step
 * is followed by a wait. For toasts, the length of the log is taken before the step and handed to
 * the wait, so that an older toast cannot pass for the new one.
 */
#include "SheetWorld.h"

#include "data/errors/ApiException.h"
#include "data/repository/ChamaRepository.h"
#include "session/providers/RepositoryProvider.h"
#include "support/WaitLimit.h"
#include "support/session/SessionFixture.h"
#include "support/ui/ChooseByKeys.h"
#include "support/ui/Gate.h"
#include "support/ui/ScriptedFilePicker.h"
#include "support/ui/TypeInto.h"
#include "ui/kit/Button.h"
#include "ui/kit/SelectField.h"
#include "ui/kit/TextArea.h"
#include "ui/kit/TextField.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/ToggleRow.h"
#include "ui/platform/DialogFilePicker.h"
#include "ui/platform/FilePickerProvider.h"
#include "ui/sheets/DateField.h"
#include "ui/sheets/DocumentSheet.h"
#include "ui/sheets/SaveButton.h"
#include "ui/sheets/SheetFrame.h"

#include <QComboBox>
#include <QCoroSignal>
#include <QLineEdit>
#include <QtTest>

using namespace vorimo;
using namespace vorimo::test;

namespace {

// 20 x 1024 x 1024 bytes, the size that the sheet's message calls "20 MB".
constexpr qsizetype kTwentyMegabytes = 20971520;

// A documents world: categories "Minutes" (1) and "Reports" (2), the meeting "March meeting"
// and a file picker the test scripts.
struct DocumentWorld {
    // Must stay above `w`: members are initialised in the order they are declared, and the
    // initialiser of `w` passes this pointer on.
    std::shared_ptr<ScriptedFilePicker> picker = std::make_shared<ScriptedFilePicker>();
    SheetWorld w;

    // `extra` lets a test replace further providers, such as the lists. The overrides are in place
    // before the world exists, so the very first load already uses them.
    explicit DocumentWorld(std::vector<Override> extra = {})
        : w(options(picker, std::move(extra))) {}

    // Static because it runs while `w` is still being built; it may use only its arguments, not
    // the members.
    static SheetWorldOptions options(const std::shared_ptr<ScriptedFilePicker>& picker,
                                     std::vector<Override> extra) {
        SheetWorldOptions o = SheetWorldOptions::with([](GroupFixture& g) {
            g.param(QStringLiteral("DocumentCategory"), QStringLiteral("Minutes"));
            g.param(QStringLiteral("DocumentCategory"), QStringLiteral("Reports"));
            g.insert(QStringLiteral("meetings"),
                     {{QStringLiteral("code"), QStringLiteral("MT-4")},
                      {QStringLiteral("title"), QStringLiteral("March meeting")},
                      {QStringLiteral("date"), QStringLiteral("2026-03-07T14:00:00")},
                      {QStringLiteral("status"), QStringLiteral("Held")}});
        });
        // The sheet gets the same object that the test holds, so an offer() made later in a test
        // is seen by the next press. The cast to the base pointer matches the type the provider
        // delivers.
        o.overrides.push_back(filePickerProvider.overrideWithValue(std::shared_ptr<FilePicker>(picker)));
        // Taken by non-const reference so that each override can be moved out; `extra` is spent
        // afterwards.
        for (Override& override : extra)
            o.overrides.push_back(std::move(override));
        return o;
    }

    // Also waits for the meetings, which lets meetingId() read them without waiting. A test that
    // holds the meetings back must not call this, since it would wait for a load that cannot
    // finish.
    bool signIn() {
        if (!w.signInLoaded(QStringLiteral("secretary")))
            return false;
        return await(w.container().future(meetingsProvider)).ok();
    }
    // Needs a signIn() that returned true: before the meetings are loaded there is no value to
    // take the first entry from.
    qint64 meetingId() {
        const AsyncValue<QList<Meeting>> meetings = w.container().read(meetingsProvider);
        return meetings.valueOrNull()->first().id;
    }
    // Without a document the sheet uploads a new one, with a document it edits that one. `meeting`
    // is the meeting chosen when the sheet opens. Callers check the result with QVERIFY before
    // using it.
    DocumentSheet* open(std::optional<GroupDocument> document = std::nullopt,
                        std::optional<qint64> meeting = std::nullopt) {
        return w.open<DocumentSheet>(showDocumentSheet(w.page, w.container(), std::move(document), meeting));
    }
    // Picks the scripted file through the file button.
    bool pickFile(DocumentSheet* sheet) {
        // The click only starts the pick. True means that the pick has ended, not that a file was
        // taken: a refused, unreadable or cancelled file gives true as well. An editing sheet has
        // no file button, so this is for uploads only.
        QTest::mouseClick(sheet->fileButton(), Qt::LeftButton);
        return waitUntil([sheet] { return !sheet->isPicking(); });
    }
};

// The pick lists and the meetings from the store, until `failing` is set: then each load fails
// as a server gone offline would.
std::vector<Override> failingLists(std::shared_ptr<bool> failing) {
    // The flag is shared because the loaders outlive this function and run again on each reload.
    // The test keeps its own pointer and turns the failure on between two loads.
    std::vector<Override> out;
    out.push_back(lookupsProvider.overrideWith([failing](Ref ref) -> QCoro::Task<Lookups> {
        // Read at the start of each load, so setting the flag changes the next load and leaves
        // delivered lists alone. The exception travels inside the task and appears where the task
        // is awaited.
        if (*failing)
            throw ApiException(QStringLiteral("The group's server is resting."));
        // Held in a local of the coroutine, so the repository stays alive while the load is
        // suspended.
        std::shared_ptr<ChamaRepository> repository = ref.read(repositoryProvider);
        QCoro::Task<Lookups> loading = repository->lookups();
        Lookups lookups = co_await std::move(loading);
        co_return lookups;
    }));
    out.push_back(meetingsProvider.overrideWith([failing](Ref ref) -> QCoro::Task<QList<Meeting>> {
        // The same flag as for the pick lists, so both loads fail together.
        if (*failing)
            throw ApiException(QStringLiteral("The group's server is resting."));
        std::shared_ptr<ChamaRepository> repository = ref.read(repositoryProvider);
        QCoro::Task<QList<Meeting>> loading = repository->meetings();
        QList<Meeting> meetings = co_await std::move(loading);
        co_return meetings;
    }));
    return out;
}

// Chooses the row numbered from 1: 1 gives row 0, "Minutes", and 2 gives row 1, "Reports". With 0
// the list gets the focus and no choice is made.
void chooseDocumentCategory(DocumentSheet* sheet, int downs) {
    QComboBox* combo = sheet->categoryField()->comboBox();
    combo->setFocus();
    // A failed QVERIFY leaves this helper only. The failure is recorded, but the calling test runs
    // on to its next line.
    if (downs > 0)
        QVERIFY(test::chooseRowByKeys(combo, downs - 1));
}

} // namespace

// Each test that opens a sheet builds its own world as a local, so no scripted file, stored row or
// toast carries over from one test or data row to the next.
class TestDocumentSheet final : public QObject {
    Q_OBJECT

private slots:
    // A picked file proposes its name before the last "." as the title, only while none is typed.
    void theTitleFromTheFile_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("title");
        QTest::newRow("spaces") << ""
                                << "Minutes March.pdf"
                                << "Minutes March";
        QTest::newRow("dots") << ""
                              << "report.2026.final.docx"
                              << "report.2026.final";
        // Three spaces count as no title, so the name of the file replaces them.
        QTest::newRow("blank title") << "   "
                                     << "receipt.png"
                                     << "receipt";
        QTest::newRow("typed title kept") << "AGM minutes"
                                          << "Scan.PDF"
                                          << "AGM minutes";
    }
    void theTitleFromTheFile() {
        QFETCH(QString, typed);
        QFETCH(QString, file);
        QFETCH(QString, title);
        DocumentWorld d;
        QVERIFY(d.signIn());
        auto* sheet = d.open();
        QVERIFY(sheet);
        // Typed before the pick, because the title is proposed at the moment the file is taken and
        // depends on what the field holds then.
        typeInto(sheet->titleField()->editor(), typed, Typing::AfterClearing);
        // The same bytes serve for the .docx and .png rows too: the sheet accepts a file by its
        // name and does not compare the content with it.
        d.picker->offer(file, QByteArrayLiteral("%PDF-1.4"));
        QVERIFY(d.pickFile(sheet));
        QCOMPARE(sheet->titleField()->text(), title);
        QCOMPARE(sheet->pickedName(), std::optional<QString>(file));
        QCOMPARE(sheet->fileButton()->text(), file);
        // Picking again replaces the file; the title, no longer blank, stays.
        d.picker->offer(QStringLiteral("other.txt"), QByteArrayLiteral("notes"));
        QVERIFY(d.pickFile(sheet));
        QCOMPARE(sheet->pickedName(), std::optional<QString>(QStringLiteral("other.txt")));
        QCOMPARE(sheet->titleField()->text(), title);
    }

    void titleOfAName_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("title");
        QTest::newRow("one dot") << "Minutes March.pdf"
                                 << "Minutes March";
        QTest::newRow("dots") << "report.2026.final.docx"
                              << "report.2026.final";
        // With no dot there is nothing to cut, and the whole name is the title instead of an empty
        // one.
        QTest::newRow("no dot") << "noext"
                                << "noext";
    }
    // titleOf() is static, so the rule is checked without a world or a sheet. It knows nothing of
    // a typed title; keeping that one is up to the sheet.
    void titleOfAName() {
        QFETCH(QString, file);
        QFETCH(QString, title);
        QCOMPARE(DocumentSheet::titleOf(file), title);
    }

    // The picker offers the fourteen kinds in both cases; the chosen name is checked again in
    // any case, and a refused kind changes nothing.
    void theKindOfFile_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("Scan.PDF") << "Scan.PDF" << true;
        QTest::newRow("photo.JpEg") << "photo.JpEg" << true;
        QTest::newRow("sheet.xlsx") << "sheet.xlsx" << true;
        QTest::newRow("setup.exe") << "setup.exe" << false;
        // A name without a dot has no kind at all and is refused, although titleOf() accepts it as
        // a title.
        QTest::newRow("noext") << "noext" << false;
        // Only what follows the last dot counts, so "pdf" at the front does not help.
        QTest::newRow("pdf.exe") << "pdf.exe" << false;
    }
    void theKindOfFile() {
        QFETCH(QString, file);
        QFETCH(bool, accepted);
        DocumentWorld d;
        QVERIFY(d.signIn());
        auto* sheet = d.open();
        QVERIFY(sheet);
        d.picker->offer(file, QByteArrayLiteral("bytes"));
        const qsizetype toasts = d.w.h().toastLog().size();
        QVERIFY(d.pickFile(sheet));
        // What the sheet handed to the picker at this press, which must be the same list that it
        // checks the chosen name against.
        const QStringList asked = d.picker->requests().last();
        QCOMPARE(asked, DocumentSheet::extensions());
        QCOMPARE(asked.size(), 14);
        // The dialog offers each kind in both cases (Linux filters are case-sensitive).
        const QString filter = DialogFilePicker::nameFilter(asked);
        for (const QString& pattern : {QStringLiteral("*.[pP][dD][fF]"), QStringLiteral("*.[jJ][pP][eE][gG]"),
                                       QStringLiteral("*.[wW][eE][bB][pP]")})
            QVERIFY2(filter.contains(pattern), qPrintable(filter));
        if (accepted) {
            QCOMPARE(sheet->pickedName(), std::optional<QString>(file));
            // The content is read once, when the file is picked.
            QCOMPARE(d.picker->reads(), 1);
            // What follows is for the refused kinds only.
            return;
        }
        QVERIFY(d.w.toasted(toasts));
        QCOMPARE(d.w.h().lastToast()->message, QStringLiteral("That kind of file cannot be uploaded."));
        QVERIFY(d.w.h().lastToast()->error);
        QVERIFY(!sheet->pickedName());
        // The refused name must not be proposed as a title either: "setup" would be left behind in
        // the field.
        QCOMPARE(sheet->titleField()->text(), QString());
        QCOMPARE(sheet->fileButton()->text(), QStringLiteral("Choose a file (PDF, Word, Excel, image ...)"));
        // No read at all: the name alone decides, before any content is loaded.
        QCOMPARE(d.picker->reads(), 0);
    }

    // A group kept on the device refuses a file over its store's limit before reading it; the
    // server's group keeps no limit of its own in the sheet.
    void theSizeOfAFile_data() {
        QTest::addColumn<bool>("local");
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("device, exactly 20 MB") << true << kTwentyMegabytes << true;
        // The addition binds tighter than the stream operator, so the row holds 20971521.
        QTest::newRow("device, a byte over") << true << kTwentyMegabytes + 1 << false;
        QTest::newRow("server, exactly 20 MB") << false << kTwentyMegabytes << true;
        QTest::newRow("server, a byte over") << false << kTwentyMegabytes + 1 << true;
    }
    void theSizeOfAFile() {
        QFETCH(bool, local);
        QFETCH(qsizetype, size);
        QFETCH(bool, accepted);
        DocumentWorld d;
        if (local) {
            // Only this branch waits for the meetings too; the size check does not need them.
            QVERIFY(d.signIn());
        } else {
            QVERIFY(d.w.signInOnServer());
        }
        auto* sheet = d.open();
        QVERIFY(sheet);
        // Offers a size instead of written-out bytes. The last argument says whether the file can
        // be read.
        d.picker->offer(QStringLiteral("scan.pdf"), size, true);
        const qsizetype toasts = d.w.h().toastLog().size();
        QVERIFY(d.pickFile(sheet));
        if (accepted) {
            QCOMPARE(d.picker->reads(), 1);
            QCOMPARE(sheet->pickedSize(), size);
        } else {
            QVERIFY(d.w.toasted(toasts));
            QCOMPARE(d.w.h().lastToast()->message, QStringLiteral("Files up to 20 MB can be kept."));
            QVERIFY(d.w.h().lastToast()->error);
            // The size is known before the content, so a file that is too large is never loaded
            // into memory.
            QCOMPARE(d.picker->reads(), 0);
            QVERIFY(!sheet->pickedName());
        }
        // Only the row "device, exactly 20 MB" goes on to the upload. The other three end with the
        // pick.
        if (!local || !accepted)
            return;
        // The store takes a file of exactly its limit.
        chooseDocumentCategory(sheet, 1);
        // The title needs no typing here, since the pick has already proposed "scan".
        QVERIFY(d.w.h().tap(QStringLiteral("Upload")));
        // The count from before the pick still holds, because a file that is taken raises no
        // toast. The first new one is the upload's.
        QVERIFY(d.w.toasted(toasts));
        QCOMPARE(d.w.h().lastToast()->message, QStringLiteral("Document uploaded."));
        const QList<Row> rows = d.w.group.rows(QStringLiteral("documents"));
        QCOMPARE(rows.size(), 1);
        // Compared as qint64 on both sides, since QCOMPARE wants the same type and the constant is
        // a qsizetype.
        QCOMPARE(rows[0].value(QStringLiteral("fileSize")).toLongLong(), qint64(kTwentyMegabytes));
    }

    void anUnreadableFileChangesNothing() {
        DocumentWorld d;
        QVERIFY(d.signIn());
        auto* sheet = d.open();
        QVERIFY(sheet);
        // The kind and the 120 bytes pass their checks, so this file fails only when it is read.
        d.picker->offer(QStringLiteral("gone.pdf"), 120, false);
        const qsizetype toasts = d.w.h().toastLog().size();
        QVERIFY(d.pickFile(sheet));
        QVERIFY(d.w.toasted(toasts));
        QCOMPARE(d.w.h().lastToast()->message, QStringLiteral("The file gone.pdf could not be opened."));
        QVERIFY(d.w.h().lastToast()->error);
        QVERIFY(!sheet->pickedName());
        QCOMPARE(sheet->titleField()->text(), QString());
        // After a file was taken, an unreadable one leaves it picked.
        d.picker->offer(QStringLiteral("Minutes.pdf"), QByteArrayLiteral("%PDF"));
        QVERIFY(d.pickFile(sheet));
        d.picker->offer(QStringLiteral("gone.pdf"), 120, false);
        QVERIFY(d.pickFile(sheet));
        // One toast from the first failure is already in the log, so the wait starts after that
        // one.
        QVERIFY(d.w.toasted(toasts + 1));
        QCOMPARE(sheet->pickedName(), std::optional<QString>(QStringLiteral("Minutes.pdf")));
        // The four bytes of "%PDF" from the file taken before, not the 120 of the unreadable one.
        QCOMPARE(sheet->pickedSize(), 4);
        QCOMPARE(sheet->titleField()->text(), QStringLiteral("Minutes"));
        // A cancelled picker changes nothing either, and says nothing.
        d.picker->next.reset();
        QVERIFY(d.pickFile(sheet));
        // Two in all, one for each unreadable file. Neither the file that was taken nor the
        // cancelled picker added any.
        QCOMPARE(d.w.h().toastLog().size(), toasts + 2);
    }

    // A file dialog that breaks (a programming error, for the reporter) leaves the file button
    // alive: the next press asks again and takes the file.
    void aPickerThatThrowsLeavesTheButtonAlive() {
        DocumentWorld d;
        QVERIFY(d.signIn());
        auto* sheet = d.open();
        QVERIFY(sheet);
        d.picker->failNext = true;
        // pickFile() waits until the sheet is no longer picking, so this line also proves that the
        // exception does not leave the sheet stuck in that state.
        QVERIFY(d.pickFile(sheet));
        // The request counts although the dialog threw, which is why the next press brings the
        // count to 2.
        QCOMPARE(d.picker->requests().size(), 1);
        d.picker->offer(QStringLiteral("Minutes.pdf"), QByteArrayLiteral("%PDF"));
        QVERIFY(d.pickFile(sheet));
        QCOMPARE(d.picker->requests().size(), 2);
        QCOMPARE(sheet->pickedName(), std::optional<QString>(QStringLiteral("Minutes.pdf")));
    }

    // Without a file: the category is checked first, then the file is asked for; nothing busy.
    void anUploadNeedsACategoryAndAFile() {
        DocumentWorld d;
        QVERIFY(d.signIn());
        auto* sheet = d.open();
        QVERIFY(sheet);
        // The whole store, not just the documents: neither of the two presses may write anything.
        const QVariantMap before = d.w.group.contents();
        QVERIFY(d.w.h().tap(QStringLiteral("Upload")));
        // There is no toast to wait for at this point, so the event loop gets time to run before
        // the test looks for the message and for the absence of a toast.
        ScreenHarness::settle(3);
        QCOMPARE(sheet->categoryField()->errorText(), QStringLiteral("Choose a category"));
        QVERIFY(d.w.h().toastLog().isEmpty());
        chooseDocumentCategory(sheet, 1);
        // The choice puts the field right: its message goes at once.
        QCOMPARE(sheet->categoryField()->errorText(), QString());
        const qsizetype toasts = d.w.h().toastLog().size();
        QVERIFY(d.w.h().tap(QStringLiteral("Upload")));
        QCOMPARE(sheet->categoryField()->errorText(), QString());
        QVERIFY(d.w.toasted(toasts));
        QCOMPARE(d.w.h().lastToast()->message, QStringLiteral("Choose the file to upload."));
        QVERIFY(d.w.h().lastToast()->error);
        // A sheet left busy would ignore the next press, and the user could not put the missing
        // file right.
        QVERIFY(!sheet->isBusy());
        QCOMPARE(d.w.group.contents(), before);
    }

    // An upload filed with a meeting: every field as typed, the optional ones trimmed or none.
    void anUploadIsKept() {
        DocumentWorld d;
        QVERIFY(d.signIn());
        auto* sheet = d.open(std::nullopt, d.meetingId());
        QVERIFY(sheet);
        QCOMPARE(sheet->frame()->title(), QStringLiteral("Upload a document"));
        // The label joins the title and the day; the time in the stored "2026-03-07T14:00:00" is
        // dropped.
        QCOMPARE(sheet->meetingField()->currentText(), QStringLiteral("March meeting · 7 Mar 2026"));
        QCOMPARE(sheet->meetingField()->itemText(0), QStringLiteral("None"));
        d.picker->offer(QStringLiteral("Minutes March.pdf"), QByteArrayLiteral("%PDF-1.4 minutes"));
        QVERIFY(d.pickFile(sheet));
        // The pick had proposed "Minutes March". Blanks take its place, so the title found in the
        // store at the end cannot have come from this field.
        typeInto(sheet->titleField()->editor(), QStringLiteral("   "), Typing::AfterClearing);
        chooseDocumentCategory(sheet, 1);
        // Scripted before the tap, because the date picker answers with it as soon as it is asked.
        d.w.pickers->nextDate = QDate(2026, 3, 7);
        QVERIFY(d.w.h().tap(QStringLiteral("Date")));
        VORIMO_TRY_COMPARE(sheet->dateField()->valueText(), QStringLiteral("7 Mar 2026"));
        // The latest day that the sheet lets the picker offer.
        QCOMPARE(d.w.pickers->dateRequests().last().last, QDate(2026, 3, 10));
        sheet->descriptionField()->setText(QStringLiteral("  Signed copy "));
        // Only the outer blanks go: "  minutes, 2026 " is kept as "minutes, 2026", with the blank
        // after the comma.
        typeInto(sheet->tagsField()->editor(), QStringLiteral("  minutes, 2026 "), Typing::AfterClearing);
        // Tapped by its explanatory text instead of its name, so the text must switch the row as
        // well.
        QVERIFY(d.w.h().tap(QStringLiteral("Only officers see it - not the members")));
        QVERIFY(sheet->confidentialRow()->isChecked());
        const qsizetype toasts = d.w.h().toastLog().size();
        QVERIFY(d.w.h().tap(QStringLiteral("Upload")));
        QVERIFY(d.w.toasted(toasts));
        QCOMPARE(d.w.h().lastToast()->message, QStringLiteral("Document uploaded."));
        // A successful upload closes the sheet by itself.
        QVERIFY(d.w.closed());
        const QList<Row> rows = d.w.group.rows(QStringLiteral("documents"));
        QCOMPARE(rows.size(), 1);
        const Row& row = rows[0];
        // A blank title: the store names the document after its file.
        QCOMPARE(row.value(QStringLiteral("title")).toString(), QStringLiteral("Minutes March"));
        QCOMPARE(row.value(QStringLiteral("fileName")).toString(), QStringLiteral("Minutes March.pdf"));
        QCOMPARE(row.value(QStringLiteral("category")).toString(), QStringLiteral("Minutes"));
        QCOMPARE(row.value(QStringLiteral("date")).toString(), QStringLiteral("2026-03-07"));
        QCOMPARE(row.value(QStringLiteral("description")).toString(), QStringLiteral("Signed copy"));
        QCOMPARE(row.value(QStringLiteral("tags")).toString(), QStringLiteral("minutes, 2026"));
        QVERIFY(row.value(QStringLiteral("isConfidential")).toBool());
        // The sheet was opened with the meeting's numeric id, while the store files the document
        // under the meeting's code.
        QCOMPARE(row.value(QStringLiteral("meetingCode")).toString(), QStringLiteral("MT-4"));
    }

    // Editing: no file button; a category the list lacks shows nothing and stops the save; a
    // meeting the list lacks shows "None" and keeps its id.
    void anEditKeepsIdsTheListsLack() {
        DocumentWorld d;
        QVERIFY(d.signIn());
        // Made by hand and never stored. That is enough, because the save stops at the category
        // check before it looks for document 5.
        GroupDocument document;
        document.id = 5;
        document.title = QStringLiteral("Bank statement");
        document.fileName = QStringLiteral("statement.pdf");
        document.code = QStringLiteral("DOC-5");
        // The world has the categories 1 and 2 only, and no meeting 999, so neither id can be
        // found in its list.
        document.categoryId = 9;
        document.meetingId = 999;
        document.tags = {QStringLiteral("bank"), QStringLiteral("2026")};
        auto* sheet = d.open(document);
        QVERIFY(sheet);
        QCOMPARE(sheet->frame()->title(), QStringLiteral("Edit document"));
        QCOMPARE(sheet->frame()->subtitleLabel()->text(), QStringLiteral("statement.pdf"));
        // Null when editing, so anything that uses the button must be sure that the sheet uploads.
        QVERIFY(!sheet->fileButton());
        QVERIFY(!d.w.h().find(QStringLiteral("Choose a file (PDF, Word, Excel, image ...)")));
        QCOMPARE(sheet->tagsField()->text(), QStringLiteral("bank, 2026"));
        QCOMPARE(sheet->categoryField()->currentText(), QString());
        QCOMPARE(sheet->meetingField()->currentText(), QStringLiteral("None"));
        // What the drop-down shows and what the sheet holds differ on purpose here: "None" is
        // shown, yet the id is still 999.
        QCOMPARE(sheet->meetingId(), std::optional<qint64>(999));
        // A reload of the lists keeps both ids.
        d.w.container().invalidate(meetingsProvider);
        d.w.container().invalidate(lookupsProvider);
        // Both reloads must have ended first, or the ids would be checked against the old lists
        // and prove nothing. The settling after it lets the sheet take in the new ones.
        VORIMO_TRY_VERIFY(!d.w.container().read(meetingsProvider).isLoading() &&
                          !d.w.container().read(lookupsProvider).isLoading());
        ScreenHarness::settle(3);
        QCOMPARE(sheet->meetingId(), std::optional<qint64>(999));
        QCOMPARE(sheet->categoryId(), std::optional<qint64>(9));
        QVERIFY(d.w.h().tap(QStringLiteral("Save details")));
        ScreenHarness::settle(3);
        // Holding the id 9 is not enough to save; it must also be a row of the list.
        QCOMPARE(sheet->categoryField()->errorText(), QStringLiteral("Choose a category"));
        QVERIFY(!sheet->isBusy());
    }

    // The meeting drop-down offers "None" from the start, before the meetings have loaded once.
    void theMeetingsStartWithNone() {
        auto gate = std::make_shared<test::Gate>();
        std::vector<Override> held;
        held.push_back(meetingsProvider.overrideWith([gate](Ref ref) -> QCoro::Task<QList<Meeting>> {
            // The wait catches only a signal sent after it has begun, so the load has to be
            // running before the test opens the gate.
            auto opened = qCoro(gate.get(), &test::Gate::opened);
            co_await opened;
            std::shared_ptr<ChamaRepository> repository = ref.read(repositoryProvider);
            QCoro::Task<QList<Meeting>> loading = repository->meetings();
            QList<Meeting> meetings = co_await std::move(loading);
            co_return meetings;
        }));
        DocumentWorld d(std::move(held));
        // Not DocumentWorld::signIn(), which waits for the meetings and would hang on the closed
        // gate.
        QVERIFY(d.w.signInLoaded(QStringLiteral("secretary")));
        auto* sheet = d.open();
        QVERIFY(sheet);
        // The list holds just "None" while the load waits at the gate.
        QCOMPARE(sheet->meetingField()->count(), 1);
        QCOMPARE(sheet->meetingField()->itemText(0), QStringLiteral("None"));
        QCOMPARE(sheet->meetingField()->currentText(), QStringLiteral("None"));
        gate->open();
        // "None" and the one meeting make two rows.
        QVERIFY(vorimo::test::waitUntil([sheet] { return sheet->meetingField()->count() == 2; }));
        QCOMPARE(sheet->meetingField()->itemText(0), QStringLiteral("None"));
        QVERIFY(sheet->meetingField()->itemText(1).startsWith(QStringLiteral("March meeting")));
        // The arriving meetings fill the list but choose nothing.
        QCOMPARE(sheet->meetingField()->currentText(), QStringLiteral("None"));
    }

    // Lists that fail to reload (the group's server gone offline after a write) keep what was
    // last delivered, and the choices made from them; the failure is told in an error toast.
    void aFailedReloadKeepsTheLists() {
        // False at first, so that signing in and opening the sheet get real lists to keep later.
        auto failing = std::make_shared<bool>(false);
        DocumentWorld d(failingLists(failing));
        QVERIFY(d.signIn());
        auto* sheet = d.open(std::nullopt, d.meetingId());
        QVERIFY(sheet);
        chooseDocumentCategory(sheet, 1);
        QCOMPARE(sheet->categoryField()->currentText(), QStringLiteral("Minutes"));
        QVERIFY(sheet->meetingField()->currentText().startsWith(QStringLiteral("March meeting")));
        *failing = true;
        const qsizetype toasts = d.w.h().toastLog().size();
        refreshChama(d.w.container());
        // Waiting for both failures matters: without it the lists below could look kept merely
        // because the reload had not run yet.
        QVERIFY(!await(d.w.container().future(lookupsProvider)).ok());
        QVERIFY(!await(d.w.container().future(meetingsProvider)).ok());
        QVERIFY(d.w.toasted(toasts));
        // The exception's own message reaches the user unchanged.
        QCOMPARE(d.w.h().lastToast()->message, QStringLiteral("The group's server is resting."));
        QVERIFY(d.w.h().lastToast()->error);
        QCOMPARE(sheet->categoryField()->count(), 2);
        QCOMPARE(sheet->categoryField()->currentText(), QStringLiteral("Minutes"));
        // "None" and "March meeting"; a list that was cleared and refilled with its fixed row
        // would count 1.
        QCOMPARE(sheet->meetingField()->count(), 2);
        QCOMPARE(sheet->meetingField()->itemText(0), QStringLiteral("None"));
        QVERIFY(sheet->meetingField()->currentText().startsWith(QStringLiteral("March meeting")));
    }

    // With the server holding the reply, a second Enter and press send nothing more; an edit
    // sends the record only.
    void busyIgnoresASecondPressAndEnter() {
        DocumentWorld d;
        FakeApiServer& server = d.w.h().server();
        // The replies are registered before signing in, since the loads that follow need them.
        server.on(
            "GET", QStringLiteral("/v1/settings/lookups"),
            FakeReply::success(Json::object(
                {{"documentCategories", Json::array({Json::object({{"id", 3}, {"name", "Reports"}})})}})));
        server.on("GET", QStringLiteral("/v1/meetings"), FakeReply::success(Json::array()));
        // The reply to the save is held back, which keeps the sheet busy until answerHeldSave()
        // lets it go.
        server.defer("PUT", QStringLiteral("/v1/documents/5"));
        QVERIFY(d.w.signInOnServer());
        QVERIFY(await(d.w.container().future(lookupsProvider)).ok());
        GroupDocument document;
        document.id = 5;
        document.title = QStringLiteral("Report");
        document.categoryId = 3;
        auto* sheet = d.open(document);
        QVERIFY(sheet);
        VORIMO_TRY_COMPARE(sheet->categoryField()->currentText(), QStringLiteral("Reports"));
        typeInto(sheet->tagsField()->editor(), QStringLiteral(" q1 "), Typing::AfterClearing);
        QTest::keyClick(sheet->tagsField()->editor(), Qt::Key_Return);
        // Only once the request has arrived is the sheet known to be busy; keys sent earlier would
        // not test that state.
        VORIMO_TRY_COMPARE(server.pendingCount(), 1);
        QTest::keyClick(sheet->tagsField()->editor(), Qt::Key_Return);
        QTest::keyClick(sheet->titleField()->editor(), Qt::Key_Enter);
        QTest::mouseClick(sheet->saveButton()->button(), Qt::LeftButton);
        QVERIFY(d.w.answerHeldSave(FakeReply::success(Json::object())));
        QCOMPARE(d.w.h().lastToast()->message, QStringLiteral("Document saved."));
        const QList<RecordedRequest> sent = server.requestsTo(QStringLiteral("/v1/documents/5"));
        // One request from four attempts: Return twice in the tags, Enter in the title and a click
        // on the button.
        QCOMPARE(sent.size(), 1);
        // With a missing key the fallback is an empty string, so the comparison fails with a clear
        // message. The typed " q1 " is sent trimmed.
        QCOMPARE(sent[0].json.value("tags", std::string()), std::string("q1"));
        QCOMPARE(sent[0].json.value("categoryId", 0), 3);
        QVERIFY(!sent[0].json.contains("fileName"));
    }

    void namesEveryControl() {
        DocumentWorld d;
        QVERIFY(d.signIn());
        auto* sheet = d.open();
        QVERIFY(sheet);
        // The controls are found by the names that assistive tools see. On failure the message
        // lists the names that were there.
        for (const QString& name :
             {QStringLiteral("Choose a file (PDF, Word, Excel, image ...)"), QStringLiteral("Title"),
              QStringLiteral("Category"), QStringLiteral("Date"), QStringLiteral("Meeting (optional)"),
              QStringLiteral("Description (optional)"), QStringLiteral("Tags (optional)"),
              QStringLiteral("Confidential"), QStringLiteral("Upload")})
            QVERIFY2(d.w.h().find(name),
                     qPrintable(name + QStringLiteral(" in ") + d.w.h().names().join(u',')));
        // The row draws its own switch, so its role is checked apart from its name: it has to be
        // announced as something to tick.
        QCOMPARE(d.w.h().roleOf(sheet->confidentialRow()->control()), QAccessible::CheckBox);
    }

    // The fields stand 14 apart, the "Confidential" row too.
    void theConfidentialRowStandsLikeTheFields() {
        DocumentWorld d;
        QVERIFY(d.signIn());
        auto* sheet = d.open();
        QVERIFY(sheet);
        // The layout must have placed the fields before their positions mean anything.
        ScreenHarness::settle();
        // Measured in the sheet's coordinates, so fields that sit in different parent widgets can
        // be compared.
        const auto top = [sheet](const QWidget* w) { return w->mapTo(sheet, QPoint(0, 0)).y(); };
        // Uses the full height, one past the last pixel row. A field from 100 with height 50 ends
        // at 150, and with the next one starting at 164 the gap is exactly 14.
        const auto bottom = [sheet](const QWidget* w) { return w->mapTo(sheet, QPoint(0, w->height())).y(); };
        QCOMPARE(top(sheet->tagsField()) - bottom(sheet->descriptionField()), 14);
        QCOMPARE(top(sheet->confidentialRow()) - bottom(sheet->tagsField()), 14);
    }

    void screenshots_data() {
        QTest::addColumn<QString>("mode");
        QTest::newRow("upload") << "upload";
        QTest::newRow("picked") << "picked";
        QTest::newRow("edit") << "edit";
    }
    void screenshots() {
        QFETCH(QString, mode);
        DocumentWorld d;
        QVERIFY(d.signIn());
        // Stays empty for "upload" and "picked", which opens the sheet for a new document.
        std::optional<GroupDocument> document;
        if (mode == QLatin1String("edit")) {
            GroupDocument record;
            record.id = 5;
            record.title = QStringLiteral("Bank statement March");
            record.fileName = QStringLiteral("statement-2026-03.pdf");
            // Both this category and the meeting below exist in the world, so the two drop-downs
            // show a choice in the picture.
            record.categoryId = 2;
            record.meetingId = d.meetingId();
            record.isConfidential = true;
            document = record;
        }
        // The explicit optional gives the two branches a common type; a plain qint64 and nullopt
        // have none.
        auto* sheet = d.open(document, mode == QLatin1String("picked") ? std::optional<qint64>(d.meetingId())
                                                                       : std::nullopt);
        QVERIFY(sheet);
        if (mode == QLatin1String("picked")) {
            d.picker->offer(QStringLiteral("Minutes of the March 2026 general meeting, signed.pdf"),
                            QByteArrayLiteral("%PDF"));
            QVERIFY(d.pickFile(sheet));
        }
        // The mode is part of the name, so the three rows do not overwrite each other's pictures.
        for (const QString& path : d.w.h().screenshots(QStringLiteral("sheet-document-") + mode))
            QVERIFY(!path.isEmpty());
    }
};

// The class is declared in this source with Q_OBJECT, so its generated moc code has to be included
// after it, as the next line does.
QTEST_MAIN(TestDocumentSheet)
#include "TestDocumentSheet.moc"
