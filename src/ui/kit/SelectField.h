#pragma once

#include "ui/kit/FieldFrame.h"

#include <QVariant>

class QComboBox;

namespace vorimo {

// A drop-down in the kit's field box: a label, the chosen item's text and an arrow. The value
// may be one that no item holds; the field then shows nothing chosen and keeps that value.
// Up and Down choose from the keyboard, Enter, Space or Alt+Down opens the list, whose current row
// is drawn from the start (the first item while nothing is chosen). Screen readers meet the
// drop-down as a combo box named by the label and valued by the choice, with one item per choice
// to press. A choice made by the keyboard while the list is closed takes the reader's focus (the
// field keeps the keyboard's), so that it is spoken: no bridge tells of a combo box's new value.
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
    // Whether the chosen item holds the reader's focus (after a keyboard choice, until the
    // keyboard focus leaves or comes back).
    bool choiceHasFocus() const { return m_choiceFocused; }

signals:
    // The user chose an item.
    void chosen(const QVariant& value);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showValue();
    void speakChoice(int index);

    QComboBox* m_combo = nullptr;
    QVariant m_value;
    bool m_choiceFocused = false;
};

} // namespace vorimo
