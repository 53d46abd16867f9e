/*
 * Formats an amount with the currency the provider holds at the moment of the call.
 */
#include "ui/state/MoneyRef.h"

#include "data/util/Fmt.h"
#include "session/providers/CurrencyProvider.h"
#include "ui/state/ViewRef.h"

namespace vorimo {

QString money(const ViewRef& ref, double amount) {
    return Fmt::money(amount, ref.read(currencyProvider));
}

} // namespace vorimo
