#include "ui/layout/FocusKeeper.h"

#include <QApplication>
#include <QWidget>

namespace vorimo {
namespace {

// The focus as the window holding `near` has it: the application's, or, while the window is
// not active, the widget the window will focus again.
QWidget* focusNear(const QWidget* near) {
    if (QWidget* focus = QApplication::focusWidget())
        return focus;
    return near ? near->window()->focusWidget() : nullptr;
}

bool keeperHolds(const QWidget* content, const QWidget* widget) {
    return content && widget && (content == widget || content->isAncestorOf(widget));
}

} // namespace

FocusKeeper::FocusKeeper(const QWidget* content, QWidget* scope)
    : m_content(const_cast<QWidget*>(content))
    , m_scope(scope) {
    if (!keeperHolds(content, focusNear(content)))
        return;
    m_place = FocusPlace::capture(content);
    park(content);
}

FocusKeeper::FocusKeeper(const FocusPlace& place, const QWidget* content, QWidget* scope)
    : m_place(place)
    , m_content(const_cast<QWidget*>(content))
    , m_scope(scope) {
    park(content);
}

void FocusKeeper::park(const QWidget* content) {
    // Parked: hiding or deleting the control would hand the focus on to the next one in the
    // chain, which a screen reader would announce on the way.
    if (QWidget* focus = focusNear(content); keeperHolds(content, focus))
        focus->clearFocus();
}

FocusKeeper::~FocusKeeper() {
    giveBack();
}

std::unique_ptr<FocusKeeper> FocusKeeper::returningTo(const FocusPlace& opener, const QWidget* overlay) {
    std::unique_ptr<FocusKeeper> keeper(new FocusKeeper());
    keeper->m_content = const_cast<QWidget*>(overlay);
    keeper->m_place = opener;
    return keeper;
}

bool FocusKeeper::focusMovedMeanwhile() const {
    QWidget* focus = focusNear(m_scope ? m_scope.data() : m_content.data());
    if (!focus)
        return false;
    return !keeperHolds(m_content, focus) && focus != m_place.control();
}

bool FocusKeeper::giveBack(QWidget* scope) {
    if (!isHolding())
        return false;
    m_done = true;
    QWidget* within = scope ? scope : m_scope.data();
    if (!within || focusMovedMeanwhile())
        return false;
    return m_place.restore(within);
}

} // namespace vorimo
