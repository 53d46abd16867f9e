#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

namespace vorimo {

class ReadingStop;

// What a sync settled on content alone, one plain-text line a record: each is a reading stop, so a
// keyboard user reaches it by Tab and a screen reader says the whole line. Shown with the sync's
// outcome.
class SyncNoticeList final : public QWidget {
public:
    explicit SyncNoticeList(const QStringList& notices, QWidget* parent = nullptr);

    const QList<ReadingStop*>& stops() const { return m_stops; }

private:
    QList<ReadingStop*> m_stops;
};

} // namespace vorimo
