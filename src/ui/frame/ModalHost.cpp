/*
 * Keeps a stack of overlays over the page and moves focus, keys and screen readers to the top one.
 * open() builds an Overlay as a child of the host and adds it to two lists: m_open until it starts
 * to close, m_all until it is destroyed. Its closing signal leads to onClosing, which gives focus
 * back, and its gone signal to onGone, which hides the host after the last one. While m_open holds
 * an overlay, an event filter on the application swallows keys aimed below the top.
 */
#include "ui/frame/ModalHost.h"

#include "ui/frame/AppFrame.h"
#include "ui/frame/Overlay.h"
#include "ui/frame/OverlayResult.h"
#include "ui/kit/KitAccessibility.h"
#include "ui/layout/FocusKeeper.h"
#include "ui/layout/FocusPlace.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>

namespace vorimo {
namespace {

// The widget a shortcut or action acts for.
const QWidget* ownerOf(QObject* object) {
    if (auto* widget = qobject_cast<QWidget*>(object))
        return widget;
    if (auto* action = qobject_cast<QAction*>(object)) {
        for (QObject* associated : action->associatedObjects()) {
            if (auto* widget = qobject_cast<QWidget*>(associated))
                return widget;
        }
    }
    // An action without a widget, or a QShortcut, acts for its parent; the answer is null when
    // that is no widget either.
    return qobject_cast<QWidget*>(object->parent());
}

} // namespace

ModalHost::ModalHost(QWidget* parent)
    : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    hide();
}

ModalHost::~ModalHost() {
    watchKeys(false);
    // Every awaiter hears of the end, top first, before the overlays go with this widget.
    for (qsizetype i = m_all.size() - 1; i >= 0; --i) {
        if (Overlay* overlay = m_all[i]) {
            // The overlays are deleted as children by the QWidget destructor, when the lists here
            // are already gone; a gone signal still connected would run onGone on them.
            disconnect(overlay, nullptr, this, nullptr);
            overlay->result()->finish(std::nullopt);
        }
    }
}

// At each ancestor the widget itself is tried before its direct children, so a page finds the host
// that is its frame's child.
ModalHost* ModalHost::of(const QWidget* context) {
    for (const QWidget* w = context; w; w = w->parentWidget()) {
        if (auto* host = qobject_cast<ModalHost*>(const_cast<QWidget*>(w)))
            return host;
        if (auto* host = w->findChild<ModalHost*>(QString(), Qt::FindDirectChildrenOnly))
            return host;
    }
    // A context outside any frame (or none) uses the program's window.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* host = top->findChild<ModalHost*>(QString(), Qt::FindDirectChildrenOnly))
            return host;
    }
    return nullptr;
}

std::shared_ptr<OverlayResult> ModalHost::open(OverlayKind kind, QWidget* content,
                                               const OverlayOptions& options) {
    // Read before the overlay exists and takes focus; the FocusPlace is likewise recorded while
    // the opener is still there.
    QWidget* opener = window()->focusWidget();
    auto* overlay = new Overlay(kind, content, options, this);
    overlay->setOpener(opener);
    m_places.insert(overlay, FocusPlace::of(opener));
    overlay->setGeometry(rect());
    connect(overlay, &Overlay::closing, this, &ModalHost::onClosing);
    connect(overlay, &Overlay::gone, this, &ModalHost::onGone);
    m_open.append(overlay);
    m_all.append(overlay);
    watchKeys(true);
    // The host has to be visible before its child can be, and focusIn() passes over a target that
    // is not visible, so focus moves only after both are shown.
    show();
    overlay->show();
    overlay->animateIn();
    tellScreenReaders();
    overlay->focusIn();
    emit opened(overlay);
    return overlay->result();
}

void ModalHost::dismissAll() {
    // dismiss() emits closing at once and onClosing takes the overlay out of m_open, so the loop
    // runs over a copy; the pointers in it turn null for overlays deleted meanwhile.
    const QList<QPointer<Overlay>> open = m_open;
    for (qsizetype i = open.size() - 1; i >= 0; --i) {
        if (open[i])
            open[i]->dismiss();
    }
}

QList<Overlay*> ModalHost::overlays() const {
    QList<Overlay*> list;
    for (const QPointer<Overlay>& overlay : m_open) {
        if (overlay)
            list.append(overlay);
    }
    return list;
}

Overlay* ModalHost::top() const {
    for (qsizetype i = m_open.size() - 1; i >= 0; --i) {
        if (m_open[i])
            return m_open[i];
    }
    return nullptr;
}

void ModalHost::onClosing(Overlay* overlay) {
    m_open.removeAll(overlay);
    m_open.removeAll(nullptr);
    Overlay* below = top();
    QWidget* opener = overlay->opener();
    const std::unique_ptr<FocusKeeper> keeper = FocusKeeper::returningTo(m_places.take(overlay), overlay);
    // With an overlay below, the opener must lie inside it: focus on the page would be out of
    // reach there.
    const bool openerUsable = opener && opener->isVisible() && opener->isEnabled() &&
                              !overlay->isAncestorOf(opener) && (!below || below->isAncestorOf(opener));
    // Back to the opener, else (a reload rebuilt it meanwhile) to its counterpart, else to the
    // heading of what lies below; unless the focus has already gone elsewhere (a new page
    // landed it on its first field).
    if (keeper->focusMovedMeanwhile()) {
        // Left where it is.
    } else if (openerUsable) {
        opener->setFocus(Qt::OtherFocusReason);
    } else if (below) {
        if (!keeper->giveBack(below))
            below->focusIn();
    } else if (!keeper->giveBack(pageBelow())) {
        if (QWidget* heading = FocusPlace::headingFor(pageBelow()))
            heading->setFocus(Qt::OtherFocusReason);
        else if (QWidget* focused = QApplication::focusWidget(); focused && overlay->isAncestorOf(focused))
            focused->clearFocus();
    }
    keeper->giveUp();
    if (!below)
        watchKeys(false);
    tellScreenReaders();
    emit closed(overlay);
}

QWidget* ModalHost::pageBelow() const {
    if (const auto* frame = qobject_cast<AppFrame*>(parentWidget()); frame && frame->currentPage())
        return frame->currentPage();
    return parentWidget();
}

void ModalHost::onGone(Overlay* gone) {
    m_places.remove(gone);
    // gone arrives from the overlay's destructor, before the QPointers to it are cleared, so the
    // address is compared as well.
    const auto isGone = [gone](const QPointer<Overlay>& o) { return o.isNull() || o.data() == gone; };
    m_open.removeIf(isGone);
    m_all.removeIf(isGone);
    // Closing overlays count too, so the host stays visible until the last exit animation has
    // ended.
    if (m_all.isEmpty())
        hide();
}

// What is in reach changed: the top overlay, and with none the page area again.
void ModalHost::tellScreenReaders() {
    KitAccessibility::childrenChanged(this);
    KitAccessibility::childrenChanged(parentWidget());
}

void ModalHost::watchKeys(bool on) {
    if (on == m_watching)
        return;
    m_watching = on;
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

// Lower overlays count as below, like the page; the host itself and widgets in other windows do
// not.
bool ModalHost::isBelowTop(const QWidget* widget) const {
    const Overlay* overlay = top();
    if (!overlay || widget == this || widget->window() != window())
        return false;
    return widget != overlay && !overlay->isAncestorOf(widget);
}

// While an overlay is open, keys and shortcuts meant for anything below it go nowhere.
bool ModalHost::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Shortcut: {
        const QWidget* owner = ownerOf(watched);
        return owner && isBelowTop(owner);
    }
    case QEvent::ShortcutOverride:
    case QEvent::KeyRelease:
    case QEvent::KeyPress: {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !isBelowTop(widget))
            return false;
        // The press itself is lost, but it pulls focus back into the overlay, so the next key
        // arrives there.
        if (event->type() == QEvent::KeyPress) {
            if (Overlay* overlay = top())
                overlay->focusIn();
        }
        return true;
    }
    default:
        return false;
    }
}

void ModalHost::resizeEvent(QResizeEvent* event) {
    // This runs over m_all rather than m_open, because an overlay still playing its exit has to
    // keep covering the frame.
    for (const QPointer<Overlay>& overlay : m_all) {
        if (overlay)
            overlay->setGeometry(rect());
    }
    QWidget::resizeEvent(event);
}

// Keys an overlay's content leaves alone stop here instead of reaching the frame.
void ModalHost::keyPressEvent(QKeyEvent* event) {
    event->accept();
}

void ModalHost::keyReleaseEvent(QKeyEvent* event) {
    event->accept();
}

} // namespace vorimo
