#pragma once

#include "session/auth/CoreConnection.h"
#include "session/sync/AutoSyncState.h"
#include "ui/recon/ReconLabels.h"

#include <QString>
#include <QWidget>

#include <optional>

namespace vorimo {

class Button;
class IconBadge;
class BusyBar;
class ReadingStop;
class Switch;
class TextLabel;

// What the server card shows.
struct ServerCardState {
    std::optional<CoreConnection> connection;
    bool autoSync = false;    // the stored "auto_sync" setting
    AutoSyncState background; // the background sync
    bool busy = false;        // one of the screen's actions runs
    std::optional<QString> progress;
};

// The recon screen's card of the group's server: the connection (or that syncing is paused),
// "Resume syncing" or "Check" and "Sync now", the progress of a running action, the auto-sync
// switch and how the background sync is doing. It only shows: the screen acts on its signals.
// While busy every button is held back (the one holding the focus shows busy and keeps it, the
// others are disabled), and while a background sync runs Check and Sync now are too; the switch
// always answers. Its title and every line it shows are reading stops of the Tab order.
class ServerCard final : public QWidget {
    Q_OBJECT

public:
    static inline const QString kPaused = QStringLiteral("Sync paused - enter your password to resume");
    static inline const QString kSwitchLabel = QStringLiteral("Auto-sync when online");
    static inline const QString kSwitchText =
        QStringLiteral("Sync in the background on sign-in, when you return to the app and every 15 minutes.");
    static inline const QString kBackgroundRunning = QStringLiteral("Syncing in the background\u2026");

    explicit ServerCard(QWidget* parent = nullptr);

    void setState(const ServerCardState& state);
    const ServerCardState& state() const { return m_state; }

    // The muted line under the title.
    static QString connectionLine(const std::optional<CoreConnection>& connection);
    // The background line, or none when it is not shown.
    static std::optional<QString> backgroundLine(const AutoSyncState& background);

    Button* resumeButton() const { return m_resume; }
    Button* checkButton() const { return m_check; }
    Button* syncButton() const { return m_sync; }
    Switch* autoSyncSwitch() const { return m_switch; }
    BusyBar* progressBar() const { return m_bar; }
    TextLabel* progressLabel() const { return m_progress; }
    TextLabel* connectionLabel() const { return m_line; }
    TextLabel* backgroundLabel() const { return m_background; }

signals:
    void resumeRequested();
    void checkRequested();
    void syncRequested();
    // The user flipped the switch to `on`; the switch itself goes on showing the stored setting.
    void autoSyncRequested(bool on);

private:
    ServerCardState m_state;
    IconBadge* m_badge = nullptr;
    ReconLabels::Heading m_heading;
    TextLabel* m_line = nullptr;
    Button* m_resume = nullptr;
    QWidget* m_pair = nullptr;
    Button* m_check = nullptr;
    Button* m_sync = nullptr;
    BusyBar* m_bar = nullptr;
    ReadingStop* m_progressLine = nullptr;
    TextLabel* m_progress = nullptr;
    Switch* m_switch = nullptr;
    ReadingStop* m_backgroundLine = nullptr;
    TextLabel* m_background = nullptr;
};

} // namespace vorimo
