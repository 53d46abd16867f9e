#include "data/util/JsonParse.h"

#include <cstring>
#include <string>
#include <vector>

namespace vorimo {
namespace {

// The library's own tree builder, with its errors kept instead of thrown: a number past a
// double's range arrives here as out_of_range, which would otherwise escape as no parse error at all.
class PositionedBuilder final : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    explicit PositionedBuilder(Json& into)
        : json_sax_dom_parser(into, false) {}

    // The parser calls these of the type it is given: each keeps the member being read, so that an
    // overflow can name it.
    bool start_object(std::size_t elements) {
        m_members.emplace_back();
        return json_sax_dom_parser::start_object(elements);
    }
    bool key(string_t& name) {
        m_members.back() = name;
        return json_sax_dom_parser::key(name);
    }
    bool end_object() {
        m_members.pop_back();
        return json_sax_dom_parser::end_object();
    }
    bool start_array(std::size_t elements) {
        // An element of a list is named by the list.
        m_members.push_back(m_members.empty() ? std::string() : m_members.back());
        return json_sax_dom_parser::start_array(elements);
    }
    bool end_array() {
        m_members.pop_back();
        return json_sax_dom_parser::end_array();
    }

    bool parse_error(std::size_t position, const std::string& lastToken,
                     const nlohmann::detail::exception& e) {
        // A number that overflows is read whole before it is refused: point at its first byte.
        m_overflow = dynamic_cast<const Json::out_of_range*>(&e) != nullptr;
        m_byte = m_overflow && position >= lastToken.size() ? position - lastToken.size() + 1 : position;
        if (m_overflow && !m_members.empty())
            m_member = m_members.back();
        m_what = e.what();
        return false;
    }

    std::size_t byte() const noexcept { return m_byte; }
    const std::string& what() const noexcept { return m_what; }
    bool overflow() const noexcept { return m_overflow; }
    const std::string& member() const noexcept { return m_member; }

private:
    std::vector<std::string> m_members; // one per open object or list
    std::size_t m_byte = 0;
    bool m_overflow = false;
    std::string m_member;
    std::string m_what;
};

// A byte that may stand right before a value, blanks aside: the start of the text, or after a
// member's name, a comma or an opening bracket.
bool opensValue(std::string_view text, std::size_t at) {
    while (at > 0) {
        const char c = text[at - 1];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            --at;
            continue;
        }
        return c == ':' || c == ',' || c == '[';
    }
    return true;
}

// A byte that may stand right after a value: the end of the text, a blank, a comma or a closing
// bracket.
bool closesValue(std::string_view text, std::size_t at) {
    if (at >= text.size())
        return true;
    const char c = text[at];
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',' || c == ']' || c == '}';
}

} // namespace

std::string JsonParse::nonFiniteWordsAsOverflows(std::string_view utf8) {
    struct Word {
        std::string_view text;
        std::string_view number;
    };
    static constexpr Word kWords[] = {{"NaN", "1e999"}, {"Infinity", "1e999"}, {"-Infinity", "-1e999"}};
    std::string out;
    out.reserve(utf8.size());
    bool inText = false;
    for (std::size_t i = 0; i < utf8.size();) {
        const char c = utf8[i];
        if (inText) {
            out.push_back(c);
            if (c == '\\' && i + 1 < utf8.size())
                out.push_back(utf8[++i]); // the escaped character, a quote or a backslash included
            else if (c == '"')
                inText = false;
            ++i;
            continue;
        }
        if (c == '"')
            inText = true;
        bool written = false;
        if (c == 'N' || c == 'I' || c == '-')
            for (const Word& word : kWords)
                if (utf8.substr(i, word.text.size()) == word.text && opensValue(utf8, i) &&
                    closesValue(utf8, i + word.text.size())) {
                    out.append(word.number);
                    i += word.text.size();
                    written = true;
                    break;
                }
        if (!written) {
            out.push_back(c);
            ++i;
        }
    }
    return out;
}

Json JsonParse::parseNonFiniteAsOverflow(std::string_view utf8) {
    return parse(nonFiniteWordsAsOverflows(utf8));
}

bool JsonParse::withinDepth(std::string_view utf8) {
    int depth = 0;
    bool inText = false;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if (inText) {
            if (c == '\\')
                ++i; // the escaped character, a quote or a backslash included
            else if (c == '"')
                inText = false;
        } else if (c == '"') {
            inText = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth)
                return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

Json JsonParse::parse(std::string_view utf8) {
    if (!withinDepth(utf8))
        throw JsonParseError("JSON nested deeper than " + std::to_string(kMaxDepth) + " levels", true);
    // The library takes a NUL byte for the end of the text, so "{} and more" behind one would be
    // read as "{}". A raw NUL has no place in JSON (inside a text it must be escaped): the text is
    // read up to it, so that an error before it is told as such, and the NUL is an error itself.
    const char* nul = static_cast<const char*>(std::memchr(utf8.data(), '\0', utf8.size()));
    const std::string_view before = nul ? utf8.substr(0, std::size_t(nul - utf8.data())) : utf8;
    Json value;
    PositionedBuilder builder(value);
    if (!Json::sax_parse(before.begin(), before.end(), &builder))
        throw JsonParseError(builder.what(), false,
                             nul && builder.byte() > before.size() ? before.size() + 1 : builder.byte(),
                             builder.overflow(), builder.member());
    if (nul)
        throw JsonParseError("syntax error at byte " + std::to_string(before.size() + 1) + ": a NUL byte",
                             false, before.size() + 1);
    return value;
}

Json JsonParse::parse(const QByteArray& utf8) {
    return parse(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

Json JsonParse::parse(const QString& text) {
    return parse(text.toUtf8());
}

std::optional<Json> JsonParse::tryParse(std::string_view utf8) {
    try {
        return parse(utf8);
    } catch (const JsonParseError&) {
        return std::nullopt;
    }
}

std::optional<Json> JsonParse::tryParse(const QByteArray& utf8) {
    return tryParse(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

std::optional<Json> JsonParse::tryParse(const QString& text) {
    return tryParse(text.toUtf8());
}

} // namespace vorimo
