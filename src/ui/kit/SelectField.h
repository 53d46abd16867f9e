#pragma once

#include "ui/kit/FieldFrame.h"

#include <QVariant>

class QComboBox;

namespace vorimo {

// A drop-down in the kit's field box: a label, the chosen item's text and an arrow. The value
// may be one that no item holds; the field then shows nothing chosen and keeps that value.
// The value changes only by a choice made in the open list: every key that would step a closed
// drop-down (the arrows, Page Up and Down, Home, End, a letter) opens the list instead, as Enter,
// Space and Alt+Down do, and the wheel over it scrolls the page; a closed drop-down's new value
// goes unseen and unheard (no bridge tells of it). The open list's current row is drawn from the
// start (the chosen item, else the first). Screen readers meet the drop-down as a combo box named
// by the label and valued by the choice, with one item per choice to press; while the list is
// open those items are its rows, the current one focused and told as the list opens and as each
// row is reached. The list itself, a pop-up window, stays out of the reader's tree: a reader drops
// the focus of a node no window holds.
class SelectField final : public FieldFrame {
    Q_OBJECT

public:
    explicit SelectField(const QString& label, QWidget* parent = nullptr);

    // Replaces the items; the value stays and shows again once an item holds it. The same items
    // again change nothing.
    void setItems(const QList<QPair<QString, QVariant>>& items);
    int count() const;
    QString itemText(int index) const;
    QVariant itemValue(int index) const;

    QVariant value() const { return m_value; }
    void setValue(const QVariant& value);
    // The text shown: the chosen item's, empty when no item holds the value.
    QString currentText() const;
    // Chooses the item at `index` as the user does (`chosen` is told); a screen reader's choice
    // comes this way. Ignored outside the items or while disabled.
    void choose(int index);

    QComboBox* comboBox() const { return m_combo; }
    // Whether the list is open, and its current row (-1 while closed).
    bool isListOpen() const;
    int listRow() const;
    // The field whose open or closed list holds `object` (a widget of its pop-up); nullptr for any
    // other object.
    static SelectField* listOwnerOf(const QObject* object);

signals:
    // The user chose an item.
    void chosen(const QVariant& value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showValue();
    // Tells readers of the open list's current row, focused.
    void tellListRow();

    QComboBox* m_combo = nullptr;
    QVariant m_value;
};

} // namespace vorimo
