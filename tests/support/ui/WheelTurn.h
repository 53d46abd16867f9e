#pragma once

// A wheel turn as the system delivers it: to the widget under the pointer, then on to each
// parent in turn while none has taken it. (The application passes on only the wheel events that
// come from the system; one a test sends reaches its receiver alone.)

#include <QApplication>
#include <QWheelEvent>
#include <QWidget>

#include <optional>

namespace vorimo::test {

struct WheelTurn {
    QPoint angle;
    QPoint pixels;
    ulong timestamp = 0;
    Qt::ScrollPhase phase = Qt::NoScrollPhase;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// Turns the wheel over `target` at `local` (its own coordinates, its centre when none is given);
// true when some widget took the turn.
inline bool turnWheel(QWidget* target, const WheelTurn& turn, std::optional<QPointF> local = std::nullopt) {
    QPointF at = local.value_or(QPointF(target->rect().center()));
    const QPointF global = target->mapToGlobal(at);
    for (QWidget* w = target; w; w = w->parentWidget()) {
        QWheelEvent event(at, global, turn.pixels, turn.angle, Qt::NoButton, turn.modifiers, turn.phase,
                          false);
        event.setTimestamp(turn.timestamp);
        event.ignore();
        QApplication::sendEvent(w, &event);
        if (event.isAccepted())
            return true;
        if (w->isWindow())
            break;
        at += QPointF(w->pos());
    }
    return false;
}

} // namespace vorimo::test
