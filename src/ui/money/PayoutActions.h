#pragma once

#include "data/models/Payout.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

namespace vorimo {

class ViewRef;

// What an officer does with one payout: the action sheet, then paying a planned payout today,
// editing it in the payout sheet, or deleting it after a question. Dismissing the sheet or
// answering "Cancel" changes nothing.
class PayoutActions final {
public:
    struct Question {
        QString title;
        QString message;
        QString confirmLabel;
    };

    PayoutActions() = delete;

    // "Remove Jane?" for a planned payout; "Delete this payout?" with "Round 4 to Jane is
    // deleted. ..." for one made ("Round  to ..." when it has no round).
    static Question deleteQuestion(const Payout& payout);
    // "Jane has been paid. Next: Peter." with the first of `scheduled` (the planned payouts in
    // their order) that is not `payout`; "... Nobody is scheduled next." when none is left.
    static QString paidText(const Payout& payout, const QList<Payout>& scheduled);

    // Runs on `context`, a view that outlives the payout's row (the tab): a reload replaces the
    // rows, never the view the action reacts on. `scheduled` are the planned payouts shown, in
    // their order. Completes when the chosen action has finished.
    static QCoro::Task<void> run(QWidget* context, ViewRef* ref, Payout payout, QList<Payout> scheduled);
};

} // namespace vorimo
