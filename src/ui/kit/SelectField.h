#pragma once

#include "ui/kit/FieldFrame.h"

#include <QVariant>

class QComboBox;

namespace vorimo {

// A drop-down in the kit's field box: a label, the chosen item's text and an arrow. The value
// may be one that no item holds; the field then shows nothing chosen and keeps that value.
// Up and Down choose from the keyboard, Space or Alt+Down opens the list. Screen readers meet the
// drop-down as a combo box named by the label, with one item per choice to press.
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

signals:
    // The user chose an item.
    void chosen(const QVariant& value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showValue();

    QComboBox* m_combo = nullptr;
    QVariant m_value;
};

} // namespace vorimo
