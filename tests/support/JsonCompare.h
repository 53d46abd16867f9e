#pragma once

#include "data/util/Json.h"

#include <QByteArray>
#include <QString>

namespace vorimo::test {

// A document from the JSON text a test writes out: J(R"({"a": 1})").
inline Json J(const char* text) {
    return Json::parse(text);
}
inline Json J(const QByteArray& text) {
    return Json::parse(text.toStdString());
}

// A document's compact text: what a test compares, as Json values do not QCOMPARE.
inline QString dumped(const Json& json) {
    return QString::fromStdString(json.dump());
}

} // namespace vorimo::test
