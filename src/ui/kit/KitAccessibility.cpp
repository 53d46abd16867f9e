#include "ui/kit/KitAccessibility.h"

#include "ui/kit/AccessibleCalendarDays.h"
#include "ui/kit/AccessibleFieldEditor.h"
#include "ui/kit/AccessibleLiveMessage.h"
#include "ui/kit/AccessibleReadingStop.h"
#include "ui/kit/AccessibleSelectField.h"
#include "ui/kit/AccessibleTabList.h"
#include "ui/kit/AccessibleTapSurface.h"
#include "ui/kit/AccessibleTextField.h"
#include "ui/kit/AccessibleTextLabel.h"
#include "ui/kit/AccessibleWidgetMenu.h"
#include "ui/kit/AnnouncementQueue.h"
#include "ui/kit/HiddenText.h"
#include "ui/kit/LineLabel.h"
#include "ui/kit/LiveMessage.h"
#include "ui/kit/PendingShows.h"
#include "ui/kit/ReadingStop.h"
#include "ui/kit/SelectField.h"
#include "ui/kit/TapSurface.h"
#include "ui/kit/TextField.h"
#include "ui/kit/TextLabel.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QStackedWidget>
#include <QTableView>
#include <QWindow>

#include <algorithm>

#include <optional>

namespace vorimo {
namespace {

// Asked once per class name up an object's class chain, most derived first: every subclass of
// TapSurface lands on its interface unless a factory answered for the subclass before.
QAccessibleInterface* kitInterface(const QString& className, QObject* object) {
    if (className == QLatin1String("vorimo::TapSurface")) {
        if (auto* surface = qobject_cast<TapSurface*>(object))
            return new AccessibleTapSurface(surface);
    }
    if (className == QLatin1String("vorimo::TextField")) {
        if (auto* field = qobject_cast<TextField*>(object))
            return new AccessibleTextField(field);
    }
    if (className == QLatin1String("vorimo::LiveMessage")) {
        if (auto* message = qobject_cast<LiveMessage*>(object))
            return new AccessibleLiveMessage(message);
    }
    if (className == QLatin1String("vorimo::ReadingStop")) {
        if (auto* stop = qobject_cast<ReadingStop*>(object))
            return new AccessibleReadingStop(stop);
    }
    if (className == QLatin1String("vorimo::TextLabel")) {
        if (auto* label = qobject_cast<TextLabel*>(object))
            return new AccessibleTextLabel(label);
    }
    if (className == QLatin1String("vorimo::LineLabel")) {
        // A painted one-line label (named by its text when it is set) is static text or a heading.
        if (auto* line = qobject_cast<LineLabel*>(object))
            return new QAccessibleWidget(line,
                                         line->isHeading() ? QAccessible::Heading : QAccessible::StaticText);
    }
    if (className == QLatin1String("QLineEdit")) {
        // Every line edit, a field's or one of its own (a file dialog's): Qt's own interface
        // leaves the text out of its attribute runs, and screen readers build the line from them.
        if (auto* editor = qobject_cast<QLineEdit*>(object))
            return new AccessibleFieldEditor(editor);
    }
    if (className == QLatin1String("QTableView")) {
        auto* grid = qobject_cast<QTableView*>(object);
        if (grid && AccessibleCalendarDays::calendarOf(grid))
            return new AccessibleCalendarDays(grid);
    }
    if (className == QLatin1String("QWidget")) {
        auto* row = qobject_cast<QWidget*>(object);
        if (row && row->property("vorimoTabList").toBool())
            return new AccessibleTabList(row);
    }
    if (className == QLatin1String("QMenu")) {
        auto* menu = qobject_cast<QMenu*>(object);
        if (menu && menu->property("vorimoWidgetMenu").toBool())
            return new AccessibleWidgetMenu(menu);
    }
    if (className == QLatin1String("QStackedWidget")) {
        // A stack of pages is a plain container to a reader. Qt makes it a layered pane, which
        // orca says aloud ("layered pane") each time the focus moves into it from outside.
        if (auto* stack = qobject_cast<QStackedWidget*>(object))
            return new QAccessibleWidget(stack, QAccessible::Client);
    }
    if (className == QLatin1String("QComboBox")) {
        auto* combo = qobject_cast<QComboBox*>(object);
        auto* field = combo ? qobject_cast<SelectField*>(combo->parentWidget()) : nullptr;
        if (field && field->comboBox() == combo)
            return new AccessibleSelectField(field);
    }
    return nullptr;
}

// Qt's accessible widgets leave a child of this name out of their children: it marks the rubber
// bands and other pieces of its own that are no node for a reader.
constexpr const char* kLeftOutName = "qt_rubberband";

QAccessible::UpdateHandler g_next = nullptr;
bool g_forwarding = false;

void screenEvent(QAccessibleEvent* event);

// Hands the event on: to the handler installed before the screen, else to the platform's bridge,
// which updateAccessibility() reaches only while no handler is installed.
void forward(QAccessibleEvent* event) {
    if (g_next && !g_forwarding) {
        g_forwarding = true;
        g_next(event);
        g_forwarding = false;
        return;
    }
    // updateAccessibility() applied a table's model change before it called the screen; sent again
    // it would be applied twice. The bridges of Linux and Windows ignore the event itself.
    if (event->type() == QAccessible::TableModelChanged)
        return;
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&screenEvent);
}

// The text events of a line edit that hides its text, with the text masked.
void screenHiddenText(QAccessibleEvent* event, const QLineEdit* editor) {
    switch (event->type()) {
    case QAccessible::TextInserted: {
        const auto* inserted = static_cast<QAccessibleTextInsertEvent*>(event);
        const QString mask = HiddenText::masked(editor, inserted->textInserted().size());
        if (mask.isEmpty())
            return;
        QAccessibleTextInsertEvent screened(event->object(), inserted->changePosition(), mask);
        screened.setCursorPosition(inserted->cursorPosition());
        forward(&screened);
        return;
    }
    case QAccessible::TextRemoved: {
        const auto* removed = static_cast<QAccessibleTextRemoveEvent*>(event);
        const QString mask = HiddenText::masked(editor, removed->textRemoved().size());
        if (mask.isEmpty())
            return;
        QAccessibleTextRemoveEvent screened(event->object(), removed->changePosition(), mask);
        screened.setCursorPosition(removed->cursorPosition());
        forward(&screened);
        return;
    }
    case QAccessible::TextUpdated: {
        const auto* updated = static_cast<QAccessibleTextUpdateEvent*>(event);
        const QString before = HiddenText::masked(editor, updated->textRemoved().size());
        const QString after = HiddenText::masked(editor, updated->textInserted().size());
        if (before.isEmpty() && after.isEmpty())
            return;
        QAccessibleTextUpdateEvent screened(event->object(), updated->changePosition(), before, after);
        screened.setCursorPosition(updated->cursorPosition());
        forward(&screened);
        return;
    }
    default:
        forward(event);
        return;
    }
}

// A calendar's grid tells of its current cell by a table's child number, which its interface
// does not use: the event goes to the chosen day's item instead.
bool screenCalendarDays(QAccessibleEvent* event) {
    const QAccessible::Event type = event->type();
    const bool aboutTheDay = type == QAccessible::Focus || type == QAccessible::Selection ||
                             type == QAccessible::SelectionAdd || type == QAccessible::SelectionRemove;
    if (!aboutTheDay || !AccessibleCalendarDays::calendarOf(event->object()))
        return false;
    auto* grid =
        dynamic_cast<AccessibleCalendarDays*>(QAccessible::queryAccessibleInterface(event->object()));
    QAccessibleInterface* day = grid ? grid->chosenDay() : nullptr;
    if (!day) {
        if (type == QAccessible::Focus) {
            QAccessibleEvent whole(event->object(), type);
            forward(&whole);
        }
        return true;
    }
    QAccessibleEvent moved(day, type);
    forward(&moved);
    return true;
}

// An event about a widget no one can see (a page of a branch out of sight, rows being built
// for a list): a reload rebuilds such pages, and their hundreds of events made screen readers
// drop what waited, the save's announcement among it. Their state is read afresh when they
// show. Of a hidden or destroyed subtree only its top is told (Qt tells of every widget in it),
// and so of a shown one (PendingShows); a focus change always goes out. Only while no window shows at all (a
// widget tested alone) is every event told.
bool outOfSight(const QAccessibleEvent* event) {
    const auto* widget = qobject_cast<const QWidget*>(event->object());
    if (!widget || event->type() == QAccessible::Focus)
        return false;
    const QList<QWindow*> windows = QGuiApplication::topLevelWindows();
    if (std::none_of(windows.cbegin(), windows.cend(), [](const QWindow* w) { return w->isVisible(); }))
        return false;
    switch (event->type()) {
    case QAccessible::ObjectHide: {
        const QWidget* parent = widget->parentWidget();
        return parent && !parent->isVisible();
    }
    default:
        return !widget->isVisible();
    }
}

// A live message is shown and renamed to readers only by its announcement, which waits for the
// events to go quiet (AnnouncementQueue): Qt's own show and name events would come too early.
bool heldForAnnouncement(const QAccessibleEvent* event) {
    if (AnnouncementQueue::isFlushing())
        return false;
    const QAccessible::Event type = event->type();
    return (type == QAccessible::ObjectShow || type == QAccessible::NameChanged) &&
           qobject_cast<const LiveMessage*>(event->object());
}

// What passes the screen, in the order it passed.
void deliver(QAccessibleEvent* event) {
    const auto* editor = qobject_cast<const QLineEdit*>(event->object());
    if (editor && editor->property(KitAccessibility::kFocusArriving).toBool()) {
        if (event->type() == QAccessible::Focus)
            const_cast<QLineEdit*>(editor)->setProperty(KitAccessibility::kFocusArriving, QVariant());
        else if (event->type() == QAccessible::TextCaretMoved ||
                 event->type() == QAccessible::TextSelectionChanged)
            return;
    }
    AnnouncementQueue::noteEvent(event->type());
    if (editor && HiddenText::isHidden(editor)) {
        screenHiddenText(event, editor);
        return;
    }
    if (screenCalendarDays(event))
        return;
    forward(event);
}

// A widget's own show, which may wait for its subtree's top (an announcement's goes out at once).
QWidget* holdableShow(const QAccessibleEvent* event) {
    if (event->type() != QAccessible::ObjectShow || event->child() >= 0 || AnnouncementQueue::isFlushing())
        return nullptr;
    return qobject_cast<QWidget*>(event->object());
}

// A container told focused after the focus went on to a control inside it (a list handing the
// focus to its row while Qt was still giving it to the list): the late word would leave the
// reader on the container.
bool staleFocus(const QAccessibleEvent* event) {
    if (event->type() != QAccessible::Focus || event->child() >= 0)
        return false;
    auto* widget = qobject_cast<QWidget*>(event->object());
    QWidget* focus = QApplication::focusWidget();
    return widget && focus && focus != widget && widget->isAncestorOf(focus);
}

// A menu of widget items tells of its current item as its child, and the item, which takes the
// keyboard focus, then tells of its own focus: the same node told focused twice, unfocused in
// between, made the reader fall behind.
bool widgetMenuEcho(const QAccessibleEvent* event) {
    if (event->type() != QAccessible::Focus || event->child() < 0)
        return false;
    const auto* menu = qobject_cast<const QMenu*>(event->object());
    return menu && menu->property("vorimoWidgetMenu").toBool();
}

// Qt tells a window's activation as its window gains or loses the keyboard, with the window's
// state as it is then: a pop-up (a drop-down's list, a menu) taking the keyboard and giving it
// back left the window active, yet it was told activated again at each, and a reader said the
// window's name each time. Only a change from what was last told goes out, and nothing while a
// pop-up of the window shows. A reader come after the window's activation reads the window's
// state as it finds it: the first event of a window's widgets marks that as told.
constexpr const char* kToldActive = "vorimoToldActive";

bool unchangedActivation(const QAccessibleEvent* event) {
    if (event->type() != QAccessible::StateChanged ||
        !static_cast<const QAccessibleStateChangeEvent*>(event)->changedStates().active) {
        auto* widget = qobject_cast<QWidget*>(event->object());
        QWidget* window = widget ? widget->window() : nullptr;
        if (window && !window->property(kToldActive).isValid()) {
            if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(window))
                window->setProperty(kToldActive, bool(face->state().active));
        }
        return false;
    }
    auto* window = qobject_cast<QWidget*>(event->object());
    QAccessibleInterface* face = window && window->isWindow() ? event->accessibleInterface() : nullptr;
    if (!face)
        return false;
    const bool active = face->state().active;
    const QVariant told = window->property(kToldActive);
    window->setProperty(kToldActive, active);
    const QWidget* popup = QApplication::activePopupWidget();
    const bool itsPopup =
        popup && popup != window && popup->parentWidget() && popup->parentWidget()->window() == window;
    return (told.isValid() && told.toBool() == active) || (active && itsPopup);
}

void screenEvent(QAccessibleEvent* event) {
    if (staleFocus(event) || widgetMenuEcho(event) || unchangedActivation(event))
        return;
    // A drop-down's open list is a pop-up window that no window of the tree holds: a reader drops
    // its nodes as defunct. The field tells of the list's rows as its own items instead.
    if (SelectField::listOwnerOf(event->object()))
        return;
    // Libatspi rejects Qt 6.4's children-changed signal for a reorder (its child as a bare
    // path, "siis(so)"), and it came once per child: it reaches no reader, so none is sent.
    if (event->type() == QAccessible::ObjectReorder)
        return;
    if (outOfSight(event) || KitAccessibility::isLeftOut(event->object()))
        return;
    if (heldForAnnouncement(event)) {
        if (event->type() == QAccessible::ObjectShow)
            PendingShows::dropUnder(qobject_cast<QWidget*>(event->object()));
        return;
    }
    if (QWidget* shown = holdableShow(event)) {
        PendingShows::hold(shown, &deliver);
        return;
    }
    // The shows held so far come before what follows them.
    PendingShows::flush();
    deliver(event);
}

void sendState(QObject* object, const QAccessible::State& changed) {
    if (!object)
        return;
    QAccessibleStateChangeEvent event(object, changed);
    QAccessible::updateAccessibility(&event);
}

void sendEvent(QObject* object, QAccessible::Event type) {
    if (!object)
        return;
    QAccessibleEvent event(object, type);
    QAccessible::updateAccessibility(&event);
}

// A menu of widget items opens with the keyboard focus left on the control that opened it, so no
// focus event tells a reader it opened: the menu is told focused until an item takes the focus.
// Closed with no item ever focused, the reader is given back to that control, which Qt does not
// tell of (its focus never moved).
class WidgetMenuWatcher final : public QObject {
public:
    explicit WidgetMenuWatcher(QMenu* menu)
        : QObject(menu)
        , m_menu(menu) {
        menu->installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (now && m_menu->isAncestorOf(now))
                m_itemFocused = true;
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_menu)
            return false;
        if (event->type() == QEvent::Show) {
            m_itemFocused = false;
            m_opener = QApplication::focusWidget();
            // Once it shows on screen, unless an item has the focus by then.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (m_menu->isVisible() && !m_itemFocused)
                        sendEvent(m_menu, QAccessible::Focus);
                },
                Qt::QueuedConnection);
        } else if (event->type() == QEvent::Hide && !m_itemFocused && m_opener && m_opener->hasFocus()) {
            sendEvent(m_opener, QAccessible::Focus);
        }
        return false;
    }

private:
    QMenu* m_menu;
    QPointer<QWidget> m_opener;
    bool m_itemFocused = false;
};

} // namespace

void KitAccessibility::install() {
    static bool factory = false;
    if (!factory) {
        factory = true;
        QAccessible::installFactory(&kitInterface);
    }
    const QAccessible::UpdateHandler below = QAccessible::installUpdateHandler(&screenEvent);
    if (below != &screenEvent)
        g_next = below;
}

void KitAccessibility::checkedChanged(QObject* object) {
    QAccessible::State changed;
    changed.checked = true;
    sendState(object, changed);
}

void KitAccessibility::selectionChanged(QObject* object) {
    QAccessible::State changed;
    changed.selected = true;
    sendState(object, changed);
    // The Linux bridge tells of the selected state only through a selection event.
    sendEvent(object, QAccessible::Selection);
}

void KitAccessibility::busyChanged(QObject* object) {
    QAccessible::State changed;
    changed.busy = true;
    sendState(object, changed);
}

void KitAccessibility::descriptionChanged(QObject* object) {
    sendEvent(object, QAccessible::DescriptionChanged);
}

void KitAccessibility::nameChanged(QObject* object) {
    sendEvent(object, QAccessible::NameChanged);
}

void KitAccessibility::childrenChanged(QWidget* widget) {
    sendEvent(widget, QAccessible::ObjectReorder);
}

void KitAccessibility::markTabList(QWidget* row) {
    if (!row)
        return;
    install();
    row->setProperty("vorimoTabList", true);
    refresh(row);
}

void KitAccessibility::markWidgetMenu(QMenu* menu) {
    if (!menu)
        return;
    install();
    menu->setProperty("vorimoWidgetMenu", true);
    refresh(menu);
    new WidgetMenuWatcher(menu);
}

QWidget* KitAccessibility::openWidgetMenuIn(const QWidget* window) {
    QWidget* popup = QApplication::activePopupWidget();
    const QWidget* owner = popup ? popup->parentWidget() : nullptr;
    if (!owner || !window || owner->window() != window || !popup->property("vorimoWidgetMenu").toBool())
        return nullptr;
    return popup;
}

void KitAccessibility::setCoversPages(QWidget* layer, bool covers) {
    if (layer)
        layer->setProperty("vorimoCoversPages", covers);
}

bool KitAccessibility::coversPages(const QWidget* layer) {
    return layer && layer->isVisible() && layer->property("vorimoCoversPages").toBool();
}

QString KitAccessibility::oneLine(const QString& text) {
    QString joined = text;
    joined.replace(QStringLiteral("-\n"), QStringLiteral("-"));
    return joined.simplified();
}

void KitAccessibility::leaveOutOfTree(QWidget* widget) {
    if (widget)
        widget->setObjectName(QString::fromLatin1(kLeftOutName));
}

bool KitAccessibility::isLeftOut(const QObject* object) {
    return object && object->isWidgetType() && object->objectName() == QLatin1String(kLeftOutName);
}

void KitAccessibility::refresh(QObject* object) {
    if (QAccessibleInterface* made = object ? QAccessible::queryAccessibleInterface(object) : nullptr)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace vorimo
