#pragma once

#include <string_view>

namespace vorimo {

// The code point of a Material icon by its ligature name ("check_circle"); 0 for an unknown name.
char32_t iconCodepoint(std::string_view name);

} // namespace vorimo
