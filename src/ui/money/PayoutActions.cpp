/*
 * Carries one payout from the action sheet to the chosen action in a single coroutine, with the
 * wording kept in two functions that need no widget. `run` suspends while the sheet, the question
 * and the action are under way, and the screen can change meanwhile, so it holds guarded pointers
 * and checks them before going on. Paying and deleting go through `runAction`, editing through the
 * payout sheet.
 */
#include "ui/money/PayoutActions.h"

#include "data/repository/ChamaRepository.h"
#include "session/providers/RepositoryProvider.h"
#include "session/state/ProviderContainer.h"
#include "ui/frame/ShowOverlay.h"
#include "ui/money/PayoutActionSheet.h"
#include "ui/sheets/PayoutSheet.h"
#include "ui/sheets/RecordActions.h"
#include "ui/state/ViewRef.h"

namespace vorimo {

PayoutActions::Question PayoutActions::deleteQuestion(const Payout& payout) {
    if (payout.isScheduled)
        return {QStringLiteral("Remove ") + payout.memberName + QStringLiteral("?"),
                QStringLiteral("They are taken off the next winners."), QStringLiteral("Remove")};
    const QString round = payout.round ? QString::number(*payout.round) : QString();
    return {QStringLiteral("Delete this payout?"),
            QStringLiteral("Round ") + round + QStringLiteral(" to ") + payout.memberName +
                QStringLiteral(" is deleted. This cannot be undone."),
            QStringLiteral("Delete")};
}

QString PayoutActions::paidText(const Payout& payout, const QList<Payout>& scheduled) {
    const QString paid = payout.memberName + QStringLiteral(" has been paid.");
    // Who comes next is what the treasurer needs at once, heard as well as seen.
    for (const Payout& next : scheduled) {
        // Compares ids, since the list still holds the payout being paid: with Jane and Peter
        // planned, paying Jane names Peter and paying Peter names Jane.
        if (next.id != payout.id)
            return paid + QStringLiteral(" Next: ") + next.memberName + QStringLiteral(".");
    }
    return paid + QStringLiteral(" Nobody is scheduled next.");
}

QCoro::Task<void> PayoutActions::run(QWidget* context, ViewRef* ref, Payout given, QList<Payout> planned) {
    // Parameters moved into locals first: GCC 12 may destroy them twice on an early co_return.
    const Payout payout = std::move(given);
    const QList<Payout> scheduled = std::move(planned);
    // The view and its ViewRef can be destroyed while the sheet is open; these pointers then
    // become null. `ref` itself must not be null on entry, as it is dereferenced before the first
    // suspension.
    const QPointer<QWidget> view = context;
    const QPointer<ViewRef> handle = ref;
    auto* sheet = new PayoutActionSheet(*ref, payout);
    QCoro::Task<std::optional<QString>> asking = showSheet<QString>(context, sheet);
    const std::optional<QString> choice = co_await std::move(asking);
    // A dismissed sheet gives no choice and ends here. `handle` must be checked before the
    // container is taken from it.
    if (!choice || !isStillShown(view) || !handle)
        co_return;
    ProviderContainer& container = handle->container();
    const std::shared_ptr<ChamaRepository> repository = container.read(repositoryProvider);
    const qint64 id = payout.id;
    if (*choice == QLatin1String("pay")) {
        // Copies the shared pointer and the id, so the call keeps the repository alive by itself.
        auto pay = [repository, id] { return repository->payPayout(id); };
        QCoro::Task<void> paying =
            runAction(view, container, std::move(pay), paidText(payout, scheduled), false);
        co_await std::move(paying);
    } else if (*choice == QLatin1String("edit")) {
        // The sheet keeps the payout planned or made, as it is.
        QCoro::Task<void> editing = showPayoutSheet(view, container, payout);
        co_await std::move(editing);
    } else if (*choice == QLatin1String("delete")) {
        const Question q = deleteQuestion(payout);
        QCoro::Task<bool> asked = confirm(view, q.title, q.message, q.confirmLabel, ConfirmKind::Remove);
        const bool yes = co_await std::move(asked);
        // Checked again, because the view may have gone while the question was open.
        if (!yes || !isStillShown(view))
            co_return;
        auto remove = [repository, id] { return repository->deletePayout(id); };
        QCoro::Task<void> removing =
            runAction(view, container, std::move(remove), QStringLiteral("Removed."), false);
        co_await std::move(removing);
    }
}

} // namespace vorimo
