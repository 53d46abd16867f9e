/*
 * Drives the recon screen's import and export of exchange files through its real buttons, with a
 * ReconWorld standing in for the device, the file picker, the sharer and the window. An import
 * test opens the world, hands the picker a file, clicks Import and, where the file holds something
 * the device lacks, answers the question that appears. The results are then read from the last
 * toast, the report, the group's contents and the data version, which together show whether
 * anything was written. Files are built from the device's own export, so the records added to it
 * are the only differences. The world has to be open before such a file is made or a button is
 * clicked.
 */
#include "ReconWorld.h"

#include "data/exchange/ExchangeFile.h"
#include "data/store/EntityDef.h"
#include "support/DeepJson.h"
#include "support/WaitLimit.h"
#include "support/ui/ViewTestSupport.h"
#include "ui/frame/Overlay.h"
#include "ui/kit/Button.h"
#include "ui/kit/TextLabel.h"
#include "ui/recon/DeviceCard.h"
#include "ui/recon/ExchangeCard.h"
#include "ui/recon/OutcomeCard.h"
#include "ui/recon/ReportView.h"
#include "ui/recon/ServerCard.h"
#include "ui/sheets/ConfirmDialog.h"
#include "ui/views/SectionHeader.h"

#include <QApplication>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>

using namespace vorimo;
using namespace vorimo::test;

namespace {

// Clicks the centre through Qt's event path, so the button's own handling starts the action rather
// than a direct call to a slot.
void click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// Code and member are the only things that vary: the rest is a paid June 2026 contribution of
// 1000. The row passes through Exchange::record, so it has the form that an exported record has.
Json contribution(const QString& code, const QString& member) {
    Row row{{"code", code},     {"memberNumber", member}, {"month", 6},
            {"amount", 1000.0}, {"paidOn", "2026-06-01"}, {"status", "Paid"}};
    return Exchange::record(entity("contributions"), row);
}

// The device's own export with the contributions added to it.
QByteArray fileWith(ReconWorld& world, const QList<Json>& added) {
    // The store is read at the moment of the call, so the world must already be open, and a later
    // change to the store would show up as a further difference. With an empty list the result is
    // the device's plain export.
    Json document = Exchange::exportDocument(world.group.store(), *world.clock);
    for (const Json& record : added)
        document["records"]["contributions"].push_back(record);
    return Exchange::toText(document);
}

// Builds a document without records whose header can be bent. The tenant and version are inserted
// as raw JSON, so a string tenant must bring its own quotes, while 42, null or nested lists go in
// as they are. An empty tenantJson leaves the key out altogether.
QByteArray documentText(const QString& tenantJson, const QString& format = "lumeko-exchange",
                        const QString& version = "1") {
    // The three-argument arg() replaces all markers in one pass, so a percent sign inside an
    // inserted value is not taken for a marker. With tenantJson 42 and the defaults the text is
    // {"format": "lumeko-exchange", "version": 1, "tenant": 42, "records": {}}.
    return QStringLiteral(R"({"format": "%1", "version": %2,%3 "records": {}})")
        .arg(format, version,
             tenantJson.isEmpty() ? QString() : QStringLiteral(R"( "tenant": %1,)").arg(tenantJson))
        .toUtf8();
}

} // namespace

// Qt Test runs each private slot as a test, once per row of the slot of the same name ending in
// _data where there is one. Each test body builds its own ReconWorld, so no test depends on what
// another one left behind.
class TestReconImport : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test, so the views are prepared before any world
    // opens.
    void initTestCase() { prepareViews(); }

    // Each row pairs a file with the one toast it must cause and with whether a report appears. A
    // file that is read but brings nothing new still gives a report along with its toast; a
    // refused file gives an error toast and no report.
    void importsOnlyWhatItCanRead_data() {
        QTest::addColumn<bool>("picked");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("toast"); // empty: none
        QTest::addColumn<bool>("error");
        QTest::addColumn<bool>("report");
        const QString nothing = ReconScreen::kNothingMissing;
        const QString notOurs = ExchangeFile::kNotExchangeFile;
        QTest::newRow("cancelled") << false << QByteArray() << QString() << false << false;
        QTest::newRow("array") << true << QByteArray("[1, 2]") << notOurs << true << false;
        QTest::newRow("number") << true << QByteArray("42") << notOurs << true << false;
        // Line and column count from 1: on the third line two spaces, the nine characters of
        // "version" with its quotes and one more space put the unexpected 1 at column 13.
        QTest::newRow("bad JSON") << true
                                  << QByteArray("{\n \"format\": \"lumeko-exchange\",\n  \"version\" 1\n}")
                                  << "That file is not valid JSON (line 3, column 13)." << true << false;
        // The bytes are as empty as in the cancelled row; only picked tells them apart. An empty
        // file that was really chosen must be reported, whereas a cancelled dialog stays silent.
        QTest::newRow("empty file") << true << QByteArray()
                                    << "That file is not valid JSON (line 1, column 1)." << true << false;
        // The byte \xC3 opens a two-byte sequence, but the bracket after it cannot continue one.
        // Thirteen bytes come before it, so the message, counting from 1, names byte 14.
        QTest::newRow("bad UTF-8") << true << QByteArray("{\"chama\": \"ab\xC3(\"}")
                                   << "That file is not valid UTF-8 (byte 14)." << true << false;
        // The three bytes of the BOM count towards the position: 3 for the BOM and 7 up to the
        // opening quote of the value make \xFF byte 11 of the file as it lies on disk.
        QTest::newRow("bad UTF-8 after a BOM") << true << QByteArray("\xEF\xBB\xBF{\"a\": \"\xFF\"}")
                                               << "That file is not valid UTF-8 (byte 11)." << true << false;
        QTest::newRow("BOM") << true << QByteArray("\xEF\xBB\xBF") + documentText(R"("fixture.chama")")
                             << nothing << false << true;
        // A tenant that is not a string is still compared and quoted in the message instead of
        // being treated as absent.
        QTest::newRow("numeric tenant")
            << true << documentText("42") << "This file is from \"42\", not \"fixture.chama\"." << true
            << false;
        // The message shows the tenant in lower case, although the file spells it with capitals.
        QTest::newRow("another tenant")
            << true << documentText(R"("Umoja.Chama")")
            << "This file is from \"umoja.chama\", not \"fixture.chama\"." << true << false;
        // Tenants are compared without regard to case, so this counts as the device's own group.
        QTest::newRow("tenant in capitals")
            << true << documentText(R"("FIXTURE.CHAMA")") << nothing << false << true;
        // A file that names no tenant is accepted, and the null tenant of the next row is treated
        // the same way; only a different tenant is turned away.
        QTest::newRow("no tenant") << true << documentText({}) << nothing << false << true;
        QTest::newRow("null tenant") << true << documentText("null") << nothing << false << true;
        QTest::newRow("wrong format")
            << true << documentText({}, "other-format") << Exchange::kNotExchangeMessage << true << false;
        QTest::newRow("wrong version")
            << true << documentText({}, "lumeko-exchange", "2") << Exchange::kVersionMessage << true << false;
        // Values nested this deep would overflow the stack wherever they are copied or written.
        const QString deep = QString::fromStdString(nestedLists(100000));
        // The expected message is the one about depth, not the one about another tenant, so the
        // nesting must be noticed before the tenant is compared. The version row below asks the
        // same of the version check.
        QTest::newRow("tenant nested 100,000 deep")
            << true << documentText(deep) << ExchangeFile::kTooDeep << true << false;
        QTest::newRow("version nested 100,000 deep")
            << true << documentText({}, "lumeko-exchange", deep) << ExchangeFile::kTooDeep << true << false;
    }
    void importsOnlyWhatItCanRead() {
        QFETCH(bool, picked);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, toast);
        QFETCH(bool, error);
        QFETCH(bool, report);
        ReconWorld world;
        QVERIFY(world.open());
        // Taken after the world is open, so that the comparison at the end covers only what the
        // import did.
        const QVariantMap before = world.group.contents();
        if (picked)
            world.pick("group.json", bytes);
        click(world.screen->exchangeCard()->importButton());
        QVERIFY(world.idle());
        ScreenHarness::settle();
        // The picker is asked exactly once, and for json files only, in the cancelled row as well.
        QCOMPARE(world.picker->requests(), QList<QStringList>{QStringList{"json"}});
        QCOMPARE(world.lastToast(), toast);
        // Without a toast there is no error flag to judge, so the cancelled row skips this check.
        if (!toast.isEmpty())
            QCOMPARE(world.lastToastIsError(), error);
        QCOMPARE(world.screen->report().has_value(), report);
        if (report)
            QCOMPARE(world.screen->reportTitle(), QString("This device and group.json"));
        QVERIFY(world.h().overlays().isEmpty());
        // No row here has a record to add, so even the accepted files must leave the contents and
        // the data version untouched, without a question being asked.
        QCOMPARE(world.group.contents(), before);
        QCOMPARE(world.dataVersion(), 0);
    }

    // An import started by keys leaves the focus on "Import" when it ends, whatever it found:
    // the button waits busy with the focus instead of handing it on.
    void anImportLeavesTheFocusOnImport_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("the device's own file") << QByteArray();
        QTest::newRow("not an exchange file") << QByteArray("[1, 2]");
    }
    void anImportLeavesTheFocusOnImport() {
        QFETCH(QByteArray, bytes);
        ReconWorld world;
        QVERIFY(world.open());
        // The device's own file can only be made once the world is open, which is too late for the
        // data function. Empty bytes in a row therefore ask for it to be built here.
        world.pick("group.json", bytes.isEmpty() ? fileWith(world, {}) : bytes);
        Button* import = world.screen->exchangeCard()->importButton();
        import->setFocus(Qt::TabFocusReason);
        QTest::keyClick(import, Qt::Key_Space);
        QVERIFY(world.idle());
        ScreenHarness::settle();
        // Both files end in a toast, so this shows that the import ran to its end before the focus
        // is judged.
        QVERIFY(!world.lastToast().isEmpty());
        QCOMPARE(QApplication::focusWidget(), import);
        QVERIFY(import->isEnabled() && !import->isBusy());
    }

    // A name of another kind typed past the dialog's filter: nothing is read, nothing shown.
    void aTypedNameOfAnotherKindIsNotRead() {
        ReconWorld world;
        QVERIFY(world.open());
        const QVariantMap before = world.group.contents();
        world.picker->offer("notes.txt", 40, false);
        click(world.screen->exchangeCard()->importButton());
        QVERIFY(world.idle());
        ScreenHarness::settle();
        QCOMPARE(world.picker->reads(), 0);
        // This ends as quietly as a cancelled dialog, unlike a .json file with the wrong contents,
        // which earns an error toast.
        QCOMPARE(world.lastToast(), QString());
        QVERIFY(!world.screen->report().has_value());
        QCOMPARE(world.group.contents(), before);
    }

    // "Import" and "Cancel" are also the names tapped in the dialog, so these two must match its
    // buttons; the other two select a way of dismissing it.
    void twoMissingContributions_data() {
        QTest::addColumn<QString>("answer"); // "Import", "Cancel", "Escape" or "Scrim"
        QTest::newRow("import") << "Import";
        QTest::newRow("cancel") << "Cancel";
        QTest::newRow("escape") << "Escape";
        QTest::newRow("a tap outside") << "Scrim";
    }
    void twoMissingContributions() {
        QFETCH(QString, answer);
        ReconWorld world;
        QVERIFY(world.open());
        QVERIFY(world.connected());
        // A sync outcome on screen first: the import clears it.
        click(world.screen->serverCard()->syncButton());
        QVERIFY(world.idle());
        QVERIFY(world.screen->outcomeCard());
        // The baselines are taken after the sync, so what the sync did to the chip, the version or
        // the contents is not put down to the import.
        const int savings = world.chip("Savings");
        const int version = world.dataVersion();
        const QVariantMap before = world.group.contents();

        // The file name carries markup on purpose: the title must show the tags as typed, which
        // the PlainText check further down pins.
        world.pick("<b>file</b>.json",
                   fileWith(world, {contribution("C-FILE-1", "M001"), contribution("C-FILE-2", "M003")}));
        click(world.screen->exchangeCard()->importButton());
        // The question comes only after the file has been read away from this thread and compared,
        // so it has to be waited for.
        VORIMO_TRY_VERIFY(world.h().topOverlay());
        auto* dialog = qobject_cast<ConfirmDialog*>(world.h().topOverlay()->content());
        QVERIFY(dialog);
        QVERIFY(world.h().find(ReconScreen::kImportQuestion));
        QVERIFY(world.h().find(
            "2 record(s) in the file are missing on this device or further along. They will be "
            "added; nothing is deleted."));
        // The comparison is on screen before the answer, the outcome gone.
        QVERIFY(!world.screen->outcomeCard());
        // In this report the file takes the server's place, so onlyOnServer() counts the records
        // that only the file holds.
        QCOMPARE(world.screen->report()->onlyOnServer(), 2);
        QCOMPARE(world.screen->reportHeader()->titleLabel()->text(),
                 QString("This device and <b>file</b>.json"));
        QCOMPARE(world.screen->reportHeader()->titleLabel()->textFormat(), Qt::PlainText);
        // The import is still under way while the question is open, so the screen stays busy until
        // it is answered.
        QVERIFY(world.screen->isBusy());

        if (answer == "Escape")
            world.h().pressEscape();
        else if (answer == "Scrim")
            world.h().tapScrim();
        else
            QVERIFY(world.h().tap(answer));
        QVERIFY(world.idle());
        ScreenHarness::settle();
        if (answer == "Import") {
            // After the toasts told before it, each in its turn.
            VORIMO_TRY_COMPARE(world.lastToast(), QString("Imported: created 2, updated 0."));
            QVERIFY(!world.lastToastIsError());
            // The version rises once for the whole import, not once per record: two records were
            // created, yet it goes up by 1.
            QCOMPARE(world.dataVersion(), version + 1);
            VORIMO_TRY_COMPARE(world.chip("Savings"), savings + 2);
            // The comparison is made anew after the import, so the count falls from 2 to 0 under
            // the same title.
            QCOMPARE(world.screen->report()->onlyOnServer(), 0);
            QCOMPARE(world.screen->reportTitle(), QString("This device and <b>file</b>.json"));
        } else {
            QCOMPARE(world.group.contents(), before);
            QCOMPARE(world.dataVersion(), version);
            QCOMPARE(world.chip("Savings"), savings);
            QCOMPARE(world.screen->report()->onlyOnServer(), 2);
            // The sync's toast is still the last one, which shows that declining adds none of its
            // own.
            QVERIFY(world.lastToast().startsWith("Synced"));
        }
    }

    // The contribution names M099, a member the device does not have, so the record is refused
    // while the import itself completes. Such a result still begins with "Imported" but is shown
    // as an error, unlike an apply that fails as a whole.
    void aMemberMissingOnTheDevice() {
        ReconWorld world;
        QVERIFY(world.open());
        world.pick("group.json", fileWith(world, {contribution("C-FILE-1", "M099")}));
        click(world.screen->exchangeCard()->importButton());
        VORIMO_TRY_VERIFY(world.h().topOverlay());
        QVERIFY(world.h().tap("Import"));
        QVERIFY(world.idle());
        QCOMPARE(world.lastToast(), QString("Imported: created 0, updated 0, 1 problem(s)."));
        QVERIFY(world.lastToastIsError());
        // The refused record is still only in the file.
        QCOMPARE(world.screen->report()->onlyOnServer(), 1);
    }

    // The file is read off the window's thread: while a slow read is under way the window's event
    // loop goes on and the screen shows busy.
    void theFileIsReadOffTheWindowsThread() {
        ReconWorld world;
        QVERIFY(world.open());
        const QByteArray bytes = fileWith(world, {contribution("C-FILE-1", "M001")});
        // Shared ownership lets the reading function keep the semaphore and the thread slot alive
        // even if a failed check returns from this test while the read is still waiting.
        const auto release = std::make_shared<QSemaphore>();
        const auto readOn = std::make_shared<std::atomic<QThread*>>(nullptr);
        // The contents come from a function that runs only when the file is read, which lets the
        // test hold the read open. The thread is stored before the wait, so the test can tell that
        // the read has begun.
        world.picker->next = PickedFile("group.json", bytes.size(), [release, readOn, bytes] {
            readOn->store(QThread::currentThread());
            // Bounded, so that a read on the window's thread fails the test instead of hanging it.
            release->tryAcquire(1, 10000);
            return bytes;
        });
        click(world.screen->exchangeCard()->importButton());
        VORIMO_TRY_VERIFY(readOn->load() != nullptr);
        // Had the read run on this thread, the semaphore wait would have timed out first and this
        // check would then fail on equal threads.
        QVERIFY(readOn->load() != QThread::currentThread());
        bool ticked = false;
        // A zero timer fires only when the event loop turns, so the tick shows that the window is
        // not blocked while the read is held.
        QTimer::singleShot(0, world.screen, [&ticked] { ticked = true; });
        VORIMO_TRY_VERIFY(ticked);
        QVERIFY(world.screen->isBusy());
        QVERIFY(!world.h().topOverlay());

        // Only now can the read return its bytes, so the question must appear after this point and
        // not before.
        release->release();
        VORIMO_TRY_VERIFY(world.h().topOverlay());
        QCOMPARE(world.screen->report()->onlyOnServer(), 1);
        QVERIFY(world.h().tap("Import"));
        QVERIFY(world.idle());
        QCOMPARE(world.lastToast(), QString("Imported: created 1, updated 0."));
        QVERIFY(!world.group.find("contributions", "code", "C-FILE-1").isEmpty());
    }

    // A file far larger than any group's is refused by its size with a sentence that says so,
    // and not a byte of it is read.
    void aFileBeyondTheLargestIsNeverRead() {
        ReconWorld world;
        QVERIFY(world.open());
        const auto reads = std::make_shared<std::atomic<int>>(0);
        // The size announced is one byte over the limit, while the function would return just two
        // bytes. The refusal can therefore rest only on the announced size. The counter is atomic
        // because a read would run on another thread.
        world.picker->next = PickedFile("huge.json", ExchangeFile::kLargestFile + 1, [reads] {
            ++*reads;
            return QByteArray("{}");
        });
        click(world.screen->exchangeCard()->importButton());
        QVERIFY(world.idle());
        QCOMPARE(world.lastToast(), ExchangeFile::kTooLarge);
        QVERIFY(world.lastToastIsError());
        QCOMPARE(reads->load(), 0);
        QVERIFY(!world.h().topOverlay());
    }

    // The user leaves while the question is open and then answers Import: the records land (or,
    // refused, nothing does), every view reloads after a landed import, and the outcome is
    // toasted in the window all the same.
    void aConfirmedImportIsToldAfterTheScreenClosed_data() {
        QTest::addColumn<bool>("refused");
        QTest::newRow("applied") << false;
        QTest::newRow("refused") << true;
    }
    void aConfirmedImportIsToldAfterTheScreenClosed() {
        QFETCH(bool, refused);
        ReconWorld world;
        QVERIFY(world.open());
        // The trigger lets C-FILE-1 pass and stops C-FILE-2. SQLite's ABORT undoes only the
        // failing statement, so unchanged contents show that the import as a whole was taken back
        // and not just the refused record.
        if (refused)
            world.group.sqlite().database().exec(
                "CREATE TRIGGER refuse BEFORE INSERT ON contributions WHEN NEW.code = 'C-FILE-2' "
                "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        const QVariantMap before = world.group.contents();
        world.pick("group.json",
                   fileWith(world, {contribution("C-FILE-1", "M001"), contribution("C-FILE-2", "M003")}));
        click(world.screen->exchangeCard()->importButton());
        VORIMO_TRY_VERIFY(world.h().topOverlay());
        // Both counts are taken with the question already open, so the differences found later
        // come from the answer alone.
        const int version = world.dataVersion();
        const qsizetype toasts = world.h().toastLog().size();
        // The dialog belongs to the window and outlives the screen. From here on the test must not
        // touch world.screen, so it waits for a new toast and reads the store and the window
        // directly.
        delete world.screen;
        QVERIFY(world.h().tap("Import"));
        QVERIFY(world.toasted(toasts));
        if (refused) {
            QVERIFY(world.lastToastIsError());
            QVERIFY(!world.lastToast().startsWith("Imported"));
            QCOMPARE(world.group.contents(), before);
            QCOMPARE(world.dataVersion(), version);
        } else {
            QCOMPARE(world.lastToast(), QString("Imported: created 2, updated 0."));
            QVERIFY(!world.lastToastIsError());
            QCOMPARE(world.dataVersion(), version + 1);
            QVERIFY(!world.group.find("contributions", "code", "C-FILE-1").isEmpty());
            QVERIFY(!world.group.find("contributions", "code", "C-FILE-2").isEmpty());
        }
        ScreenHarness::settle();
        // Settling first gives a second toast time to appear; exactly one may have been added.
        QCOMPARE(world.h().toastLog().size(), toasts + 1);
    }

    // The same half-refused file as in the test above, but with the screen still open, so that
    // what the screen shows after the failure can be checked too.
    void aFailedApplyChangesNothing() {
        ReconWorld world;
        QVERIFY(world.open());
        world.group.sqlite().database().exec(
            "CREATE TRIGGER refuse BEFORE INSERT ON contributions WHEN NEW.code = 'C-FILE-2' "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        const QVariantMap before = world.group.contents();
        world.pick("group.json",
                   fileWith(world, {contribution("C-FILE-1", "M001"), contribution("C-FILE-2", "M003")}));
        click(world.screen->exchangeCard()->importButton());
        VORIMO_TRY_VERIFY(world.h().topOverlay());
        QVERIFY(world.h().tap("Import"));
        QVERIFY(world.idle());
        QVERIFY(world.lastToastIsError());
        QVERIFY(!world.lastToast().startsWith("Imported"));
        QCOMPARE(world.group.contents(), before);
        // Views reload on a change of the data version, so a failed import must not raise it:
        // there is nothing new to show.
        QCOMPARE(world.dataVersion(), 0);
        // The comparison made before the question stays.
        QCOMPARE(world.screen->report()->onlyOnServer(), 2);
    }

    // Dots in the tenant become hyphens, while the slash and the colon become underscores: "a/b:c"
    // gives a_b_c.
    void exportName_data() {
        QTest::addColumn<QString>("tenant");
        QTest::addColumn<QString>("name");
        QTest::newRow("demo") << "demo.chama"
                              << "lumeko-demo-chama-20261214-1322.json";
        QTest::newRow("two dots") << "umoja.west.chama"
                                  << "lumeko-umoja-west-chama-20261214-1322.json";
        QTest::newRow("no dot") << "umoja"
                                << "lumeko-umoja-20261214-1322.json";
        QTest::newRow("unsafe characters") << "a/b:c"
                                           << "lumeko-a_b_c-20261214-1322.json";
    }
    void exportName() {
        QFETCH(QString, tenant);
        QFETCH(QString, name);
        // The seconds are cut off, not rounded: 13:22:59 gives 1322.
        QCOMPARE(ExchangeFile::exportName(tenant, QDateTime(QDate(2026, 12, 14), QTime(13, 22, 59))), name);
    }

    void exportSharesTheWholeGroup() {
        ReconWorld world;
        QVERIFY(world.open());
        click(world.screen->exchangeCard()->exportButton());
        QVERIFY(world.idle());
        QCOMPARE(world.sharer->shares().size(), 1);
        const RecordingFileSharer::Share share = world.sharer->shares().first();
        QCOMPARE(share.title, QString("Vorimo exchange file"));
        QCOMPARE(share.file.mimeType, QString("application/json"));
        QCOMPARE(share.file.name, QString("lumeko-fixture-chama-20261214-1322.json"));
        // The expected bytes are made from the same store and clock, so the shared file must match
        // to the last byte, any time written into it included.
        QCOMPARE(share.file.bytes,
                 Exchange::toText(Exchange::exportDocument(world.group.store(), *world.clock)));
        QVERIFY(share.file.bytes.startsWith("{\n \"format\": \"lumeko-exchange\""));
        // A successful export puts no toast on screen and makes no report.
        QCOMPARE(world.h().toastLog().size(), 0);
        QVERIFY(!world.screen->report());

        // The same file brought back holds nothing new.
        world.pick(share.file.name, share.file.bytes);
        click(world.screen->exchangeCard()->importButton());
        QVERIFY(world.idle());
        QCOMPARE(world.lastToast(), ReconScreen::kNothingMissing);
        // A round trip must lose nothing: a field that changed on its way out or back would show
        // as a difference here.
        QVERIFY(world.screen->report()->atPar());
    }

    // A cancelled save stays silent, while a failed one shows the sharer's own sentence unchanged
    // as an error.
    void exportThatIsNotSaved_data() {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("failure");
        QTest::newRow("cancelled") << true << QString();
        QTest::newRow("failed") << false
                                << "The file lumeko.json could not be saved there. Choose another folder.";
    }
    void exportThatIsNotSaved() {
        QFETCH(bool, cancel);
        QFETCH(QString, failure);
        ReconWorld world;
        QVERIFY(world.open());
        world.sharer->cancel = cancel;
        if (!failure.isEmpty())
            world.sharer->failure = failure;
        click(world.screen->exchangeCard()->exportButton());
        QVERIFY(world.idle());
        ScreenHarness::settle();
        QCOMPARE(world.lastToast(), failure);
        QCOMPARE(world.lastToastIsError(), !failure.isEmpty());
        // The file did reach the sharer once in both rows, so the export ended there and not
        // earlier, and it was not tried again.
        QCOMPARE(world.sharer->shares().size(), 1);
    }

    void screenshotOfTheQuestion() {
        ReconWorld world;
        QVERIFY(world.open());
        world.pick("lumeko-fixture-chama-20261201-0900.json",
                   fileWith(world, {contribution("C-FILE-1", "M001"), contribution("C-FILE-2", "M003")}));
        click(world.screen->exchangeCard()->importButton());
        VORIMO_TRY_VERIFY(world.h().topOverlay());
        ScreenHarness::settle();
        QVERIFY(screenshotsWritten(world.h().screenshots("recon-import-question")));
        QVERIFY2(world.h().find("Cancel"), qPrintable(world.h().names().join(", ")));
        // The question is answered so that the import can end and the screen comes to rest before
        // the world is destroyed.
        QVERIFY(world.h().tap("Cancel"));
        QVERIFY(world.idle());
    }
};

// Supplies main() with an application object for the widgets. The .moc include after it is needed
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestReconImport)
#include "TestReconImport.moc"
