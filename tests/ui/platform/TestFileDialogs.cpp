/*
 * Runs the file picker, the save-as sharer and the desktop opener for real and checks what reaches
 * the caller and the disk. The dialog tests queue their answer on a zero timer first, then start
 * the pick or the share and await it; the timer finds the open QFileDialog under the window, notes
 * what it showed and accepts or rejects it. The opener tests use no dialog: a callback takes the
 * desktop's place and records the URLs or refuses them. Each test builds its own window, folder
 * and records, so none depends on another having run.
 */
#include "data/errors/ApiException.h"
#include "support/AwaitTask.h"
#include "support/TempDataDir.h"
#include "support/WaitLimit.h"
#include "support/ui/ViewTestSupport.h"
#include "ui/platform/DesktopFileOpener.h"
#include "ui/platform/DialogFilePicker.h"
#include "ui/platform/SaveDialogFileSharer.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace vorimo;
using namespace vorimo::test;

namespace {

// Answers the file dialog that opens over `window` a moment from now: with `path`, or cancelled
// when it is empty. Records the dialog's title and the name it proposed.
struct DialogAnswer {
    QString title;
    QString proposed;
    QString filter;
    // Stays false when no dialog came up within the wait, which tells a missing dialog from one
    // with empty texts.
    bool seen = false;
};

// Call this before the code that opens the dialog, and keep `seen` alive until the dialog is
// answered, since the timer writes through it. With `window` as the timer's context, the answer is
// dropped if the window goes before the timer fires.
void answerDialog(QWidget* window, const QString& path, DialogAnswer* seen) {
    QTimer::singleShot(0, window, [window, path, seen] {
        if (!waitUntil([window] { return window->findChild<QFileDialog*>() != nullptr; }))
            return;
        auto* dialog = window->findChild<QFileDialog*>();
        seen->seen = true;
        seen->title = dialog->windowTitle();
        seen->filter = dialog->nameFilters().join(";;");
        // Read before selectFile below, which would replace the proposed name in the edit with the
        // chosen one.
        if (auto* edit = dialog->findChild<QLineEdit*>())
            seen->proposed = edit->text();
        if (path.isEmpty()) {
            dialog->reject();
        } else {
            dialog->selectFile(path);
            static_cast<QDialog*>(dialog)->accept(); // QFileDialog::accept, through the public slot
        }
    });
}

// Returns the path so that a test can create the file and name it in one expression. The file is
// closed on return, so its bytes are there for the picker to read.
QString writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data supplies the rows for the one
// it is named after, which then runs once per row.
class TestFileDialogs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { prepareViews(); }

    void extensions_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("offered");
        QTest::newRow("json") << "/x/group.json" << true;
        QTest::newRow("capitals") << "/x/GROUP.JSON" << true;
        QTest::newRow("mixed case") << "C:\\x\\group.Json" << true;
        // Only the last suffix counts: group.json.txt is a txt file. The two rows below have no
        // suffix at all, one for want of a dot, the other because nothing follows it.
        QTest::newRow("another extension") << "/x/group.json.txt" << false;
        QTest::newRow("no extension") << "/x/json" << false;
        QTest::newRow("ends in a dot") << "/x/group." << false;
    }
    void extensions() {
        QFETCH(QString, path);
        QFETCH(bool, offered);
        QCOMPARE(DialogFilePicker::hasExtension(path, {"json"}), offered);
        // Each letter is spelled in both cases, so json becomes [jJ][sS][oO][nN] and the dialog
        // also lists GROUP.JSON where file names are matched by case. This keeps the filter in
        // step with hasExtension, which ignores case too.
        QCOMPARE(DialogFilePicker::nameFilter({"json"}), QString("JSON files (*.[jJ][sS][oO][nN])"));
    }

    void pickerReadsTheChosenFile_data() {
        QTest::addColumn<QString>("name"); // empty: cancelled
        QTest::addColumn<int>("files");
        QTest::newRow("a json file") << "group.json" << 1;
        QTest::newRow("in capitals") << "GROUP.JSON" << 1;
        // Handed back unread: the caller checks the kind again and refuses it.
        QTest::newRow("another kind, typed by hand") << "notes.txt" << 1;
        QTest::newRow("cancelled") << "" << 0;
    }
    void pickerReadsTheChosenFile() {
        QFETCH(QString, name);
        QFETCH(int, files);
        QTemporaryDir dir;
        const QByteArray bytes("{\"format\": \"lumeko-exchange\"}");
        // The cancelled row writes no file, and its empty path makes answerDialog reject the
        // dialog.
        const QString path = name.isEmpty() ? QString() : writeFile(dir.filePath(name), bytes);
        QWidget window;
        window.show();
        DialogAnswer seen;
        answerDialog(&window, path, &seen);
        DialogFilePicker picker;
        const Outcome<QList<PickedFile>> picked = await(picker.pickFiles(&window, {"json"}));
        QVERIFY(seen.seen);
        // Cancelling is no failure: the outcome is ok in every row, and the cancelled one holds an
        // empty list.
        QVERIFY(picked.ok());
        QCOMPARE(picked.value->size(), files);
        if (files == 1) {
            const PickedFile& file = picked.value->first();
            QCOMPARE(file.name(), name);
            QCOMPARE(file.size(), qint64(bytes.size()));
            QCOMPARE(PickedFile::hasExtension(file.name(), {"json"}), name != "notes.txt");
            // This read succeeds while the file exists; the one after the removal must fail, which
            // shows that the bytes are fetched from disk at each read and not kept from the pick.
            QCOMPARE(file.read(), bytes);
            // Gone from disk since it was chosen: reading it fails with a sentence, not empty bytes.
            QVERIFY(QFile::remove(path));
            try {
                file.read();
                QFAIL("a file gone from disk was read");
            } catch (const ApiException& e) {
                QCOMPARE(e.message(), "The file " + name + " could not be opened.");
            }
        }
        // Holds for the cancelled row too, as the filter is recorded before the dialog is
        // answered.
        QVERIFY(seen.filter.startsWith("JSON files (*.[jJ][sS][oO][nN])"));
        // The dialog is gone once answered.
        VORIMO_TRY_VERIFY(!window.findChild<QFileDialog*>());
    }

    // The document kinds on a real dialog: one existing file, every kind offered in both cases,
    // and a file in capitals handed back with its size before anything is read.
    void pickerOffersTheDocumentKinds() {
        const QStringList kinds{"pdf", "doc", "docx", "xls", "xlsx", "ppt", "pptx",
                                "csv", "txt", "png",  "jpg", "jpeg", "gif", "webp"};
        QTemporaryDir dir;
        const QString path = writeFile(dir.filePath("Scan.PDF"), "%PDF-1.4 scan");
        QWidget window;
        window.show();
        DialogAnswer seen;
        // Starts as a mode other than the expected one, so the comparison below fails if the timer
        // never reached the dialog.
        QFileDialog::FileMode mode = QFileDialog::AnyFile;
        // Queued ahead of the answering timer, because the mode can be read only while the dialog
        // is still up.
        QTimer::singleShot(0, &window, [&window, &mode] {
            if (waitUntil([&window] { return window.findChild<QFileDialog*>() != nullptr; }))
                mode = window.findChild<QFileDialog*>()->fileMode();
        });
        answerDialog(&window, path, &seen);
        DialogFilePicker picker;
        const Outcome<QList<PickedFile>> picked = await(picker.pickFiles(&window, kinds));
        QVERIFY(picked.ok());
        QCOMPARE(mode, QFileDialog::ExistingFile);
        for (const char* pattern :
             {"*.[pP][dD][fF]", "*.[dD][oO][cC][xX]", "*.[jJ][pP][eE][gG]", "*.[wW][eE][bB][pP]"})
            QVERIFY2(seen.filter.contains(pattern), qPrintable(seen.filter));
        QCOMPARE(picked.value->size(), 1);
        QCOMPARE(picked.value->first().name(), QString("Scan.PDF"));
        // "%PDF-1.4 scan" is 8 + 1 + 4 = 13 bytes.
        QCOMPARE(picked.value->first().size(), qint64(13));
        QVERIFY(PickedFile::hasExtension("Scan.PDF", kinds));
        QVERIFY(!PickedFile::hasExtension("setup.exe", kinds));
        // A bare "pdf" has no dot and "a.pdf." has nothing after its last one, so neither counts
        // as a pdf.
        QVERIFY(!PickedFile::hasExtension("pdf", kinds));
        QVERIFY(!PickedFile::hasExtension("a.pdf.", kinds));
    }

    // The window goes while its dialog is open: the pick ends with nothing, not never.
    void aWindowThatGoesEndsThePick() {
        // On the heap and without an owner here, since the timer deletes it while the pick is
        // still awaited.
        auto* window = new QWidget();
        window->show();
        QTimer::singleShot(0, [window] {
            if (waitUntil([window] { return window->findChild<QFileDialog*>() != nullptr; }))
                delete window;
        });
        DialogFilePicker picker;
        const Outcome<QList<PickedFile>> picked = await(picker.pickFiles(window, {"pdf"}));
        QVERIFY(picked.ok());
        QVERIFY(picked.value->isEmpty());
    }

    // No answer is queued here, so the pick has to end by itself, with the same empty list as a
    // cancelled one.
    void pickerWithoutAWindowAnswersNothing() {
        DialogFilePicker picker;
        const Outcome<QList<PickedFile>> picked = await(picker.pickFiles(nullptr, {"json"}));
        QVERIFY(picked.ok());
        QVERIFY(picked.value->isEmpty());
    }

    void sharerSavesAs_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<bool>("cancel");
        QTest::newRow("saved") << "lumeko-demo-chama-20261214-1322.json"
                               << "lumeko-demo-chama-20261214-1322.json" << false;
        // The folders are dropped and the colon, which Windows forbids in file names, becomes an
        // underscore: ../../x:y.json is proposed as x_y.json.
        QTest::newRow("a name from outside") << "../../x:y.json"
                                             << "x_y.json" << false;
        QTest::newRow("cancelled") << "lumeko.json"
                                   << "lumeko.json" << true;
    }
    void sharerSavesAs() {
        QFETCH(QString, name);
        QFETCH(QString, proposed);
        QFETCH(bool, cancel);
        QTemporaryDir dir;
        // Differs from every proposed name, so the test shows that the file goes where the dialog
        // was answered, not under the name proposed.
        const QString target = dir.filePath("saved.json");
        QWidget window;
        window.show();
        DialogAnswer seen;
        answerDialog(&window, cancel ? QString() : target, &seen);
        SaveDialogFileSharer sharer;
        SharedFile file;
        file.bytes = "{\n \"format\": \"lumeko-exchange\"\n}";
        file.mimeType = "application/json";
        file.name = name;
        const Outcome<bool> shared = await(sharer.share(&window, file, "Vorimo exchange file"));
        QVERIFY(seen.seen);
        QVERIFY(shared.ok());
        // A cancelled save is an ok outcome holding false, and leaves no file behind.
        QCOMPARE(*shared.value, !cancel);
        QCOMPARE(seen.title, QString("Vorimo exchange file"));
        QCOMPARE(seen.proposed, proposed);
        QCOMPARE(QFile::exists(target), !cancel);
        if (!cancel) {
            QFile written(target);
            // Opened without the Text flag, so a newline translated on writing would show up in
            // the comparison.
            QVERIFY(written.open(QIODevice::ReadOnly));
            QCOMPARE(written.readAll(), file.bytes);
        }
    }

    // The real opener writes the file under its safe name into a private folder of its own and
    // hands that file's URL to the desktop; a name of another kind is neither written nor opened.
    void openerWritesAPrivateCopy_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("written"); // empty: refused
        QTest::newRow("a pdf") << "Minutes March.pdf"
                               << "Minutes March.pdf";
        // Windows reserves CON whatever extension follows it, hence the underscore in front.
        QTest::newRow("reserved device name") << "CON.pdf"
                                              << "_CON.pdf";
        QTest::newRow("a folder climbed in the name") << "../../etc/report.PNG"
                                                      << "report.PNG";
        // Backslashes climb folders too, but this row is refused for its kind: bat is not among
        // those opened.
        QTest::newRow("a batch file") << "..\\..\\run.bat"
                                      << "";
        QTest::newRow("no extension") << "noext"
                                      << "";
    }
    void openerWritesAPrivateCopy() {
        QFETCH(QString, name);
        QFETCH(QString, written);
        QList<QUrl> urls;
        // Takes the desktop's place: it notes the URL and reports it as opened, so no real
        // application starts.
        DesktopFileOpener opener([&urls](const QUrl& url) {
            urls << url;
            return true;
        });
        SharedFile file;
        file.bytes = "%PDF-1.4";
        file.name = name;
        const bool opened = opener.open(file);
        QCOMPARE(opened, !written.isEmpty());
        if (written.isEmpty()) {
            // A refusal comes before any side effect: no URL is handed over and no folder is made.
            QVERIFY(urls.isEmpty());
            QVERIFY(opener.folders().isEmpty());
            return;
        }
        QCOMPARE(urls.size(), 1);
        QVERIFY(urls.first().isLocalFile());
        const QFileInfo info(urls.first().toLocalFile());
        QCOMPARE(info.fileName(), written);
        QCOMPARE(info.absolutePath(), opener.folders().first());
        QVERIFY(QFileInfo(opener.folders().first()).fileName().startsWith("vorimo-"));
        // The owner's bits are left out of this mask; masking the folder's permissions with it
        // must leave nothing, so no other account can list or enter the folder.
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        QCOMPARE(QFileInfo(opener.folders().first()).permissions() & others, QFile::Permissions());
        QFile copy(info.filePath());
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), file.bytes);
    }

    // A kind that is accepted but that nothing on the desktop takes throws, whereas a refused kind
    // makes open return false.
    void openerWithoutAnAppFails() {
        DesktopFileOpener opener([](const QUrl&) { return false; });
        SharedFile file;
        file.bytes = "a,b";
        file.name = "list.csv";
        try {
            opener.open(file);
            QFAIL("an open nothing took was reported as done");
        } catch (const ApiException& e) {
            QCOMPARE(e.message(), QString("No app on this computer opens list.csv."));
        }
    }

    void failedWriteLeavesNothing() {
        QTemporaryDir dir;
        // The folder "gone" is never created, so the file cannot be opened for writing.
        const QString missingFolder = dir.filePath("gone/saved.json");
        QVERIFY_THROWS_EXCEPTION(ApiException, SaveDialogFileSharer::write(missingFolder, "{}"));
        QVERIFY(!QFile::exists(missingFolder));
        // A folder where the file should go is not overwritten.
        QVERIFY(QDir(dir.path()).mkdir("taken.json"));
        QVERIFY_THROWS_EXCEPTION(ApiException, SaveDialogFileSharer::write(dir.filePath("taken.json"), "{}"));
        // Still a folder after the failed write, so it was not replaced by a file.
        QVERIFY(QFileInfo(dir.filePath("taken.json")).isDir());
        try {
            SaveDialogFileSharer::write(missingFolder, "{}");
        } catch (const ApiException& e) {
            // The message gives the bare file name without its folder. That this call throws was
            // already checked above with the same path.
            QCOMPARE(e.message(),
                     QString("The file saved.json could not be saved there. Choose another folder."));
        }
    }
};

QTEST_MAIN(TestFileDialogs)
#include "TestFileDialogs.moc"
