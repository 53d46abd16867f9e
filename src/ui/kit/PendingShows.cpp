/*
 * Collects shown widgets in one list and later sends a fresh show event for each that is still
 * visible, through the function given with the latest hold. The first hold queues a zero timer,
 * which flushes the list from the event loop unless a flush came sooner.
 */
#include "ui/kit/PendingShows.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace vorimo {
namespace {

// Guarded pointers: a widget destroyed while it waits turns null and is skipped.
QList<QPointer<QWidget>> g_held;
PendingShows::Send g_send = nullptr;
bool g_flushQueued = false;

} // namespace

void PendingShows::hold(QWidget* widget, Send send) {
    if (!widget || !send)
        return;
    g_send = send;
    // Qt shows a subtree depth first and each widget after its children: the shows under this
    // one are the last ones held.
    while (!g_held.isEmpty() && (!g_held.last() || widget->isAncestorOf(g_held.last())))
        g_held.removeLast();
    g_held.append(widget);
    if (!g_flushQueued && QCoreApplication::instance()) {
        g_flushQueued = true;
        QTimer::singleShot(0, QCoreApplication::instance(), [] {
            // Cleared before flushing, so a show held during the sending can queue a timer of its
            // own.
            g_flushQueued = false;
            flush();
        });
    }
}

void PendingShows::dropUnder(const QWidget* widget) {
    if (!widget)
        return;
    g_held.removeIf([widget](const QPointer<QWidget>& held) { return !held || widget->isAncestorOf(held); });
}

void PendingShows::flush() {
    if (g_held.isEmpty())
        return;
    // The list is emptied first, because sending may hold or flush again while this loop runs.
    const QList<QPointer<QWidget>> held = std::exchange(g_held, {});
    for (const QPointer<QWidget>& widget : held) {
        if (!widget || !widget->isVisible())
            continue;
        QAccessibleEvent shown(widget.data(), QAccessible::ObjectShow);
        g_send(&shown);
    }
}

bool PendingShows::isHolding() {
    return !g_held.isEmpty();
}

} // namespace vorimo
