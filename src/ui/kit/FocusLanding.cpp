/*
 * Chooses the widget that should take focus within a root and, for forms, the first field with an
 * error. targetIn() tries a selected tab, then a heading, then the first Tab stop, and focusIn()
 * focuses the result. Candidates are filtered by whether they would show inside the root.
 */
#include "ui/kit/FocusLanding.h"

#include "ui/kit/FieldFrame.h"
#include "ui/kit/LineLabel.h"
#include "ui/kit/ReaderNotice.h"
#include "ui/kit/TabStop.h"
#include "ui/kit/TabSurface.h"
#include "ui/kit/TextField.h"
#include "ui/kit/TextLabel.h"

#include <QLineEdit>
#include <QSet>
#include <QWidget>

namespace vorimo {
namespace {

bool landingShows(const QWidget* widget, const QWidget* root) {
    // isVisibleTo() ignores whether the root itself is shown yet, so a target can be chosen before
    // the page or sheet appears.
    return widget->isVisibleTo(root) && widget->isEnabled();
}

} // namespace

QWidget* FocusLanding::targetIn(QWidget* root) {
    if (!root)
        return nullptr;
    const QList<QWidget*> all = root->findChildren<QWidget*>();
    for (QWidget* w : all) {
        const auto* tab = qobject_cast<TabSurface*>(w);
        if (tab && tab->isSelected() && landingShows(w, root))
            return w;
    }
    if (QWidget* heading = headingIn(root))
        return heading;
    // The first control in Tab order. The focus chain runs through the whole window (a sheet's
    // through every row of the page below it), so it is walked only while one of root's controls
    // is still ahead.
    QSet<const QWidget*> controls;
    // Gathering the stops first lets the walk below be skipped when root has none, and tells
    // root's controls from others in the window.
    for (QWidget* w : all) {
        if (TabStop::isStopWithin(w, root))
            controls.insert(w);
    }
    // The focus chain is circular, so coming back to root means that every widget in it has been
    // seen.
    for (QWidget* w = root->nextInFocusChain(); !controls.isEmpty() && w && w != root;
         w = w->nextInFocusChain()) {
        if (controls.contains(w))
            return w;
    }
    return nullptr;
}

bool FocusLanding::isHeading(const QWidget* widget) {
    // A title whose text is blank is passed over, since landing there would give a screen reader
    // nothing to say.
    if (const auto* label = qobject_cast<const TextLabel*>(widget))
        return label->isHeading() && !label->text().trimmed().isEmpty();
    if (const auto* line = qobject_cast<const LineLabel*>(widget))
        return line->isHeading() && !line->text().trimmed().isEmpty();
    return false;
}

QWidget* FocusLanding::headingIn(QWidget* root) {
    if (!root)
        return nullptr;
    // The order is that of the widget tree, not the Tab order.
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (isHeading(w) && landingShows(w, root))
            return w;
    }
    return nullptr;
}

bool FocusLanding::focusFirstInvalid(QWidget* root) {
    if (!root)
        return false;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!landingShows(w, root))
            continue;
        QWidget* editor = nullptr;
        QString label;
        QString message;
        // The error state belongs to the field, but focus goes to the editor inside it, so both
        // are collected here for either kind of field.
        if (const auto* field = qobject_cast<TextField*>(w); field && field->hasError()) {
            editor = field->editor();
            label = field->label();
            message = field->errorText();
        } else if (const auto* frame = qobject_cast<FieldFrame*>(w); frame && frame->hasError()) {
            editor = frame->editor();
            label = frame->label();
            message = frame->errorText();
        }
        // A field whose editor is disabled cannot take focus, so the search goes on to the next
        // one.
        if (editor && editor->isEnabled()) {
            // Focus that does not move is not read again: the message is told instead.
            if (editor->hasFocus())
                ReaderNotice::tellFieldError(root, label, message);
            else
                editor->setFocus(Qt::OtherFocusReason);
            // True also when focus stayed where it was and the message was told instead.
            return true;
        }
    }
    return false;
}

bool FocusLanding::focusIn(QWidget* root, Qt::FocusReason reason) {
    QWidget* target = targetIn(root);
    if (!target)
        return false;
    target->setFocus(reason);
    return true;
}

} // namespace vorimo
