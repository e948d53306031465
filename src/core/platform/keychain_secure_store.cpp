#include "core/platform/keychain_secure_store.h"

#include <qt6keychain/keychain.h>
#include <QCoroSignal>

namespace {

// Runs a job to its end and turns a platform failure into SecureStoreError. `tolerated` is the one
// error code that the caller treats as an answer rather than a failure.
QCoro::Task<QKeychain::Error> runJob(QKeychain::Job& job, QKeychain::Error tolerated) {
    job.setAutoDelete(false);
    job.start();
    co_await qCoro(&job, &QKeychain::Job::finished);
    const QKeychain::Error error = job.error();
    if (error != QKeychain::NoError && error != tolerated) {
        throw SecureStoreError("keychain: " + job.errorString().toStdString());
    }
    co_return error;
}

}  // namespace

KeychainSecureStore::KeychainSecureStore(QString service) : service_(std::move(service)) {}

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString name) {
    QKeychain::ReadPasswordJob job(service_);
    job.setKey(name);
    if (co_await runJob(job, QKeychain::EntryNotFound) == QKeychain::EntryNotFound) {
        co_return std::nullopt;
    }
    co_return job.textData();
}

QCoro::Task<> KeychainSecureStore::write(QString name, QString value) {
    QKeychain::WritePasswordJob job(service_);
    job.setKey(name);
    job.setTextData(value);
    co_await runJob(job, QKeychain::NoError);
}

QCoro::Task<> KeychainSecureStore::remove(QString name) {
    QKeychain::DeletePasswordJob job(service_);
    job.setKey(name);
    co_await runJob(job, QKeychain::EntryNotFound);
}
