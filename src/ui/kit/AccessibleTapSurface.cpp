#include "ui/kit/AccessibleTapSurface.h"

#include "ui/kit/Button.h"
#include "ui/kit/Chip.h"
#include "ui/kit/IconButton.h"
#include "ui/kit/KitAccessibility.h"
#include "ui/kit/ListRow.h"
#include "ui/kit/TabSurface.h"
#include "ui/kit/TapSurface.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/ToggleSurface.h"

#include <QLabel>
#include <QMenu>

namespace vorimo {
namespace {

// The visible texts of a surface's labels, in order: the name of a tappable surface nobody named.
QString shownText(const QWidget* widget) {
    QStringList parts;
    for (const QLabel* label : widget->findChildren<QLabel*>()) {
        if (label->isVisibleTo(widget) && !label->text().trimmed().isEmpty())
            parts << label->text().trimmed();
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace

AccessibleTapSurface::AccessibleTapSurface(TapSurface* surface)
    : QAccessibleWidget(surface, QAccessible::Button) {}

TapSurface* AccessibleTapSurface::surface() const {
    return static_cast<TapSurface*>(widget());
}

bool AccessibleTapSurface::isCheckBox() const {
    // A chip that is no choice (a count beside others) is only a label.
    if (qobject_cast<const Chip*>(surface()))
        return surface()->isInteractive();
    if (const auto* icon = qobject_cast<const IconButton*>(surface()))
        return icon->isCheckable();
    return qobject_cast<const ToggleSurface*>(surface());
}

bool AccessibleTapSurface::isOneOfSet() const {
    return surface()->property(kOneOfSet).isValid();
}

bool AccessibleTapSurface::isChecked() const {
    if (isOneOfSet())
        return surface()->property(kOneOfSet).toBool();
    if (const auto* chip = qobject_cast<const Chip*>(surface()))
        return chip->isSelected();
    if (const auto* toggle = qobject_cast<const ToggleSurface*>(surface()))
        return toggle->isChecked();
    if (const auto* icon = qobject_cast<const IconButton*>(surface()))
        return icon->isChecked();
    return false;
}

bool AccessibleTapSurface::canAct() const {
    return surface()->isInteractive() && surface()->isEnabled();
}

QAccessible::Role AccessibleTapSurface::role() const {
    if (isOneOfSet())
        return QAccessible::RadioButton;
    if (isCheckBox())
        return QAccessible::CheckBox;
    if (qobject_cast<const Chip*>(surface()))
        return QAccessible::StaticText;
    if (qobject_cast<const TabSurface*>(surface()))
        return QAccessible::PageTab;
    if (qobject_cast<const ListRow*>(surface()))
        return QAccessible::ListItem;
    // An item of a pop-up menu of widgets (KitAccessibility::markWidgetMenu).
    if (qobject_cast<const QMenu*>(surface()->parentWidget()))
        return QAccessible::MenuItem;
    if (qobject_cast<const Button*>(surface()) || qobject_cast<const IconButton*>(surface()))
        return QAccessible::Button;
    // A surface without an action is only a container of what it shows.
    return surface()->isInteractive() ? QAccessible::Button : QAccessible::Grouping;
}

QAccessible::State AccessibleTapSurface::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    if (isCheckBox() || isOneOfSet()) {
        s.checkable = true;
        s.checked = isChecked();
    }
    if (const auto* tab = qobject_cast<const TabSurface*>(surface())) {
        s.selectable = true;
        s.selected = tab->isSelected();
    }
    if (const auto* button = qobject_cast<const Button*>(surface()))
        s.busy = button->isBusy();
    s.pressed = surface()->isPressed();
    return s;
}

QString AccessibleTapSurface::text(QAccessible::Text t) const {
    if (const auto* row = qobject_cast<const ListRow*>(surface())) {
        if (t == QAccessible::Name && surface()->accessibleName().isEmpty())
            return KitAccessibility::oneLine(row->titleLabel()->text());
        if (t == QAccessible::Description && surface()->accessibleDescription().isEmpty())
            return row->subtitleLabel()->isVisibleTo(row) ? row->subtitleLabel()->text() : QString();
    }
    if (t == QAccessible::Name && surface()->accessibleName().isEmpty()) {
        if (const auto* chip = qobject_cast<const Chip*>(surface()))
            return KitAccessibility::oneLine(chip->label());
        if (const auto* button = qobject_cast<const Button*>(surface()))
            return KitAccessibility::oneLine(button->text());
    }
    QString value = QAccessibleWidget::text(t);
    // Only what acts is named by all it shows; a card that only holds texts leaves each its own.
    if (t == QAccessible::Name && value.isEmpty() && surface()->isInteractive())
        value = shownText(surface());
    // A name is one line ("Record\nsavings" reads "Record savings").
    return t == QAccessible::Name ? KitAccessibility::oneLine(value) : value;
}

QStringList AccessibleTapSurface::actionNames() const {
    if (!canAct())
        return {};
    if (isCheckBox())
        return {toggleAction(), pressAction()};
    return {pressAction()};
}

void AccessibleTapSurface::doAction(const QString& actionName) {
    if (!canAct())
        return;
    if (actionName == pressAction() || (actionName == toggleAction() && isCheckBox()))
        emit surface()->clicked();
}

QStringList AccessibleTapSurface::keyBindingsForAction(const QString&) const {
    // None: AT-SPI reads a binding as "mnemonic;shortcut;accelerator", so "Space;Enter" was
    // spoken as the shortcut "Enter" after every control.
    return {};
}

} // namespace vorimo
