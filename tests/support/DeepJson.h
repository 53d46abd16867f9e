#pragma once

#include <QByteArray>

#include <string>

namespace vorimo::test {

// depth nested empty lists as JSON text: "[[[...]]]".
inline std::string nestedLists(int depth) {
    return std::string(std::size_t(depth), '[') + std::string(std::size_t(depth), ']');
}

// An exchange document whose one member's first name is depth nested empty lists.
inline QByteArray exchangeWithNestedName(int depth) {
    return QByteArray::fromStdString(R"({"format": "lumeko-exchange", "version": 1, "records": {"members": [)"
                                     R"({"memberNumber": "M001", "firstName": )" +
                                     nestedLists(depth) + "}]}}");
}

} // namespace vorimo::test
