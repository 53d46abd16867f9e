#pragma once

#include "session/state/AsyncValue.h"
#include "ui/layout/ContentSlot.h"
#include "ui/recon/DeviceSummary.h"

#include <QList>
#include <QWidget>

namespace vorimo {

class Chip;
class NoticePill;

// The recon screen's first card, of what the device holds: "This device · <name>", the store's
// kind and when it last synced, one chip per record kind with its count, a pill while records
// made on the device are not on the server yet, and another while records sent in an upload whose
// answer was lost wait for the next sync to tell whether the server has them. A pulsing placeholder while it
// loads; the failure's message when it failed. Each line, the counts and each pill is a reading
// stop of the Tab order.
class DeviceCard final : public QWidget {
    Q_OBJECT

public:
    explicit DeviceCard(QWidget* parent = nullptr);

    void show(const AsyncValue<DeviceSummary>& summary);

    // The muted line: "SQLite database · last synced 5 Mar 2026, 14:07" or "… · never synced".
    static QString detailLine(const DeviceSummary& summary);
    // "<n> record(s) made on this device are not on the server yet".
    static QString pendingText(int count);
    // "<n> record(s) sent, not yet confirmed by the server": an upload whose answer was lost.
    static QString inDoubtText(int count);
    // The counts as read, in order: "Members 12, Savings 40, ...".
    static QString countsReading(const DeviceSummary& summary);

    // The chips shown now, in order; the pending pill when shown.
    const QList<Chip*>& chips() const { return m_chips; }
    NoticePill* pendingPill() const { return m_pending; }
    NoticePill* inDoubtPill() const { return m_inDoubt; }
    // The text shown for a failure, empty when none.
    QString failureText() const { return m_failure; }

private:
    ContentSlot m_slot;
    QList<Chip*> m_chips;
    NoticePill* m_pending = nullptr;
    NoticePill* m_inDoubt = nullptr;
    QString m_failure;
};

} // namespace vorimo
