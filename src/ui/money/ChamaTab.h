#pragma once

#include "data/models/ChamaPage.h"
#include "session/state/ProviderContainer.h"

#include <QCoroTask>
#include <QWidget>

class QVBoxLayout;

namespace vorimo {

class ViewRef;
template <class T> class AsyncView;

// The officer's Merry-go-round tab: the rotation wheel with who is still owed a turn, the totals
// paid out and charged in fees, the next winners in their planned order and the payouts made.
// With "canManagePayouts" the officer pays out, lines up the next winner and acts on a payout
// through its action sheet; without it the rows do nothing. The actions run on the tab itself,
// so a reload that replaces the rows never cuts one off; one runs at a time.
class ChamaTab final : public QWidget {
    Q_OBJECT

public:
    explicit ChamaTab(ProviderContainer& container, QWidget* parent = nullptr);

    static const QString kLevelSentence;
    static const QString kAheadNote;
    // The sentence under the wheel: level, or who is still to receive this cycle.
    static QString owedSentence(const QStringList& owed);
    // The text of the empty next-winners card.
    static QString noneScheduledText(bool manage);

    bool canManage() const { return m_manage; }
    bool isActing() const { return m_acting; }
    AsyncView<ChamaPage>* body() const { return m_body; }
    // Starts the action sheet for a payout; ignored while another action runs or without the
    // permission.
    void actOn(const Payout& payout);
    // "Pay out" (scheduled false) and "Next winner" (true): the payout sheet, with the same rule.
    void openPayoutSheet(bool scheduled);

private:
    QWidget* build(const ChamaPage& page);
    void rebuild();
    QCoro::Task<void> act(Payout payout);
    QCoro::Task<void> openSheet(bool scheduled);

    ProviderContainer& m_container;
    ViewRef* m_ref = nullptr;
    QVBoxLayout* m_layout = nullptr;
    AsyncView<ChamaPage>* m_body = nullptr;
    bool m_manage = false;
    bool m_acting = false;
    // The planned payouts of the page shown, in their order: who comes next after a payment.
    QList<Payout> m_scheduled;
};

} // namespace vorimo
