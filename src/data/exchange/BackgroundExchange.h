#pragma once

#include "data/exchange/ApplyResult.h"
#include "data/exchange/ReconReport.h"
#include "data/store/ChamaStore.h"
#include "data/util/Json.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

namespace vorimo {

// An exchange file's import, step by step, off the caller's thread: a whole group's file takes
// long enough to read, compare and apply that the window would stop painting meanwhile. Each step
// runs on a pool thread and is awaited on the caller's; a step on a store works on a connection
// of its own (ChamaStore::openConnection), opened for the step and let go on its thread. A store
// with no other connection to give runs the step on the caller's thread and connection instead.
//
// The document is shared read-only between the steps: nothing may change it while one runs.
class BackgroundExchange final {
public:
    using Document = std::shared_ptr<const Json>;

    // The bytes from `read`, decoded as an exchange file of this tenant: ExchangeFile::decode
    // and ExchangeFile::checkTenant, with their failures. `read` runs on the pool thread.
    static QCoro::Task<Document> readFile(std::function<QByteArray()> read, QString tenant);
    // Exchange::recon of the store against the document, checked at `now`.
    static QCoro::Task<ReconReport> recon(std::shared_ptr<ChamaStore> store, Document document,
                                          QDateTime now);
    // Exchange::apply, stamped `now`: one transaction, all or nothing. Waits for the store's write
    // turn and holds it until the apply has ended (ChamaStore::writeTurn), so the program's own
    // writes take turns with it; the transaction holds the file's write lock from its start.
    static QCoro::Task<ApplyResult> apply(std::shared_ptr<ChamaStore> store, Document document,
                                          QDateTime now);
    // Lets the document go on a pool thread, where freeing a whole group's tree holds nobody up.
    static void release(Document document);
};

} // namespace vorimo
