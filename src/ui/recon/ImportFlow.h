#pragma once

#include "data/store/ChamaStore.h"
#include "data/util/Clock.h"
#include "data/util/Json.h"
#include "session/state/ProviderContainer.h"
#include "ui/platform/PickedFile.h"
#include "ui/recon/ReconPort.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>

namespace vorimo {

// One import of a picked exchange file into the open store, told through the screen's port:
// 1. reads and decodes the file, checked to be of this group, off the window's thread;
// 2. compares it with the store and shows the comparison ("This device and " + the file's name);
// 3. with nothing in the file the device lacks, tells kNothingMissing and ends; else asks
//    kImportQuestion, and ends on no;
// 4. on yes applies it (one transaction, all or nothing), then bumps the data version and
//    refreshes every data provider;
// 5. compares again and shows that comparison under the same title;
// 6. tells importToast, an error toast when the apply refused records.
// Runs under runReconAction, which holds busy and tells a failure of any step. Once the port is
// gone (the user left), nothing more is shown or asked; an import already confirmed still
// applies, refreshes and, through `toldAfterLeaving` (the window's toasts), tells its outcome,
// good or bad. The document lives for one run and is let go on every way out.
class ImportFlow final {
public:
    using Teller = std::function<void(const QString& message, bool error)>;

    static inline const QString kNothingMissing =
        QStringLiteral("The file has nothing this device is missing.");
    static inline const QString kImportQuestion = QStringLiteral("Bring the file in?");
    static inline const QString kImportLabel = QStringLiteral("Import");

    // "Imported: created 2, updated 0." with ", N problem(s)" before the stop when there were any.
    static QString importToast(int created, int updated, int problems);
    // The question before an import: "N record(s) in the file are missing on this device or
    // further along. They will be added; nothing is deleted."
    static QString importQuestion(int count);

    // `container` outlives the flow (the bump and the refresh reach it after the user left).
    ImportFlow(ProviderContainer& container, std::shared_ptr<ChamaStore> store,
               std::shared_ptr<const Clock> clock, ReconPortRef port, Teller toldAfterLeaving);

    // Steps 1 to 6 for a file already picked and of the exchange file's kind. Failures are
    // thrown: ApiException (an unreadable file, another group's), ExchangeFormatError (a damaged
    // or foreign file), the store's own. The flow outlives the task.
    QCoro::Task<> run(PickedFile file);

    // The document of the last run while any step still holds it; expired once it is let go.
    std::weak_ptr<const Json> document() const { return m_document; }

private:
    void tellAnywhere(const QString& message, bool error) const;

    ProviderContainer* m_container;
    std::shared_ptr<ChamaStore> m_store;
    std::shared_ptr<const Clock> m_clock;
    ReconPortRef m_port;
    Teller m_toldAfterLeaving;
    std::weak_ptr<const Json> m_document;
};

} // namespace vorimo
