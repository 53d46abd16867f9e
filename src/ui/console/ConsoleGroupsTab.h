#pragma once

#include "data/util/Json.h"
#include "session/state/ProviderContainer.h"

#include <QList>
#include <QWidget>

namespace vorimo {

template <class T> class AsyncView;
class ConsoleGroupCard;

// The console's second tab: every group on the server, in the server's order, each with the
// means to suspend or re-activate it; "No groups yet" while there are none.
class ConsoleGroupsTab final : public QWidget {
    Q_OBJECT

public:
    explicit ConsoleGroupsTab(ProviderContainer& container, QWidget* parent = nullptr);

    AsyncView<QList<Json>>* body() const { return m_body; }
    QList<ConsoleGroupCard*> cards() const;

private:
    QWidget* build(const QList<Json>& groups);

    ProviderContainer& m_container;
    AsyncView<QList<Json>>* m_body = nullptr;
};

} // namespace vorimo
