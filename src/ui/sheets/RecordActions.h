#pragma once

#include "session/state/ProviderContainer.h"
#include "ui/sheets/ConfirmDialog.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>
#include <type_traits>
#include <utility>

namespace vorimo {

// The one path of a write from a view, and the small questions asked before one.

namespace detail {

// The text an action answered, when it answers a text; none for any other result.
template <class F> QCoro::Task<std::optional<QString>> actionText(F action) {
    using Result = decltype(action());
    std::optional<QString> text;
    if constexpr (std::is_same_v<Result, QCoro::Task<QString>>) {
        Result task = action();
        QString answered = co_await std::move(task);
        text = std::move(answered);
    } else {
        Result task = action();
        co_await std::move(task);
    }
    co_return text;
}

QCoro::Task<void> runAction(QPointer<QWidget> context, ProviderContainer* container,
                            QCoro::Task<std::optional<QString>> action, QString success, bool pop);

} // namespace detail

// Runs one write started from `context` (a view, or a widget inside a sheet or dialog):
// 1. awaits action() (a callable answering a QCoro::Task of any result);
// 2. after a success refreshes every data provider (refreshChama), even when the view has gone
//    meanwhile, for the write has landed either way;
// 3. then, only while the view is still shown: a light haptic tap, a toast (the action's text
//    when it answered a non-empty one, else `success`) and, when `pop`, closes the sheet or
//    dialog that holds `context` together with whatever was opened from it above it, or, for a
//    view on a page pushed above the others (Router::pushPage), that page.
// A failure (any std::exception but std::logic_error) becomes an error toast with describeError
// while the view is still shown, and nothing is refreshed or closed. A std::logic_error, or
// anything that is no std::exception, is a programming error and goes on to the caller.
// Completes normally after a success and a failure alike. Hold the action in a named local:
// a capturing lambda written inside a co_await expression is destroyed twice by GCC 12.
template <class F>
QCoro::Task<void> runAction(QWidget* context, ProviderContainer& container, F action, QString success,
                            bool pop = true) {
    QCoro::Task<std::optional<QString>> text = detail::actionText(std::move(action));
    return detail::runAction(QPointer<QWidget>(context), &container, std::move(text), std::move(success),
                             pop);
}

// Whether the view of `context` is still on screen: it exists and, inside a sheet or dialog,
// that overlay has not started to close.
bool isStillShown(const QPointer<QWidget>& context);

// Closes the sheet or dialog that holds `context`, with no result, after the overlays opened
// from it above it; any other overlay stays. Nothing when `context` is in none.
void closeOwnOverlay(QWidget* context);

// Asks a yes-or-no question in a dialog: "Cancel" answers false, the button `confirmLabel`
// true; a tap outside, Escape or any other dismissal false. Enter presses the confirming button,
// or "Cancel" for a step that deletes or removes (ConfirmKind::Remove).
QCoro::Task<bool> confirm(QWidget* context, QString title, QString message, QString confirmLabel,
                          ConfirmKind kind = ConfirmKind::Proceed);

// Asks an officer for the note of an approval (optional) or the reason of a rejection (needed)
// in a small sheet. Answers the note trimmed (empty for an approval without one), or none when
// the sheet was dismissed.
QCoro::Task<std::optional<QString>> askDecision(QWidget* context, bool approve, QString title);

// Shows a record sheet in a bottom sheet that may grow to the window's full height; completes
// when it has closed, however it closed. The overlay takes the sheet over.
QCoro::Task<void> openSheet(QWidget* context, QWidget* sheet);
// The same, with `focus` (a field inside the sheet) focused when it opens.
QCoro::Task<void> openSheet(QWidget* context, QWidget* sheet, QWidget* focus);

} // namespace vorimo
