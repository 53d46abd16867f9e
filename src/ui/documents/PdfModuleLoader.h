#pragma once

#include "ui/documents/PdfModule.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace vorimo {

// Finds and loads the PDF module, once per run, on the user-interface thread.
class PdfModuleLoader final {
public:
    PdfModuleLoader() = delete;

    // The module, loaded on the first call from the program's folder, where the build and
    // `cmake --install` put it (then from the folders alsoLookIn() added). Null when none holds a
    // module that loads: the reason is logged and goes to the error reporter, once a run.
    static const PdfModule* module();
    // The file module() loaded; empty before, or when none loaded.
    static QString loadedPath();

    // A folder module() looks in after the program's own: for programs that run elsewhere than
    // the program (the test programs, in their folders of the build). Before the first module().
    static void alsoLookIn(const QString& folder);
    // For tests: the next module() looks again, in `folders` (none: where it looks in a run), and
    // tells a failure again. A module loaded before stays loaded.
    static void lookAgainForTests(std::optional<QStringList> folders = std::nullopt);

    // The module's file in the first of `folders` that has one, loaded; never unloaded again, as
    // its widgets may live to the end. Null with `why` set when none has one, or the file found
    // does not load, lacks the entry, or was built for another interface version. `path` is
    // the file loaded.
    static const PdfModule* loadFrom(const QStringList& folders, QString* why, QString* path = nullptr);
    // The module's file name on this platform ("libvorimo_pdf.so", "vorimo_pdf.dll").
    static QString fileName();
};

} // namespace vorimo
