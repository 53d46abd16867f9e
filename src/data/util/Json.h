#pragma once

#include <nlohmann/json.hpp>

namespace vorimo {

// Every JSON document of the program: insertion-ordered, so key order survives a round trip
// and lenient key lookup can walk entries in the order the sender wrote them.
using Json = nlohmann::ordered_json;

} // namespace vorimo
