#pragma once

#include <QList>
#include <QMetaType>
#include <QPointF>
#include <QString>

#include <optional>

// The value types test tables carry in a column (QTest::addColumn) that Qt declares no metatype
// for, declared once for every test file of a program: a second declaration of one in the same
// unity batch does not compile.
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(QList<QPointF>)
