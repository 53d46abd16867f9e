#pragma once

// Awaiting a sheet or a dialog: `co_await showSheet<QString>(this, content)` gives the value the
// content closed its overlay with (Overlay::of(widget)->close(value)), or none when the overlay
// was dismissed, dismissed by dismissAll(), or destroyed with its host. With T = std::any the
// value comes as it was given. A value of another type than T counts as none.

#include "ui/frame/ModalHost.h"
#include "ui/frame/OverlayResult.h"

#include <QCoroTask>
#include <QDebug>

#include <any>
#include <memory>
#include <optional>
#include <type_traits>

namespace vorimo {

template <class T> QCoro::Task<std::optional<T>> awaitOverlay(std::shared_ptr<OverlayResult> result) {
    OverlayResult::Awaiter finished(result);
    co_await finished;
    std::optional<T> out;
    const std::optional<std::any>& value = result->value();
    if constexpr (std::is_same_v<T, std::any>) {
        out = value;
    } else if (value) {
        if (const T* typed = std::any_cast<T>(&*value))
            out = *typed;
        else
            qWarning("an overlay closed with a value of another type than its caller awaits");
    }
    co_return out;
}

namespace detail {

inline std::shared_ptr<OverlayResult> openOverlay(const QWidget* context, OverlayKind kind, QWidget* content,
                                                  const OverlayOptions& options) {
    if (ModalHost* host = ModalHost::of(context))
        return host->open(kind, content, options);
    qWarning("no window to show an overlay in");
    delete content;
    auto none = std::make_shared<OverlayResult>();
    none->finish(std::nullopt);
    return none;
}

} // namespace detail

// Shows `content` in a bottom sheet of the window that holds `context`.
template <class T = std::any>
QCoro::Task<std::optional<T>> showSheet(const QWidget* context, QWidget* content,
                                        OverlayOptions options = {}) {
    return awaitOverlay<T>(detail::openOverlay(context, OverlayKind::Sheet, content, options));
}

// Shows `content` in a dialog card of the window that holds `context`.
template <class T = std::any>
QCoro::Task<std::optional<T>> showDialog(const QWidget* context, QWidget* content,
                                         OverlayOptions options = {}) {
    return awaitOverlay<T>(detail::openOverlay(context, OverlayKind::Dialog, content, options));
}

} // namespace vorimo
