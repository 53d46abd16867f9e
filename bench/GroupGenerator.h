#pragma once

#include "GroupShape.h"
#include "data/store/ChamaStore.h"

#include <QDate>
#include <QString>

namespace vorimo::bench {

// The login every benchmark operation runs as: administrator and treasurer, member M0001.
inline const QString kBenchLogin = QStringLiteral("treasurer");

// Writes a whole group of the given shape straight into an empty store, in one transaction:
// settings, lookup values, logins and every record kind, with a history that ends on `today`.
// The same shape and day always give the same rows.
void generateGroup(ChamaStore& store, const GroupShape& shape, const QDate& today);

} // namespace vorimo::bench
