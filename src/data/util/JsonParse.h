#pragma once

#include "data/util/Json.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace vorimo {

// A text that is no JSON document the program reads: a syntax error (a raw NUL byte and a number
// past a double's range included), or nesting deeper than JsonParse::kMaxDepth.
class JsonParseError : public std::runtime_error {
public:
    JsonParseError(const std::string& what, bool tooDeep, std::size_t byte = 0, bool numberOverflow = false,
                   std::string member = {})
        : std::runtime_error(what)
        , m_tooDeep(tooDeep)
        , m_byte(byte)
        , m_numberOverflow(numberOverflow)
        , m_member(std::move(member)) {}
    bool tooDeep() const noexcept { return m_tooDeep; }
    // For a syntax error, the position of the last byte read, from 1 (0 when unknown or too deep);
    // for a NUL byte, that byte; for a number past a double's range, the number's first byte.
    std::size_t byte() const noexcept { return m_byte; }
    // Whether the error is a number past a double's range, and the name of the member it is the
    // value of (of the list it stands in, within a list; empty outside any object).
    bool numberOverflow() const noexcept { return m_numberOverflow; }
    const std::string& member() const noexcept { return m_member; }

private:
    bool m_tooDeep;
    std::size_t m_byte;
    bool m_numberOverflow;
    std::string m_member;
};

// The one way a JSON text from outside (a file, a seed, a server's answer, a stored setting)
// becomes a value. The JSON library copies, compares and writes values recursively, so a value
// nested a hundred thousand lists deep would overflow the stack long after it was read; the depth
// is therefore checked before the text is parsed.
class JsonParse final {
public:
    // Far above any document of the program (an exchange file is five levels deep, a server's
    // answer under ten) and far below what the recursive parts of the library need of the smallest
    // stack the program runs on.
    static constexpr int kMaxDepth = 64;

    // The value of a UTF-8 text; throws JsonParseError.
    static Json parse(std::string_view utf8);
    static Json parse(const QByteArray& utf8);
    static Json parse(const QString& text);
    // The same, none on any failure.
    static std::optional<Json> tryParse(std::string_view utf8);
    static std::optional<Json> tryParse(const QByteArray& utf8);
    static std::optional<Json> tryParse(const QString& text);

    // Common JSON writers put a figure JSON has no number for as a bare word: NaN, Infinity or
    // -Infinity. parse() refuses such a word as a syntax error; this reads it as a number past a
    // double's range (numberOverflow(), naming its member), as it reads 1e400. Only a word that
    // stands as a value outside texts counts; byte positions count in the text with each such
    // word written as that number (see nonFiniteWordsAsOverflows).
    static Json parseNonFiniteAsOverflow(std::string_view utf8);
    // The text with each such word written as a number past a double's range ("1e999" or
    // "-1e999"), for a caller that reads such numbers in a way of its own.
    static std::string nonFiniteWordsAsOverflows(std::string_view utf8);

    // Whether the brackets of the text nest no deeper than kMaxDepth. Exact for valid JSON (only
    // brackets outside texts count); for anything else the parser's own check decides.
    static bool withinDepth(std::string_view utf8);
};

} // namespace vorimo
