#include "session/secrets/KeychainSecureStore.h"

#include <QCoroSignal>
#include <QLibrary>

#include <qt6keychain/keychain.h>

#include <memory>
#include <thread>

namespace vorimo {

namespace {

struct LaterDelete {
    void operator()(QKeychain::Job* job) const { job->deleteLater(); }
};

template <class J> std::unique_ptr<J, LaterDelete> makeJob(const QString& service, const QString& key) {
    std::unique_ptr<J, LaterDelete> job(new J(service));
    job->setAutoDelete(false);
    job->setInsecureFallback(false); // never the plain-text store
    job->setKey(key);
    return job;
}

// Starts the job once its finished signal is awaited (the awaiting task connects as it is made),
// so that the job begins in this event-loop turn, not the next.
QCoro::Task<> run(QKeychain::Job* job) {
    auto finished = qCoro(job, &QKeychain::Job::finished);
    job->start();
    co_await std::move(finished);
}

SecureStoreError failure(const QKeychain::Job& job, const char* action) {
    const auto code = job.error();
    const bool unavailable = code == QKeychain::NoBackendAvailable || code == QKeychain::NotImplemented ||
                             code == QKeychain::OtherError;
    return SecureStoreError(std::string("The keychain could not ") + action + ": " +
                                job.errorString().toStdString(),
                            unavailable);
}

} // namespace

void KeychainSecureStore::prepare() {
#if defined(Q_OS_LINUX)
    // QtKeychain opens libsecret by this name on its first job, and then finds it loaded.
    std::thread([] {
        QLibrary secretService(QStringLiteral("secret-1"), 0);
        secretService.load();
    }).detach();
#endif
}

KeychainSecureStore::KeychainSecureStore(QString service)
    : m_service(std::move(service)) {}

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString key) {
    auto job = makeJob<QKeychain::ReadPasswordJob>(m_service, key);
    co_await run(job.get());
    if (job->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (job->error() != QKeychain::NoError)
        throw failure(*job, "read a secret");
    co_return job->textData();
}

QCoro::Task<> KeychainSecureStore::write(QString key, QString value) {
    auto job = makeJob<QKeychain::WritePasswordJob>(m_service, key);
    job->setTextData(value);
    co_await run(job.get());
    if (job->error() != QKeychain::NoError)
        throw failure(*job, "store a secret");
}

QCoro::Task<> KeychainSecureStore::remove(QString key) {
    auto job = makeJob<QKeychain::DeletePasswordJob>(m_service, key);
    co_await run(job.get());
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        throw failure(*job, "delete a secret");
}

} // namespace vorimo
