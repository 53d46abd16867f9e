/*
 * Checks the client id, asks the platform for support, then awaits its sign-in and passes the
 * token on.
 */
#include "ui/platform/GoogleAuth.h"

#include "data/errors/ApiException.h"

namespace vorimo {

QCoro::Task<std::optional<QString>> GoogleAuth::idToken(std::optional<QString> clientId) {
    if (!clientId || clientId->isEmpty())
        throw ApiException(kNotSetUp);
    bool supported = false;
    try {
        supported = supportsInteractiveSignIn();
    } catch (...) {
        supported = false;
    }
    // Thrown outside the try block, since catch (...) would otherwise swallow this exception.
    if (!supported)
        throw ApiException(kUnavailable);
    QCoro::Task<std::optional<QString>> signIn = interactiveSignIn(*clientId);
    std::optional<QString> token = co_await std::move(signIn);
    co_return token;
}

} // namespace vorimo
