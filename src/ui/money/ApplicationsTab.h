#pragma once

#include "data/models/LoanApplication.h"
#include "session/state/ProviderContainer.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace vorimo {

class ApplicationCard;
class DecisionsUnderWay;
template <class T> class AsyncView;

// The officer's Applications tab: the group's loan applications as cards, in the order given.
// A reload hands each application to the card it already has, so a decision or disbursement
// under way keeps its card and its progress bar. The actions are the tab's: one whose card the
// list lets go still ends with its toast, and the card built again shows it under way.
class ApplicationsTab final : public QWidget {
    Q_OBJECT

public:
    explicit ApplicationsTab(ProviderContainer& container, QWidget* parent = nullptr);

    AsyncView<QList<LoanApplication>>* body() const { return m_body; }
    // The cards built so far (those in view and near it), in order.
    QList<ApplicationCard*> cards() const;
    ApplicationCard* cardFor(qint64 applicationId) const;
    DecisionsUnderWay* decisions() const { return m_decisions; }

private:
    QWidget* build(const QList<LoanApplication>& applications);

    ProviderContainer& m_container;
    AsyncView<QList<LoanApplication>>* m_body = nullptr;
    DecisionsUnderWay* m_decisions = nullptr;
    QList<qint64> m_order;
    QHash<qint64, QPointer<ApplicationCard>> m_cards;
};

} // namespace vorimo
