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
#include <QWheelEvent>

#include <functional>

namespace vorimo {
namespace {

// The field's drop-down. A closed one changes its value by no key: the keys that would step it
// (the arrows, Page Up and Down, Home, End) open the list, as Enter, Space and Alt+Down do, and a
// letter opens it and goes on to the list's search; the wheel scrolls what lies around it. An
// open list always has a drawn current row: with nothing chosen Qt's view has none it draws, yet
// its first Down goes from an unseen current row on the first item to the second, so the first
// item is made current and drawn.
class SelectFieldCombo final : public QComboBox {
public:
    // Called once the list shows with its current row.
    std::function<void()> opened;

    void showPopup() override {
        QComboBox::showPopup();
        QAbstractItemView* list = view();
        if (!list || !list->isVisible())
            return;
        if (currentIndex() < 0 && list->model() && list->model()->rowCount() > 0) {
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
        if (opened)
            opened();
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (mods != Qt::NoModifier)
                break;
            [[fallthrough]];
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            if (mods & (Qt::ControlModifier | Qt::MetaModifier))
                break;
            showPopup();
            event->accept();
            return;
        default:
            break;
        }
        const QString text = event->text();
        if (mods == Qt::NoModifier || mods == Qt::ShiftModifier) {
            if (!text.isEmpty() && text.at(0).isPrint() && !text.at(0).isSpace()) {
                showPopup();
                if (view()->isVisible())
                    view()->keyboardSearch(text);
                event->accept();
                return;
            }
        }
        QComboBox::keyPressEvent(event);
    }

    void wheelEvent(QWheelEvent* event) override { event->ignore(); }
};

} // namespace

SelectField::SelectField(const QString& label, QWidget* parent)
    : FieldFrame(label, new SelectFieldCombo, parent) {
    auto* combo = static_cast<SelectFieldCombo*>(editor());
    m_combo = combo;
    combo->opened = [this] {
        // Each row reached is told as it becomes current (the list's view keeps its selection
        // model while the items change: they live in the combo's one model).
        connect(m_combo->view()->selectionModel(), &QItemSelectionModel::currentChanged, this,
                &SelectField::tellListRow, Qt::UniqueConnection);
        tellListRow();
    };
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

bool SelectField::isListOpen() const {
    return m_combo->view() && m_combo->view()->isVisible();
}

int SelectField::listRow() const {
    if (!isListOpen())
        return -1;
    const QModelIndex current = m_combo->view()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

SelectField* SelectField::listOwnerOf(const QObject* object) {
    const auto* widget = qobject_cast<const QWidget*>(object);
    const QWidget* popup = widget ? widget->window() : nullptr;
    if (!popup || popup->windowType() != Qt::Popup)
        return nullptr;
    auto* combo = qobject_cast<QComboBox*>(popup->parentWidget());
    auto* field = combo ? qobject_cast<SelectField*>(combo->parentWidget()) : nullptr;
    return field && field->comboBox() == combo && combo->view() && combo->view()->window() == popup ? field
                                                                                                    : nullptr;
}

void SelectField::tellListRow() {
    // The row as the field's own item: the list's pop-up is no node a reader can place.
    const int row = listRow();
    if (row < 0 || !QAccessible::isActive())
        return;
    QAccessibleInterface* combo = QAccessible::queryAccessibleInterface(m_combo);
    QAccessibleInterface* item = combo ? combo->child(row) : nullptr;
    if (!item)
        return;
    QAccessibleEvent focus(item, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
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
