#pragma once

#include "session/auth/CoreConnection.h"
#include "session/secrets/SecureStore.h"
#include "session/state/ProviderContainer.h"

#include <QCoroTask>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace vorimo {

// Holds the core connection of the group that is open now (the store of a local session), or
// none. It loads the group's stored connection each time the open store changes. Every operation
// that forgets a connection names the group it belongs to, so work that ends after the user
// switched groups cannot forget another group's connection.
class CoreConnectionController final : public Notifier<std::optional<CoreConnection>> {
public:
    // None at first; with a store open, that group's connection is loaded right after.
    std::optional<CoreConnection> build() override;

    // The secure-store key of a group's connection: "lumeko_core_" and the tenant.
    static QString key(const QString& tenant);
    // Writes the connection under the tenant's key; returns once it is written.
    static QCoro::Task<> save(std::shared_ptr<SecureStore> store, QString tenant, CoreConnection connection);
    // Deletes the tenant's key.
    static QCoro::Task<> forget(std::shared_ptr<SecureStore> store, QString tenant);

    // Forgets the tenant's connection (its session ended); the state becomes none only while that
    // group is still the open one.
    QCoro::Task<> disconnect(QString tenant);
    // Signs the local user in on the server again with the password, makes it the local password,
    // and stores and publishes the new connection. Fails with ApiException "Sign in first."
    // without an open local group; the server's failures pass on, and then nothing is written.
    QCoro::Task<> resume(QString password);

private:
    QCoro::Task<> load(QString tenant, std::uint64_t generation);
    // The tenant of the open store, or none.
    std::optional<QString> openTenant() const;
    std::shared_ptr<SecureStore> secureStore() const;

    // Counts the changes of the state's owner (a new open store, a disconnect, a resume), so a
    // load that was overtaken by one of them is dropped.
    std::uint64_t m_generation = 0;
};

// Lives for the whole run.
extern const NotifierProvider<CoreConnectionController> coreConnectionProvider;

} // namespace vorimo
