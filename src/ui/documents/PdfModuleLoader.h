#pragma once

#include "ui/documents/PdfModule.h"

#include <QString>
#include <QStringList>

namespace vorimo {

// Finds and loads the PDF module, once per run, on the user-interface thread.
class PdfModuleLoader final {
public:
    PdfModuleLoader() = delete;

    // The module, loaded on the first call: the program's folder holds it, where the build and
    // the installer put it; a test build also looks where the build made it. Null when no
    // folder holds a module that loads (the first reason is logged, once).
    static const PdfModule* module();

    // The module's file in the first of `folders` that has one, loaded; never unloaded again, as
    // its widgets may live to the end. Null with `why` set when none has one, or the file found
    // does not load, lacks the entry, or was built for another interface version.
    static const PdfModule* loadFrom(const QStringList& folders, QString* why);
    // The module's file name on this platform ("libvorimo_pdf.so", "vorimo_pdf.dll").
    static QString fileName();
};

} // namespace vorimo
