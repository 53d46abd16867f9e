/*
 * Runs each read, write and delete as one QtKeychain job and turns its outcome into a result or a
 * SecureStoreError. An operation first checks reachable, then makes its job, starts it, awaits its
 * finished signal and only then looks at the job's error. Each error thrown carries the
 * unavailable mark, by which FallbackSecureStore tells a missing keychain from one that failed.
 */
#include "session/secrets/KeychainSecureStore.h"

#include <QCoroSignal>
#include <QMetaObject>

#if defined(QT_DBUS_LIB) && !defined(Q_OS_WIN)
#include <QDBusConnection>
#include <QDBusError>
#endif

#include <memory>

namespace vorimo {

namespace {

// The coroutine can resume from within the job's own finished signal, so the job may still be
// emitting when its owner goes out of scope. Deletion is therefore left to the event loop.
struct LaterDelete {
    void operator()(QKeychain::Job* job) const { job->deleteLater(); }
};

template <class J> std::unique_ptr<J, LaterDelete> makeJob(const QString& service, const QString& key) {
    std::unique_ptr<J, LaterDelete> job(new J(service));
    // The unique_ptr is the only owner: with auto-delete on, QtKeychain would schedule a deletion
    // of its own once the job has finished.
    job->setAutoDelete(false);
    job->setInsecureFallback(false); // never the plain-text store
    job->setKey(key);
    return job;
}

// Starts the job on the next event-loop turn, so its finished signal cannot fire before the
// await below is connected.
QCoro::Task<> run(QKeychain::Job* job) {
    QMetaObject::invokeMethod(job, &QKeychain::Job::start, Qt::QueuedConnection);
    co_await qCoro(job, &QKeychain::Job::finished);
}

SecureStoreError failure(const QKeychain::Job& job, const char* action) {
    return SecureStoreError(
        std::string("The keychain could not ") + action + ": " + job.errorString().toStdString(),
        KeychainSecureStore::meansNoKeychain(job.error(), KeychainSecureStore::platformBackend()));
}

// The failure of an operation the keychain cannot answer here: unavailable, as QtKeychain's own
// answer would be.
SecureStoreError unreachable(const char* action) {
    QString reason = QStringLiteral("no session bus");
#if defined(QT_DBUS_LIB) && !defined(Q_OS_WIN)
    // The bus's own message, where it has one, says more than the general reason.
    const QString busError = QDBusConnection::sessionBus().lastError().message();
    if (!busError.isEmpty())
        reason = busError;
#endif
    return SecureStoreError(std::string("The keychain could not ") + action + ": " + reason.toStdString(),
                            true);
}

} // namespace

bool KeychainSecureStore::reachable() {
#if defined(QT_DBUS_LIB) && !defined(Q_OS_WIN)
    // Connected once per run (the desktop theme asks the same bus at start).
    return platformBackend() != Backend::SecretService || QDBusConnection::sessionBus().isConnected();
#else
    // Without a session bus to ask, nothing is ruled out beforehand; the job's own error decides.
    return true;
#endif
}

KeychainSecureStore::Backend KeychainSecureStore::platformBackend() {
#ifdef Q_OS_WIN
    return Backend::CredentialManager;
#else
    return Backend::SecretService;
#endif
}

bool KeychainSecureStore::meansNoKeychain(QKeychain::Error code, Backend backend) {
    if (code == QKeychain::NoBackendAvailable || code == QKeychain::NotImplemented)
        return true;
    // OtherError thus counts as no keychain for SecretService but not for CredentialManager, while
    // AccessDenied counts as a real failure for both.
    return code == QKeychain::OtherError && backend == Backend::SecretService;
}

KeychainSecureStore::KeychainSecureStore(QString service)
    : m_service(std::move(service)) {}

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString key) {
    if (!reachable())
        throw unreachable("read a secret");
    // This frame owns the job across the await; run only borrows the pointer, and error and data
    // are read after it returns.
    auto job = makeJob<QKeychain::ReadPasswordJob>(m_service, key);
    co_await run(job.get());
    if (job->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (job->error() != QKeychain::NoError)
        throw failure(*job, "read a secret");
    co_return job->textData();
}

QCoro::Task<> KeychainSecureStore::write(QString key, QString value) {
    if (!reachable())
        throw unreachable("store a secret");
    auto job = makeJob<QKeychain::WritePasswordJob>(m_service, key);
    job->setTextData(value);
    co_await run(job.get());
    if (job->error() != QKeychain::NoError)
        throw failure(*job, "store a secret");
}

QCoro::Task<> KeychainSecureStore::remove(QString key) {
    if (!reachable())
        throw unreachable("delete a secret");
    auto job = makeJob<QKeychain::DeletePasswordJob>(m_service, key);
    co_await run(job.get());
    // SessionStorage::clear relies on this: it removes all its keys, of which some are normally
    // absent.
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        throw failure(*job, "delete a secret");
}

} // namespace vorimo
