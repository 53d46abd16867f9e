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

    // `block` and everything in it, Tab stops or not, right after `holder` in the focus chain,
    // in the order they hold in it now: content built apart (its lists woven in already) and
    // put in a holder that stood among its neighbours. The lists' own widgets move too, since a
    // list leaves by Tab from its own place in the chain.
    static void moveAfter(QWidget* holder, QWidget* block);
    // The same for several blocks at once, one after the other in the order given.
    static void moveAfter(QWidget* holder, const QList<QWidget*>& blocks);
    // `stop` alone right after `previous` in the focus chain (a list's row control after the row
    // before it), whatever focus policy either has: setTabOrder leaves a widget taking no focus
    // where it is, and takes the order for right already when only such widgets lie between.
    static void follow(QWidget* previous, QWidget* stop);
};

} // namespace vorimo
