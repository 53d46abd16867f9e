/*
 * Logs each call, then either throws the configured failure or passes the call on to the memory
 * store inside.
 */
#include "session/secrets/FailingSecureStore.h"

namespace vorimo {

void FailingSecureStore::maybeFail(Operation operation, const QString& key) const {
    // An empty key set means every key. With a mask of Write | Remove (6), a Read (1) gives 6 & 1
    // = 0 and passes.
    if ((m_failing & operation) && (m_keys.isEmpty() || m_keys.contains(key)))
        throw SecureStoreError("secure store failure on " + key.toStdString(), m_unavailable);
}

QCoro::Task<std::optional<QString>> FailingSecureStore::read(QString key) {
    m_calls << QStringLiteral("read ") + key;
    maybeFail(Read, key);
    co_return co_await m_inner.read(key);
}

QCoro::Task<> FailingSecureStore::write(QString key, QString value) {
    m_calls << QStringLiteral("write ") + key;
    maybeFail(Write, key);
    co_await m_inner.write(key, value);
}

QCoro::Task<> FailingSecureStore::remove(QString key) {
    m_calls << QStringLiteral("remove ") + key;
    maybeFail(Remove, key);
    co_await m_inner.remove(key);
}

} // namespace vorimo
