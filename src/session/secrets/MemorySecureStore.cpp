#include "session/secrets/MemorySecureStore.h"

namespace vorimo {

QCoro::Task<std::optional<QString>> MemorySecureStore::read(QString key) {
    const auto it = m_entries.find(key);
    if (it == m_entries.end())
        co_return std::nullopt;
    // A named copy: g++ 12 moves a map element named directly in co_return, emptying the entry.
    std::optional<QString> value = it->second;
    co_return value;
}

QCoro::Task<> MemorySecureStore::write(QString key, QString value) {
    m_entries.insert_or_assign(std::move(key), std::move(value));
    co_return;
}

QCoro::Task<> MemorySecureStore::remove(QString key) {
    m_entries.erase(key);
    co_return;
}

} // namespace vorimo
