#include "data/util/JsonParse.h"

namespace vorimo {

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
    try {
        return Json::parse(utf8.begin(), utf8.end());
    } catch (const Json::parse_error& e) {
        throw JsonParseError(e.what(), false, e.byte);
    }
}

Json JsonParse::parse(const QByteArray& utf8) {
    return parse(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

Json JsonParse::parse(const QString& text) {
    return parse(text.toUtf8());
}

std::optional<Json> JsonParse::tryParse(std::string_view utf8) {
    if (!withinDepth(utf8))
        return std::nullopt;
    Json value = Json::parse(utf8.begin(), utf8.end(), nullptr, false);
    if (value.is_discarded())
        return std::nullopt;
    return value;
}

std::optional<Json> JsonParse::tryParse(const QByteArray& utf8) {
    return tryParse(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

std::optional<Json> JsonParse::tryParse(const QString& text) {
    return tryParse(text.toUtf8());
}

} // namespace vorimo
