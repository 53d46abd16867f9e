#include "ui/platform/DatePickerDialog.h"

#include "ui/frame/Overlay.h"
#include "ui/kit/Button.h"
#include "ui/kit/TextLabel.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/ThemeSignals.h"
#include "ui/theme/TypeScale.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLocale>
#include <QTableView>
#include <QTextCharFormat>
#include <QVBoxLayout>

namespace vorimo {

DatePickerDialog::DatePickerDialog(const DatePickRequest& request, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 14);
    layout->setSpacing(8);
    auto* heading = new TextLabel(tr("Select date"), TextStyle::LabelLarge, this);
    heading->setColorOf(TextLabel::onSurfaceVariant());
    layout->addWidget(heading);
    m_chosen = new TextLabel(QString(), TextStyle::HeadlineSmall, this);
    layout->addWidget(m_chosen);
    layout->addSpacing(6);

    m_calendar = new QCalendarWidget(this);
    m_calendar->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    m_calendar->setFirstDayOfWeek(Qt::Sunday);
    m_calendar->setGridVisible(false);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    m_calendar->setDateRange(request.first, request.last);
    m_calendar->setSelectedDate(request.initial.isValid() ? request.initial : request.last);
    m_calendar->setFont(TypeScale::font(TextStyle::BodyMedium));
    m_calendar->setAccessibleName(tr("Calendar"));
    m_calendar->setMinimumSize(300, 260);
    layout->addWidget(m_calendar);

    auto* actions = new QHBoxLayout;
    actions->addStretch();
    m_cancel = new Button(Button::Kind::Text, tr("Cancel"), this);
    m_ok = new Button(Button::Kind::Text, tr("OK"), this);
    actions->addWidget(m_cancel);
    actions->addWidget(m_ok);
    layout->addLayout(actions);

    connect(m_calendar, &QCalendarWidget::selectionChanged, this, &DatePickerDialog::showChosen);
    connect(m_calendar, &QCalendarWidget::activated, this, &DatePickerDialog::pick);
    connect(m_ok, &Button::clicked, this, [this] { pick(m_calendar->selectedDate()); });
    connect(m_cancel, &Button::clicked, this, [this] {
        if (Overlay* overlay = Overlay::of(this))
            overlay->dismiss();
    });
    showChosen();
}

QWidget* DatePickerDialog::focusTarget() const {
    // The day grid itself, so the arrow keys move the day at once.
    if (auto* grid = m_calendar->findChild<QTableView*>())
        return grid;
    return m_calendar;
}

void DatePickerDialog::showChosen() {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    m_chosen->setText(english.toString(m_calendar->selectedDate(), QStringLiteral("ddd, d MMM yyyy")));
}

void DatePickerDialog::pick(const QDate& day) {
    if (!day.isValid() || day < m_calendar->minimumDate() || day > m_calendar->maximumDate())
        return;
    if (Overlay* overlay = Overlay::of(this))
        overlay->close(day);
}

} // namespace vorimo
