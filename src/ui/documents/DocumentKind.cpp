/*
 * Maps a file name to a way of showing it: documentKindText cuts out the lower-cased ending, which
 * documentKindOf then compares exactly.
 */
#include "ui/documents/DocumentKind.h"

#include <QStringList>

namespace vorimo {

QString documentKindText(const std::optional<QString>& fileName) {
    if (!fileName)
        return {};
    // Without a dot lastIndexOf gives -1, so mid starts at 0. "a.tar.GZ" gives "gz", and "report."
    // gives "".
    return fileName->mid(fileName->lastIndexOf(QLatin1Char('.')) + 1).toLower();
}

DocumentKind documentKindOf(const QString& kindText) {
    static const QStringList images{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                    QStringLiteral("gif"), QStringLiteral("webp")};
    if (kindText == QLatin1String("pdf"))
        return DocumentKind::Pdf;
    if (images.contains(kindText))
        return DocumentKind::Image;
    if (kindText == QLatin1String("txt") || kindText == QLatin1String("csv"))
        return DocumentKind::Text;
    return DocumentKind::Other;
}

} // namespace vorimo
