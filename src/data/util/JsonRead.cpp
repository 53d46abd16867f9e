/*
 * Typed, non-throwing reads of one decoded JSON object. A read first looks its key up in value(),
 * which hands back a pointer into the document, then converts what it found, and falls back to the
 * caller's default or to none when either step fails. Numbers are converted directly; other values
 * that may still hold a number or a date are turned into text by textForm and pass through the
 * same parsers as plain text, so 12 and "12" read alike. The object is only borrowed and never
 * changed, so reads may come in any order.
 */
#include "data/util/JsonRead.h"

#include "data/util/JsonText.h"
#include "data/util/NumberText.h"

#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace vorimo {
namespace {

// Every byte of a multi-byte UTF-8 character is 0x80 or above, so one such byte sends the name to
// the slower Unicode lower-casing. The cast matters where char is signed: there those bytes would
// compare as negative and pass for ASCII.
bool isAsciiName(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The whole key lower-cased, not only A to Z ("Ämount" gives "ämount").
std::string lowered(std::string_view key) {
    if (!isAsciiName(key))
        return QString::fromUtf8(key.data(), qsizetype(key.size())).toLower().toStdString();
    std::string out(key);
    for (char& c : out)
        c = asciiLower(c);
    return out;
}

// Whether the key, lower-cased, equals the lower-cased `wanted`; an ASCII key without a copy.
bool lowersTo(std::string_view key, const std::string& wanted) {
    // The length test below holds only for ASCII keys. Other letters can change their byte length
    // when lower-cased: the Kelvin sign takes three bytes and becomes a one-byte "k", so such a
    // key is lowered whole before it is compared.
    if (!isAsciiName(key))
        return lowered(key) == wanted;
    if (key.size() != wanted.size())
        return false;
    for (std::size_t i = 0; i < key.size(); ++i)
        if (asciiLower(key[i]) != wanted[i])
            return false;
    return true;
}

// A double inside the range a qint64 can hold, truncated toward zero; else none.
std::optional<qint64> truncated(double v) {
    if (!std::isfinite(v))
        return std::nullopt;
    // Truncating drops the fraction on either side of zero: 12.9 gives 12 and -12.9 gives -12. The
    // range test must come before the cast, because converting a double that does not fit is
    // undefined behaviour. The lower bound itself, -2^63, fits and is let through.
    const double t = std::trunc(v);
    // 2^63 is exactly representable; anything at or past it does not fit.
    if (t >= 9223372036854775808.0 || t < -9223372036854775808.0)
        return std::nullopt;
    return static_cast<qint64>(t);
}

// A float is truncated, but a text must be a whole number: 12.5 gives 12, while "12.5" gives none
// because parseInteger stops at the point. Lists and objects also go through their text form and
// fail at the opening bracket.
std::optional<qint64> integerOf(const Json& v) {
    if (v.is_number_integer()) {
        // is_number_integer() is true for unsigned values too, so they are singled out here. Above
        // 2^63 - 1 they give none instead of wrapping to a negative number.
        if (v.is_number_unsigned()) {
            const auto u = v.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()))
                return std::nullopt;
            return static_cast<qint64>(u);
        }
        return v.get<std::int64_t>();
    }
    if (v.is_number_float())
        return truncated(v.get<double>());
    if (v.is_null() || v.is_boolean())
        return std::nullopt;
    return JsonRead::parseInteger(JsonRead::textForm(v));
}

// A text such as "12.5" is read as a number. Booleans, lists and objects need no case of their
// own: their text forms, such as "true" or "[1]", are no decimal number and give none.
std::optional<double> numberOf(const Json& v) {
    if (v.is_number()) {
        const double d = v.get<double>();
        if (!std::isfinite(d))
            return std::nullopt;
        return d;
    }
    if (v.is_null())
        return std::nullopt;
    return JsonRead::parseNumber(JsonRead::textForm(v));
}

} // namespace

const Json* JsonRead::value(std::string_view key) const {
    // Only an object's iterators have keys: it.key() in the walk below would throw on a list, so
    // anything but an object leaves here.
    if (!m_obj->is_object())
        return nullptr;
    const auto exact = m_obj->find(key);
    if (exact != m_obj->end())
        return &*exact;
    // The walk runs only when the exact key is missing, and the wanted key is lowered once for all
    // entries. With "Amount" and "AMOUNT" both present, a search for "amount" gives whichever
    // stands first.
    const std::string wanted = lowered(key);
    for (auto it = m_obj->begin(); it != m_obj->end(); ++it)
        if (lowersTo(it.key(), wanted))
            return &it.value();
    return nullptr;
}

QString JsonRead::textForm(const Json& v) {
    if (v.is_string())
        return QString::fromStdString(v.get<std::string>());
    if (v.is_boolean())
        return v.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    if (v.is_null())
        return QStringLiteral("null");
    // Unsigned has to be asked before integer, which is true for both: a value above 2^63 - 1
    // would otherwise be printed as a negative number.
    if (v.is_number_unsigned())
        return QString::number(v.get<std::uint64_t>());
    if (v.is_number_integer())
        return QString::number(v.get<std::int64_t>());
    if (v.is_number_float())
        return NumberText::of(v.get<double>());
    return QString::fromStdString(JsonText::write(v));
}

// The sign and the 0x prefix are cut off first, in that order, so "-0x10" gives -16 and "0x-10"
// gives none. What is left is read as an unsigned magnitude and checked against the signed range
// at the end.
std::optional<qint64> JsonRead::parseInteger(const QString& text) {
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool negative = false;
    if (t.startsWith(QLatin1Char('+')) || t.startsWith(QLatin1Char('-'))) {
        negative = t.startsWith(QLatin1Char('-'));
        t = t.mid(1);
    }
    int base = 10;
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        t = t.mid(2);
    }
    if (t.isEmpty())
        return std::nullopt;
    // Checking each character keeps out what toULongLong might accept by itself, such as a second
    // sign or prefix: "--5" and "0x0x10" give none.
    for (const QChar c : t) {
        const bool ok = base == 10 ? c.isDigit() && c.unicode() < 128
                                   : (c.isDigit() && c.unicode() < 128) ||
                                         (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'));
        if (!ok)
            return std::nullopt;
    }
    bool ok = false;
    const qulonglong magnitude = t.toULongLong(&ok, base);
    if (!ok)
        return std::nullopt;
    // The negative side reaches one further, to 2^63. That magnitude has no positive qint64, so it
    // is answered with the minimum directly instead of being cast and negated.
    const qulonglong limit = static_cast<qulonglong>(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0);
    if (magnitude > limit)
        return std::nullopt;
    if (negative)
        return magnitude == limit ? std::numeric_limits<qint64>::min() : -static_cast<qint64>(magnitude);
    return static_cast<qint64>(magnitude);
}

JsonRead::NumberReading JsonRead::readNumber(const QString& text) {
    static const QRegularExpression decimal(QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)"));
    static const QRegularExpression notFinite(QStringLiteral(R"(^[+-]?(nan(\([0-9a-z_]*\))?|inf(inity)?)$)"),
                                              QRegularExpression::CaseInsensitiveOption);
    const QString t = text.trimmed();
    // The word pattern is tried only after the decimal one fails: "-inf" and "NaN" are OutOfRange,
    // while "abc", "1,000" and an empty text are None.
    if (!decimal.match(t).hasMatch())
        return {notFinite.match(t).hasMatch() ? NumberReading::Kind::OutOfRange : NumberReading::Kind::None,
                0.0};
    // The pattern admits ASCII only. from_chars: the same in every locale, and it tells a text past
    // a double's range (either way) from a number.
    QByteArray ascii = t.toLatin1();
    // from_chars takes a leading minus but no plus, so "+5" would be refused without this.
    if (ascii.startsWith('+'))
        ascii.remove(0, 1);
    double value = 0.0;
    const char* end = ascii.constData() + ascii.size();
    const auto [stop, error] = std::from_chars(ascii.constData(), end, value);
    if (error == std::errc::result_out_of_range || (error == std::errc() && !std::isfinite(value)))
        return {NumberReading::Kind::OutOfRange, 0.0};
    if (error != std::errc() || stop != end)
        return {NumberReading::Kind::None, 0.0};
    return {NumberReading::Kind::Number, value};
}

std::optional<double> JsonRead::parseNumber(const QString& text) {
    const NumberReading reading = readNumber(text);
    if (reading.kind != NumberReading::Kind::Number)
        return std::nullopt; // NaN and Infinity included: never an amount
    return reading.value;
}

std::optional<QDateTime> JsonRead::parseIsoDateTime(const QString& text) {
    // A calendar date with or without hyphens, then optionally "T" or a blank and a time of day
    // (hours, optional minutes, seconds and fraction), then optionally Z or an offset.
    static const QRegularExpression iso(
        QStringLiteral(
            R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d)(?:[T ](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,]\d+)?)?)?\s?(Z|[+-]\d\d(?::?\d\d)?)?)?$)"),
        QRegularExpression::CaseInsensitiveOption);
    // The year takes four to six digits and gives back what the month and day need: "20240305"
    // reads as 2024, 03, 05. The text is not trimmed here, so a leading blank makes it fail.
    const auto m = iso.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int year = m.captured(1).toInt();
    const int month = m.captured(2).toInt();
    const int day = m.captured(3).toInt();
    const int hour = m.captured(4).isEmpty() ? 0 : m.captured(4).toInt();
    const int minute = m.captured(5).isEmpty() ? 0 : m.captured(5).toInt();
    const int second = m.captured(6).isEmpty() ? 0 : m.captured(6).toInt();
    // Hour 24 is let through, and the addition below carries it over: 24:00 on 5 March becomes
    // 00:00 on 6 March. Seconds must be in range even though the result keeps none. The upper end
    // of the day is left to QDate, which knows the month's length and refuses 30 February.
    if (month < 1 || month > 12 || day < 1 || hour > 24 || minute > 59 || second > 59)
        return std::nullopt;
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    // The sums are done in UTC, where every day has 24 hours, so no daylight-saving change of the
    // machine's zone can shift them.
    QDateTime utcLike(date, QTime(0, 0), Qt::UTC);
    utcLike = utcLike.addSecs(hour * 3600 + minute * 60);
    const QString zone = m.captured(7);
    if (!zone.isEmpty() && zone.compare(QLatin1String("Z"), Qt::CaseInsensitive) != 0) {
        const int sign = zone.startsWith(QLatin1Char('-')) ? -1 : 1;
        const QString digits = QString(zone.mid(1)).remove(QLatin1Char(':'));
        const int offH = digits.left(2).toInt();
        const int offM = digits.size() > 2 ? digits.mid(2, 2).toInt() : 0;
        // An offset east of UTC is subtracted, and the date may change with it:
        // 2024-03-05T01:30+03:00 becomes 22:30 on 4 March. With "-0530", five and a half hours are
        // added.
        utcLike = utcLike.addSecs(-sign * (offH * 3600 + offM * 60));
    }
    // Without a zone the reading is local; with one, its UTC reading is taken as local.
    return QDateTime(utcLike.date(), QTime(utcLike.time().hour(), utcLike.time().minute()));
}

QString JsonRead::str(std::string_view key, const QString& fallback) const {
    const Json* v = value(key);
    if (!v || v->is_null())
        return fallback;
    return textForm(*v);
}

std::optional<QString> JsonRead::strOrNull(std::string_view key) const {
    const Json* v = value(key);
    if (!v || v->is_null())
        return std::nullopt;
    // Only a text of no characters gives none; one made of blanks is kept as it is.
    QString text = textForm(*v);
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

qint64 JsonRead::integer(std::string_view key, qint64 fallback) const {
    const Json* v = value(key);
    if (!v)
        return fallback;
    // A null value gives the fallback as well, since integerOf has no number for it.
    return integerOf(*v).value_or(fallback);
}

std::optional<qint64> JsonRead::intOrNull(std::string_view key) const {
    const Json* v = value(key);
    if (!v)
        return std::nullopt;
    return integerOf(*v);
}

double JsonRead::number(std::string_view key, double fallback) const {
    const Json* v = value(key);
    if (!v)
        return fallback;
    return numberOf(*v).value_or(fallback);
}

std::optional<double> JsonRead::numberOrNull(std::string_view key) const {
    const Json* v = value(key);
    if (!v)
        return std::nullopt;
    return numberOf(*v);
}

bool JsonRead::flag(std::string_view key, bool fallback) const {
    const Json* v = value(key);
    if (!v)
        return fallback;
    if (v->is_boolean())
        return v->get<bool>();
    // A text always decides: "TRUE" is true, and any other text, "1" and "yes" included, is false
    // whatever the fallback. Numbers and nulls are not interpreted and give the fallback.
    if (v->is_string())
        return QString::fromStdString(v->get<std::string>()).toLower() == QLatin1String("true");
    return fallback;
}

Json JsonRead::obj(std::string_view key) const {
    const Json* v = value(key);
    // The result is a copy, so it may outlive the document, but a JsonRead over it needs the copy
    // kept in a variable.
    if (v && v->is_object())
        return *v;
    return Json::object();
}

std::optional<Json> JsonRead::objOrNull(std::string_view key) const {
    const Json* v = value(key);
    if (v && v->is_object())
        return *v;
    return std::nullopt;
}

QStringList JsonRead::strings(std::string_view key) const {
    QStringList out;
    const Json* v = value(key);
    if (!v || !v->is_array())
        return out;
    // No element is skipped, so positions match the list: [1, null, "a"] gives "1", "null" and
    // "a".
    for (const Json& element : *v)
        out.push_back(textForm(element));
    return out;
}

std::optional<QDateTime> JsonRead::dateOrNull(std::string_view key) const {
    const Json* v = value(key);
    if (!v || v->is_null())
        return std::nullopt;
    // A bare number passes through its text form too, so 20240305 reads as 5 March 2024.
    return parseIsoDateTime(textForm(*v));
}

} // namespace vorimo
