// The program's own lookup of the PDF module, run from wherever this program is put (an install
// tree, by install-tree.sh): loads the module from beside it and shows a one-page PDF through it.
// Prints "loaded <file>" and ends with 0, or says why not and ends with 1.

#include "support/WaitLimit.h"

#include "ui/documents/PdfModuleLoader.h"

#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

#include <cstdio>
#include <memory>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const vorimo::PdfModule* module = vorimo::PdfModuleLoader::module();
    if (!module) {
        std::fprintf(stderr, "no PDF module loaded\n");
        return 1;
    }
    QBuffer written;
    written.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&written);
        QPainter painter(&writer);
        painter.drawRect(QRectF(200, 600, 3000, 1200));
    }
    QBuffer bytes;
    bytes.setData(written.data());
    bytes.open(QIODevice::ReadOnly);
    const std::unique_ptr<QObject> document(module->openDocument(&bytes));
    const bool settled = vorimo::test::waitUntil(
        [&] { return module->status(document.get()) != vorimo::PdfModule::Status::Loading; });
    if (!settled || module->status(document.get()) != vorimo::PdfModule::Status::Ready ||
        module->pageCount(document.get()) != 1) {
        std::fprintf(stderr, "the module loaded from %s does not show a PDF\n",
                     qPrintable(vorimo::PdfModuleLoader::loadedPath()));
        return 1;
    }
    std::printf("loaded %s\n", qPrintable(vorimo::PdfModuleLoader::loadedPath()));
    return 0;
}
