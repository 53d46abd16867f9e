#pragma once

#include "data/models/Meeting.h"
#include "session/state/ProviderContainer.h"

#include <QList>
#include <QWidget>

namespace vorimo {

template <class T> class AsyncView;

// The group's meetings as cards (meetingsProvider: all of them for officers, the user's own for
// everybody else). A tap decides by isOfficerProvider at that moment: officers get the meeting's
// detail screen, everybody else its read-only sheet.
class MeetingsTab final : public QWidget {
    Q_OBJECT

public:
    explicit MeetingsTab(ProviderContainer& container, QWidget* parent = nullptr);

    AsyncView<QList<Meeting>>* view() const { return m_view; }

private:
    QWidget* build(const QList<Meeting>& meetings);
    void open(const Meeting& meeting);

    ProviderContainer& m_container;
    AsyncView<QList<Meeting>>* m_view = nullptr;
};

} // namespace vorimo
