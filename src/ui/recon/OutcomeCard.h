#pragma once

#include "session/sync/SyncOutcome.h"

#include <QList>
#include <QStringList>
#include <QWidget>

namespace vorimo {

class AppCard;
class ReadingStop;
class SyncNoticeList;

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
    // The stops of the records settled on content alone, in order (none when there are none).
    QList<ReadingStop*> noticeStops() const;

    static QString headline(const SyncOutcome& outcome);

private:
    AppCard* m_card = nullptr;
    QString m_headline;
    QStringList m_bullets;
    SyncNoticeList* m_notices = nullptr;
};

} // namespace vorimo
