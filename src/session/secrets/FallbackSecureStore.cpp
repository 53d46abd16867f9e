/*
 * Tries each operation on the keychain and repeats it on the memory store when fallsBack allows
 * it. The mode leaves Unknown once and then stays: for Keychain after a call that succeeds, for
 * Memory after one that finds no keychain. In Memory mode the keychain is not asked again.
 */
#include "session/secrets/FallbackSecureStore.h"

#include <QtDebug>

namespace vorimo {

FallbackSecureStore::FallbackSecureStore(std::shared_ptr<SecureStore> keychain)
    : m_keychain(std::move(keychain)) {}

bool FallbackSecureStore::fallsBack(const SecureStoreError& error) {
    // Once the keychain has worked, even an unavailable error is passed on, since memory would
    // lack the entries stored there.
    if (!error.unavailable() || m_mode == Mode::Keychain) {
        if (!m_failureTold) {
            m_failureTold = true;
            qCritical("The keychain failed (%s); what it should keep is not kept.", error.what());
        }
        return false;
    }
    // A call that was in flight when another one set Memory falls back as well, without a second
    // warning.
    if (m_mode == Mode::Unknown) {
        m_mode = Mode::Memory;
        qWarning("No keychain is available (%s); the session is kept in memory for this run only.",
                 error.what());
    }
    return true;
}

// Each operation tries the keychain until it is known to be missing.

QCoro::Task<std::optional<QString>> FallbackSecureStore::read(QString key) {
    if (m_mode != Mode::Memory) {
        try {
            auto value = co_await m_keychain->read(key);
            if (m_mode == Mode::Unknown)
                m_mode = Mode::Keychain;
            co_return value;
        } catch (const SecureStoreError& error) {
            if (!fallsBack(error))
                throw;
        }
    }
    co_return co_await m_memory.read(key);
}

QCoro::Task<> FallbackSecureStore::write(QString key, QString value) {
    if (m_mode != Mode::Memory) {
        try {
            // Key and value are passed as copies, not moved, because the memory write below may
            // need them again.
            co_await m_keychain->write(key, value);
            if (m_mode == Mode::Unknown)
                m_mode = Mode::Keychain;
            co_return;
        } catch (const SecureStoreError& error) {
            if (!fallsBack(error))
                throw;
        }
    }
    co_await m_memory.write(key, value);
}

QCoro::Task<> FallbackSecureStore::remove(QString key) {
    if (m_mode != Mode::Memory) {
        try {
            co_await m_keychain->remove(key);
            if (m_mode == Mode::Unknown)
                m_mode = Mode::Keychain;
            co_return;
        } catch (const SecureStoreError& error) {
            if (!fallsBack(error))
                throw;
        }
    }
    co_await m_memory.remove(key);
}

} // namespace vorimo
