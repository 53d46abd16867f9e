#pragma once

#include <QMetaType>
#include <QString>

#include <optional>

// The optional values test tables carry in a column (QTest::addColumn), declared once for every
// test file of a program: a second declaration in the same unity batch does not compile.
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(std::optional<QString>)
