#pragma once

#include "data/util/Json.h"

#include <QString>
#include <QStringList>

namespace vorimo {

// What the user is told of a record of a lost upload that the device settled, or could not
// settle, by content alone: content cannot tell a copy from an equal record made by someone else,
// so such a settlement is never silent. Each names the record (kind, member, month or loan,
// amount, day) and the server's key or keys, and what to check.
class DoubtNotice final {
public:
    DoubtNotice() = delete;

    // The record taken as the copy of the device's record in doubt.
    static QString taken(const QString& table, const Json& copy, const QString& currency);
    // The device's record in doubt, sent again because it could not be told from the server's
    // records of the given keys.
    static QString sentAgain(const QString& table, const Json& record, const QStringList& serverKeys,
                             const QString& currency);
    // "contribution C101 (member M001 · month 11 · KES 2,500 · 1 Jun 2025)"; keys joined by "and".
    static QString describe(const QString& table, const Json& record, const QStringList& keys,
                            const QString& currency);
};

} // namespace vorimo
