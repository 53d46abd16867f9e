/*
 * Turns single stored values into text, numbers and dates, and dates back into day text. The
 * number reader takes numeric types directly and sends other types through the text reader before
 * parsing. The date reader accepts text alone and gives local time, so the day writer yields the
 * local calendar day. Each reader tests for null before it looks at the type.
 */
#include "data/offline/LocalValue.h"

#include "data/util/JsonRead.h"
#include "data/util/NumberText.h"

#include <QMetaType>

#include <cmath>

namespace vorimo::LocalValue {

QString text(const QVariant& value) {
    // Null comes first because a null variant can still carry a type, and would then read as an
    // empty text or zero.
    if (value.isNull())
        return QStringLiteral("null");
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Double:
    case QMetaType::Float:
        return NumberText::of(value.toDouble()); // a whole value keeps ".0", no exponent
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        return value.toString();
    }
}

// An empty text is a value and stays empty; only null gives none.
std::optional<QString> textOrNull(const QVariant& value) {
    if (value.isNull())
        return std::nullopt;
    return text(value);
}

double num(const QVariant& value) {
    if (value.isNull())
        return 0.0;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
        // A stored infinity is no amount: it would poison every sum it enters.
        const double d = value.toDouble();
        return std::isfinite(d) ? d : 0.0;
    }
    default:
        return JsonRead::parseNumber(text(value)).value_or(0.0);
    }
}

std::optional<QDateTime> date(const QVariant& value) {
    if (value.isNull() || value.typeId() != QMetaType::QString)
        return std::nullopt;
    QString t = value.toString();
    if (t.size() < 10)
        return std::nullopt;
    if (t.size() == 10) {
        const QDate d = QDate::fromString(t, Qt::ISODate);
        if (!d.isValid())
            return std::nullopt;
        return QDateTime(d, QTime(0, 0));
    }
    // "2024-05-01 09:30:00" becomes "2024-05-01T09:30:00" before parsing.
    const qsizetype blank = t.indexOf(QLatin1Char(' '));
    if (blank >= 0)
        t[blank] = QLatin1Char('T');
    const QDateTime parsed = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    if (parsed.timeSpec() == Qt::LocalTime)
        return parsed;
    // Text with a zone can change day here: 22:30Z on 1 May is 01:30 on 2 May at UTC+3.
    return parsed.toLocalTime();
}

// An invalid date gives an empty text.
QString day(const QDate& date) {
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace vorimo::LocalValue
