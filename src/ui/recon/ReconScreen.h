#pragma once

#include "data/exchange/ReconReport.h"
#include "data/store/ChamaStore.h"
#include "session/auth/CoreConnection.h"
#include "session/state/ProviderContainer.h"
#include "session/sync/SyncOutcome.h"
#include "ui/recon/ImportFlow.h"
#include "ui/recon/ReconPort.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class QVBoxLayout;

namespace vorimo {

class AppCard;
class DeviceCard;
class ExchangeCard;
class OutcomeCard;
class ReportView;
class Router;
class SectionHeader;
class ServerCard;
class TopBar;
class ViewRef;

// "App recon & sync", for an officer of a group kept on this device: what the device holds, the
// group's server (compare, sync now, the background sync, resuming an ended connection) and
// exchange files (export, import). The comparison and the outcome of the last sync show at the
// bottom; nothing of them is kept after leaving.
//
// Check, Sync now, Export and Import run one at a time: while one runs every action button is
// disabled (the auto-sync switch is not), and while a background sync runs Check, Sync now,
// Export and Import are too. Each failure ends in one error toast. Work that landed (a sync, an
// applied import) refreshes the data even when the screen has been closed meanwhile, and a
// confirmed import's outcome, good or bad, is then toasted in the window all the same.
//
// The actions run through runReconAction with the screen as their port; the import is an
// ImportFlow. Every line the screen shows is a stop of the Tab order in reading order, read by a
// screen reader as it shows.
class ReconScreen final : public QWidget, private ReconPort {
    Q_OBJECT

public:
    static constexpr int kMaxWidth = 720;
    static inline const QString kTitle = QStringLiteral("App recon & sync");
    static inline const QString kNoStore = QStringLiteral("Sign in to a chama on this device first.");
    static constexpr const QString& kNothingMissing = ImportFlow::kNothingMissing;
    static constexpr const QString& kImportQuestion = ImportFlow::kImportQuestion;

    ReconScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);
    ~ReconScreen() override;

    bool isBusy() const { return m_busy; }
    const std::optional<QString>& progressText() const { return m_progress; }
    const std::optional<ReconReport>& report() const { return m_report; }
    QString reportTitle() const;
    const std::optional<SyncOutcome>& outcome() const { return m_outcome; }

    TopBar* topBar() const { return m_topBar; }
    DeviceCard* deviceCard() const { return m_device; }
    ServerCard* serverCard() const { return m_server; }
    ExchangeCard* exchangeCard() const { return m_exchange; }
    // Null while nothing of the kind is shown.
    OutcomeCard* outcomeCard() const { return m_outcomeCard; }
    SectionHeader* reportHeader() const { return m_reportHeader; }
    ReportView* reportView() const { return m_reportView; }

    // The toast after a sync: "Synced with 3 problem(s)." (an error), else "Synced - at par with
    // the server." or "Synced - see the recon below.".
    static QString syncToast(const SyncOutcome& outcome);
    // What a reader is told when an export was handed over: "Exchange file exported: <name>.".
    static QString exportedNotice(const QString& fileName);

    // What the buttons do.
    void startCheck();
    void startSync();
    void startResume();
    void startExport();
    void startImport();
    void requestAutoSync(bool on);

private:
    // The port the actions run through.
    void setBusy(bool busy) override;
    void tell(const QString& message, bool error) override;
    QCoro::Task<bool> ask(const QString& title, const QString& text, const QString& yes) override;
    void showComparison(const ReconReport& report, const QString& title) override;
    ReconPortRef port();

    QCoro::Task<> check(CoreConnection connection);
    QCoro::Task<> sync(CoreConnection connection);
    QCoro::Task<> resume();
    QCoro::Task<> exportFile();
    QCoro::Task<> importFile();
    QCoro::Task<> storeAutoSync(bool on);

    std::shared_ptr<ChamaStore> openStore() const;
    void setProgress(const std::optional<QString>& text);
    void showReport(const ReconReport& report, const QString& title);
    void updateServer();
    void updateActions();
    void updateResults();

    ProviderContainer& m_container;
    QPointer<Router> m_router;
    ViewRef* m_ref = nullptr;
    TopBar* m_topBar = nullptr;
    DeviceCard* m_device = nullptr;
    ServerCard* m_server = nullptr;
    ExchangeCard* m_exchange = nullptr;
    QVBoxLayout* m_results = nullptr;
    OutcomeCard* m_outcomeCard = nullptr;
    AppCard* m_noticesCard = nullptr; // the notices kept after a check or import cleared the outcome
    SectionHeader* m_reportHeader = nullptr;
    ReportView* m_reportView = nullptr;

    std::optional<ReconReport> m_report;
    std::optional<QString> m_reportTitle;
    std::optional<QString> m_progress;
    std::optional<SyncOutcome> m_outcome;
    // What the last sync settled on content alone: the user must check it, so it shows until a
    // later sync, with the outcome or, once a check or import cleared that, on its own.
    QStringList m_notices;
    bool m_busy = false;
    bool m_backgroundRunning = false;
};

} // namespace vorimo
