/*
 * Resolves the data folder on each call: the override last set or, while that is empty, Qt's local
 * application data location.
 */
#include "data/util/AppDataDir.h"

#include <QStandardPaths>

namespace vorimo::AppDataDir {
namespace {
QString& overridden() {
    static QString path;
    return path;
}
} // namespace

QString path() {
    if (!overridden().isEmpty())
        return overridden();
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

void setOverride(const QString& path) {
    overridden() = path;
}

} // namespace vorimo::AppDataDir
