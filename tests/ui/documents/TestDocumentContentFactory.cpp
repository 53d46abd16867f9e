/*
 * Checks which DocumentContent the factory makes from a kind and a file, with no viewer, router or
 * server around it. The factory gets its PDF module through a callback: one test counts the calls
 * and returns the real module or null, the other returns a scripted module whose documents stay
 * Loading until the test moves them. The results are read through showing() and view(), and for
 * the slow PDF also through the settled signal. Whatever cannot be shown ends as an EmptyState
 * card with the file's name.
 */
#include "support/WaitLimit.h"
#include "support/ui/PdfBytes.h"

#include "pdf/PdfPageView.h"
#include "ui/blocks/ReadingText.h"
#include "ui/documents/DocumentContentFactory.h"
#include "ui/documents/ImageView.h"
#include "ui/documents/PdfContent.h"
#include "ui/documents/PdfModule.h"
#include "ui/documents/PdfModuleLoader.h"
#include "ui/kit/TextLabel.h"
#include "ui/views/EmptyState.h"

#include <QBuffer>
#include <QFrame>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QScrollArea>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace vorimo;

namespace {

// The one message for every file not shown, whether its kind is unknown, its bytes are bad or the
// PDF module is absent.
const QString kContentFactoryCannotShow = QStringLiteral(
    "This kind of file cannot be shown in the app. Tap share to open it in Word, Excel or another app.");

// The image row compares the decoded size with 320 by 200, so change the two together.
QByteArray contentFactoryPng() {
    QImage image(320, 200, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

// A document of the scripted module below: its status moves when the test says so.
class ContentFactoryTestDocument final : public QObject {
    Q_OBJECT

public:
    PdfModule::Status status = PdfModule::Status::Loading;
    int pages = 0;

    // Both fields are set before the signal, since a listener asks the module for the status and
    // the page count while it is being emitted. The signal goes out even when the status stays the
    // same, which the test uses to repeat Loading.
    void moveTo(PdfModule::Status next, int pageCount) {
        status = next;
        pages = pageCount;
        emit statusChanged();
    }

signals:
    void statusChanged();
};

// A PDF module whose documents are read as slowly as the test likes, as a module reading from a
// slower device would: they start Loading and settle when the test moves them.
class ContentFactoryTestModule final : public PdfModule {
public:
    // The device is not read, so the bytes play no part with this module. The document has no
    // parent and the module keeps no pointer to it, so its lifetime is up to the caller.
    QObject* openDocument(QIODevice*) const override { return new ContentFactoryTestDocument(); }
    Status status(const QObject* document) const override {
        // The cast holds because openDocument makes no other type. A document of another module
        // must not be passed in.
        return static_cast<const ContentFactoryTestDocument*>(document)->status;
    }
    int pageCount(const QObject* document) const override {
        return static_cast<const ContentFactoryTestDocument*>(document)->pages;
    }
    void onStatusChanged(QObject* document, QObject* context, std::function<void()> changed) const override {
        // The context is the receiver, so Qt drops the connection when it is destroyed and the
        // callback is not run for content that has gone.
        QObject::connect(static_cast<ContentFactoryTestDocument*>(document),
                         &ContentFactoryTestDocument::statusChanged, context,
                         [changed = std::move(changed)] { changed(); });
    }
    // A plain scroll area will do, as the test looks only at its type and its accessible name.
    QAbstractScrollArea* makePageView(QObject*) const override { return new QScrollArea(); }
};

DocumentFile contentFactoryFile(const QString& name, const QByteArray& bytes) {
    DocumentFile file;
    file.fileName = name;
    file.bytes = bytes;
    return file;
}

} // namespace

// The content for each kind of document, made without a viewer: which content a kind gets, and
// what falls back to the card of a file not shown.
class TestDocumentContentFactory final : public QObject {
    Q_OBJECT

private slots:
    void aContentForEachKind_data() {
        QTest::addColumn<DocumentKind>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        // When false, the callback hands the factory a null module.
        QTest::addColumn<bool>("moduleLoads");
        QTest::addColumn<DocumentShowing>("showing");
        using K = DocumentKind;
        using S = DocumentShowing;
        const QByteArray pdf = test::onePageBoxPdf();
        QTest::newRow("pdf") << K::Pdf << "report.pdf" << pdf << true << S::Pdf;
        // The kind is the record's: the downloaded name does not change it.
        QTest::newRow("pdf downloaded as .bin") << K::Pdf << "download.bin" << pdf << true << S::Pdf;
        QTest::newRow("pdf that fails to open")
            << K::Pdf << "broken.pdf" << QByteArray("%PDF-garbage") << true << S::Other;
        // No bytes make no PDF, so this falls back to the card, while the empty text below is
        // still shown as text.
        QTest::newRow("pdf without bytes") << K::Pdf << "empty.pdf" << QByteArray() << true << S::Other;
        QTest::newRow("pdf, module does not load") << K::Pdf << "report.pdf" << pdf << false << S::Other;
        QTest::newRow("image") << K::Image << "hall.png" << contentFactoryPng() << true << S::Image;
        QTest::newRow("image that does not decode")
            << K::Image << "scan.png" << QByteArray("not an image") << true << S::Other;
        QTest::newRow("text") << K::Text << "members.csv" << QByteArray("number,name\nM001,Amina\n") << true
                              << S::Text;
        QTest::newRow("empty text") << K::Text << "empty.txt" << QByteArray() << true << S::Text;
        QTest::newRow("other") << K::Other << "budget.xlsx" << QByteArray("PK") << true << S::Other;
    }
    void aContentForEachKind() {
        QFETCH(DocumentKind, kind);
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, moduleLoads);
        QFETCH(DocumentShowing, showing);
        // Counts how often the factory asks for the module: once for a PDF, even when it does not
        // load, and not at all for the other kinds.
        int asked = 0;
        const DocumentContentFactory factory([&asked, moduleLoads]() -> const PdfModule* {
            ++asked;
            return moduleLoads ? PdfModuleLoader::module() : nullptr;
        });
        const std::unique_ptr<DocumentContent> content = factory.make(kind, contentFactoryFile(name, bytes));
        QVERIFY(content);
        // Reading a PDF from memory settles at once; the module is loaded for a PDF only.
        QCOMPARE(content->showing(), showing);
        QCOMPARE(asked, kind == DocumentKind::Pdf ? 1 : 0);
        QWidget* view = content->view();
        QVERIFY(view);
        // The view comes without a parent; putting it into a layout is left to the caller.
        QVERIFY(!view->parent());
        switch (showing) {
        case DocumentShowing::Pdf: {
            auto* pages = qobject_cast<PdfPageView*>(view);
            QVERIFY(pages);
            QCOMPARE(pages->accessibleName(), name);
            QCOMPARE(pages->frameShape(), QFrame::NoFrame);
            auto* pdf = qobject_cast<PdfContent*>(content.get());
            QVERIFY(pdf);
            // The view must show the very document the content holds. A second one opened from the
            // same bytes would pass the page count but not this.
            QCOMPARE(static_cast<QObject*>(pages->document()), pdf->document());
            QCOMPARE(pdf->document()->objectName(), name);
            QCOMPARE(pages->document()->pageCount(), 1);
            break;
        }
        case DocumentShowing::Image:
            QVERIFY(qobject_cast<ImageView*>(view));
            QCOMPARE(qobject_cast<ImageView*>(view)->image().size(), QSize(320, 200));
            break;
        case DocumentShowing::Text: {
            auto* text = qobject_cast<ReadingText*>(view);
            QVERIFY(text);
            QCOMPARE(text->text(), QString::fromUtf8(bytes));
            QCOMPARE(text->accessibleName(), name);
            QVERIFY(text->isReadOnly());
            QVERIFY(!text->isFitted());
            break;
        }
        // Only Other gets here, as the showing was compared above. The card's title is the
        // downloaded name, so the user can tell which file is meant.
        default: {
            auto* card = qobject_cast<EmptyState*>(view);
            QVERIFY(card);
            QCOMPARE(card->titleLabel()->text(), name);
            QCOMPARE(card->messageLabel()->text(), kContentFactoryCannotShow);
            break;
        }
        }
    }

    // A PDF the module is still reading is Loading, without a view, and settles once: on the
    // pages when it opens with at least one, else on the card; a later change of its status
    // changes nothing.
    void aPdfStillBeingReadSettlesOnce_data() {
        // Ready is not enough by itself: with 3 pages it gives the pages, with 0 it gives the
        // card, just as Failed does.
        QTest::addColumn<PdfModule::Status>("settlesAs");
        QTest::addColumn<int>("pages");
        QTest::addColumn<DocumentShowing>("showing");
        QTest::newRow("opens") << PdfModule::Status::Ready << 3 << DocumentShowing::Pdf;
        QTest::newRow("opens without a page") << PdfModule::Status::Ready << 0 << DocumentShowing::Other;
        QTest::newRow("fails to open") << PdfModule::Status::Failed << 0 << DocumentShowing::Other;
    }
    void aPdfStillBeingReadSettlesOnce() {
        QFETCH(PdfModule::Status, settlesAs);
        QFETCH(int, pages);
        QFETCH(DocumentShowing, showing);
        // Declared before the factory and the content, so it is destroyed after them. The callback
        // gives out a bare pointer to it.
        const ContentFactoryTestModule module;
        const DocumentContentFactory factory([&module] { return &module; });
        const std::unique_ptr<DocumentContent> content =
            factory.make(DocumentKind::Pdf, contentFactoryFile(QStringLiteral("minutes.pdf"), "%PDF"));
        QCOMPARE(content->showing(), DocumentShowing::Loading);
        // A caller must cope with a null view for as long as the content is Loading.
        QVERIFY(!content->view());
        QSignalSpy settled(content.get(), &DocumentContent::settled);
        auto* document =
            qobject_cast<ContentFactoryTestDocument*>(qobject_cast<PdfContent*>(content.get())->document());
        QVERIFY(document);
        QCOMPARE(document->objectName(), QStringLiteral("minutes.pdf"));
        // Still loading: nothing settles.
        document->moveTo(PdfModule::Status::Loading, 0);
        // A status signal alone does not settle the content; the status has to have left Loading.
        QCOMPARE(settled.count(), 0);
        document->moveTo(settlesAs, pages);
        QCOMPARE(settled.count(), 1);
        // The showing and the view must both be in place by the time settled has been sent.
        QCOMPARE(content->showing(), showing);
        QWidget* view = content->view();
        QVERIFY(view);
        if (showing == DocumentShowing::Pdf) {
            QVERIFY(qobject_cast<QScrollArea*>(view));
            QCOMPARE(view->accessibleName(), QStringLiteral("minutes.pdf"));
        } else {
            QCOMPARE(qobject_cast<EmptyState*>(view)->titleLabel()->text(), QStringLiteral("minutes.pdf"));
        }
        // Only the first settled status counts.
        document->moveTo(
            settlesAs == PdfModule::Status::Ready ? PdfModule::Status::Failed : PdfModule::Status::Ready, 5);
        // The second change goes the other way: the row that opened now fails, and the row that
        // failed is now Ready with 5 pages. There is still one signal and the same view pointer,
        // so a caller that has placed the view keeps a valid one.
        QCOMPARE(settled.count(), 1);
        QCOMPARE(content->showing(), showing);
        QCOMPARE(content->view(), view);
    }
};

QTEST_MAIN(TestDocumentContentFactory)
#include "TestDocumentContentFactory.moc"
