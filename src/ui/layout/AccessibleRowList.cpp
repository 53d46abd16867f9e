/*
 * Registers a factory that makes the accessible interface for a LazyColumn and returns null for
 * other classes, which leaves them to Qt's other factories. role() asks the column on each call,
 * so the role follows isReadByRow() without a new interface.
 */
#include "ui/layout/AccessibleRowList.h"

#include "ui/layout/LazyColumn.h"

namespace vorimo {
namespace {

QAccessibleInterface* rowListInterface(const QString& className, QObject* object) {
    // The meta-object's class name includes the namespace, so the comparison must too.
    if (className != QLatin1String("vorimo::LazyColumn"))
        return nullptr;
    auto* column = qobject_cast<LazyColumn*>(object);
    return column ? new AccessibleRowList(column) : nullptr;
}

} // namespace

AccessibleRowList::AccessibleRowList(LazyColumn* column)
    : QAccessibleWidget(column, QAccessible::List) {}

QAccessible::Role AccessibleRowList::role() const {
    const auto* column = static_cast<const LazyColumn*>(object());
    return column->isReadByRow() ? QAccessible::List : QAccessible::Client;
}

void AccessibleRowList::install() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(&rowListInterface);
}

} // namespace vorimo
