#include "data/offline/LocalDateMemo.h"

#include "data/offline/LocalValue.h"

#include <QTimeZone>

namespace vorimo {

LocalDateMemo& LocalDateMemo::forLoad() {
    thread_local LocalDateMemo memo;
    // The zone's name and its offset now: a zone edited in place under the same name still shows
    // in the offset at least when it matters today.
    QByteArray zone = QTimeZone::systemTimeZoneId();
    zone += ' ' + QByteArray::number(QDateTime::currentDateTime().offsetFromUtc());
    if (zone != memo.m_zone || memo.m_dates.size() > kMaxEntries) {
        memo.m_dates.clear();
        memo.m_zone = std::move(zone);
    }
    return memo;
}

std::optional<QDateTime> LocalDateMemo::date(const QVariant& stored) {
    if (stored.typeId() != QMetaType::QString)
        return LocalValue::date(stored);
    const QString text = stored.toString();
    const auto it = m_dates.constFind(text);
    if (it != m_dates.cend())
        return *it;
    return *m_dates.insert(text, LocalValue::date(stored));
}

} // namespace vorimo
