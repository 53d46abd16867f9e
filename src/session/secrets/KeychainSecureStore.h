#pragma once

#include "session/secrets/SecureStore.h"

namespace vorimo {

// The secure store over QtKeychain: Credential Manager on Windows, Secret Service on Linux.
// All entries live under one service name; QtKeychain's plain-text fallback is never used.
class KeychainSecureStore final : public SecureStore {
public:
    explicit KeychainSecureStore(QString service = defaultService());

    static QString defaultService() { return QStringLiteral("Vorimo"); }

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

private:
    QString m_service;
};

} // namespace vorimo
