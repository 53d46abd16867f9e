#include "ui/meetings/AttendanceStatus.h"

#include <QStringList>

namespace vorimo {

const QList<AttendanceStatus>& AttendanceStatus::all() {
    static const QList<AttendanceStatus> list{
        {QStringLiteral("Present"), 0xFF06A77D},
        {QStringLiteral("Late"), 0xFFE8890F},
        {QStringLiteral("Absent"), 0xFFD64545},
        {QStringLiteral("Apology"), 0xFF3D5A99},
    };
    return list;
}

QString AttendanceStatus::countsOf(const QList<AttendanceRow>& rows) {
    QStringList parts;
    for (const AttendanceStatus& status : all()) {
        qsizetype n = 0;
        for (const AttendanceRow& row : rows)
            if (row.status && row.status->compare(status.word, Qt::CaseInsensitive) == 0)
                ++n;
        parts << QString::number(n) + QLatin1Char(' ') + status.word.toLower();
    }
    return parts.join(QStringLiteral(" \u00b7 "));
}

} // namespace vorimo
