#pragma once

#include "session/sync/SyncOutcome.h"

#include <QStringList>
#include <QWidget>

namespace vorimo {

class AppCard;

// What the last "Sync now" did: "Sent 4 · received 0 · updated 1 · 4 new code(s)", why records
// were not sent (when they were not), the records it settled on content alone (SyncNoticeList),
// and the first 20 problems as bullets. Tinted amber when
// there were problems, else green.
class OutcomeCard final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kProblemsShown = 20;

    explicit OutcomeCard(const SyncOutcome& outcome, QWidget* parent = nullptr);

    AppCard* card() const { return m_card; }
    QString headline() const { return m_headline; }
    // The bullet lines shown, in order.
    const QStringList& bullets() const { return m_bullets; }

    static QString headline(const SyncOutcome& outcome);

private:
    AppCard* m_card = nullptr;
    QString m_headline;
    QStringList m_bullets;
};

} // namespace vorimo
