/*
 * Supplies the fixed list of attendance statuses and sums up a register's rows in one line of
 * counts, whose parts follow the order of that list.
 */
#include "ui/meetings/AttendanceStatus.h"

#include "ui/theme/AppColors.h"

#include <QStringList>

namespace vorimo {

const QList<AttendanceStatus>& AttendanceStatus::all() {
    static const QList<AttendanceStatus> list{
        {QStringLiteral("Present"), AppColors::green},
        {QStringLiteral("Late"), AppColors::orange},
        {QStringLiteral("Absent"), AppColors::red},
        {QStringLiteral("Apology"), AppColors::indigo},
    };
    return list;
}

QString AttendanceStatus::countsOf(const QList<AttendanceRow>& rows) {
    QStringList parts;
    for (const AttendanceStatus& status : all()) {
        qsizetype n = 0;
        // A status without rows still gets its part: "late", "Present" and an unmarked row give "1
        // present · 1 late · 0 absent · 0 apology".
        for (const AttendanceRow& row : rows)
            if (row.status && row.status->compare(status.word, Qt::CaseInsensitive) == 0)
                ++n;
        parts << QString::number(n) + QLatin1Char(' ') + status.word.toLower();
    }
    return parts.join(QStringLiteral(" \u00b7 "));
}

} // namespace vorimo
