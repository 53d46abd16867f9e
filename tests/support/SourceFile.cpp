/*
 * Joins a relative path to the compiled-in root and checks that the result exists.
 */
#include "support/SourceFile.h"

#include <QDir>
#include <QFileInfo>

namespace vorimo::test {

QString sourceFile(const QString& fromRoot) {
    const QString path = QDir(QStringLiteral(VORIMO_SOURCE_ROOT)).filePath(fromRoot);
    return QFileInfo::exists(path) ? path : QString();
}

} // namespace vorimo::test
