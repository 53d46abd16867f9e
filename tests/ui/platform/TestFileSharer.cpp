/*
 * Checks file sharing on the desktop in three stages: what SharePlan makes of a file's name, which
 * choice the share dialog hands back, and what DesktopFileSharer writes to disk. The first two run
 * once per row of their _data slots, which Qt Test pairs with them by name. The stages share no
 * state, so each builds its own file, harness or temporary folder.
 */
#include "support/TempDataDir.h"
#include "support/ui/ScreenHarness.h"

#include "data/errors/ApiException.h"
#include "ui/frame/ShowOverlay.h"
#include "ui/kit/Button.h"
#include "ui/platform/DesktopFileSharer.h"
#include "ui/platform/FileSharer.h"
#include "ui/platform/ShareChoiceDialog.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace vorimo;
using namespace vorimo::test;

class TestFileSharer final : public QObject {
    Q_OBJECT

private slots:
    // Opening in another app goes by the sanitised name's own extension, whatever the file says.
    void plans_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<bool>("canOpen");
        // The extension is matched without regard to case, while the saved name keeps its
        // capitals.
        QTest::newRow("pdf") << "Report.PDF"
                             << "Report.PDF" << true;
        QTest::newRow("docx") << "minutes.docx"
                              << "minutes.docx" << true;
        QTest::newRow("webp") << "photo.webp"
                              << "photo.webp" << true;
        // Backslashes count as folder separators, so only the last part, run.bat, is left to save.
        QTest::newRow("climbing batch file") << "..\\..\\run.bat"
                                             << "run.bat" << false;
        // CON is a device name on Windows. The whole name is replaced, extension included, so the
        // .pdf no longer makes it openable.
        QTest::newRow("reserved name") << "CON.pdf"
                                       << "document" << false;
        QTest::newRow("executable") << "setup.exe"
                                    << "setup.exe" << false;
        QTest::newRow("pdf then exe") << "report.pdf.exe"
                                      << "report.pdf.exe" << false;
        QTest::newRow("no extension") << "pdf"
                                      << "pdf" << false;
        QTest::newRow("trailing dot hides nothing") << "run.bat."
                                                    << "run.bat" << false;
        QTest::newRow("bin") << "download.bin"
                             << "download.bin" << false;
    }
    void plans() {
        QFETCH(QString, name);
        QFETCH(QString, saved);
        QFETCH(bool, canOpen);
        SharedFile file;
        file.fileName = name;
        const SharePlan plan = SharePlan::of(file);
        QCOMPARE(plan.fileName, saved);
        QCOMPARE(plan.canOpen, canOpen);
        // Pins the size of the list, so adding or dropping an openable kind has to be matched
        // here.
        QCOMPARE(SharePlan::openableKinds().size(), 14);
    }

    // The desktop dialog offers "Open with the default app" only by the plan, and answers the choice.
    void dialogOffersByKind_data() {
        QTest::addColumn<bool>("canOpen");
        QTest::newRow("openable") << true;
        QTest::newRow("not openable") << false;
    }
    void dialogOffersByKind() {
        QFETCH(bool, canOpen);
        ScreenHarness h;
        auto* page = new QWidget;
        h.setPage(page);
        h.show();
        auto* dialog =
            new ShareChoiceDialog(QStringLiteral("March minutes"), QStringLiteral("minutes.pdf"), canOpen);
        std::optional<DesktopFileSharer::Choice> chosen;
        bool done = false;
        // The coroutine takes all it needs as parameters, which are copied into its frame, and
        // captures nothing. The results go out through pointers, so chosen and done must outlive
        // it; finished is set last, so once it is true the answer is already stored.
        auto ask = [](QWidget* context, QWidget* content, std::optional<DesktopFileSharer::Choice>* out,
                      bool* finished) -> QCoro::Task<void> {
            QCoro::Task<std::optional<DesktopFileSharer::Choice>> shown =
                showDialog<DesktopFileSharer::Choice>(context, content);
            *out = co_await std::move(shown);
            *finished = true;
        };
        QCoro::Task<void> asking = ask(page, dialog, &chosen, &done);
        ScreenHarness::settle();
        QVERIFY(h.find(QStringLiteral("Save as…")));
        QCOMPARE(h.find(QStringLiteral("Open with the default app")) != nullptr, canOpen);
        // Each row taps a different button, so between them both Open and Save are seen to come
        // back.
        QVERIFY(h.tap(canOpen ? QStringLiteral("Open with the default app") : QStringLiteral("Save as…")));
        QVERIFY(QTest::qWaitFor([&] { return done; }, 2000));
        // Separate from the wait above: a dialog closed without a choice would also finish, but
        // with an empty optional.
        QVERIFY(chosen);
        QCOMPARE(*chosen, canOpen ? DesktopFileSharer::Choice::Open : DesktopFileSharer::Choice::Save);
    }

    void writesInOneStep() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.csv"));
        DesktopFileSharer::writeFile(path, QByteArrayLiteral("a,b\n1,2\n"));
        QFile file(path);
        // Opened without the Text flag, so the line endings are compared as they are on disk.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArrayLiteral("a,b\n1,2\n"));
        // A folder that does not exist is a message for the user, not a silent loss.
        bool refused = false;
        // If nothing is thrown, refused stays false and the check below fails.
        try {
            DesktopFileSharer::writeFile(dir.filePath(QStringLiteral("missing/out.csv")), "x");
        } catch (const ApiException& e) {
            // Only the start of the message is compared, leaving the rest free to vary.
            refused = e.message().startsWith(QStringLiteral("The file could not be written"));
        }
        QVERIFY(refused);
    }
};

QTEST_MAIN(TestFileSharer)
#include "TestFileSharer.moc"
