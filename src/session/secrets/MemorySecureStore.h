#pragma once

#include "session/secrets/SecureStore.h"

#include <map>

namespace vorimo {

// A secure store that lives in memory for one run: the test double, and the run-time stand-in
// where no keychain answers.
class MemorySecureStore final : public SecureStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    // What is stored now, for assertions.
    const std::map<QString, QString>& entries() const { return m_entries; }

private:
    std::map<QString, QString> m_entries;
};

} // namespace vorimo
