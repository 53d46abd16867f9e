#pragma once

#include "session/state/ProviderContainer.h"

#include <QString>

namespace vorimo {

// The currency code of the signed-in user's group, "KES" while nobody is signed in. Lives for
// the run and follows every sign-in, sign-out and change of user.
extern const Provider<QString> currencyProvider;

} // namespace vorimo
