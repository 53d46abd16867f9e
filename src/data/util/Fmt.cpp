#include "data/util/Fmt.h"

#include "data/util/Money.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace vorimo {
namespace {

// The application's one locale, fixed so the machine's locale never changes a figure or a date.
const QLocale& appLocale() {
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

// Beyond this, whole numbers no longer fit an int64 after scaling to cents.
constexpr double kLargest = 9.0e15;

QString nonFinite(double number) {
    if (std::isnan(number))
        return QStringLiteral("NaN");
    return number < 0 ? QStringLiteral("-∞") : QStringLiteral("∞");
}

// "#,##0": thousands grouped, rounded half away from zero.
QString whole(double number) {
    if (!std::isfinite(number))
        return nonFinite(number);
    const double rounded = amounts::roundToUnits(number);
    if (std::fabs(rounded) >= kLargest)
        return appLocale().toString(rounded, 'f', 0);
    // A value that rounds to zero shows 0, never -0.
    return appLocale().toString(static_cast<qint64>(rounded));
}

// "#,##0.00" from a whole number of cents.
QString withCents(qint64 cents) {
    const qint64 magnitude = cents < 0 ? -cents : cents;
    const QString units = appLocale().toString(magnitude / 100);
    const QString fraction = QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
    return (cents < 0 ? QStringLiteral("-") : QString()) + units + QLatin1Char('.') + fraction;
}

double powerOfTen(int exponent) {
    return std::pow(10.0, exponent);
}

// The decimal exponent of x > 0: 10^e <= x < 10^(e+1), corrected for log10's rounding.
int exponentOf(double x) {
    int e = static_cast<int>(std::floor(std::log10(x)));
    while (e > -300 && powerOfTen(e) > x)
        --e;
    while (e < 300 && powerOfTen(e + 1) <= x)
        ++e;
    return e;
}

// The short compact form: three significant digits, trailing zeros dropped, K/M/B/T.
QString compactForm(double number) {
    if (!std::isfinite(number))
        return nonFinite(number);
    const double x = std::fabs(number);
    if (x == 0)
        return QStringLiteral("0");
    // Round to three significant digits first, so 999999 becomes 1M rather than 1000K.
    const int third = exponentOf(x) - 2;
    double rounded = amounts::decimalUnits(x, -third) * powerOfTen(third);
    // Near the largest double the rounding itself overflows; the figure is then taken as it is.
    if (!std::isfinite(rounded))
        rounded = x;
    static const char* const suffixes[] = {"", "K", "M", "B", "T"};
    const int group = std::clamp(exponentOf(rounded) / 3, 0, 4);
    const double scaled = rounded / powerOfTen(group * 3);
    const int decimals = std::max(0, 2 - exponentOf(scaled));
    QString digits = QString::number(scaled, 'f', decimals);
    if (digits.contains(QLatin1Char('.'))) {
        while (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        if (digits.endsWith(QLatin1Char('.')))
            digits.chop(1);
    }
    const QString sign = number < 0 ? QStringLiteral("-") : QString();
    // Past four digits of trillions a double no longer holds every whole unit, and a row of
    // digits would only spell that error out: the figure is written with its power of ten and
    // its three significant digits ("1.23E16", "1E24").
    if (scaled >= 10000) {
        const int exponent = exponentOf(rounded);
        QString mantissa = QString::number(rounded / powerOfTen(exponent), 'f', 2);
        while (mantissa.endsWith(QLatin1Char('0')))
            mantissa.chop(1);
        if (mantissa.endsWith(QLatin1Char('.')))
            mantissa.chop(1);
        return sign + mantissa + QLatin1Char('E') + QString::number(exponent);
    }
    // Above the trillions the T form grows as a plain whole number up to there (1230T).
    if (scaled >= 1000)
        digits = QString::number(std::round(scaled), 'f', 0);
    return sign + digits + QLatin1String(suffixes[group]);
}

QString dayPattern(const QDate& date, const QString& pattern) {
    return appLocale().toString(date, pattern);
}

} // namespace

QString Fmt::money(double amount, const QString& currency) {
    QString number;
    if (!std::isfinite(amount) || std::fabs(amount) >= kLargest) {
        number = whole(amount);
    } else {
        // The cents of the amount as written in decimals: 1.005 shows 1.01.
        const auto cents = static_cast<qint64>(amounts::decimalUnits(amount, 2));
        number = cents % 100 != 0 ? withCents(cents) : appLocale().toString(cents / 100);
    }
    return currency + QLatin1Char(' ') + number;
}

QString Fmt::moneyCompact(double amount, const QString& currency) {
    if (std::isfinite(amount) && std::fabs(amount) >= 100000)
        return currency + QLatin1Char(' ') + compactForm(amount);
    return money(amount, currency);
}

QString Fmt::compact(double number) {
    if (std::isfinite(number) && std::fabs(number) >= 10000)
        return compactForm(number);
    return whole(number);
}

QString Fmt::count(double number) {
    return whole(number);
}

QString Fmt::initials(const QString& name) {
    // Any white space, not only ASCII's: a name may hold a no-break or an ideographic space.
    static const QRegularExpression blanks(QStringLiteral("\\s+"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    const QStringList pieces = name.trimmed().split(blanks, Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return QStringLiteral("?");
    // The first character, keeping a surrogate pair whole.
    const auto first = [](const QString& piece) {
        const int length = piece.size() > 1 && piece.at(0).isHighSurrogate() ? 2 : 1;
        return piece.left(length);
    };
    QString letters = first(pieces.first());
    if (pieces.size() > 1)
        letters += first(pieces.last());
    return letters.toUpper();
}

QString Fmt::date(const QDate& date) {
    return dayPattern(date, QStringLiteral("d MMM yyyy"));
}

QString Fmt::date(const QDateTime& dateTime) {
    return date(dateTime.date());
}

QString Fmt::dateTime(const QDateTime& dateTime) {
    return appLocale().toString(dateTime, QStringLiteral("d MMM yyyy, HH:mm"));
}

QString Fmt::shortDate(const QDate& date) {
    return dayPattern(date, QStringLiteral("d MMM"));
}

QString Fmt::shortDate(const QDateTime& dateTime) {
    return shortDate(dateTime.date());
}

QString Fmt::relativeDay(const QDate& date, const Clock& clock) {
    const QDate today = clock.today();
    const qint64 n = date.daysTo(today);
    if (n == 0)
        return QStringLiteral("Today");
    if (n == 1)
        return QStringLiteral("Yesterday");
    if (n >= 2 && n <= 6)
        return dayPattern(date, QStringLiteral("dddd"));
    if (date.year() == today.year())
        return dayPattern(date, QStringLiteral("ddd, d MMM"));
    return Fmt::date(date);
}

QString Fmt::relativeDay(const QDateTime& dateTime, const Clock& clock) {
    return relativeDay(dateTime.date(), clock);
}

QString Fmt::untilDay(const QDate& date, const Clock& clock) {
    const qint64 n = clock.today().daysTo(date);
    if (n == 0)
        return QStringLiteral("Today");
    if (n == 1)
        return QStringLiteral("Tomorrow");
    if (n < 0)
        return QString::number(-n) + QStringLiteral(" days ago");
    return QStringLiteral("In ") + QString::number(n) + QStringLiteral(" days");
}

QString Fmt::untilDay(const QDateTime& dateTime, const Clock& clock) {
    return untilDay(dateTime.date(), clock);
}

QString Fmt::greeting(const Clock& clock) {
    const int hour = clock.now().time().hour();
    if (hour < 12)
        return QStringLiteral("Good morning");
    if (hour > 16)
        return QStringLiteral("Good evening");
    return QStringLiteral("Good afternoon");
}

QString Fmt::phone(const std::optional<QString>& phone) {
    if (!phone || phone->isEmpty())
        return {};
    QString digits;
    for (const QChar c : *phone)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    if (digits.size() == 12 && digits.startsWith(QLatin1String("254")))
        return QStringLiteral("+254 ") + digits.mid(3, 3) + QLatin1Char(' ') + digits.mid(6, 3) +
               QLatin1Char(' ') + digits.mid(9, 3);
    return *phone;
}

QString Fmt::ordinal(qint64 number) {
    // 11, 12 and 13 (and 111, 212 ...) take "th" whatever their last digit.
    const qint64 last = number < 0 ? -(number % 10) : number % 10;
    const qint64 lastTwo = number < 0 ? -(number % 100) : number % 100;
    QString suffix = QStringLiteral("th");
    if (lastTwo < 11 || lastTwo > 13) {
        if (last == 1)
            suffix = QStringLiteral("st");
        else if (last == 2)
            suffix = QStringLiteral("nd");
        else if (last == 3)
            suffix = QStringLiteral("rd");
    }
    return QString::number(number) + suffix;
}

} // namespace vorimo
