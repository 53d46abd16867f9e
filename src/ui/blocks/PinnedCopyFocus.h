#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace vorimo {

// The keyboard's side of a strip (tabs) pinned as a copy over its view: only the one on screen
// takes the focus. Pinned, a focus on the strip moves to the copy's control in the same place and
// the strip's controls leave the Tab order, the copy's standing in theirs; unpinned, the focus
// comes back to the strip. The strip and its copy are built alike: their controls match by order.
class PinnedCopyFocus final : public QObject {
public:
    // `copy` is placed in the Tab order right after the strip's controls.
    PinnedCopyFocus(QWidget* strip, QWidget* copy);

    // After the copy shows.
    void pin();
    // Before the copy hides, so the focus is never handed to a neighbour on the way.
    void unpin();
    bool isPinned() const { return m_pinned; }

private:
    void follow(QWidget* now);

    QList<QPointer<QWidget>> m_stripStops;
    QList<Qt::FocusPolicy> m_policies;
    QList<QPointer<QWidget>> m_copyStops;
    bool m_pinned = false;
};

} // namespace vorimo
