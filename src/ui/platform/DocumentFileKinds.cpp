/*
 * Holds the list of document extensions and tests file names against it.
 */
#include "ui/platform/DocumentFileKinds.h"

#include "data/util/SafeFileName.h"
#include "ui/platform/PickedFile.h"

namespace vorimo {

const QStringList& documentFileKinds() {
    // Built once on the first call, so the returned reference stays valid between calls.
    static const QStringList kinds{QStringLiteral("pdf"),  QStringLiteral("doc"),  QStringLiteral("docx"),
                                   QStringLiteral("xls"),  QStringLiteral("xlsx"), QStringLiteral("ppt"),
                                   QStringLiteral("pptx"), QStringLiteral("csv"),  QStringLiteral("txt"),
                                   QStringLiteral("png"),  QStringLiteral("jpg"),  QStringLiteral("jpeg"),
                                   QStringLiteral("gif"),  QStringLiteral("webp")};
    return kinds;
}

bool isDocumentFileName(const QString& name) {
    // The sanitised name is tested, not the raw one, because cleaning a name may change how it
    // ends.
    return PickedFile::hasExtension(safeFileName(name), documentFileKinds());
}

} // namespace vorimo
