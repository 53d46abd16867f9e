#pragma once

#include "session/secrets/MemorySecureStore.h"

#include <memory>

namespace vorimo {

// The run-time secure store: the keychain, unless its first answer says no keychain is there.
// Then the secrets live in memory for this run only (the user signs in again next start), with
// one warning; never in plain text on disk. A keychain that answers with a failure (at once or
// later) is no missing keychain: its failures are passed on as they are, and the first of the run
// is logged as a critical error (which the error reporter sends).
class FallbackSecureStore final : public SecureStore {
public:
    explicit FallbackSecureStore(std::shared_ptr<SecureStore> keychain);

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    bool usingMemory() const { return m_mode == Mode::Memory; }

private:
    enum class Mode { Unknown, Keychain, Memory };

    // After a keychain call failed: whether to redo it in memory (no keychain has answered).
    bool fallsBack(const SecureStoreError& error);

    std::shared_ptr<SecureStore> m_keychain;
    MemorySecureStore m_memory;
    Mode m_mode = Mode::Unknown;
    bool m_failureTold = false;
};

} // namespace vorimo
