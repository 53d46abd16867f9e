/*
 * Runs the steps of importing an exchange file without blocking the caller. Reading always goes to
 * a pool thread; recon and apply go there when the store can open a second connection, and
 * otherwise run in place. The steps share one immutable document, which release finally drops on a
 * pool thread.
 */
#include "data/exchange/BackgroundExchange.h"

#include "data/exchange/Exchange.h"
#include "data/exchange/ExchangeFile.h"
#include "data/util/Clock.h"
#include "data/util/OffThread.h"

#include <QThreadPool>

#include <utility>

namespace vorimo {

QCoro::Task<BackgroundExchange::Document> BackgroundExchange::readFile(std::function<QByteArray()> read,
                                                                       QString tenant) {
    // The parameters are moved into the job, so it refers to nothing in this coroutine's frame
    // while it runs.
    QCoro::Task<Document> reading = offThread([read = std::move(read), tenant = std::move(tenant)] {
        const QByteArray bytes = read();
        auto document = std::make_shared<Json>(ExchangeFile::decode(bytes));
        // The tenant is checked before the document is handed out, so a caller never receives one
        // that failed the check.
        ExchangeFile::checkTenant(*document, tenant);
        return Document(std::move(document));
    });
    Document document = co_await std::move(reading);
    co_return document;
}

// No early co_return and no awaited temporaries below: g++ 12 mishandles both in coroutines.
QCoro::Task<ReconReport> BackgroundExchange::recon(std::shared_ptr<ChamaStore> store, Document document,
                                                   QDateTime now) {
    // The connection is opened on the caller's thread, then moved into the job so that it is
    // released there.
    std::shared_ptr<ChamaStore> own = store->openConnection();
    ReconReport report;
    if (own) {
        QCoro::Task<ReconReport> comparing =
            offThread([own = std::move(own), document = std::move(document), now = std::move(now)] {
                const SettableClock clock(now);
                return Exchange::recon(*own, *document, clock);
            });
        report = co_await std::move(comparing);
    } else {
        // The clock is built from the given time on both paths, so the result does not depend on
        // how long the step waited.
        const SettableClock clock(now);
        report = Exchange::recon(*store, *document, clock);
    }
    co_return report;
}

QCoro::Task<ApplyResult> BackgroundExchange::apply(std::shared_ptr<ChamaStore> store, Document document,
                                                   QDateTime now) {
    // The program's other writes wait for the apply's end, without holding their threads.
    WriteTurn::Awaiter turn = store->writeTurn()->take();
    // The turn is a local of the coroutine, so it is given back on return and also when the apply
    // throws. It is taken before the connection is opened, so no second connection sits open
    // during the wait.
    const WriteTurn::Held held = co_await turn;
    std::shared_ptr<ChamaStore> own = store->openConnection();
    ApplyResult result;
    if (own) {
        QCoro::Task<ApplyResult> applying =
            offThread([own = std::move(own), document = std::move(document), now = std::move(now)] {
                const SettableClock clock(now);
                return Exchange::apply(*own, *document, clock);
            });
        result = co_await std::move(applying);
    } else {
        const SettableClock clock(now);
        result = Exchange::apply(*store, *document, clock);
    }
    co_return result;
}

// Moving the pointer into the job leaves no reference here; without that, the last one could be
// dropped on the caller's thread. The lambda is mutable because reset() changes its capture.
void BackgroundExchange::release(Document document) {
    // Whoever else still holds it frees it where it lets it go.
    QThreadPool::globalInstance()->start([document = std::move(document)]() mutable { document.reset(); });
}

} // namespace vorimo
