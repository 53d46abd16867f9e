#pragma once

#include "ui/kit/AccessibleLeaf.h"

#include <QAccessibleInterface>
#include <QPointer>

namespace vorimo {

class SelectField;

// One choice of a SelectField, as a child of its combo box: a list item named by the choice's
// text, selected while chosen, showing only while the list is open, where it stands for the list's
// row (focused while the row is current, placed where the row is drawn); its press chooses it. It
// holds no object of its own and is valid while its field holds the index.
class AccessibleChoice final : public AccessibleLeaf, public QAccessibleActionInterface {
public:
    AccessibleChoice(SelectField* field, int index);

    bool isValid() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    QPointer<SelectField> m_field;
    int m_index;
};

} // namespace vorimo
