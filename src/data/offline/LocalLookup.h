#pragma once

#include "data/errors/ApiException.h"

#include <QList>
#include <QString>

namespace vorimo {

// Finding one of a LocalSnapshot's typed rows by its store row id.
namespace LocalLookup {

// The row with that id. Throws ApiException 404 with the message missing ("Claim not found.").
template <class R> const R& byId(const QList<R>& rows, qint64 id, const QString& missing) {
    for (const R& r : rows)
        if (r.id == id)
            return r;
    throw ApiException(missing, 404);
}

} // namespace LocalLookup
} // namespace vorimo
