/*
 * Reads the group header from JSON; without a currency it gives KES, the same as a default-built
 * Chama.
 */
#include "data/models/Chama.h"

#include "data/util/JsonRead.h"

namespace vorimo {

Chama Chama::fromJson(const Json& object) {
    const JsonRead r(object);
    return Chama{
        .name = r.strOrNull("name"),
        .currency = r.str("currency", QStringLiteral("KES")),
        .telephone = r.strOrNull("telephone"),
    };
}

} // namespace vorimo
