#pragma once

#include "data/models/Contribution.h"
#include "session/state/ProviderContainer.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace vorimo {

class Chip;
class TextLabel;
class ViewRef;
template <class T> class AsyncView;

// The officer's Savings tab: every contribution of the group grouped by month name, December
// first, with what the group has saved and a "Pending only" filter. The filter starts off with
// every new page and never changes the total.
class SavingsTab final : public QWidget {
    Q_OBJECT

public:
    explicit SavingsTab(ProviderContainer& container, QWidget* parent = nullptr);

    AsyncView<QList<Contribution>>* body() const { return m_body; }
    bool isPendingOnly() const { return m_pendingOnly; }
    // Null until the contributions are shown.
    Chip* pendingChip() const { return m_chip; }
    TextLabel* totalLabel() const { return m_total; }

private:
    QWidget* build(const QList<Contribution>& all);
    void fillGroups();

    ViewRef* m_ref = nullptr;
    AsyncView<QList<Contribution>>* m_body = nullptr;
    bool m_pendingOnly = false;
    QList<Contribution> m_all;
    QPointer<Chip> m_chip;
    QPointer<TextLabel> m_total;
    QPointer<QWidget> m_groups;
};

} // namespace vorimo
