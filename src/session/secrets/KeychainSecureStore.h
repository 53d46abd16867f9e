#pragma once

#include "session/secrets/SecureStore.h"

#include <qt6keychain/keychain.h>

namespace vorimo {

// The secure store over QtKeychain: Credential Manager on Windows, Secret Service on Linux.
// All entries live under one service name; QtKeychain's plain-text fallback is never used.
class KeychainSecureStore final : public SecureStore {
public:
    explicit KeychainSecureStore(QString service = defaultService());

    static QString defaultService() { return QStringLiteral("Vorimo"); }

    // The keychain behind QtKeychain: Credential Manager on Windows, the Secret Service elsewhere.
    enum class Backend { CredentialManager, SecretService };
    static Backend platformBackend();
    // Whether a failed job's error means that no keychain answers here at all (SecureStoreError's
    // unavailable: the session then lives in memory for the run) rather than a keychain that
    // answered with a failure. Credential Manager is always there, so each of its failures is
    // real; the Secret Service is reached over the session bus, and QtKeychain answers OtherError
    // when there is no bus or no service on it.
    static bool meansNoKeychain(QKeychain::Error code, Backend backend);
    // Whether the keychain can answer at all: the Secret Service cannot without a session bus,
    // and then each operation fails at once as unavailable instead of loading QtKeychain's
    // client libraries to find out (a tenth of a second or more at start).
    static bool reachable();

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

private:
    QString m_service;
};

} // namespace vorimo
