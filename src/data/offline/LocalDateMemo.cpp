/*
 * Caches the conversion of stored date texts to local times, one memo per thread. A load gets it
 * through forLoad, the one place where it is emptied, so it may outgrow kMaxEntries during a load.
 * The two date overloads keep separate tables, and a text seen by both is stored twice.
 */
#include "data/offline/LocalDateMemo.h"

#include "data/offline/LocalValue.h"

#include <QTimeZone>

namespace vorimo {

QByteArray LocalDateMemo::systemZone() {
    QByteArray zone = QTimeZone::systemTimeZoneId();
    // The offset is in seconds, as in "Africa/Nairobi 10800", so a daylight-saving change also
    // empties the memo.
    zone += ' ' + QByteArray::number(QDateTime::currentDateTime().offsetFromUtc());
    return zone;
}

LocalDateMemo& LocalDateMemo::forLoad() {
    thread_local LocalDateMemo memo;
    QByteArray zone = systemZone();
    if (zone != memo.m_zone || memo.size() > kMaxEntries) {
        memo.m_dates.clear();
        memo.m_byUtf8.clear();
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
    // A text that gives no date is remembered too, as an empty optional.
    return *m_dates.insert(text, LocalValue::date(stored));
}

std::optional<QDateTime> LocalDateMemo::date(QByteArrayView utf8) {
    return m_byUtf8.findOrMake(
        utf8, [](QByteArrayView bytes) { return LocalValue::date(QVariant(QString::fromUtf8(bytes))); });
}

} // namespace vorimo
