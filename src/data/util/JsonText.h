#pragma once

#include "data/util/Json.h"

#include <string>

namespace vorimo {

// A JSON document as text, laid out as nlohmann's dump lays it out (keys in their order, ": " and
// one line per element when indented, "{}" and "[]" when empty), but with every floating-point
// number in its NumberText form, so a file never holds "1e+05" for 100000.0. Texts are UTF-8;
// broken UTF-8 is replaced. A NaN or infinity is written as null. Walks the document without
// recursion, so its depth is not bounded by the stack.
class JsonText final {
public:
    // indent < 0: compact, no blanks; otherwise that many blanks per level.
    static std::string write(const Json& value, int indent = -1);
};

} // namespace vorimo
