/*
 * Keeps the published connection in step with the open store. A change of store resets the state
 * to none and schedules a load; disconnect and resume change the stored copy first and publish
 * only if their group is still open. The static save and forget touch storage alone, which lets a
 * sign-in store a connection before its group is opened.
 */
#include "session/auth/CoreConnectionController.h"

#include "data/errors/ApiException.h"
#include "data/groups/LocalChamas.h"
#include "session/auth/AuthController.h"
#include "session/auth/SessionProviders.h"
#include "session/net/ApiClient.h"
#include "session/providers/ServerUrlProvider.h"
#include "session/reporting/DetachedTask.h"
#include "session/secrets/SecureStoreProvider.h"
#include "session/server/ApiChamaRepository.h"

namespace vorimo {

const NotifierProvider<CoreConnectionController> coreConnectionProvider;

std::optional<CoreConnection> CoreConnectionController::build() {
    // If group A opens as generation 1 and group B as 2, A's late load still carries 1 and is
    // dropped.
    const std::uint64_t generation = ++m_generation;
    if (const std::shared_ptr<ChamaStore> store = ref().watch(localStoreProvider)) {
        const QString tenant = store->tenant();
        // load never throws; the notifier outlives it while mounted.
        ref().schedule([this, tenant, generation] { startDetached(load(tenant, generation)); });
    }
    // Starting from none keeps the previous group's connection from showing while the new one
    // loads.
    return std::nullopt;
}

QString CoreConnectionController::key(const QString& tenant) {
    return QStringLiteral("lumeko_core_") + tenant;
}

QCoro::Task<> CoreConnectionController::save(std::shared_ptr<SecureStore> store, QString tenant,
                                             CoreConnection connection) {
    co_await store->write(key(tenant), connection.toText());
}

QCoro::Task<> CoreConnectionController::forget(std::shared_ptr<SecureStore> store, QString tenant) {
    co_await store->remove(key(tenant));
}

QCoro::Task<> CoreConnectionController::disconnect(QString tenant) {
    co_await forget(secureStore(), tenant);
    if (mounted() && openTenant() == tenant) {
        // A load that read the key before it was deleted would otherwise publish the forgotten
        // connection again.
        ++m_generation;
        setState(std::nullopt);
    }
}

QCoro::Task<> CoreConnectionController::resume(QString password) {
    const std::shared_ptr<ChamaStore> store = ref().read(localStoreProvider);
    const AuthState auth = ref().read(authControllerProvider);
    const SignedIn* signedIn = auth.signedIn();
    if (!store || !signedIn)
        throw ApiException(QStringLiteral("Sign in first."));
    const QString tenant = store->tenant();
    const QString user = signedIn->session.user;
    const QString login = serverEmail(user, tenant);
    const QString serverUrl = ref().read(serverUrlProvider);
    const std::shared_ptr<SecureStore> secure = secureStore();

    // Nothing is written before the server accepts the password. The store and tenant were taken
    // before this wait, so the writes below reach the group the call began on even if another is
    // open by now.
    const SignInResult answer =
        co_await ApiChamaRepository::login(createApiClient(serverUrl), login, password);
    LocalChamas::setPassword(*store, user, password);
    const CoreConnection connection{serverUrl, answer.me.userName.isEmpty() ? login : answer.me.userName,
                                    answer.token, answer.me.canImportData()};
    co_await save(secure, tenant, connection);
    if (mounted() && openTenant() == tenant) {
        ++m_generation;
        setState(connection);
    }
}

QCoro::Task<> CoreConnectionController::load(QString tenant, std::uint64_t generation) {
    std::optional<CoreConnection> connection;
    try {
        // Inside the try, so a secure store that cannot be had also ends as no connection.
        const std::shared_ptr<SecureStore> secure = secureStore();
        connection = CoreConnection::fromJson(co_await secure->read(key(tenant)));
    } catch (...) {
        connection.reset(); // an unreadable connection is simply none
    }
    // The tenant alone would not do: a resume on the same group raises the generation, and an
    // older load must not replace its new connection.
    if (mounted() && generation == m_generation && openTenant() == tenant)
        setState(std::move(connection));
}

std::optional<QString> CoreConnectionController::openTenant() const {
    if (const std::shared_ptr<ChamaStore> store = ref().read(localStoreProvider))
        return store->tenant();
    return std::nullopt;
}

std::shared_ptr<SecureStore> CoreConnectionController::secureStore() const {
    return ref().read(secureStoreProvider);
}

} // namespace vorimo
