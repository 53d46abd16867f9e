/*
 * Builds a small form around a QTimeEdit and reports the picked time through the overlay that
 * shows it. The OK button and the Enter keys both end in pick(), which closes the overlay with the
 * edit's time; Cancel dismisses it without one. With no overlay around the widget, neither has an
 * effect.
 */
#include "ui/platform/TimePickerDialog.h"

#include "ui/frame/Overlay.h"
#include "ui/kit/Button.h"
#include "ui/kit/TextLabel.h"
#include "ui/theme/TypeScale.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace vorimo {

TimePickerDialog::TimePickerDialog(const QTime& initial, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 14);
    layout->setSpacing(12);
    auto* heading = new TextLabel(tr("Select time"), TextStyle::LabelLarge, this);
    heading->setHeading(true);
    heading->setColorOf(TextLabel::onSurfaceVariant());
    layout->addWidget(heading);
    // Seconds are dropped so that the result matches what is displayed: 14:35:50 starts as 14:35.
    // An invalid time, such as a default QTime, starts at 09:00.
    m_edit = new QTimeEdit(initial.isValid() ? QTime(initial.hour(), initial.minute()) : QTime(9, 0), this);
    m_edit->setDisplayFormat(QStringLiteral("HH:mm"));
    m_edit->setFont(TypeScale::font(32, 600));
    m_edit->setAccessibleName(tr("Time"));
    m_edit->setMinimumWidth(200);
    layout->addWidget(m_edit, 0, Qt::AlignHCenter);
    auto* actions = new QHBoxLayout;
    actions->addStretch();
    auto* cancel = new Button(Button::Kind::Text, tr("Cancel"), this);
    m_ok = new Button(Button::Kind::Text, tr("OK"), this);
    actions->addWidget(cancel);
    actions->addWidget(m_ok);
    layout->addLayout(actions);
    connect(m_ok, &Button::clicked, this, &TimePickerDialog::pick);
    connect(cancel, &Button::clicked, this, [this] {
        if (Overlay* overlay = Overlay::of(this))
            overlay->dismiss();
    });
}

QWidget* TimePickerDialog::focusTarget() const {
    return m_edit;
}

void TimePickerDialog::keyPressEvent(QKeyEvent* event) {
    // Qt reports the main key as Key_Return and the keypad's as Key_Enter, so both are tested.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        pick();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TimePickerDialog::pick() {
    if (Overlay* overlay = Overlay::of(this))
        overlay->close(m_edit->time());
}

} // namespace vorimo
