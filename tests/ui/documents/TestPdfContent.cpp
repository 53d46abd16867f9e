#include "support/WaitLimit.h"
#include "support/ui/PdfBytes.h"

#include "pdf/PdfPageView.h"
#include "ui/documents/PdfContent.h"
#include "ui/documents/PdfModule.h"
#include "ui/documents/PdfModuleLoader.h"

#include <QAbstractScrollArea>
#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace vorimo;

namespace {

// Pages full of text, so that rendering one takes a while on the view's thread.
QByteArray pdfContentPages(int count) {
    return test::pdfBytes([count](QPdfWriter& writer, QPainter& painter) {
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
        for (int page = 0; page < count; ++page) {
            if (page > 0)
                writer.newPage();
            for (int line = 0; line < 60; ++line)
                painter.drawText(
                    QPointF(200, 200 + line * 220),
                    QStringLiteral("Page %1, line %2: contributions, loans and fines").arg(page).arg(line));
            painter.fillRect(QRectF(600, 3000, 6000, 2000), Qt::black);
        }
    });
}

// The program's PDF module, noting what it hands out: the bytes each document reads, the
// document, and the page view that reads the document.
class PdfContentRecordingModule final : public PdfModule {
public:
    explicit PdfContentRecordingModule(const PdfModule& real)
        : m_real(real) {}

    QObject* openDocument(QIODevice* bytes) const override {
        this->bytes = qobject_cast<QBuffer*>(bytes);
        document = m_real.openDocument(bytes);
        return document;
    }
    Status status(const QObject* d) const override { return m_real.status(d); }
    int pageCount(const QObject* d) const override { return m_real.pageCount(d); }
    void onStatusChanged(QObject* d, QObject* context, std::function<void()> changed) const override {
        m_real.onStatusChanged(d, context, std::move(changed));
    }
    QAbstractScrollArea* makePageView(QObject* d) const override {
        view = m_real.makePageView(d);
        return view;
    }

    mutable QPointer<QBuffer> bytes;
    mutable QPointer<QObject> document;
    mutable QPointer<QAbstractScrollArea> view;

private:
    const PdfModule& m_real;
};

DocumentFile pdfContentFile(const QByteArray& bytes) {
    DocumentFile file;
    file.fileName = QStringLiteral("minutes.pdf");
    file.bytes = bytes;
    return file;
}

} // namespace

// A PDF's content owns its bytes, its document and its view: deleting the content deletes the
// three, the view before the document it reads and the document before its bytes, also while the
// view's thread is rendering a page and while the view sits in a window's layout.
class TestPdfContent final : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_module = PdfModuleLoader::module();
        QVERIFY(m_module);
    }

    void deletingTheContentDeletesViewDocumentAndBytesInOrder() {
        // The window outlives the content, as the viewer outlives its content.
        QWidget window;
        const PdfContentRecordingModule module(*m_module);
        auto content = std::make_unique<PdfContent>(module, pdfContentFile(pdfContentPages(2)));
        QCOMPARE(content->showing(), DocumentShowing::Pdf);
        QVERIFY(module.bytes && module.document && module.view);
        QCOMPARE(content->view(), static_cast<QWidget*>(module.view.data()));
        QCOMPARE(content->document(), module.document.data());

        // In a window's layout, as the viewer holds it.
        window.resize(420, 860);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(content->view());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, test::waitLimitMs()));

        QStringList gone;
        connect(module.view.data(), &QObject::destroyed, this, [&gone] { gone << QStringLiteral("view"); });
        connect(module.document.data(), &QObject::destroyed, this,
                [&gone] { gone << QStringLiteral("document"); });
        connect(module.bytes.data(), &QObject::destroyed, this, [&gone] { gone << QStringLiteral("bytes"); });
        content.reset();
        QCOMPARE(gone,
                 (QStringList{QStringLiteral("view"), QStringLiteral("document"), QStringLiteral("bytes")}));
        QVERIFY(!module.view && !module.document && !module.bytes);
        QVERIFY(window.findChildren<QAbstractScrollArea*>().isEmpty());
        QCOMPARE(layout->count(), 0);
    }

    // Each zoom sends the visible pages to the view's renderer thread again; the content goes at
    // once, in the middle of that work. Run under valgrind (or a sanitizer) this shows no use of
    // freed memory: the view's thread has stopped before the document goes.
    void deletedWhileAPageRenders() {
        const QByteArray pages = pdfContentPages(12);
        for (int round = 0; round < 6; ++round) {
            QWidget window;
            const PdfContentRecordingModule module(*m_module);
            auto content = std::make_unique<PdfContent>(module, pdfContentFile(pages));
            QCOMPARE(content->showing(), DocumentShowing::Pdf);
            window.resize(420, 860);
            auto* layout = new QVBoxLayout(&window);
            layout->addWidget(content->view());
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window, test::waitLimitMs()));
            auto* view = qobject_cast<PdfPageView*>(content->view());
            QVERIFY(view);
            // Wait for the first pages to arrive, so the renderer is working.
            QVERIFY(test::waitUntil([&] {
                QCoreApplication::processEvents();
                const QImage shot = view->viewport()->grab().toImage();
                for (int y = 0; y < shot.height(); y += 3)
                    for (int x = 0; x < shot.width(); x += 3)
                        if (qGray(shot.pixel(x, y)) < 80)
                            return true;
                return false;
            }));
            view->zoomBy(PdfPageView::kStep, QPointF(100, 100));
            view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum() / (round + 2));
            view->viewport()->repaint();
            content.reset();
            QVERIFY(!module.view && !module.document && !module.bytes);
            QCoreApplication::processEvents();
        }
    }

private:
    const PdfModule* m_module = nullptr;
};

QTEST_MAIN(TestPdfContent)
#include "TestPdfContent.moc"
