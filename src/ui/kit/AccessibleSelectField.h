#pragma once

#include <QAccessibleWidget>
#include <QList>

class QComboBox;

namespace vorimo {

class AccessibleChoice;
class SelectField;

// The drop-down inside a SelectField: a combo box named by the field's label (never by its
// choice), valued by the chosen item's text, described by the field's message and invalid while
// an error stands. Its children are the choices, one item each; pressing one chooses it as the
// user does. Its own actions open the list, and step to the next or the previous choice.
class AccessibleSelectField final : public QAccessibleWidget {
public:
    explicit AccessibleSelectField(SelectField* field);
    ~AccessibleSelectField() override;

    SelectField* field() const;

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    QComboBox* combo() const;
    bool canAct() const;

    mutable QList<AccessibleChoice*> m_choices;
};

} // namespace vorimo
