/*
 * Carries a write from a view through to its toast and closing, and wraps the dialogs and sheets
 * that views wait for. runAction() awaits the action, refreshes the data, and then asks
 * isStillShown() before it touches the view, since the user may have closed it meanwhile. On
 * success it can close the surroundings through closeOwnOverlay() or closeOwnPage(). The question
 * and sheet helpers build their content, choose the starting focus and suspend until the overlay
 * gives its result.
 */
#include "ui/sheets/RecordActions.h"

#include "data/errors/DescribeError.h"
#include "session/providers/DataProviders.h"
#include "ui/frame/ModalHost.h"
#include "ui/frame/Overlay.h"
#include "ui/frame/ShowOverlay.h"
#include "ui/frame/ShowToast.h"
#include "ui/kit/Button.h"
#include "ui/platform/HapticsProvider.h"
#include "ui/routing/PageContext.h"
#include "ui/sheets/ConfirmDialog.h"
#include "ui/sheets/DecisionSheet.h"

#include <QPlainTextEdit>
#include <QSet>

#include <exception>
#include <stdexcept>

namespace vorimo {

bool isStillShown(const QPointer<QWidget>& context) {
    if (!context)
        return false;
    const Overlay* overlay = Overlay::of(context);
    // A widget outside any overlay counts as shown for as long as it exists.
    return !overlay || overlay->isOpen();
}

void closeOwnOverlay(QWidget* context) {
    Overlay* own = context ? Overlay::of(context) : nullptr;
    if (!own)
        return;
    ModalHost* host = ModalHost::of(own);
    QList<Overlay*> above;
    if (host) {
        const QList<Overlay*> open = host->overlays();
        QSet<const Overlay*> family{own};
        // When own is not in the list, indexOf() gives -1, i starts at 0 and the loop does not
        // run. For overlays [own, B, C, D], with B opened from own, C from B and D from elsewhere,
        // family grows to own, B and C while D is left alone. One pass is enough as long as an
        // overlay stands after the one it was opened from.
        for (qsizetype i = open.indexOf(own) + 1; i > 0 && i < open.size(); ++i) {
            Overlay* overlay = open[i];
            // Opened from this overlay, or from one that was opened from it.
            const QWidget* opener = overlay->opener();
            if (opener && family.contains(Overlay::of(opener))) {
                family.insert(overlay);
                above.prepend(overlay);
            }
        }
    }
    // prepend() has put the latest first, so in that example C goes before B, and own goes last.
    for (Overlay* overlay : above)
        overlay->dismiss();
    own->dismiss();
}

namespace detail {

// The container is a plain pointer used after the wait, so it must outlive the write; context is a
// QPointer and turns null if its widget is deleted meanwhile.
QCoro::Task<void> runAction(QPointer<QWidget> context, ProviderContainer* container,
                            QCoro::Task<std::optional<QString>> action, QString success, bool pop) {
    std::exception_ptr failure;
    try {
        std::optional<QString> text = co_await std::move(action);
        // The write has landed: the data is refreshed whether or not the view is still there.
        refreshChama(*container);
        if (isStillShown(context)) {
            container->read(hapticsProvider)->lightImpact();
            // The toast is raised before the closing, while context is still in its place.
            showToast(context, text && !text->isEmpty() ? *text : success);
            if (pop) {
                // Inside a sheet or dialog, that overlay closes; on a pushed page, the page.
                if (Overlay::of(context))
                    closeOwnOverlay(context);
                else
                    closeOwnPage(context);
            }
        }
    } catch (const std::logic_error&) {
        // This handler must stand before the one for std::exception, which is the base class of
        // std::logic_error and would be tried first otherwise.
        throw;
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (failure && isStillShown(context))
        showToast(context, describeError(failure), true);
}

} // namespace detail

QCoro::Task<bool> confirm(QWidget* context, QString title, QString message, QString confirmLabel,
                          ConfirmKind kind) {
    auto* dialog = new ConfirmDialog(title, message, confirmLabel, kind);
    OverlayOptions options;
    options.focus = dialog->defaultButton();
    QCoro::Task<std::optional<bool>> shown = showDialog<bool>(context, dialog, options);
    const std::optional<bool> answer = co_await std::move(shown);
    co_return answer.value_or(false);
}

QCoro::Task<std::optional<QString>> askDecision(QWidget* context, bool approve, QString title) {
    auto* sheet = new DecisionSheet(title, approve);
    OverlayOptions options;
    // A rejection needs a reason, so typing can start in the note at once.
    if (!approve)
        options.focus = static_cast<QWidget*>(sheet->noteEditor());
    QCoro::Task<std::optional<QString>> shown = showSheet<QString>(context, sheet, options);
    std::optional<QString> note = co_await std::move(shown);
    co_return note;
}

QCoro::Task<void> openSheet(QWidget* context, QWidget* sheet) {
    QCoro::Task<std::optional<std::any>> shown = showSheet(context, sheet);
    co_await std::move(shown);
}

QCoro::Task<void> openSheet(QWidget* context, QWidget* sheet, QWidget* focus) {
    OverlayOptions options;
    options.focus = focus;
    QCoro::Task<std::optional<std::any>> shown = showSheet(context, sheet, options);
    co_await std::move(shown);
}

} // namespace vorimo
