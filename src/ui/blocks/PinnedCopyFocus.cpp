#include "ui/blocks/PinnedCopyFocus.h"

#include "ui/kit/TabChain.h"

#include <QApplication>

namespace vorimo {
namespace {

// The controls of `root` that Tab stops at, shown or not, in the order they were made.
QList<QPointer<QWidget>> pinnedCopyStopsIn(QWidget* root) {
    QList<QPointer<QWidget>> out;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (w->focusPolicy() & Qt::TabFocus)
            out << w;
    }
    return out;
}

// Gives the focus at `from`'s place among `stops` to the control at that place among `to`;
// false when the focus is on none of `stops`.
bool pinnedCopyHandOver(QWidget* focus, const QList<QPointer<QWidget>>& stops,
                        const QList<QPointer<QWidget>>& to) {
    const qsizetype at = stops.indexOf(focus);
    if (!focus || at < 0 || at >= to.size() || !to[at])
        return false;
    to[at]->setFocus(Qt::OtherFocusReason);
    return true;
}

} // namespace

PinnedCopyFocus::PinnedCopyFocus(QWidget* strip, QWidget* copy)
    : QObject(copy)
    , m_stripStops(pinnedCopyStopsIn(strip))
    , m_copyStops(pinnedCopyStopsIn(copy)) {
    for (const QPointer<QWidget>& stop : m_stripStops)
        m_policies << stop->focusPolicy();
    // Built after the page, the copy would come last for Tab: it stands where the strip does.
    TabChain::moveAfter(m_stripStops.isEmpty() ? strip : m_stripStops.last().data(), copy);
    // A focus put back on the strip out of sight (a sheet closing, a reload) goes on to the copy,
    // and one put on the hidden copy to the strip.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { follow(now); });
}

void PinnedCopyFocus::pin() {
    if (m_pinned)
        return;
    m_pinned = true;
    pinnedCopyHandOver(QApplication::focusWidget(), m_stripStops, m_copyStops);
    for (const QPointer<QWidget>& stop : m_stripStops) {
        if (stop)
            stop->setFocusPolicy(Qt::NoFocus);
    }
}

void PinnedCopyFocus::unpin() {
    if (!m_pinned)
        return;
    m_pinned = false;
    for (qsizetype i = 0; i < m_stripStops.size(); ++i) {
        if (m_stripStops[i])
            m_stripStops[i]->setFocusPolicy(m_policies[i]);
    }
    pinnedCopyHandOver(QApplication::focusWidget(), m_copyStops, m_stripStops);
}

void PinnedCopyFocus::follow(QWidget* now) {
    // Also a tab chosen on the copy whose shorter page has just unpinned it.
    if (m_pinned)
        pinnedCopyHandOver(now, m_stripStops, m_copyStops);
    else
        pinnedCopyHandOver(now, m_copyStops, m_stripStops);
}

} // namespace vorimo
