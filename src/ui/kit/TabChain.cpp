#include "ui/kit/TabChain.h"

#include <QHash>
#include <QList>
#include <QWidget>

#include <utility>
#include <vector>

namespace vorimo {
namespace {

// A widget taking no focus is given a Tab policy for the moment of a move: setTabOrder leaves it
// alone otherwise. Not one with a focus proxy, which would take the policy too.
bool chainTabPolicy(QWidget* w, std::vector<std::pair<QWidget*, Qt::FocusPolicy>>& changed) {
    if (w->focusPolicy() != Qt::NoFocus)
        return true;
    if (w->focusProxy())
        return false;
    changed.emplace_back(w, Qt::NoFocus);
    w->setFocusPolicy(Qt::TabFocus);
    return true;
}

// Gives a widget taking no focus a Tab policy for as long as the guard lives.
class ChainTabGuard final {
public:
    explicit ChainTabGuard(QWidget* widget)
        : m_widget(widget->focusPolicy() == Qt::NoFocus && !widget->focusProxy() ? widget : nullptr) {
        if (m_widget)
            m_widget->setFocusPolicy(Qt::TabFocus);
    }
    ~ChainTabGuard() {
        if (m_widget)
            m_widget->setFocusPolicy(Qt::NoFocus);
    }
    ChainTabGuard(const ChainTabGuard&) = delete;
    ChainTabGuard& operator=(const ChainTabGuard&) = delete;

private:
    QWidget* m_widget;
};

} // namespace

void TabChain::follow(QWidget* previous, QWidget* stop) {
    if (!previous || !stop || previous == stop || previous->nextInFocusChain() == stop ||
        previous->window() != stop->window())
        return;
    const ChainTabGuard previousTakes(previous);
    const ChainTabGuard stopTakes(stop);
    QWidget::setTabOrder(previous, stop);
    if (previous->nextInFocusChain() == stop)
        return;
    // Only widgets without focus lie between: one of them takes Tab while the stop moves.
    for (QWidget* w = stop->previousInFocusChain(); w && w != previous; w = w->previousInFocusChain()) {
        if (w->focusPolicy() == Qt::NoFocus && !w->focusProxy() && !w->isWindow()) {
            const ChainTabGuard between(w);
            QWidget::setTabOrder(previous, stop);
            return;
        }
    }
}

void TabChain::moveAfter(QWidget* holder, QWidget* block) {
    moveAfter(holder, QList<QWidget*>{block});
}

void TabChain::moveAfter(QWidget* holder, const QList<QWidget*>& blocks) {
    if (!holder || blocks.isEmpty())
        return;
    for (QWidget* block : blocks) {
        if (!block || block->window() != holder->window())
            return;
    }
    // One walk round the chain: each widget joins the run of the block that holds it.
    QHash<QWidget*, qsizetype> blockAt;
    for (qsizetype i = 0; i < blocks.size(); ++i)
        blockAt.insert(blocks[i], i);
    QList<QList<QWidget*>> runs(blocks.size());
    QWidget* start = blocks.first();
    QWidget* w = start;
    do {
        for (QWidget* up = w; up && !up->isWindow(); up = up->parentWidget()) {
            const auto found = blockAt.constFind(up);
            if (found != blockAt.constEnd()) {
                runs[*found] << w;
                break;
            }
        }
        w = w->nextInFocusChain();
    } while (w && w != start);
    // Every widget of the run and the holder take Tab for the moves, so that setTabOrder never
    // takes a run of focusless widgets between two of them for the order wanted.
    std::vector<std::pair<QWidget*, Qt::FocusPolicy>> changed;
    if (chainTabPolicy(holder, changed)) {
        QWidget* previous = holder;
        for (const QList<QWidget*>& run : std::as_const(runs)) {
            for (QWidget* moved : run) {
                if (!chainTabPolicy(moved, changed))
                    continue;
                if (previous->nextInFocusChain() != moved)
                    QWidget::setTabOrder(previous, moved);
                previous = moved;
            }
        }
    }
    for (auto it = changed.rbegin(); it != changed.rend(); ++it)
        it->first->setFocusPolicy(it->second);
}

} // namespace vorimo
