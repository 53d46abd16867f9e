/*
 * Looks for the PDF module's library in a list of folders, loads the first file found and asks its
 * exported entry for an object that fits the program's interface version. The outcome, a module or
 * null, is kept in one state shared by the functions here, so later calls answer without touching
 * the disk. That state has no lock, and a folder added after the first lookup changes nothing
 * until lookAgainForTests() resets it.
 */
#include "ui/documents/PdfModuleLoader.h"

#include "session/reporting/DetachedTask.h"
#include "session/reporting/ErrorReporter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QLoggingCategory>

#include <memory>

namespace vorimo {
namespace {

Q_LOGGING_CATEGORY(lcPdfModule, "vorimo.documents.pdf")

struct PdfModuleLookup {
    // Tells "not looked yet" from "looked and failed": both leave `module` null, but only the
    // first leads to a search.
    bool tried = false;
    const PdfModule* module = nullptr;
    QString path;
    QStringList alsoIn;
    // When set, it replaces the program's folder and `alsoIn` together; an empty list counts as
    // set, so the search then finds nothing.
    std::optional<QStringList> testFolders;
};

PdfModuleLookup& pdfModuleLookup() {
    static PdfModuleLookup state;
    return state;
}

QStringList pdfModuleFolders() {
    const PdfModuleLookup& s = pdfModuleLookup();
    if (s.testFolders)
        return *s.testFolders;
    return QStringList{QCoreApplication::applicationDirPath()} + s.alsoIn;
}

} // namespace

QString PdfModuleLoader::fileName() {
    return QStringLiteral(VORIMO_PDF_MODULE_FILE);
}

const PdfModule* PdfModuleLoader::loadFrom(const QStringList& folders, QString* why, QString* loaded) {
    QString path;
    // The first folder that has the file decides: with a broken file in the first and a good one
    // in the second, the load fails instead of moving on.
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
    const QString absolute = QFileInfo(path).absoluteFilePath();
    auto library = std::make_unique<QLibrary>(absolute);
    if (!library->load())
        return fail(library->errorString());
    const auto entry = reinterpret_cast<PdfModuleEntry>(library->resolve(kPdfModuleEntryName));
    const PdfModule* module = entry ? entry(PdfModule::kInterfaceVersion) : nullptr;
    // A missing entry and a refused version both end here. After the unload `entry` points into
    // code that may be gone, so it is only tested for null, to choose the message.
    if (!module) {
        library->unload();
        return fail(entry ? QStringLiteral("%1 was built for another version of the program").arg(path)
                          : QStringLiteral("%1 has no %2").arg(path, QLatin1String(kPdfModuleEntryName)));
    }
    // Never unloaded: the module's widgets and documents may live to the end of the run.
    library.release();
    if (loaded)
        *loaded = absolute;
    return module;
}

const PdfModule* PdfModuleLoader::module() {
    PdfModuleLookup& s = pdfModuleLookup();
    if (s.tried)
        return s.module;
    // Set before the attempt, so a failure is remembered too and is logged and reported once, not
    // at each PDF opened.
    s.tried = true;
    QString why;
    s.module = loadFrom(pdfModuleFolders(), &why, &s.path);
    if (!s.module) {
        // A damaged installation: PDFs show as files that cannot be shown, and whoever keeps the
        // installation is told, as of any failure the user cannot mend.
        qCWarning(lcPdfModule) << "PDF files cannot be shown:" << why;
        ErrorReporter::Options options;
        options.where = QStringLiteral("vorimo_pdf");
        startDetached(ErrorReporter::reportText(
            QStringLiteral("PdfModuleError: PDF files cannot be shown: ") + why, std::nullopt, options));
    }
    return s.module;
}

QString PdfModuleLoader::loadedPath() {
    return pdfModuleLookup().module ? pdfModuleLookup().path : QString();
}

void PdfModuleLoader::alsoLookIn(const QString& folder) {
    if (!pdfModuleLookup().alsoIn.contains(folder))
        pdfModuleLookup().alsoIn << folder;
}

void PdfModuleLoader::lookAgainForTests(std::optional<QStringList> folders) {
    PdfModuleLookup& s = pdfModuleLookup();
    s.tried = false;
    s.module = nullptr;
    s.path.clear();
    // `alsoIn` is left as it was, so a call without folders searches the program's folder and the
    // added ones again.
    s.testFolders = std::move(folders);
}

} // namespace vorimo
