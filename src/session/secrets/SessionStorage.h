#pragma once

#include "session/secrets/SecureStore.h"
#include "session/secrets/Session.h"
#include "session/state/ProviderContainer.h"

#include <QCoroTask>

#include <memory>
#include <optional>

namespace vorimo {

// Reads, writes and clears the signed-in session in the secure store, under "lumeko_token",
// "lumeko_user" and "lumeko_local_tenant". A local session never stores its (empty) token.
class SessionStorage final {
public:
    explicit SessionStorage(std::shared_ptr<SecureStore> store);

    // The stored session, or none. A store that fails while reading gives none, after an
    // attempt to clear what is there.
    QCoro::Task<std::optional<Session>> read();
    // Replaces the stored session; a failed write reaches the caller after the old one is gone.
    QCoro::Task<> write(Session session);
    // Deletes every key; a key that fails to delete does not stop the others.
    QCoro::Task<> clear();

    static const QString kTokenKey;
    static const QString kUserKey;
    static const QString kLocalTenantKey;

private:
    std::shared_ptr<SecureStore> m_store;
};

// One SessionStorage over secureStoreProvider.
extern const Provider<std::shared_ptr<SessionStorage>> sessionStorageProvider;

} // namespace vorimo
