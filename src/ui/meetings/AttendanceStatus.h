#pragma once

#include "data/models/AttendanceRow.h"

#include <QList>
#include <QRgb>
#include <QString>

namespace vorimo {

// One attendance status a register marks: its word, as sent and shown, and its colour.
struct AttendanceStatus {
    QString word;
    QRgb color;

    // The four statuses in menu order: "Present", "Late", "Absent", "Apology".
    static const QList<AttendanceStatus>& all();
    // "<n> present · <n> late · <n> absent · <n> apology", counted regardless of case; rows
    // without a status or with another word count nowhere.
    static QString countsOf(const QList<AttendanceRow>& rows);
};

} // namespace vorimo
