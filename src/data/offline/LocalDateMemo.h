#pragma once

#include "data/offline/Utf8KeyedHash.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>

#include <optional>

namespace vorimo {

// Stored date texts turned into local times, remembered from one load to the next on the same
// thread for as long as the system time zone stays the same. Turning a text into a local time
// asks the time-zone database every time (glibc re-checks its zone file on each conversion),
// while a group's rows share a few thousand distinct dates. Only the conversion is remembered,
// never anything read from a group: the answer is always LocalValue::date's.
class LocalDateMemo final {
public:
    // More distinct texts than any group holds dates; past it the memo starts afresh.
    static constexpr qsizetype kMaxEntries = 50000;

    // This thread's memo, made ready for a load: emptied when the system time zone differs from
    // the one its times were made in, or when it has grown past kMaxEntries.
    static LocalDateMemo& forLoad();
    // The system time zone as the memo tells zones apart: its name and its offset now (a zone
    // edited in place under the same name still shows in the offset, at least when it matters today).
    static QByteArray systemZone();

    // LocalValue::date of the stored value.
    std::optional<QDateTime> date(const QVariant& stored);
    // LocalValue::date of a stored text given as its UTF-8 bytes: no QString is made for a text
    // seen before.
    std::optional<QDateTime> date(QByteArrayView utf8);

    qsizetype size() const { return m_dates.size() + m_byUtf8.size(); }

private:
    LocalDateMemo() = default;

    QByteArray m_zone;
    QHash<QString, std::optional<QDateTime>> m_dates;
    Utf8KeyedHash<std::optional<QDateTime>> m_byUtf8;
};

} // namespace vorimo
