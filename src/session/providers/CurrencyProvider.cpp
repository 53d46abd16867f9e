/*
 * Derives the currency from meProvider by watching it, so a new user recomputes it.
 */
#include "session/providers/CurrencyProvider.h"

#include "session/auth/SessionProviders.h"

namespace vorimo {

const Provider<QString> currencyProvider([](Ref& ref) {
    const std::optional<Me> me = ref.watch(meProvider);
    return me ? me->chama.currency : QStringLiteral("KES");
});

} // namespace vorimo
