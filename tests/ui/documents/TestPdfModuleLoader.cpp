#include "support/WaitLimit.h"
#include "support/ui/PdfBytes.h"

#include "pdf/PdfPageView.h"
#include "ui/documents/PdfModuleLoader.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace vorimo;

namespace {} // namespace

// The PDF module is loaded, not linked, by the program: these check that it is found where the
// build puts it, that what is loaded is the module (its page view the one this program links),
// and that anything else in its place is refused with a reason instead of being called.
class TestPdfModuleLoader : public QObject {
    Q_OBJECT

private slots:
    void theBuiltModuleShowsAPdf() {
        const PdfModule* module = PdfModuleLoader::module();
        QVERIFY(module);
        QCOMPARE(PdfModuleLoader::module(), module);

        QBuffer bytes;
        bytes.setData(test::onePageBoxPdf());
        bytes.open(QIODevice::ReadOnly);
        std::unique_ptr<QObject> document(module->openDocument(&bytes));
        QVERIFY(qobject_cast<QPdfDocument*>(document.get()));
        int changes = 0;
        QObject context;
        module->onStatusChanged(document.get(), &context, [&changes] { ++changes; });
        VORIMO_TRY_COMPARE(module->status(document.get()), PdfModule::Status::Ready);
        QCOMPARE(module->pageCount(document.get()), 1);

        std::unique_ptr<QAbstractScrollArea> view(module->makePageView(document.get()));
        auto* pages = qobject_cast<PdfPageView*>(view.get());
        QVERIFY(pages);
        QCOMPARE(static_cast<QObject*>(pages->document()), document.get());
        QVERIFY(pages->isFitted());
        view.reset();

        // A document that is no PDF fails, and says so through the same status.
        QBuffer garbage;
        garbage.setData("%PDF-garbage");
        garbage.open(QIODevice::ReadOnly);
        std::unique_ptr<QObject> broken(module->openDocument(&garbage));
        VORIMO_TRY_COMPARE(module->status(broken.get()), PdfModule::Status::Failed);
        QCOMPARE(module->pageCount(broken.get()), 0);
    }

    void whatIsNotTheModuleIsRefused_data() {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("reasonHas");
        QTest::newRow("no file") << QByteArray() << PdfModuleLoader::fileName();
        QTest::newRow("a text in its place") << QByteArray("not a library\n") << QString();
    }

    void whatIsNotTheModuleIsRefused() {
        QFETCH(QByteArray, contents);
        QFETCH(QString, reasonHas);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        if (!contents.isEmpty()) {
            QFile file(folder.filePath(PdfModuleLoader::fileName()));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(contents);
        }
        QString why;
        QVERIFY(!PdfModuleLoader::loadFrom({folder.path()}, &why));
        QVERIFY(!why.isEmpty());
        QVERIFY2(why.contains(reasonHas), qPrintable(why));
    }
};

QTEST_MAIN(TestPdfModuleLoader)
#include "TestPdfModuleLoader.moc"
