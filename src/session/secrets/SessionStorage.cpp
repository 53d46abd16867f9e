/*
 * Keeps one session in the secure store as separate entries and rebuilds it from them. The entries
 * present decide its kind: user and tenant make a local session, otherwise a non-empty token makes
 * a server one. A store failure while reading clears the entries and counts as no session, whereas
 * one while writing the new entries reaches the caller.
 */
#include "session/secrets/SessionStorage.h"

#include "session/secrets/SecureStoreProvider.h"

#include <stdexcept>

namespace vorimo {

const QString SessionStorage::kTokenKey = QStringLiteral("lumeko_token");
const QString SessionStorage::kUserKey = QStringLiteral("lumeko_user");
const QString SessionStorage::kLocalTenantKey = QStringLiteral("lumeko_local_tenant");

const Provider<std::shared_ptr<SessionStorage>> sessionStorageProvider([](Ref& ref) {
    return std::make_shared<SessionStorage>(ref.watch(secureStoreProvider));
});

namespace {

// A store failure is a runtime error; a programming error (std::logic_error) passes on.
bool isStoreFailure(const std::exception_ptr& error) {
    // The order of the handlers matters: std::logic_error derives from std::exception and would
    // otherwise count as a store failure.
    try {
        std::rethrow_exception(error);
    } catch (const std::logic_error&) {
        return false;
    } catch (const std::exception&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

SessionStorage::SessionStorage(std::shared_ptr<SecureStore> store)
    : m_store(std::move(store)) {}

QCoro::Task<std::optional<Session>> SessionStorage::read() {
    std::exception_ptr failure;
    std::optional<Session> session;
    try {
        const auto user = co_await m_store->read(kUserKey);
        const auto tenant = co_await m_store->read(kLocalTenantKey);
        if (user && tenant) {
            session = Session{QString(), *user, *tenant};
        } else {
            // The user is optional here: a token "t1" without a user still gives a server session,
            // with an empty user name.
            const auto token = co_await m_store->read(kTokenKey);
            if (token && !token->isEmpty())
                session = Session{*token, user.value_or(QString()), std::nullopt};
        }
    } catch (...) {
        // Only kept here, because a handler cannot contain co_await and clear() has to be awaited.
        failure = std::current_exception();
    }
    if (failure) {
        if (!isStoreFailure(failure))
            std::rethrow_exception(failure);
        co_await clear();
        co_return std::nullopt;
    }
    co_return session;
}

QCoro::Task<> SessionStorage::write(Session session) {
    // A tenant left from a local session would make read() take a new server session for a local
    // one, so old entries go first.
    co_await clear();
    co_await m_store->write(kUserKey, session.user);
    if (session.localTenant)
        co_await m_store->write(kLocalTenantKey, *session.localTenant);
    else
        co_await m_store->write(kTokenKey, session.token);
}

QCoro::Task<> SessionStorage::clear() {
    for (const QString& key : {kTokenKey, kUserKey, kLocalTenantKey}) {
        std::exception_ptr failure;
        try {
            co_await m_store->remove(key);
        } catch (...) {
            failure = std::current_exception();
        }
        // A store failure on one key is dropped so that the remaining keys are still tried.
        if (failure && !isStoreFailure(failure))
            std::rethrow_exception(failure);
    }
}

} // namespace vorimo
