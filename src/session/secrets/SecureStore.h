#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>
#include <stdexcept>

namespace vorimo {

// A failure of the secure store. unavailable() marks "no keychain answers here at all" (no
// backend, no session bus) as opposed to a keychain that answered with an error.
class SecureStoreError final : public std::runtime_error {
public:
    SecureStoreError(const std::string& message, bool unavailable)
        : std::runtime_error(message)
        , m_unavailable(unavailable) {}
    bool unavailable() const noexcept { return m_unavailable; }

private:
    bool m_unavailable;
};

// The platform's protected key-value store for secrets (the session, the core connections).
// A missing key is absent, never a failure; deleting a missing key succeeds. Failures throw
// SecureStoreError.
class SecureStore {
public:
    virtual ~SecureStore() = default;

    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    virtual QCoro::Task<> remove(QString key) = 0;
};

} // namespace vorimo
