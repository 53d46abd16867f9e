/*
 * Filters before joining, so the order stays, a lone item gets no separator and no items give an
 * empty string.
 */
#include "ui/tiles/SubtitleList.h"

#include <QStringList>

namespace vorimo {

QString SubtitleList::join(const QList<std::optional<QString>>& items) {
    QStringList shown;
    for (const std::optional<QString>& item : items) {
        if (item && !item->isEmpty())
            shown.append(*item);
    }
    return shown.join(QStringLiteral(" \u00B7 "));
}

} // namespace vorimo
