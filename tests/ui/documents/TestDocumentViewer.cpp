/*
 * Drives the document viewer as a user would, on the fake server. ViewerWorld signs in, starts on
 * the documents tab, opens a record with openDocument and keeps the viewer page that appears;
 * settled then waits until the download is shown or has failed. The reply to the download has to
 * be registered or deferred before the viewer opens, because opening starts it. The tests then
 * read the viewer's showing and content, the toasts and overlays, the shares and opened files of
 * the fakes, and the server's request log, which also proves that showing, sharing and opening use
 * one download.
 */
#include "support/session/CountedRepository.h"
#include "support/session/NetworkQuiet.h"
#include "support/ui/FocusChecks.h"
#include "support/ui/GroupWorld.h"

#include "data/util/SafeFileName.h"
#include "pdf/PdfPageView.h"
#include "session/reporting/DetachedTask.h"
#include "ui/blocks/ReadingText.h"
#include "ui/documents/DocumentViewerScreen.h"
#include "ui/documents/ImageView.h"
#include "ui/documents/OpenDocument.h"
#include "ui/documents/PdfModuleLoader.h"
#include "ui/kit/IconButton.h"
#include "ui/kit/TextLabel.h"
#include "ui/views/EmptyState.h"
#include "ui/views/ErrorState.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QMenu>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPointer>
#include <QPointingDevice>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

using namespace vorimo;
using namespace vorimo::test;

// Makes the enum usable as a test data column. It stands outside the namespaces because the macro
// specialises a template of Qt.
Q_DECLARE_METATYPE(DocumentViewerScreen::Showing)

namespace {

const QString kCannotShow = QStringLiteral(
    "This kind of file cannot be shown in the app. Tap share to open it in Word, Excel or another app.");

// Draws text and a box, so there is one real page to render and zoom. The tests rely on there
// being exactly one.
QByteArray onePagePdf() {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setTitle(QStringLiteral("Treasurer's report"));
    QPainter painter(&writer);
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 14));
    painter.drawText(QPointF(200, 400), QStringLiteral("Treasurer's report, March 2026"));
    painter.drawRect(QRectF(200, 600, 3000, 1200));
    // The writer completes the PDF when painting ends. Read before that, the buffer would hold an
    // unfinished file that does not open.
    painter.end();
    return buffer.data();
}

// The size is checked again after decoding, in the test of the kinds.
QByteArray png() {
    QImage image(320, 200, QImage::Format_RGB32);
    image.fill(QColor(0x1F, 0x78, 0xB4));
    QPainter painter(&image);
    painter.fillRect(QRect(40, 40, 120, 80), QColor(0xF0, 0x8A, 0x0C));
    painter.end();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

// Only the file name varies, and nullopt makes a record without one. The other fields are what the
// details header is checked against, and the title is in the delete question and in the shares.
GroupDocument documentNamed(const std::optional<QString>& fileName) {
    GroupDocument d;
    d.id = 5;
    d.title = QStringLiteral("Treasurer's report");
    d.fileName = fileName;
    d.category = QStringLiteral("Reports");
    d.tags = {QStringLiteral("march"), QStringLiteral("2026")};
    d.isConfidential = true;
    d.date = QDateTime(QDate(2026, 3, 3), QTime(10, 0));
    d.meetingTitle = QStringLiteral("March meeting");
    d.uploadedBy = QStringLiteral("Peter Otieno");
    d.description = QStringLiteral("Balances at the end of February.");
    return d;
}

FakeReply download(const QByteArray& bytes, const QString& name) {
    // Every file goes out as application/octet-stream, so the content type gives no hint of the
    // kind. The downloaded name reaches the viewer through Content-Disposition alone.
    return FakeReply::bytes(bytes, "application/octet-stream")
        .withHeader("Content-Disposition", "attachment; filename=\"" + name.toUtf8() + "\"");
}

struct ViewerWorld {
    // Needed because the constructor below does away with the implicit one.
    ViewerWorld() = default;
    explicit ViewerWorld(std::vector<Override> overrides)
        : w({}, std::move(overrides)) {}

    GroupWorld w;
    // Not owned, and not cleared when the page goes. After a pop or a delete, ask
    // w.page<DocumentViewerScreen>() instead of reading this.
    DocumentViewerScreen* viewer = nullptr;

    // Returns once the viewer page is there, with the download possibly still out, so a test can
    // act in between. False means that the sign-in failed or no viewer came.
    bool open(const GroupDocument& document,
              const QStringList& permissions = {QStringLiteral("canManageDocuments")}, bool officer = true) {
        if (!w.signInServer(permissions, officer))
            return false;
        w.start(QStringLiteral("/group?tab=documents"));
        startDetached(openDocument(w.router().view(), w.container(), document));
        viewer = w.waitForPage<DocumentViewerScreen>();
        return viewer != nullptr;
    }
    // A failed download counts as settled too, so a test has to check the showing itself. Call
    // this only after open has returned true, as it reads the viewer.
    bool settled() {
        return GroupWorld::waitFor([this] {
            return viewer->showing() != DocumentViewerScreen::Showing::Loading &&
                   viewer->showing() != DocumentViewerScreen::Showing::Nothing;
        });
    }
};

} // namespace

class TestDocumentViewer final : public QObject {
    Q_OBJECT

private slots:
    // The kind comes from the record's file name, lower-cased; bytes that fail to decode are
    // explained like a kind that is not shown.
    void kinds_data() {
        QTest::addColumn<std::optional<QString>>("recordName");
        QTest::addColumn<QString>("downloadName");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<DocumentViewerScreen::Showing>("showing");
        using S = DocumentViewerScreen::Showing;
        const QByteArray pdf = onePagePdf();
        QTest::newRow("Report.PDF") << std::optional<QString>(QStringLiteral("Report.PDF")) << "Report.PDF"
                                    << pdf << S::Pdf;
        // The record's name decides: report.pdf is shown as a PDF although the download calls
        // itself download.bin.
        QTest::newRow("pdf downloaded as .bin")
            << std::optional<QString>(QStringLiteral("report.pdf")) << "download.bin" << pdf << S::Pdf;
        QTest::newRow("png") << std::optional<QString>(QStringLiteral("photo.png")) << "photo.png" << png()
                             << S::Image;
        QTest::newRow("csv") << std::optional<QString>(QStringLiteral("members.csv")) << "members.csv"
                             << QByteArray("number,name\nM001,Amina\n") << S::Text;
        QTest::newRow("noext") << std::optional<QString>(QStringLiteral("noext")) << "noext"
                               << QByteArray("x") << S::Other;
        // A name without a dot is taken as the ending itself: "TXT" becomes "txt" and is a text,
        // while "noext" above matches no kind.
        QTest::newRow("whole name is a kind")
            << std::optional<QString>(QStringLiteral("TXT")) << "TXT" << QByteArray("plain") << S::Text;
        // With no name on the record the file is not shown, yet the card still carries the name
        // that came with the download.
        QTest::newRow("no file name")
            << std::optional<QString>() << "scan.docx" << QByteArray("PK") << S::Other;
        QTest::newRow("png that is not one") << std::optional<QString>(QStringLiteral("scan.png"))
                                             << "scan.png" << QByteArray("not an image") << S::Other;
        QTest::newRow("pdf that is not one") << std::optional<QString>(QStringLiteral("broken.pdf"))
                                             << "broken.pdf" << QByteArray("%PDF-garbage") << S::Other;
    }
    void kinds() {
        QFETCH(std::optional<QString>, recordName);
        QFETCH(QString, downloadName);
        QFETCH(QByteArray, bytes);
        QFETCH(DocumentViewerScreen::Showing, showing);
        ViewerWorld v;
        v.w.server().on("GET", QStringLiteral("/v1/documents/5/download"), download(bytes, downloadName));
        QVERIFY(v.open(documentNamed(recordName)));
        QVERIFY(v.settled());
        QCOMPARE(v.viewer->showing(), showing);
        QCOMPARE(v.viewer->downloadedName(), downloadName);
        // The pages are counted in the document itself, so a PDF that opened empty would not pass
        // as shown.
        if (showing == DocumentViewerScreen::Showing::Pdf)
            QCOMPARE(qobject_cast<QPdfDocument*>(v.viewer->pdfDocument())->pageCount(), 1);
        if (showing == DocumentViewerScreen::Showing::Other) {
            // A kind that is not shown and bytes that do not decode end on the same card, so one
            // check covers all the rows that show Other.
            auto* empty = qobject_cast<EmptyState*>(v.viewer->content());
            QVERIFY(empty);
            QCOMPARE(empty->titleLabel()->text(), downloadName);
            QCOMPARE(empty->messageLabel()->text(), kCannotShow);
        }
        if (showing == DocumentViewerScreen::Showing::Image)
            QCOMPARE(qobject_cast<ImageView*>(v.viewer->content())->image().size(), QSize(320, 200));
        // Working out the kind and showing the file take no second request.
        QCOMPARE(v.w.server().requestsTo(QStringLiteral("/v1/documents/5/download")).size(), 1);
    }

    // A file shown in the app opens with the keyboard on it: the zoom and page keys act at the
    // first press; a file the viewer does not show leaves the focus on the title.
    void theFileTakesTheKeysAsItOpens_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("onTheFile");
        QTest::newRow("pdf") << "report.pdf" << onePagePdf() << true;
        QTest::newRow("image") << "photo.png" << png() << true;
        QTest::newRow("text") << "members.csv" << QByteArray("number,name\nM001,Amina\n") << true;
        QTest::newRow("not shown") << "scan.docx" << QByteArray("PK") << false;
    }
    void theFileTakesTheKeysAsItOpens() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, onTheFile);
        ViewerWorld v;
        v.w.server().on("GET", QStringLiteral("/v1/documents/5/download"), download(bytes, name));
        QVERIFY(v.open(documentNamed(name)));
        QVERIFY(v.settled());
        ScreenHarness::settle();
        if (!onTheFile) {
            // There is nothing on the card to work with keys, so the focus is found on the widget
            // that carries the document's title as its accessible name.
            QVERIFY(QApplication::focusWidget());
            QCOMPARE(QApplication::focusWidget()->accessibleName(), QStringLiteral("Treasurer's report"));
            return;
        }
        // The focus may reach the file shortly after it is shown, so this is retried and not
        // compared once.
        VORIMO_TRY_COMPARE(QApplication::focusWidget(), v.viewer->content());
        // An empty string means that no fault was found; otherwise the text says what is wrong and
        // is printed with the failure.
        const QString fault = focusFault();
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        // The image and text rows end here, as the keys below belong to the PDF view.
        auto* pdf = qobject_cast<PdfPageView*>(v.viewer->content());
        if (!pdf)
            return;
        // The first key zooms, and Page Down then moves through the pages.
        const qreal fitted = pdf->fittedZoom();
        // Sent to whichever widget has the focus and not to the view by name, so the test fails if
        // the keys would land elsewhere.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Plus, Qt::ControlModifier);
        // One press is one step from the fitted zoom. The small tolerance allows for rounding of
        // the doubles.
        QVERIFY(qAbs(pdf->shownZoom() - fitted * PdfPageView::kStep) < 1e-9);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Plus, Qt::ControlModifier);
        // Zoomed in twice, the page must be taller than the view. Without a range to scroll, Page
        // Down could not move the bar and the next check would say nothing.
        QVERIFY(pdf->verticalScrollBar()->maximum() > 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
        QVERIFY(pdf->verticalScrollBar()->value() > 0);
    }

    // A user who went to a control while the file came is left there.
    void aFocusMovedMeanwhileStays() {
        ViewerWorld v;
        // The reply is held back, so the focus can be moved before the file arrives.
        v.w.server().defer("GET", QStringLiteral("/v1/documents/5/download"));
        QVERIFY(v.open(documentNamed(QStringLiteral("report.pdf"))));
        // The download must be waiting at the server before answerPending is called, or there
        // would be nothing to answer.
        VORIMO_TRY_COMPARE(v.w.server().pendingCount(), 1);
        QWidget* share = v.viewer->shareButton();
        // Goes to the button by Tab, as a user would. Six presses are a limit, so a button that
        // cannot be reached fails the comparison below instead of looping forever.
        for (int i = 0; i < 6 && QApplication::focusWidget() != share; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), share);
        QVERIFY(v.w.server().answerPending(download(onePagePdf(), "r.pdf")));
        QVERIFY(v.settled());
        ScreenHarness::settle();
        QCOMPARE(v.viewer->showing(), DocumentViewerScreen::Showing::Pdf);
        // The file is shown by now, so the focus had its chance to move and did not.
        QCOMPARE(QApplication::focusWidget(), share);
    }

    // Every control of the viewer, "More" among them, is a Tab stop in its place: Back, share,
    // More, then the file; round again to the file.
    void moreIsInTheTabOrder() {
        ViewerWorld v;
        v.w.server().on("GET", QStringLiteral("/v1/documents/5/download"), download(onePagePdf(), "r.pdf"));
        QVERIFY(v.open(documentNamed(QStringLiteral("report.pdf"))));
        QVERIFY(v.settled());
        QVERIFY(v.viewer->menuButton());
        // The round starts at the file. Starting before the focus has arrived there would shift
        // the order of the stops.
        VORIMO_TRY_COMPARE(QApplication::focusWidget(), v.viewer->content());
        QStringList stops;
        // Twelve presses bound the walk, which ends earlier when the focus is back on the file.
        for (int i = 0; i < 12; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            // Each stop has to be visible and inside the viewer. A Tab that leads to the page
            // underneath would leave the user on a control that is covered.
            QVERIFY(focus && focus->isVisible());
            QVERIFY2(v.viewer->isAncestorOf(focus), qPrintable(focus->metaObject()->className()));
            if (focus == v.viewer->content())
                break;
            stops << focus->accessibleName();
        }
        // The stops are printed on a failure, so the order that was found can be read from the
        // log.
        QVERIFY2(stops.contains(QStringLiteral("More")), qPrintable(stops.join(QStringLiteral(" | "))));
        const qsizetype share = stops.indexOf(QStringLiteral("Share / open with"));
        // More has to come directly after share. For a missing share indexOf gives -1, which is
        // ruled out here first, as -1 + 1 would look at the first stop.
        QVERIFY(share >= 0);
        QCOMPARE(stops.value(share + 1), QStringLiteral("More"));
        // More by keys opens its menu.
        QWidget* more = v.viewer->menuButton();
        // Focus given with the Tab reason counts as keyboard focus, which is the case the fault
        // check is about.
        more->setFocus(Qt::TabFocusReason);
        const QString fault = focusFault();
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QTest::keyClick(more, Qt::Key_Return);
        VORIMO_TRY_VERIFY(v.viewer->openMenu() && v.viewer->openMenu()->isVisible());
        // Closed by the test, so no open popup is left to take the input of the next one.
        v.viewer->openMenu()->close();
    }

    void theDetailsHeader() {
        ViewerWorld v;
        v.w.server().on("GET", QStringLiteral("/v1/documents/5/download"), download("x", "a.txt"));
        QVERIFY(v.open(documentNamed(QStringLiteral("a.txt"))));
        QVERIFY(v.settled());
        // The third line is joined from the date, the meeting and the uploader: 3 March 2026,
        // "March meeting" and Peter Otieno give one text with middle dots. A text may be on the
        // screen or only in an accessible name, so both are searched.
        for (const QString& text :
             {QStringLiteral("Reports"), QStringLiteral("Confidential"), QStringLiteral("march"),
              QStringLiteral("2026"), QStringLiteral("3 Mar 2026 · Meeting: March meeting · by Peter Otieno"),
              QStringLiteral("Balances at the end of February.")})
            QVERIFY2(v.w.h().find(text) || v.w.h().names().join(QLatin1Char('|')).contains(text),
                     qPrintable(text));
    }

    // Malformed UTF-8 is shown with replacement characters.
    void invalidUtf8IsStillShown() {
        ViewerWorld v;
        // 0xC3 opens a sequence of two bytes, but 0x28 is no continuation byte. The decoder puts
        // U+FFFD for the broken part and goes on, so the text on both sides of it survives.
        v.w.server().on(
            "GET", QStringLiteral("/v1/documents/5/download"),
            download(QByteArray("Jumla: ") + char(0xC3) + char(0x28) + QByteArray(" KES 500"), "sums.txt"));
        QVERIFY(v.open(documentNamed(QStringLiteral("sums.txt"))));
        QVERIFY(v.settled());
        auto* text = qobject_cast<ReadingText*>(v.viewer->content());
        QVERIFY(text);
        QVERIFY(text->isReadOnly());
        QVERIFY(text->text().startsWith(QStringLiteral("Jumla: ")));
        // Only the presence of a replacement character is checked, not how many there are.
        QVERIFY(text->text().contains(QChar(0xFFFD)));
        QVERIFY(text->text().endsWith(QStringLiteral(" KES 500")));
    }

    // Members download through their own path; officers through the group's.
    void minePath_data() {
        QTest::addColumn<bool>("officer");
        QTest::addColumn<QString>("path");
        QTest::newRow("officer") << true << "/v1/documents/5/download";
        QTest::newRow("member") << false << "/v1/me/documents/5/download";
    }
    void minePath() {
        QFETCH(bool, officer);
        QFETCH(QString, path);
        ViewerWorld v;
        // Only the path expected for the role has a reply, so a download through the other one
        // would not show the text.
        v.w.server().on("GET", path, download("a,b\n", "list.csv"));
        // No permissions in either row: the path depends on being an officer, not on
        // canManageDocuments.
        QVERIFY(v.open(documentNamed(QStringLiteral("list.csv")), {}, officer));
        QVERIFY(v.settled());
        QCOMPARE(v.viewer->showing(), DocumentViewerScreen::Showing::Text);
        QCOMPARE(v.w.server().requestsTo(path).size(), 1);
        // Without canManageDocuments: no menu, sharing still offered.
        QVERIFY(!v.viewer->menuButton());
        QVERIFY(v.viewer->shareButton()->isVisible());
    }

    // A share during the download waits for it; a second press meanwhile starts nothing: one
    // download, one save dialog. Once the share has ended, the next press shares the same bytes.
    void sharingWaitsForTheOneDownload() {
        ViewerWorld v;
        v.w.server().defer("GET", QStringLiteral("/v1/documents/5/download"));
        QVERIFY(v.open(documentNamed(QStringLiteral("minutes.pdf"))));
        QVERIFY(GroupWorld::waitFor([&] { return v.w.server().pendingCount() == 1; }));
        // The first press starts the share, which stops at the held download. The second press and
        // the direct call below both arrive while isSharing is true and have to be dropped.
        QVERIFY(v.w.h().tap(QStringLiteral("Share / open with")));
        QVERIFY(v.viewer->isSharing());
        QVERIFY(v.w.h().tap(QStringLiteral("Share / open with")));
        v.viewer->share();
        ScreenHarness::settle();
        // Nothing reaches the sharer before the bytes are there, so no empty file can be offered
        // for saving.
        QVERIFY(v.w.sharer->shares().isEmpty());
        const QByteArray pdf = onePagePdf();
        QVERIFY(v.w.server().answerPending(download(pdf, "Minutes March.pdf")));
        QVERIFY(GroupWorld::waitFor([&] { return !v.viewer->isSharing(); }));
        // Counted after the share has ended: a queued second or third one would show up here.
        QCOMPARE(v.w.sharer->shares().size(), 1);
        v.viewer->share();
        QVERIFY(GroupWorld::waitFor([&] { return v.w.sharer->shares().size() == 2; }));
        // Both shares must carry the same bytes and names. The title is the record's, while the
        // file name is the one that came with the download.
        for (const RecordingFileSharer::Share& share : v.w.sharer->shares()) {
            QCOMPARE(share.file.bytes, pdf);
            QCOMPARE(share.file.name, QStringLiteral("Minutes March.pdf"));
            QCOMPARE(share.title, QStringLiteral("Treasurer's report"));
            QCOMPARE(share.file.mimeType, QStringLiteral("application/pdf"));
        }
        // The second share was served from the download that had already ended.
        QCOMPARE(v.w.server().requestsTo(QStringLiteral("/v1/documents/5/download")).size(), 1);
        QVERIFY(v.settled());
        QCOMPARE(v.viewer->showing(), DocumentViewerScreen::Showing::Pdf);
    }

    // While the save dialog is open, the share button and the share menu's "Save a copy" open
    // no second one.
    void oneSaveDialogAtATime() {
        ViewerWorld v;
        v.w.server().on("GET", QStringLiteral("/v1/documents/5/download"),
                        download(QByteArrayLiteral("1. Opening prayer"), "minutes.txt"));
        QVERIFY(v.open(documentNamed(QStringLiteral("minutes.txt"))));
        QVERIFY(v.settled());
        // The fake sharer records the share and then waits at the gate, which stands for a save
        // dialog left open.
        auto gate = std::make_shared<test::Gate>();
        v.w.sharer->hold = gate;
        v.viewer->share();
        // The share must have reached the sharer before the second press. Otherwise the test would
        // be about waiting for the download and not about the dialog.
        QVERIFY(GroupWorld::waitFor([&] { return v.w.sharer->shares().size() == 1; }));
        QVERIFY(v.w.h().tap(QStringLiteral("Share / open with")));
        ScreenHarness::settle();
        // While a share is under way, the button opens no menu either.
        QVERIFY(!v.viewer->openShareMenu());
        v.viewer->share();
        ScreenHarness::settle();
        QCOMPARE(v.w.sharer->shares().size(), 1);
        // Only the end of the first share makes the viewer ready for another one.
        gate->open();
        QVERIFY(GroupWorld::waitFor([&] { return !v.viewer->isSharing(); }));
        // Taken off so that the last share does not depend on the gate. It shows that the guard is
        // released and does not stay on after the first dialog.
        v.w.sharer->hold.reset();
        v.viewer->share();
        QVERIFY(GroupWorld::waitFor([&] { return v.w.sharer->shares().size() == 2; }));
    }

    // The PDF starts fitted to the width. Ctrl and the wheel zoom around the pointer, Ctrl and
    // plus or minus around the middle, Ctrl and 0 fit again; a touch-pad pinch zooms too; the
    // wheel alone scrolls as before.
    void thePdfZooms() {
        ViewerWorld v;
        v.w.server().on("GET", QStringLiteral("/v1/documents/5/download"), download(onePagePdf(), "r.pdf"));
        QVERIFY(v.open(documentNamed(QStringLiteral("report.pdf"))));
        QVERIFY(v.settled());
        QCOMPARE(v.viewer->showing(), DocumentViewerScreen::Showing::Pdf);
        auto* pdf = qobject_cast<PdfPageView*>(v.viewer->content());
        QVERIFY(pdf);
        // The layout has to be finished first: the fitted zoom and the pointer positions below are
        // taken from the size of the view.
        ScreenHarness::settle();
        QWidget* port = pdf->viewport();
        QVERIFY(pdf->isFitted());
        // Each later zoom is measured against this value, so the view must not change its size
        // during the test.
        const qreal fitted = pdf->fittedZoom();
        QCOMPARE(pdf->shownZoom(), fitted);
        QCOMPARE(pdf->horizontalScrollBar()->maximum(), 0);

        // Sends a wheel turn straight to the viewport and returns when it has been handled, so the
        // zoom can be read on the next line. A dy of 120 is one notch; above zero zooms in or
        // scrolls up.
        const auto wheel = [port](QPoint at, int dy, Qt::KeyboardModifiers modifiers) {
            QWheelEvent event(QPointF(at), port->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, dy),
                              Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
            QApplication::sendEvent(port, &event);
        };
        // In around a point on the right: the page grows past the view and moves left under it,
        // so that point stays where it was.
        const QPoint right(port->width() * 3 / 4, port->height() / 3);
        wheel(right, 120, Qt::ControlModifier);
        QVERIFY(!pdf->isFitted());
        QVERIFY(qAbs(pdf->shownZoom() - fitted * PdfPageView::kStep) < 1e-9);
        const int across = pdf->horizontalScrollBar()->value();
        QVERIFY(across > 0);
        // The point lies x - 6 into the page, as the first 6 pixels do not grow with it. After one
        // step it would lie at (x - 6) * kStep, so the bar has to take up (x - 6) * (kStep - 1).
        // With a step of 1.25, say, a point 400 into the page would need 100. The 2 allows for
        // rounding to whole pixels.
        QVERIFY(qAbs(across - (right.x() - 6) * (PdfPageView::kStep - 1)) <= 2);
        // Out again around the same point brings it back.
        wheel(right, -120, Qt::ControlModifier);
        // A notch in and a notch out cancel, so the step is a factor and not a fixed amount.
        QVERIFY(qAbs(pdf->shownZoom() - fitted) < 1e-9);
        QVERIFY(pdf->horizontalScrollBar()->value() <= 1);
        // Around the left edge the page grows to the right.
        wheel(QPoint(6, 10), 240, Qt::ControlModifier);
        // 240 is two notches, hence the step squared. At x = 6 the sum above gives 0, so the bar
        // stays at the left.
        QVERIFY(qAbs(pdf->shownZoom() - fitted * PdfPageView::kStep * PdfPageView::kStep) < 1e-9);
        QVERIFY(pdf->horizontalScrollBar()->value() <= 1);
        // The wheel alone scrolls and does not zoom.
        const qreal zoomed = pdf->shownZoom();
        // The page has to be taller than the view for the plain wheel to have something to scroll.
        QVERIFY(pdf->verticalScrollBar()->maximum() > 0);
        wheel(QPoint(50, 50), -120, Qt::NoModifier);
        QVERIFY(pdf->verticalScrollBar()->value() > 0);
        QCOMPARE(pdf->shownZoom(), zoomed);

        // Keys, with the view focused.
        pdf->setFocus();
        // Back to fitted, so the key presses below can be counted from a known zoom.
        QTest::keyClick(pdf, Qt::Key_0, Qt::ControlModifier);
        QVERIFY(pdf->isFitted());
        QTest::keyClick(pdf, Qt::Key_Plus, Qt::ControlModifier);
        QVERIFY(qAbs(pdf->shownZoom() - fitted * PdfPageView::kStep) < 1e-9);
        // The equals key zooms in like plus, as on many keyboards plus is its shifted form and
        // Ctrl is pressed without Shift.
        QTest::keyClick(pdf, Qt::Key_Equal, Qt::ControlModifier);
        QVERIFY(qAbs(pdf->shownZoom() - fitted * PdfPageView::kStep * PdfPageView::kStep) < 1e-9);
        QTest::keyClick(pdf, Qt::Key_Minus, Qt::ControlModifier);
        QVERIFY(qAbs(pdf->shownZoom() - fitted * PdfPageView::kStep) < 1e-9);
        // The pinch below is measured from the fitted zoom, so it has to be restored here.
        QTest::keyClick(pdf, Qt::Key_0, Qt::ControlModifier);
        QVERIFY(pdf->isFitted());

        // A touch-pad pinch of half as large again.
        const QPointF middle(port->width() / 2.0, port->height() / 2.0);
        // The value of a native zoom gesture is a change in scale: 0.5 means 1 + 0.5, so the
        // fitted zoom is multiplied by 1.5.
        QNativeGestureEvent pinch(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2, middle,
                                  middle, port->mapToGlobal(middle), 0.5, QPointF());
        QApplication::sendEvent(port, &pinch);
        QVERIFY(qAbs(pdf->shownZoom() - fitted * 1.5) < 1e-9);

        // Never out past a quarter of the fitted width, never in past eight times.
        for (int i = 0; i < 40; ++i)
            wheel(right, -120, Qt::ControlModifier);
        // Forty notches are more than the way down needs, so the zoom has to have stopped at its
        // limit, which depends on the width of the view.
        QVERIFY(qAbs(pdf->shownZoom() - fitted / 4) < 1e-9);
        for (int i = 0; i < 60; ++i)
            wheel(right, 120, Qt::ControlModifier);
        // The upper limit is the zoom factor 8 itself and not eight times the fitted zoom, so it
        // is the same for every width.
        QVERIFY(qAbs(pdf->shownZoom() - 8) < 1e-9);
    }

    // Leaving the viewer while its pages render takes the PDF's view and document with the page.
    void leavingReleasesThePdf() {
        ViewerWorld v;
        v.w.server().on("GET", QStringLiteral("/v1/documents/5/download"), download(onePagePdf(), "r.pdf"));
        QVERIFY(v.open(documentNamed(QStringLiteral("report.pdf"))));
        QVERIFY(v.settled());
        QCOMPARE(v.viewer->showing(), DocumentViewerScreen::Showing::Pdf);
        // Guarded pointers to both, as they are separate objects and each has to go. They read
        // null once that has happened.
        const QPointer<QObject> document = v.viewer->pdfDocument();
        const QPointer<PdfPageView> pages = qobject_cast<PdfPageView*>(v.viewer->content());
        QVERIFY(document && pages);
        // A new zoom and a forced repaint ask for the page at another size just before the viewer
        // is left, so its destruction meets rendering work and not an idle view.
        pages->zoomBy(PdfPageView::kStep, QPointF(20, 20));
        pages->viewport()->repaint();
        v.w.router().pop();
        QVERIFY(GroupWorld::waitFor([&] {
            // Destruction may wait in DeferredDelete events, so these are sent by hand during the
            // wait.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return !document && !pages;
        }));
        QVERIFY(!v.w.page<DocumentViewerScreen>());
    }

    // A failed download shows the error without a retry; a share toasts the same failure.
    void aFailedDownloadThenShare() {
        ViewerWorld v;
        v.w.server().on("GET", QStringLiteral("/v1/documents/5/download"),
                        FakeReply::failure(QStringLiteral("The file is missing on the server."), 404));
        QVERIFY(v.open(documentNamed(QStringLiteral("minutes.pdf"))));
        QVERIFY(v.settled());
        QCOMPARE(v.viewer->showing(), DocumentViewerScreen::Showing::Failed);
        auto* error = qobject_cast<ErrorState*>(v.viewer->content());
        QVERIFY(error);
        // Without a button here, the only way to ask the server again is to open the document
        // anew.
        QVERIFY(!error->retryButton());
        QCOMPARE(error->messageLabel()->text(), QStringLiteral("The file is missing on the server."));
        const qsizetype toasts = v.w.h().toastLog().size();
        // The share awaits the download that has already failed and gets the same message, as the
        // single request counted below shows.
        v.viewer->share();
        QVERIFY(v.w.toasted(toasts));
        QVERIFY(v.w.h().lastToast()->error);
        QCOMPARE(v.w.h().lastToast()->message, QStringLiteral("The file is missing on the server."));
        QVERIFY(v.w.sharer->shares().isEmpty());
        QCOMPARE(v.w.server().requestsTo(QStringLiteral("/v1/documents/5/download")).size(), 1);
    }

    // Outside names are shared sanitised; opening elsewhere goes by the sanitised name's kind.
    void sharedNames_data() {
        // The second column is what safeFileName makes of the first: the path in front of run.bat
        // is dropped, the device name CON gets an underscore in front, and an ordinary name keeps
        // even its capitals.
        QTest::addColumn<QString>("downloadName");
        QTest::addColumn<QString>("shared");
        QTest::newRow("climbing batch file") << "..\\..\\run.bat"
                                             << "run.bat";
        QTest::newRow("reserved device name") << "CON.pdf"
                                              << "_CON.pdf";
        QTest::newRow("a pdf") << "Report.PDF"
                               << "Report.PDF";
    }
    void sharedNames() {
        QFETCH(QString, downloadName);
        QFETCH(QString, shared);
        ViewerWorld v;
        v.w.server().on("GET", QStringLiteral("/v1/documents/5/download"), download("bytes", downloadName));
        QVERIFY(v.open(documentNamed(QStringLiteral("report.pdf"))));
        // Pressed without waiting for the file to be shown, since a share waits for the download
        // itself.
        v.viewer->share();
        QVERIFY(GroupWorld::waitFor([&] { return v.w.sharer->shares().size() == 1; }));
        // Handed on as it came; the sharer makes it safe before it becomes a path.
        QCOMPARE(v.w.sharer->shares().first().file.name, downloadName);
        // The test cleans the name itself here, because the fake sharer records it untouched.
        QCOMPARE(safeFileName(v.w.sharer->shares().first().file.name), shared);
    }

    // "Open with the default app" goes by the downloaded name made safe, whatever the record says:
    // only the kinds the group keeps are handed to the desktop; others are saved as a copy.
    void openWithTheDefaultApp_data() {
        QTest::addColumn<QString>("recordName");
        QTest::addColumn<QString>("downloadName");
        QTest::addColumn<bool>("opens");
        QTest::newRow(".pdf") << "minutes.pdf"
                              << "minutes.pdf" << true;
        QTest::newRow(".PNG") << "photo.png"
                              << "PHOTO.PNG" << true;
        // The record promises a PDF but a batch file comes. The name of what was downloaded
        // counts, so it is not handed to the desktop.
        QTest::newRow(".bat") << "minutes.pdf"
                              << "run.bat" << false;
        QTest::newRow("noext") << "noext"
                               << "noext" << false;
        // Here the two rules part: the kind to show is taken from the record, the right to open
        // from the download. A file named .bin is therefore not opened although its record says
        // .pdf.
        QTest::newRow("a pdf record downloaded as .bin") << "report.pdf"
                                                         << "report.bin" << false;
        QTest::newRow("climbing batch file") << "report.pdf"
                                             << "..\\..\\run.bat" << false;
        QTest::newRow("reserved device name") << "report.pdf"
                                              << "CON.pdf" << true;
    }
    void openWithTheDefaultApp() {
        QFETCH(QString, recordName);
        QFETCH(QString, downloadName);
        QFETCH(bool, opens);
        ViewerWorld v;
        v.w.server().on("GET", QStringLiteral("/v1/documents/5/download"),
                        download("file bytes", downloadName));
        QVERIFY(v.open(documentNamed(recordName)));
        QVERIFY(v.settled());
        QCOMPARE(v.viewer->downloadedName(), downloadName);
        // Has an answer only after the download, as the name is not known before; that is why the
        // test waits for the viewer to settle first.
        QCOMPARE(v.viewer->opensElsewhere(), opens);
        QVERIFY(v.w.h().tap(QStringLiteral("Share / open with")));
        ScreenHarness::settle();
        if (!opens) {
            // Nothing to choose: the copy is saved at once, and nothing is opened even when asked.
            QVERIFY(!v.viewer->openShareMenu());
            // With a single choice left, the button goes straight to saving and needs no second
            // press.
            QVERIFY(GroupWorld::waitFor([&] { return v.w.sharer->shares().size() == 1; }));
            // Called directly, past the missing menu, to show that the action checks the kind
            // itself and does not count on the menu being hidden.
            v.viewer->openElsewhere();
            ScreenHarness::settle();
            QVERIFY(v.w.opener->opened().isEmpty());
            return;
        }
        QMenu* menu = v.viewer->openShareMenu();
        QVERIFY(menu);
        QStringList items;
        QAction* open = nullptr;
        for (QAction* a : menu->actions()) {
            items << a->text();
            if (a->text() == QLatin1String("Open with the default app"))
                open = a;
        }
        // The order is checked as well as the texts, and so is the absence of further items.
        QCOMPARE(items,
                 (QStringList{QStringLiteral("Save a copy"), QStringLiteral("Open with the default app")}));
        open->trigger();
        QVERIFY(GroupWorld::waitFor([&] { return v.w.opener->opened().size() == 1; }));
        const SharedFile opened = v.w.opener->opened().first();
        QCOMPARE(opened.bytes, QByteArray("file bytes"));
        // Handed on as it came; the opener writes it under the safe name.
        QCOMPARE(opened.name, downloadName);
        // Opening must not save a copy as well.
        QVERIFY(v.w.sharer->shares().isEmpty());
        // Showing the file and opening it shared one download.
        QCOMPARE(v.w.server().requestsTo(QStringLiteral("/v1/documents/5/download")).size(), 1);
    }

    // An opener that fails says so in an error toast; the viewer stays.
    void aFailedOpenToasts() {
        ViewerWorld v;
        v.w.server().on("GET", QStringLiteral("/v1/documents/5/download"), download("%PDF", "minutes.pdf"));
        // Set before the viewer opens; the message is expected in the toast word for word.
        v.w.opener->failure = QStringLiteral("No app on this computer opens minutes.pdf.");
        QVERIFY(v.open(documentNamed(QStringLiteral("minutes.pdf"))));
        QVERIFY(v.settled());
        const qsizetype toasts = v.w.h().toastLog().size();
        // The action is called without the menu, as only its failure matters here.
        v.viewer->openElsewhere();
        QVERIFY(v.w.toasted(toasts));
        QVERIFY(v.w.h().lastToast()->error);
        QCOMPARE(v.w.h().lastToast()->message, QStringLiteral("No app on this computer opens minutes.pdf."));
        // The same page as before, not a new viewer in its place.
        QCOMPARE(v.w.page<DocumentViewerScreen>(), v.viewer);
    }

    void deletes_data() {
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("cancelled") << false;
        QTest::newRow("done") << true;
    }
    void deletes() {
        QFETCH(bool, confirmed);
        ViewerWorld v;
        v.w.server().on("GET", QStringLiteral("/v1/documents/5/download"), download("a", "a.txt"));
        // The reply is there in the cancelled row too, so a delete sent by mistake would succeed
        // and be found in the request log.
        v.w.server().on("DELETE", QStringLiteral("/v1/documents/5"), FakeReply::success());
        QVERIFY(v.open(documentNamed(QStringLiteral("a.txt"))));
        QVERIFY(v.settled());
        QVERIFY(v.viewer->menuButton());
        v.viewer->showMenu();
        ScreenHarness::settle();
        QMenu* menu = v.viewer->openMenu();
        QVERIFY(menu);
        QAction* remove = nullptr;
        // Found by its text and not by its position, so the order of the menu may change.
        for (QAction* a : menu->actions())
            if (a->text() == QLatin1String("Delete"))
                remove = a;
        QVERIFY(remove);
        remove->trigger();
        QVERIFY(GroupWorld::waitFor([&] { return v.w.h().topOverlay() != nullptr; }));
        QVERIFY(v.w.h().find(QStringLiteral("Delete Treasurer's report?")));
        QVERIFY(
            v.w.h().find(QStringLiteral("The file is removed from the chama's repository for everyone.")));
        // Taken with the question open and before the answer, so the toast that is waited for can
        // only come from the answer.
        const qsizetype toasts = v.w.h().toastLog().size();
        QVERIFY(v.w.h().tap(confirmed ? QStringLiteral("Delete") : QStringLiteral("Cancel")));
        if (!confirmed) {
            QVERIFY(GroupWorld::waitFor([&] { return v.w.h().overlays().isEmpty(); }));
            // Checked once nothing is out: a deletion sent despite the Cancel would be in the log.
            QVERIFY(networkQuiet());
            QCOMPARE(v.w.page<DocumentViewerScreen>(), v.viewer);
            QVERIFY(v.w.server().requestsTo(QStringLiteral("/v1/documents/5")).isEmpty());
            return;
        }
        QVERIFY(v.w.toasted(toasts));
        QCOMPARE(v.w.h().lastToast()->message, QStringLiteral("Document deleted."));
        // The viewer closes itself after a successful delete, which leaves only the shell. From
        // here v.viewer must not be read.
        QVERIFY(GroupWorld::waitFor([&] { return v.w.router().stack().size() == 1; }));
        QCOMPARE(v.w.server().requestsTo(QStringLiteral("/v1/documents/5")).size(), 1);
    }

    // A programming error in a menu action goes to the reporter, and the menu is not left dead:
    // it opens again and its next action runs.
    void aMenuActionThatThrowsLeavesTheMenuAlive() {
        auto calls = std::make_shared<RepositoryCalls>();
        // The counted repository throws for the calls named here. The report is later recognised
        // by "broken: deleteDocument", so the name has to match in all the places below.
        calls->broken << QStringLiteral("deleteDocument");
        std::vector<Override> overrides;
        overrides.push_back(countedRepository(calls));
        ViewerWorld v(std::move(overrides));
        v.w.server().on("GET", QStringLiteral("/v1/documents/5/download"), download("a", "a.txt"));
        QVERIFY(v.open(documentNamed(QStringLiteral("a.txt"))));
        QVERIFY(v.settled());
        const ReportsToServer reports(v.w.server().baseUrl());
        // A QVERIFY inside a lambda returns from the lambda only. Each use is therefore followed
        // by a check of currentTestFailed, without which the test would go on after a failed step.
        const auto choose = [&v](const QString& text) {
            v.viewer->showMenu();
            ScreenHarness::settle();
            QMenu* menu = v.viewer->openMenu();
            QVERIFY2(menu, "the menu does not open");
            QAction* chosen = nullptr;
            for (QAction* a : menu->actions())
                if (a->text() == text)
                    chosen = a;
            QVERIFY(chosen);
            chosen->trigger();
            // Triggering an action from code does not close its menu as a click would, so it is
            // closed here, before the dialog is used.
            menu->close();
        };
        choose(QStringLiteral("Delete"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(
            GroupWorld::waitFor([&] { return v.w.h().find(QStringLiteral("Delete Treasurer's report?")); }));
        QVERIFY(v.w.h().tap(QStringLiteral("Delete")));
        // The delete runs in a coroutine of its own, so its exception reaches the reporter some
        // time after the tap.
        QVERIFY(GroupWorld::waitFor([] {
            return ErrorReporter::sentKeys()
                .join(QLatin1Char('|'))
                .contains(QStringLiteral("broken: deleteDocument"));
        }));
        // The failed call is not tried again.
        QCOMPARE(calls->count(QStringLiteral("deleteDocument")), 1);
        // The question has to go away even though the delete threw, or it would cover the viewer
        // for good.
        QVERIFY(GroupWorld::waitFor([&] { return v.w.h().overlays().isEmpty(); }));
        // Nothing was deleted, so the viewer stays where it was.
        QCOMPARE(v.w.page<DocumentViewerScreen>(), v.viewer);
        // The menu again: its edit opens the document sheet.
        choose(QStringLiteral("Edit details"));
        if (QTest::currentTestFailed())
            return;
        // An overlay shows that the second action really ran and that the menu did not merely
        // open.
        QVERIFY(GroupWorld::waitFor([&] { return v.w.h().topOverlay() != nullptr; }));
    }

    // Without a module that loads, a PDF shows as a file the viewer cannot show, and the failure
    // goes to the error reporter once, however many PDFs are opened.
    void aModuleThatDoesNotLoad() {
        // An empty directory, and the only place the loader is told to search, so it finds no
        // module there.
        QTemporaryDir nothing;
        QVERIFY(nothing.isValid());
        PdfModuleLoader::lookAgainForTests(QStringList{nothing.path()});
        // Puts the usual search back even when a check returns early, so other tests can load the
        // module. Declared before the world, it runs after the world and its viewers have been
        // destroyed.
        const auto lookAsUsual = qScopeGuard([] { PdfModuleLoader::lookAgainForTests(); });
        ViewerWorld v;
        v.w.server().on("GET", QStringLiteral("/v1/documents/5/download"),
                        download(onePagePdf(), QStringLiteral("report.pdf")));
        // Signs in and starts by hand, as ViewerWorld::open would open just one document and
        // reports must go to the fake server before the first one.
        QVERIFY(v.w.signInServer({QStringLiteral("canManageDocuments")}));
        const ReportsToServer reports(v.w.server().baseUrl());
        v.w.start(QStringLiteral("/group?tab=documents"));
        for (int opened = 0; opened < 2; ++opened) {
            startDetached(openDocument(v.w.router().view(), v.w.container(),
                                       documentNamed(QStringLiteral("report.pdf"))));
            QVERIFY(GroupWorld::waitFor([&] {
                auto* viewer = v.w.page<DocumentViewerScreen>();
                // Waits for Other directly: v.viewer is not set on this path, so settled cannot be
                // used.
                return viewer && viewer->showing() == DocumentViewerScreen::Showing::Other;
            }));
            auto* empty = qobject_cast<EmptyState*>(v.w.page<DocumentViewerScreen>()->content());
            QVERIFY(empty);
            QVERIFY(v.w.h().find(kCannotShow));
            QVERIFY(v.w.h().find(QStringLiteral("report.pdf")));
            v.w.router().pop();
            // The first viewer has to be gone before the second round. It already shows Other, so
            // the wait above would otherwise accept it in place of the new one.
            QVERIFY(GroupWorld::waitFor([&] { return !v.w.page<DocumentViewerScreen>(); }));
        }
        // Two openings later there is still no module, so both cards came from the failed load and
        // not from the PDF itself.
        QVERIFY(!PdfModuleLoader::module());
        QVERIFY(GroupWorld::waitFor([] {
            return !ErrorReporter::sentKeys().filter(QStringLiteral("PDF files cannot be shown")).isEmpty();
        }));
        // The wait above ends at the first report. This gives a second one time to arrive before
        // they are counted.
        ScreenHarness::settle();
        const QStringList told =
            ErrorReporter::sentKeys().filter(QStringLiteral("PDF files cannot be shown"));
        QCOMPARE(told.size(), 1);
        // The report names the module file that was looked for, so whoever reads it knows what is
        // absent from the installation.
        QVERIFY2(told.first().contains(PdfModuleLoader::fileName()), qPrintable(told.first()));
    }
};

QTEST_MAIN(TestDocumentViewer)
#include "TestDocumentViewer.moc"
