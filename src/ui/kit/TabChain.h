#pragma once

#include <QList>

class QWidget;

namespace vorimo {

// Puts content built after its neighbours back into its place in the Tab order: a widget built
// later joins the focus chain at the window's end, and would be reached last by Tab whatever its
// place on screen.
class TabChain final {
public:
    TabChain() = delete;

    // The Tab stops of `blocks` (TabStop::takesTab, shown or not), block by block in the order
    // given and each block's own in the order they were built, right after `holder` in the
    // focus chain, where the holder was built among its neighbours.
    static void placeAfter(QWidget* holder, const QList<QWidget*>& blocks);
};

} // namespace vorimo
