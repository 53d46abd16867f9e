/*
 * Carries one picked file from reading to the applied import in a single coroutine, and composes
 * the texts shown around it. The document read by BackgroundExchange is held by an owner on the
 * coroutine's frame and handed to the comparison, the apply and the second comparison. The user
 * may leave during any co_await, so the port is fetched again from m_port after a wait and never
 * kept across one for later use. A yes is the only way to the apply.
 */
#include "ui/recon/ImportFlow.h"

#include "data/errors/DescribeError.h"
#include "data/exchange/ApplyResult.h"
#include "data/exchange/BackgroundExchange.h"
#include "data/exchange/ExchangeFile.h"
#include "data/exchange/ReconReport.h"
#include "session/providers/DataProviders.h"
#include "session/providers/DataVersion.h"
#include "ui/recon/ExchangeDocumentOwner.h"

#include <exception>
#include <optional>
#include <utility>

namespace vorimo {

QString ImportFlow::importToast(int created, int updated, int problems) {
    QString text = QStringLiteral("Imported: created %1, updated %2").arg(created).arg(updated);
    if (problems > 0)
        text += QStringLiteral(", %1 problem(s)").arg(problems);
    return text + QLatin1Char('.');
}

QString ImportFlow::importQuestion(int count) {
    return QString::number(count) +
           QStringLiteral(
               " record(s) in the file are missing on this device or further along. They will be added; "
               "nothing is deleted.");
}

ImportFlow::ImportFlow(ProviderContainer& container, std::shared_ptr<ChamaStore> store,
                       std::shared_ptr<const Clock> clock, ReconPortRef port, Teller toldAfterLeaving)
    : m_container(&container)
    , m_store(std::move(store))
    , m_clock(std::move(clock))
    , m_port(std::move(port))
    , m_toldAfterLeaving(std::move(toldAfterLeaving)) {}

// The port comes first and the teller is the fallback once the port's owner is gone, so a message
// is told in one place only. With neither, it is dropped.
void ImportFlow::tellAnywhere(const QString& message, bool error) const {
    if (ReconPort* port = m_port.get())
        port->tell(message, error);
    else if (m_toldAfterLeaving)
        m_toldAfterLeaving(message, error);
}

// No early co_return and no awaited temporaries below: g++ 12 mishandles both in coroutines.
QCoro::Task<> ImportFlow::run(PickedFile file) {
    const QString title = QStringLiteral("This device and ") + file.name();
    // The lambda holds its own copy of the file, since it runs off this thread.
    QCoro::Task<BackgroundExchange::Document> reading = BackgroundExchange::readFile(
        [file] {
            ExchangeFile::checkSize(file.size()); // before a byte is read
            return file.read();
        },
        m_store->tenant());
    BackgroundExchange::Document read = co_await std::move(reading);
    const ExchangeDocumentOwner document(std::move(read));
    // A weak reference, so that document() can show whether a step still holds the document
    // without prolonging its life.
    m_document = document.get();
    bool yes = false;
    // Gone while the file was read: nobody to show the comparison or to ask.
    if (m_port.get()) {
        QCoro::Task<ReconReport> comparing =
            BackgroundExchange::recon(m_store, document.get(), m_clock->now());
        const ReconReport report = co_await std::move(comparing);
        const int missing = report.onlyOnServer();
        // Fetched after the wait, as the owner may have gone during the comparison. Without a port
        // yes stays false and nothing is applied.
        ReconPort* port = m_port.get();
        if (port) {
            port->showComparison(report, title);
            if (missing == 0) {
                port->tell(kNothingMissing, false);
            } else {
                QCoro::Task<bool> asking = port->ask(kImportQuestion, importQuestion(missing), kImportLabel);
                yes = co_await std::move(asking);
            }
        }
    }
    if (yes) {
        // All or nothing: a failure leaves the store, and the comparison above, as they were.
        std::optional<ApplyResult> applied;
        // Keeps the exception beyond its handler: the teller is served first, then the same
        // exception goes on to the caller.
        std::exception_ptr failed;
        try {
            QCoro::Task<ApplyResult> applying =
                BackgroundExchange::apply(m_store, document.get(), m_clock->now());
            ApplyResult done = co_await std::move(applying);
            applied = std::move(done);
        } catch (...) {
            failed = std::current_exception();
        }
        if (failed) {
            // The runner tells it while the port is there.
            if (!m_port.get() && m_toldAfterLeaving)
                m_toldAfterLeaving(describeError(failed), true);
            // Leaves ahead of the bump and the refresh, so a failed apply reloads no view.
            std::rethrow_exception(failed);
        }
        // The import has landed: every view reloads, whether or not the screen is still there.
        m_container->notifier(dataVersionProvider).bump();
        refreshChama(*m_container);
        // The second comparison only feeds the screen, so it is not worked out without one.
        if (m_port.get()) {
            QCoro::Task<ReconReport> comparingAgain =
                BackgroundExchange::recon(m_store, document.get(), m_clock->now());
            const ReconReport after = co_await std::move(comparingAgain);
            ReconPort* port = m_port.get();
            if (port)
                port->showComparison(after, title);
        }
        // applied holds a value here, as a failed apply has rethrown above. With 2 created, 1
        // updated and 3 problems the toast reads "Imported: created 2, updated 1, 3 problem(s)."
        // and is shown as an error.
        tellAnywhere(importToast(applied->created, applied->updated, int(applied->problems.size())),
                     !applied->problems.isEmpty());
    }
}

} // namespace vorimo
