#pragma once

#include "data/util/Json.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <string_view>

namespace vorimo {

// Lenient readers over one decoded JSON object. None of them throws: a missing key, a key in
// other letter case, a null or a value of the wrong type gives the reader's fallback. Every
// record is read through these, so their leniency is the wire contract with the server.
//
// Key lookup: the exact key wins (even when its value is null); otherwise the first entry whose
// lower-cased key equals the lower-cased key, in document order. Lower-casing takes every letter,
// not only A to Z.
class JsonRead {
public:
    // A non-object reads as an empty object. The reader keeps a reference: keep obj alive.
    explicit JsonRead(const Json& obj)
        : m_obj(&obj) {}

    const Json* value(std::string_view key) const; // nullptr when absent

    QString str(std::string_view key, const QString& fallback = {}) const;
    std::optional<QString> strOrNull(std::string_view key) const; // an empty text gives none
    qint64 integer(std::string_view key, qint64 fallback = 0) const;
    std::optional<qint64> intOrNull(std::string_view key) const;
    // NaN and infinities (as numbers or as text) count as unparsable: they never reach an amount.
    double number(std::string_view key, double fallback = 0.0) const;
    std::optional<double> numberOrNull(std::string_view key) const;
    bool flag(std::string_view key, bool fallback = false) const;
    Json obj(std::string_view key) const; // an empty object when absent
    std::optional<Json> objOrNull(std::string_view key) const;
    QStringList strings(std::string_view key) const;
    std::optional<QDateTime> dateOrNull(std::string_view key) const; // local, to the minute

    // Each object element of the list handed to fromJson, in order; other elements are skipped.
    template <class FromJson>
    auto list(std::string_view key, FromJson&& fromJson) const
        -> QList<decltype(fromJson(std::declval<const Json&>()))> {
        QList<decltype(fromJson(std::declval<const Json&>()))> out;
        const Json* v = value(key);
        if (!v || !v->is_array())
            return out;
        for (const Json& element : *v)
            if (element.is_object())
                out.push_back(fromJson(element));
        return out;
    }

    // Shared helpers for readers of single values.
    // The text form: a text unchanged, 12, a double as NumberText writes it (12.5, 12.0,
    // 100000.0), true/false, "null", and the compact JSON of lists and objects (written without recursion).
    static QString textForm(const Json& v);
    static std::optional<qint64> parseInteger(const QString& text); // decimal or 0x hex, blanks allowed
    static std::optional<double> parseNumber(const QString& text);  // finite only

    // How a text reads as a number: the one reading behind parseNumber, and behind every check
    // of a number from outside, so that a check never passes what the reader then takes otherwise.
    // White space of every kind around the number (QString::trimmed) is no part of it.
    struct NumberReading {
        enum class Kind {
            Number,     // a finite decimal number: value
            OutOfRange, // a number no finite double holds: past a double's range either way, an
                        // infinity, NaN
            None,       // no number at all
        };
        Kind kind = Kind::None;
        double value = 0.0;
    };
    static NumberReading readNumber(const QString& text);
    static std::optional<QDateTime> parseIsoDateTime(const QString& text); // local, to the minute

private:
    const Json* m_obj;
};

} // namespace vorimo
