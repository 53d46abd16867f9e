#include "ui/documents/PdfModuleLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QLoggingCategory>

#include <memory>

namespace vorimo {
namespace {

Q_LOGGING_CATEGORY(lcPdfModule, "vorimo.documents.pdf")

QStringList defaultFolders() {
    QStringList folders{QCoreApplication::applicationDirPath()};
#ifdef VORIMO_PDF_MODULE_BUILD_DIR
    // Test programs and benchmarks live in other folders of the build than the program.
    folders << QStringLiteral(VORIMO_PDF_MODULE_BUILD_DIR);
#endif
    return folders;
}

} // namespace

QString PdfModuleLoader::fileName() {
    return QStringLiteral(VORIMO_PDF_MODULE_FILE);
}

const PdfModule* PdfModuleLoader::loadFrom(const QStringList& folders, QString* why) {
    QString path;
    for (const QString& folder : folders) {
        const QString candidate = QDir(folder).filePath(fileName());
        if (QFileInfo(candidate).isFile()) {
            path = candidate;
            break;
        }
    }
    const auto fail = [why](const QString& reason) -> const PdfModule* {
        if (why)
            *why = reason;
        return nullptr;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("no %1 in %2").arg(fileName(), folders.join(QStringLiteral(", "))));
    // Only this full path is loaded: no search of the system's library folders.
    auto library = std::make_unique<QLibrary>(QFileInfo(path).absoluteFilePath());
    if (!library->load())
        return fail(library->errorString());
    const auto entry = reinterpret_cast<PdfModuleEntry>(library->resolve(kPdfModuleEntryName));
    const PdfModule* module = entry ? entry(PdfModule::kInterfaceVersion) : nullptr;
    if (!module) {
        library->unload();
        return fail(entry ? QStringLiteral("%1 was built for another version of the program").arg(path)
                          : QStringLiteral("%1 has no %2").arg(path, QLatin1String(kPdfModuleEntryName)));
    }
    // Never unloaded: the module's widgets and documents may live to the end of the run.
    library.release();
    return module;
}

const PdfModule* PdfModuleLoader::module() {
    static const PdfModule* const loaded = [] {
        QString why;
        const PdfModule* module = loadFrom(defaultFolders(), &why);
        if (!module)
            qCWarning(lcPdfModule) << "PDF files cannot be shown:" << why;
        return module;
    }();
    return loaded;
}

} // namespace vorimo
