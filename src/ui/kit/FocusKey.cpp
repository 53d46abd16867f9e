/*
 * Stores a name on a widget as a dynamic property and finds widgets by it, upwards through the
 * parents or downwards through the children.
 */
#include "ui/kit/FocusKey.h"

#include <QVariant>
#include <QWidget>

namespace vorimo {
namespace {

constexpr const char* focusKeyProperty = "vorimoFocusKey";

} // namespace

void FocusKey::set(QWidget* control, const QString& key) {
    if (control)
        control->setProperty(focusKeyProperty, key);
}

QString FocusKey::of(const QWidget* control) {
    return control ? control->property(focusKeyProperty).toString() : QString();
}

QWidget* FocusKey::keyedAncestor(QWidget* control, const QWidget* scope) {
    for (QWidget* w = control; w; w = w->parentWidget()) {
        // The key is tested before the scope, so the scope's own key counts too.
        if (!of(w).isEmpty())
            return w;
        if (w == scope)
            break;
    }
    return nullptr;
}

QWidget* FocusKey::find(const QWidget* scope, const QString& key) {
    // Widgets without a key read as empty, so searching for an empty key would match the first of
    // them.
    if (!scope || key.isEmpty())
        return nullptr;
    const QList<QWidget*> all = scope->findChildren<QWidget*>();
    for (QWidget* w : all) {
        if (of(w) == key)
            return w;
    }
    return nullptr;
}

} // namespace vorimo
