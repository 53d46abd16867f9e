#include "ui/kit/AccessibleTapSurface.h"

#include "ui/kit/Button.h"
#include "ui/kit/Chip.h"
#include "ui/kit/IconButton.h"
#include "ui/kit/ListRow.h"
#include "ui/kit/TapSurface.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/ToggleSurface.h"

#include <QLabel>

namespace vorimo {
namespace {

// The visible texts of a surface's labels, in order: the name of a surface nobody named.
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
    return qobject_cast<const Chip*>(surface()) || qobject_cast<const ToggleSurface*>(surface());
}

bool AccessibleTapSurface::isChecked() const {
    if (const auto* chip = qobject_cast<const Chip*>(surface()))
        return chip->isSelected();
    if (const auto* toggle = qobject_cast<const ToggleSurface*>(surface()))
        return toggle->isChecked();
    return false;
}

bool AccessibleTapSurface::canAct() const {
    return surface()->isInteractive() && surface()->isEnabled();
}

QAccessible::Role AccessibleTapSurface::role() const {
    if (isCheckBox())
        return QAccessible::CheckBox;
    if (qobject_cast<const ListRow*>(surface()))
        return QAccessible::ListItem;
    if (qobject_cast<const Button*>(surface()) || qobject_cast<const IconButton*>(surface()))
        return QAccessible::Button;
    // A surface without an action is only a container of what it shows.
    return surface()->isInteractive() ? QAccessible::Button : QAccessible::Grouping;
}

QAccessible::State AccessibleTapSurface::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    if (isCheckBox()) {
        s.checkable = true;
        s.checked = isChecked();
    }
    if (const auto* button = qobject_cast<const Button*>(surface()))
        s.busy = button->isBusy();
    s.pressed = surface()->isPressed();
    return s;
}

QString AccessibleTapSurface::text(QAccessible::Text t) const {
    if (const auto* row = qobject_cast<const ListRow*>(surface())) {
        if (t == QAccessible::Name && surface()->accessibleName().isEmpty())
            return row->titleLabel()->text();
        if (t == QAccessible::Description && surface()->accessibleDescription().isEmpty())
            return row->subtitleLabel()->isVisibleTo(row) ? row->subtitleLabel()->text() : QString();
    }
    QString value = QAccessibleWidget::text(t);
    if (t == QAccessible::Name && value.isEmpty())
        value = shownText(surface());
    return value;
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

QStringList AccessibleTapSurface::keyBindingsForAction(const QString& actionName) const {
    if (actionNames().contains(actionName))
        return {QStringLiteral("Space"), QStringLiteral("Enter")};
    return {};
}

} // namespace vorimo
