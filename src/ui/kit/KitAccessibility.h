#pragma once

#include <QString>

class QMenu;
class QObject;
class QWidget;

namespace vorimo {

// What a screen reader knows of the kit's painted controls: Button and IconButton are push
// buttons (a checkable IconButton a check box), Chip and the toggles check boxes, ListRow a list
// item, a tab surface a page tab, a live message an alert or a notification, a heading label a
// heading; the editor inside a TextField is the field's one piece of editable text and the
// drop-down inside a SelectField its combo box with one item per choice. Each offers its press
// (or toggle) action while it can act. Painted parts get items of their own: a calendar's days.
// A painted control above the kit installs a factory of its own (as the rotation wheel does).
//
// Every accessibility event passes a screen first: a line edit that hides its text (a password)
// sends only masking characters in its text events, so no bridge ever carries a hidden password;
// widgets out of sight send nothing, and a subtree hidden or shown at once is told by its top.
class KitAccessibility final {
public:
    KitAccessibility() = delete;

    // Installs the interface factory once, and puts the event screen on top of the update
    // handlers: a handler installed since then (a test's recorder) is handed what passes it.
    static void install();

    // Tells screen readers that `object` was checked or cleared (a toggle, a chip).
    static void checkedChanged(QObject* object);
    // Tells screen readers that `object` became selected or not (a tab).
    static void selectionChanged(QObject* object);
    // Tells screen readers of a change of `object`'s busy state.
    static void busyChanged(QObject* object);
    // Tells screen readers that `object`'s description (an error, a value) changed.
    static void descriptionChanged(QObject* object);
    // Tells screen readers that `object`'s name changed.
    static void nameChanged(QObject* object);
    // Makes `row`, a plain widget holding page tabs, a page-tab list of those tabs for screen
    // readers.
    static void markTabList(QWidget* row);
    // Makes `menu`, a pop-up menu of widget items (QWidgetAction) that take the focus, a menu of
    // those items for screen readers, standing in the window it was opened from.
    static void markWidgetMenu(QMenu* menu);
    // The menu so marked that shows now, opened from inside `window`; nullptr when none.
    static QWidget* openWidgetMenuIn(const QWidget* window);
    // Marks `layer` (a tour over the pages) as covering the page area for screen readers while
    // it shows: the window leaves the pages out of its children, as under a sheet.
    static void setCoversPages(QWidget* layer, bool covers);
    static bool coversPages(const QWidget* layer);
    // The child list of `widget` changed (a layer shown or hidden for screen readers).
    static void childrenChanged(QWidget* widget);
    // A name on one line, as a screen reader says it: a line broken after a hyphen joins up
    // ("Merry-go-\nround" reads "Merry-go-round"), other breaks become blanks ("Record\nsavings"
    // reads "Record savings").
    static QString oneLine(const QString& text);
    // Leaves `widget` out of its parent's children for screen readers, as Qt leaves out the
    // pieces it uses itself (it knows them by the object name this sets): for a picture beside
    // the text that says the same (an avatar beside its person's name), which a reader would
    // otherwise meet as a node of its own. Its events are left out with it.
    static void leaveOutOfTree(QWidget* widget);
    static bool isLeftOut(const QObject* object);
    // Set on a line edit while it takes the focus and Qt has not told of it yet: its caret and
    // selection events are held back until then (a reader that hears of the caret first moves
    // to the field unspoken and ignores the focus).
    static constexpr const char* kFocusArriving = "vorimoFocusArriving";
    // Drops the interface made for `object` while its class was not whole yet (an event sent
    // from a base class's constructor), so that the next query asks the factories again.
    static void refresh(QObject* object);
};

} // namespace vorimo
