/*
 * Runs a download as a detached coroutine and hands its outcome over through a shared result.
 * startDocumentDownload returns that result to await, and downloadInto settles it with the file or
 * the failure.
 */
#include "ui/documents/DocumentDownload.h"

#include "data/errors/ApiException.h"
#include "session/reporting/DetachedTask.h"

#include <exception>
#include <optional>

namespace vorimo {
namespace {

// The parameters are taken by value so that the coroutine frame keeps the result and the
// repository alive after the caller has returned.
QCoro::Task<void> downloadInto(DocumentDownload result, std::shared_ptr<ChamaRepository> repository,
                               qint64 id, bool mine) {
    std::exception_ptr failure;
    std::optional<DocumentFile> file;
    try {
        if (!repository)
            throw ApiException(QStringLiteral("You are signed out."));
        QCoro::Task<DocumentFile> fetching = repository->downloadDocument(id, mine);
        DocumentFile fetched = co_await std::move(fetching);
        file = std::move(fetched);
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    // Settling happens outside the try, so an exception out of succeed is not turned into a fail.
    if (file)
        result->succeed(std::move(*file));
    else
        result->fail(failure);
}

} // namespace

DocumentDownload startDocumentDownload(std::shared_ptr<ChamaRepository> repository, qint64 id, bool mine) {
    auto result = std::make_shared<SharedResult<DocumentFile>>();
    startDetached(downloadInto(result, std::move(repository), id, mine));
    return result;
}

} // namespace vorimo
