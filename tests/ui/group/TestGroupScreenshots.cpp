/*
 * Opens the group tabs, the meeting detail and the document viewer in a test window and saves
 * pictures of them, checking around the captures that the expected content is showing. Each test
 * builds its own GroupWorld, signs in to demo data or to a server with scripted replies, starts
 * the router at a path, waits for the content and then captures. The helpers ahead of the class
 * supply the scripted side: JSON for a meeting, and a PDF and a PNG made in memory. Replies are
 * registered before the screen that asks for them is opened, and content that arrives later is
 * polled for.
 */
#include "support/ui/GroupWorld.h"
#include "support/ui/PdfBytes.h"
#include "support/ui/ScreenshotLooks.h"

#include "pdf/PdfPageView.h"
#include "session/reporting/DetachedTask.h"
#include "ui/blocks/TabController.h"
#include "ui/documents/DocumentViewerScreen.h"
#include "ui/documents/OpenDocument.h"
#include "ui/group/GroupScreen.h"
#include "ui/meetings/MeetingDetailScreen.h"
#include "ui/meetings/OpenMeeting.h"

#include "ui/theme/AppTheme.h"

#include <QBuffer>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

using namespace vorimo;
using namespace vorimo::test;

namespace {

// Builds one attendance entry. A null status is written as JSON null and not left out, while the
// fine is added only when above zero: member 4 below gets a null status and no "fine" key, and
// member 3 gets "Absent" with a fine of 200.
Json row(qint64 id, const char* name, const char* number, const char* status, double fine = 0) {
    Json r = Json::object({{"memberId", id}, {"memberName", name}, {"memberNumber", number}});
    r["status"] = status ? Json(status) : Json();
    if (fine > 0)
        r["fine"] = fine;
    return r;
}

// Gives the success reply for meeting 5, with its attendance and documents beside it. The rows
// cover a null status, a fine and the lower-case "late", which is passed on as written. The
// "registered" count is typed in by hand to match the five rows, so a row added here needs that
// number changed too.
FakeReply screenshotDetailReply() {
    Json m = Json::object();
    m["id"] = 5;
    m["code"] = "MT016";
    m["title"] = "March meeting";
    m["date"] = "2026-03-17T14:00:00";
    m["venue"] = "Parish hall, Kiambu";
    m["agenda"] =
        "1. Contributions for March\n2. Loan applications LA004 and LA005\n3. Merry-go-round: next winner";
    m["registered"] = 5;
    m["status"] = Json::object({{"name", "Scheduled"}, {"isScheduled", true}});
    Json docs = Json::array({Json::object({{"id", 8},
                                           {"title", "February minutes"},
                                           {"fileName", "minutes-feb.pdf"},
                                           {"fileSize", 184320},
                                           {"category", "Minutes"},
                                           {"date", "2026-02-28"}})});
    Json rows =
        Json::array({row(1, "Amina Oduya", "M001", "Present"), row(2, "Baraka Kilonzo", "M002", "late"),
                     row(3, "Esther Wanjiru", "M005", "Absent", 200), row(4, "Peter Otieno", "M007", nullptr),
                     row(5, "Jane Wanjiku Doe", "M009", "Apology")});
    return FakeReply::success(Json::object({{"meeting", m}, {"attendance", rows}, {"documents", docs}}));
}

// Draws a one-page report in memory, so the viewer tests need no PDF file on disk. The positions
// are in the PDF writer's own units, which are much finer than screen pixels.
QByteArray reportPdf() {
    return test::pdfBytes([](QPdfWriter&, QPainter& painter) {
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 22));
        painter.drawText(QPointF(400, 800), QStringLiteral("Treasurer's report - March 2026"));
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
        for (int i = 0; i < 12; ++i)
            painter.drawText(QPointF(400, 1400 + i * 300),
                             QStringLiteral("Line %1: contributions KES %2").arg(i + 1).arg(2500 * (i + 3)));
    });
}

// Paints a gradient with a disc at its centre, (400, 260) in an 800 by 520 image, and returns it
// encoded as PNG. The encoding goes through a memory buffer, and the bytes are returned by value,
// so they outlive that buffer.
QByteArray pngBytes() {
    QImage image(800, 520, QImage::Format_RGB32);
    QLinearGradient g(0, 0, 800, 520);
    g.setColorAt(0, QColor(0x1F, 0x78, 0xB4));
    g.setColorAt(1, QColor(0x06, 0xA7, 0x7D));
    QPainter painter(&image);
    painter.fillRect(image.rect(), g);
    painter.setBrush(QColor(0xF0, 0x8A, 0x0C));
    painter.drawEllipse(QPoint(400, 260), 140, 140);
    // The painter must let go of the image before it is encoded, so that the drawing is finished
    // when save reads the pixels.
    painter.end();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

// True once the viewer's PDF pages are drawn at the size the view shows them now: pages are
// rendered off the GUI thread after each resize, and until they arrive a page is a blank sheet.
bool pdfPageShown(const DocumentViewerScreen* viewer) {
    // A viewer that has not built its PDF view yet counts as not shown, which lets callers poll
    // this from the moment the page opens.
    auto* view = viewer->findChild<PdfPageView*>();
    return view && view->shownPagesDrawn();
}

// Makes the record handed to the viewer. Its id of 5 has to agree with the
// "/v1/documents/5/download" path that the viewer tests script; only the title and file name vary
// between callers.
GroupDocument documentOf(const QString& title, const QString& fileName) {
    GroupDocument d;
    d.id = 5;
    d.title = title;
    d.fileName = fileName;
    d.category = QStringLiteral("Reports");
    d.tags = {QStringLiteral("march"), QStringLiteral("2026")};
    d.date = QDateTime(QDate(2026, 3, 3), QTime(10, 0));
    d.meetingTitle = QStringLiteral("March meeting");
    d.uploadedBy = QStringLiteral("Peter Otieno");
    d.description = QStringLiteral("Balances at the end of February, with the loans book.");
    return d;
}

} // namespace

// Qt Test runs each private slot as a test, apart from viewer_data, which supplies the rows for
// viewer. No state is kept in the class, so a test can be run alone.
class TestGroupScreenshots final : public QObject {
    Q_OBJECT

private slots:
    // Visits the meetings, welfare and documents tabs of one demo world in turn. Each tab is
    // recognised by text that belongs to it before it is captured, since the route changes ahead
    // of the content.
    void tabs() {
        GroupWorld w;
        QVERIFY(w.signInDemo());
        w.start(QStringLiteral("/group"));
        QVERIFY(
            GroupWorld::waitFor([&] { return w.h().find(QStringLiteral("December meeting")) != nullptr; }));
        QVERIFY(screenshotsWritten(w.h().screenshots(QStringLiteral("group-meetings"))));
        // Looked up after the pictures are taken, so a list that vanished during the captures
        // fails the test.
        QVERIFY(w.h().find(QStringLiteral("November meeting")));
        w.router().go(QStringLiteral("/group?tab=welfare"));
        QVERIFY(
            GroupWorld::waitFor([&] { return !w.h().names().filter(QStringLiteral("Approve ")).isEmpty(); }));
        QVERIFY(screenshotsWritten(w.h().screenshots(QStringLiteral("group-welfare"))));
        QVERIFY(!w.h().names().filter(QStringLiteral("Approve ")).isEmpty());
        w.router().go(QStringLiteral("/group?tab=documents"));
        QVERIFY(
            GroupWorld::waitFor([&] { return w.h().find(QStringLiteral("No documents yet")) != nullptr; }));
        QVERIFY(screenshotsWritten(w.h().screenshots(QStringLiteral("group-documents-empty"))));
    }

    void memberTabs() {
        GroupWorld w;
        QVERIFY(w.signInDemo(true));
        w.start(QStringLiteral("/group?tab=welfare"));
        ScreenHarness::settle(20);
        QVERIFY(screenshotsWritten(w.h().screenshots(QStringLiteral("group-my-welfare"))));
        // The address must still name the welfare tab, which shows that this sign-in was not sent
        // on to another tab.
        QCOMPARE(w.router().location(), QStringLiteral("/group?tab=welfare"));
        w.router().go(QStringLiteral("/group"));
        QVERIFY(
            GroupWorld::waitFor([&] { return w.h().find(QStringLiteral("December meeting")) != nullptr; }));
        QVERIFY(w.h().tap(QStringLiteral("November meeting")));
        // Tapping the row opens an overlay on top of the list. The test waits for the overlay to
        // exist and then lets it settle, so the picture is not taken while it is still coming in.
        QVERIFY(GroupWorld::waitFor([&] { return w.h().topOverlay() != nullptr; }));
        ScreenHarness::settle(10);
        QVERIFY(screenshotsWritten(w.h().screenshots(QStringLiteral("group-meeting-sheet"))));
        // The sheet on top is November's.
        QVERIFY2(w.h().find(QStringLiteral("November meeting")), qPrintable(w.h().names().join(", ")));
    }

    void documentsWithChips() {
        GroupWorld w;
        QVERIFY(w.signInServer({QStringLiteral("canManageDocuments")}));
        Json list = Json::array();
        // Title, file name, category and a confidential flag for each document. The flag is text
        // because the whole table is of strings; "1" becomes true when the JSON is built.
        const char* rows[][4] = {{"March minutes", "minutes-mar.pdf", "Minutes", "0"},
                                 {"Treasurer's report", "report.xlsx", "Reports", "1"},
                                 {"Bank statement February", "statement.pdf", "Statements", "1"},
                                 {"Photo of the hall", "hall.jpg", "Minutes", "0"},
                                 {"Constitution", "constitution.docx", "Reports", "0"}};
        qint64 id = 1;
        // The entries of a braced list are evaluated left to right, so id++ has already run when
        // the size and date are worked out. The first document has id 1, size 240000 and date
        // 2026-03-02; the fifth has id 5, size 720000 and date 2026-03-06. The date's fixed zero
        // allows for one digit only.
        for (const auto& r : rows)
            list.push_back(Json::object({{"id", id++},
                                         {"title", r[0]},
                                         {"fileName", r[1]},
                                         {"category", r[2]},
                                         {"fileSize", 120000 * id},
                                         {"date", "2026-03-0" + std::to_string(id)},
                                         {"isConfidential", std::string(r[3]) == "1"}}));
        w.server().on("GET", QStringLiteral("/v1/documents"),
                      FakeReply::success(Json::object({{"documents", list}})));
        w.start(QStringLiteral("/group?tab=documents"));
        // "Statements" occurs in the reply only as a category, so finding it means the scripted
        // documents have reached the screen.
        QVERIFY(GroupWorld::waitFor([&] { return w.h().find(QStringLiteral("Statements")) != nullptr; }));
        QVERIFY(screenshotsWritten(w.h().screenshots(QStringLiteral("group-documents"))));
        QVERIFY(w.h().find(QStringLiteral("Statements")));
    }

    // Captures a meeting with an unsaved attendance change, first in the set of looks and then
    // scrolled down to the register at two window widths.
    void meetingDetail() {
        GroupWorld w;
        QVERIFY(w.signInServer({QStringLiteral("canKeepMeetingRecords"), QStringLiteral("canManageMeetings"),
                                QStringLiteral("canApplyAttendanceFines"),
                                QStringLiteral("canManageDocuments")}));
        w.server().on("GET", QStringLiteral("/v1/meetings/5"), screenshotDetailReply());
        w.start(QStringLiteral("/group"));
        // The opening is started without waiting for it to end; the page it pushes is picked up by
        // waitForPage on the next line.
        startDetached(openMeeting(w.router().view(), w.container(), 5));
        auto* screen = w.waitForPage<MeetingDetailScreen>();
        QVERIFY(screen);
        // The page can be there before its register, which depends on the meeting's reply, so the
        // register is waited for before it is used.
        QVERIFY(GroupWorld::waitFor([&] { return screen->attendanceRegister() != nullptr; }));
        // Member 3 arrives as "Absent" with a fine, so marking "Late" is a real change and leaves
        // the register unsaved. The check after the pictures shows that capturing them did not
        // drop it.
        screen->attendanceRegister()->mark(3, QStringLiteral("Late"));
        ScreenHarness::settle(5);
        QVERIFY(screenshotsWritten(w.h().screenshots(QStringLiteral("meeting-detail"))));
        QVERIFY(screen->attendanceRegister()->hasUnsavedChanges());
        // The register at the foot of the page.
        for (QScrollArea* area : screen->findChildren<QScrollArea*>())
            if (area->isVisible() && area->verticalScrollBar()->maximum() > 0)
                area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        ScreenHarness::settle(3);
        w.h().screenshot(QStringLiteral("meeting-register-light-narrow"));
        w.h().frame().resize(1280, 800);
        ScreenHarness::settle(3);
        // The new width changes the height of the content and with it the scroll range, so the end
        // has to be found again. The maximum is read only after the settle above, once the layout
        // has had time to follow the resize.
        for (QScrollArea* area : screen->findChildren<QScrollArea*>())
            if (area->isVisible() && area->verticalScrollBar()->maximum() > 0)
                area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        ScreenHarness::settle(3);
        w.h().screenshot(QStringLiteral("meeting-register-light-wide"));
    }

    // One row for each way the viewer can show a file. The row's tag also ends up in the picture's
    // file name, so renaming a row renames its pictures.
    void viewer_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<DocumentViewerScreen::Showing>("shown");
        using Showing = DocumentViewerScreen::Showing;
        QTest::newRow("pdf") << "report.pdf" << reportPdf() << Showing::Pdf;
        QTest::newRow("image") << "hall.png" << pngBytes() << Showing::Image;
        QTest::newRow("text") << "members.csv"
                              << QByteArray(
                                     "number,name,phone,joined\nM001,Amina Oduya,0711000001,2025-01-01\n"
                                     "M002,Baraka Kilonzo,0711000002,2025-01-01\nM005,Esther Wanjiru,"
                                     "0711000005,2025-02-01\n")
                              << Showing::Text;
        QTest::newRow("other") << "budget.xlsx" << QByteArray("PK") << Showing::Other;
    }
    void viewer() {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        QFETCH(DocumentViewerScreen::Showing, shown);
        GroupWorld w;
        QVERIFY(w.signInServer({QStringLiteral("canManageDocuments")}));
        // The content type is the same for every row, so what separates the rows is the file name
        // and the bytes.
        w.server().on(
            "GET", QStringLiteral("/v1/documents/5/download"),
            FakeReply::bytes(bytes, "application/octet-stream")
                .withHeader("Content-Disposition", "attachment; filename=\"" + fileName.toUtf8() + "\""));
        w.start(QStringLiteral("/group?tab=documents"));
        startDetached(openDocument(w.router().view(), w.container(),
                                   documentOf(QStringLiteral("Treasurer's report"), fileName)));
        auto* viewer = w.waitForPage<DocumentViewerScreen>();
        QVERIFY(viewer);
        // The download ends in one of several states, so the test waits only for Loading to be
        // over. The exact state is compared after the captures.
        QVERIFY(
            GroupWorld::waitFor([&] { return viewer->showing() != DocumentViewerScreen::Showing::Loading; }));
        ScreenHarness::settle(10);
        if (shown == DocumentViewerScreen::Showing::Pdf)
            QVERIFY(GroupWorld::waitFor([&] { return pdfPageShown(viewer); }));
        // Stays empty except for PDFs. For those it hands the page check to the capture call,
        // because a change of size makes the pages render again.
        std::function<bool()> drawn;
        if (shown == DocumentViewerScreen::Showing::Pdf)
            drawn = [viewer] { return pdfPageShown(viewer); };
        QVERIFY(screenshotsWritten(w.h().screenshots(
            QStringLiteral("viewer-") + QString::fromLatin1(QTest::currentDataTag()), drawn)));
        QCOMPARE(viewer->showing(), shown);
        if (shown == DocumentViewerScreen::Showing::Pdf)
            QVERIFY(qobject_cast<QPdfDocument*>(viewer->pdfDocument()) &&
                    qobject_cast<QPdfDocument*>(viewer->pdfDocument())->pageCount() > 0);
    }

    // The share menu of a PDF, painted over the viewer where it pops up (a menu is a window of
    // its own, outside the frame's grab).
    void viewerShareMenu() {
        GroupWorld w;
        QVERIFY(w.signInServer({QStringLiteral("canManageDocuments")}));
        w.server().on("GET", QStringLiteral("/v1/documents/5/download"),
                      FakeReply::bytes(reportPdf(), "application/pdf")
                          .withHeader("Content-Disposition", "attachment; filename=\"report-march.pdf\""));
        w.start(QStringLiteral("/group?tab=documents"));
        startDetached(
            openDocument(w.router().view(), w.container(),
                         documentOf(QStringLiteral("Treasurer's report"), QStringLiteral("report.pdf"))));
        auto* viewer = w.waitForPage<DocumentViewerScreen>();
        QVERIFY(viewer);
        QVERIFY(GroupWorld::waitFor([&] { return viewer->opensElsewhere(); }));
        QVERIFY(GroupWorld::waitFor([&] { return pdfPageShown(viewer); }));
        QWidget& frame = w.h().frame();
        // The QVERIFY calls in this lambda return from the lambda and not from the test. A failure
        // is still recorded, but it ends only the look being worked on.
        inEachScreenshotLook(frame, [&](const ScreenshotLook& look) {
            ScreenHarness::settle(2);
            QVERIFY(GroupWorld::waitFor([&] { return pdfPageShown(viewer); }));
            viewer->showShareMenu();
            ScreenHarness::settle(3);
            QMenu* menu = viewer->openShareMenu();
            QVERIFY(menu);
            QVERIFY(GroupWorld::waitFor([&] { return menu->isVisible(); }));
            QPixmap shot = frame.grab();
            QPainter painter(&shot);
            // The menu's position is in screen coordinates and the picture's in frame coordinates.
            // With the frame at (100, 50) and the menu at (300, 90), the menu is painted at (200,
            // 40).
            painter.drawPixmap(frame.mapFromGlobal(menu->pos()), menu->grab());
            painter.end();
            QVERIFY(shot.save(screenshotPath(look.named(QStringLiteral("viewer-share-menu")))));
            // Closed before the next look, so each look opens a menu of its own at the place that
            // fits its size.
            menu->close();
            ScreenHarness::settle(3);
        });
    }
};

// Supplies main with an application object. The class is declared in this .cpp, so its moc output
// has to be included after it.
QTEST_MAIN(TestGroupScreenshots)
#include "TestGroupScreenshots.moc"
