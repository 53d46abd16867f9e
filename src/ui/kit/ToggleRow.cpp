/*
 * Builds a row of two labels and one control, a CheckBox or a Switch by kind, and passes the
 * control's click on as toggled. The row keeps no checked state of its own: isChecked() and
 * setChecked() go to the control. A left click on the row is turned into the control's clicked
 * signal, so it takes the same path as a click on the control itself.
 */
#include "ui/kit/ToggleRow.h"

#include "ui/kit/CheckBox.h"
#include "ui/kit/KitAccessibility.h"
#include "ui/kit/Switch.h"
#include "ui/kit/TextLabel.h"
#include "ui/theme/TypeScale.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace vorimo {

ToggleRow::ToggleRow(Kind kind, const QString& title, const QString& line, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind) {
    KitAccessibility::install();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 6, 0, 6);
    row->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = new TextLabel(title, TextStyle::TitleMedium, this);
    if (kind == Kind::Check)
        m_title->setFontOverride(TypeScale::font(TextStyle::TitleMedium, 700));
    m_title->setWordWrap(true);
    texts->addWidget(m_title);
    m_line = new TextLabel(line, TextStyle::BodyMedium, this);
    m_line->setColorOf(TextLabel::onSurfaceVariant());
    m_line->setWordWrap(true);
    // Hidden when empty, so that the layout gives it neither height nor spacing and the title
    // stands alone.
    m_line->setVisible(!line.isEmpty());
    texts->addWidget(m_line);
    row->addLayout(texts, 1);

    TapSurface* control = nullptr;
    if (kind == Kind::Check) {
        m_check = new CheckBox(this);
        // Slots run in the order they were connected, so a flip the control connected in its own
        // constructor is done by now and the new state is read.
        connect(m_check, &CheckBox::clicked, this, [this] { emit toggled(m_check->isChecked()); });
        control = m_check;
    } else {
        m_switch = new Switch(this);
        connect(m_switch, &Switch::clicked, this, [this] { emit toggled(m_switch->isChecked()); });
        control = m_switch;
    }
    control->setAccessibleName(title);
    control->setAccessibleDescription(line);
    row->addWidget(control, 0, Qt::AlignVCenter);
    setFocusProxy(control);
}

TapSurface* ToggleRow::control() const {
    // Only the pointer that matches m_kind is set, the other stays null, so access goes by kind.
    return m_kind == Kind::Check ? static_cast<TapSurface*>(m_check) : static_cast<TapSurface*>(m_switch);
}

bool ToggleRow::isChecked() const {
    return m_kind == Kind::Check ? m_check->isChecked() : m_switch->isChecked();
}

void ToggleRow::setChecked(bool checked) {
    if (m_kind == Kind::Check)
        m_check->setChecked(checked);
    else
        m_switch->setChecked(checked);
}

QString ToggleRow::title() const {
    return m_title->text();
}

void ToggleRow::mousePressEvent(QMouseEvent* event) {
    // Remembers whether the press was a left one; a release without such a press on the row does
    // nothing.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void ToggleRow::mouseReleaseEvent(QMouseEvent* event) {
    // A press and release on the row's texts acts as one on its control.
    const bool inside = rect().contains(event->position().toPoint());
    // Sliding off the row before letting go cancels the click, and a disabled row ignores it.
    if (m_pressed && inside && event->button() == Qt::LeftButton && isEnabled()) {
        control()->setFocus(Qt::MouseFocusReason);
        emit control()->clicked();
    }
    m_pressed = false;
    event->accept();
}

} // namespace vorimo
