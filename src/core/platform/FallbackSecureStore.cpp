/*
 * Keeps secrets in the keychain, or in memory when the very first use shows that there is no
 * keychain. Each operation goes through attempt, which runs it on the store that m_mode selects.
 * The mode leaves Unknown once, for Keychain or Memory, and does not change again.
 */
#include "core/platform/FallbackSecureStore.h"

#include <QtDebug>

namespace vorimo {

FallbackSecureStore::FallbackSecureStore(std::shared_ptr<SecureStore> keychain)
    : m_keychain(std::move(keychain)) {}

void FallbackSecureStore::fallBack(const SecureStoreError& error) {
    if (m_mode == Mode::Memory)
        return;
    m_mode = Mode::Memory;
    qWarning("No keychain is available (%s); the session is kept in memory for this run only.", error.what());
}

template <class Op> auto FallbackSecureStore::attempt(Op op) -> decltype(op(std::declval<SecureStore&>())) {
    if (m_mode != Mode::Memory) {
        try {
            // The same op can run twice, first here and then on m_memory, so it must not use up
            // its captures.
            auto result = co_await op(*m_keychain);
            if (m_mode == Mode::Unknown)
                m_mode = Mode::Keychain;
            co_return result;
        } catch (const SecureStoreError& error) {
            // After one success the keychain holds the session, so a later failure reaches the
            // caller instead of switching stores.
            if (m_mode != Mode::Unknown || !error.unavailable())
                throw;
            fallBack(error);
        }
    }
    // This await stands outside the handler because C++ allows no co_await inside a catch block.
    co_return co_await op(m_memory);
}

QCoro::Task<std::optional<QString>> FallbackSecureStore::read(QString key) {
    co_return co_await attempt([key](SecureStore& store) { return store.read(key); });
}

QCoro::Task<> FallbackSecureStore::write(QString key, QString value) {
    // The bool is a dummy: attempt stores the awaited result in a variable, which void does not
    // allow.
    co_await attempt([key, value](SecureStore& store) -> QCoro::Task<bool> {
        co_await store.write(key, value);
        co_return true;
    });
}

QCoro::Task<> FallbackSecureStore::remove(QString key) {
    co_await attempt([key](SecureStore& store) -> QCoro::Task<bool> {
        co_await store.remove(key);
        co_return true;
    });
}

} // namespace vorimo
