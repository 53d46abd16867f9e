#include "session/secrets/KeychainSecureStore.h"

#include <QCoroSignal>
#include <QMetaObject>

#include <qt6keychain/keychain.h>

#include <memory>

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

// Starts the job on the next event-loop turn, so its finished signal cannot fire before the
// await below is connected.
QCoro::Task<> run(QKeychain::Job* job) {
    QMetaObject::invokeMethod(job, &QKeychain::Job::start, Qt::QueuedConnection);
    co_await qCoro(job, &QKeychain::Job::finished);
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
