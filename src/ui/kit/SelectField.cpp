#include "ui/kit/SelectField.h"

#include "ui/kit/KitAccessibility.h"
#include "ui/theme/AppTheme.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPainter>

namespace vorimo {
namespace {

// The field's drop-down. Enter opens it, as Space and Alt+Down do (a closed drop-down has nothing
// to submit). An open list always has a drawn current row: with nothing chosen Qt's view has
// none it draws, yet its first Down goes from an unseen current row on the first item to the
// second, so the first item is made current and drawn.
class SelectFieldCombo final : public QComboBox {
public:
    void showPopup() override {
        QComboBox::showPopup();
        QAbstractItemView* list = view();
        if (currentIndex() >= 0 || !list || !list->model() || list->model()->rowCount() == 0)
            return;
        QModelIndex first;
        for (int row = 0; row < list->model()->rowCount() && !first.isValid(); ++row) {
            const QModelIndex at = list->model()->index(row, modelColumn());
            if (at.flags() & Qt::ItemIsEnabled)
                first = at;
        }
        if (first.isValid())
            list->selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect |
                                                               QItemSelectionModel::Rows);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            showPopup();
            event->accept();
            return;
        }
        QComboBox::keyPressEvent(event);
    }
};

} // namespace

SelectField::SelectField(const QString& label, QWidget* parent)
    : FieldFrame(label, new SelectFieldCombo, parent) {
    m_combo = static_cast<QComboBox*>(editor());
    // The box is painted by the frame; the combo shows only its text.
    m_combo->setStyleSheet(
        QStringLiteral("QComboBox, QComboBox:focus { background: transparent; border: none;"
                       " padding: 0; }"
                       "QComboBox::drop-down { border: none; width: 28px; }"
                       "QComboBox::down-arrow { image: none; width: 0; height: 0; }"));
    m_combo->setFont(TypeScale::font(TextStyle::BodyLarge));
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_combo->setMinimumContentsLength(6);
    connect(m_combo, &QComboBox::activated, this, [this](int index) {
        m_value = m_combo->itemData(index);
        emit chosen(m_value);
        valueChanged();
    });
    connect(m_combo, &QComboBox::currentIndexChanged, this, &SelectField::speakChoice);
    // The combo's interface was made before this field was whole (its name was set then).
    KitAccessibility::refresh(m_combo);
}

void SelectField::choose(int index) {
    if (index < 0 || index >= m_combo->count() || !isEnabled())
        return;
    m_combo->setCurrentIndex(index);
    m_value = m_combo->itemData(index);
    emit chosen(m_value);
    valueChanged();
}

void SelectField::setItems(const QList<QPair<QString, QVariant>>& items) {
    // The same items again (a reload) leave the list alone, an open one included.
    bool same = items.size() == m_combo->count();
    for (int i = 0; same && i < items.size(); ++i)
        same = items[i].first == m_combo->itemText(i) && items[i].second == m_combo->itemData(i);
    if (same)
        return;
    const QSignalBlocker block(m_combo);
    m_combo->clear();
    for (const auto& [text, value] : items)
        m_combo->addItem(text, value);
    showValue();
    // An item may now hold the value.
    valueChanged();
}

int SelectField::count() const {
    return m_combo->count();
}

QString SelectField::itemText(int index) const {
    return m_combo->itemText(index);
}

QVariant SelectField::itemValue(int index) const {
    return m_combo->itemData(index);
}

void SelectField::setValue(const QVariant& value) {
    m_value = value;
    showValue();
    valueChanged();
}

QString SelectField::currentText() const {
    return m_combo->currentIndex() < 0 ? QString() : m_combo->currentText();
}

void SelectField::showValue() {
    const QSignalBlocker block(m_combo);
    int found = -1;
    for (int i = 0; i < m_combo->count(); ++i) {
        if (m_combo->itemData(i) == m_value) {
            found = i;
            break;
        }
    }
    m_combo->setCurrentIndex(found);
}

void SelectField::speakChoice(int index) {
    // Only a choice the user made from the keyboard, with the list closed: in an open list the
    // list's own items are focused, and the program's choices are not the user's to hear.
    const QAbstractItemView* list = m_combo->view();
    if (index < 0 || !m_combo->hasFocus() || (list && list->isVisible()) || !QAccessible::isActive())
        return;
    QAccessibleInterface* combo = QAccessible::queryAccessibleInterface(m_combo);
    QAccessibleInterface* choice = combo ? combo->child(index) : nullptr;
    if (!choice)
        return;
    m_choiceFocused = true;
    QAccessibleEvent focus(choice, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

bool SelectField::eventFilter(QObject* watched, QEvent* event) {
    // The keyboard focus arriving or leaving gives the reader's back to the combo box.
    if (watched == m_combo && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        m_choiceFocused = false;
    return FieldFrame::eventFilter(watched, event);
}

void SelectField::paintEvent(QPaintEvent* event) {
    FieldFrame::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Theme& t = AppTheme::active();
    const QRect editor = m_combo->geometry();
    const QRectF arrow(editor.right() - 24, editor.center().y() - 12, 24, 24);
    Icon::named("expand_more").paint(painter, arrow, 24, isEnabled() ? t.textField.label : t.textField.hint);
}

} // namespace vorimo
