#include "ui/platform/DatePickerDialog.h"

#include "ui/frame/Overlay.h"
#include "ui/kit/Button.h"
#include "ui/kit/ReaderNotice.h"
#include "ui/kit/TextLabel.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/ColorMath.h"
#include "ui/theme/Icon.h"
#include "ui/theme/ThemeSignals.h"
#include "ui/theme/TypeScale.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QTableView>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>
#include <utility>

namespace vorimo {

DatePickerDialog::DatePickerDialog(const DatePickRequest& request, QWidget* parent)
    : QWidget(parent)
    , m_onChosen(request.onChosen) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 14);
    layout->setSpacing(8);
    auto* heading = new TextLabel(tr("Select date"), TextStyle::LabelLarge, this);
    heading->setHeading(true);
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
    // The day grid takes the focus itself. As the calendar's focus proxy it made the calendar
    // report itself focused too: two focused nodes to a screen reader.
    m_calendar->setFocusProxy(nullptr);
    m_calendar->setFocusPolicy(Qt::NoFocus);
    m_calendar->setMinimumSize(300, 260);
    layout->addWidget(m_calendar);

    auto* actions = new QHBoxLayout;
    actions->addStretch();
    m_cancel = new Button(Button::Kind::Text, tr("Cancel"), this);
    m_ok = new Button(Button::Kind::Text, tr("OK"), this);
    actions->addWidget(m_cancel);
    actions->addWidget(m_ok);
    layout->addLayout(actions);

    applyTheme();
    connect(&ThemeSignals::instance(), &ThemeSignals::changed, this, &DatePickerDialog::applyTheme);
    connect(m_calendar, &QCalendarWidget::selectionChanged, this, &DatePickerDialog::showChosen);
    connect(m_calendar, &QCalendarWidget::currentPageChanged, this, &DatePickerDialog::tellMonth);
    focusTarget()->installEventFilter(this);
    connect(m_calendar, &QCalendarWidget::activated, this, &DatePickerDialog::pick);
    connect(m_ok, &Button::clicked, this, [this] { pick(m_calendar->selectedDate()); });
    connect(m_cancel, &Button::clicked, this, [this] {
        if (Overlay* overlay = Overlay::of(this))
            overlay->dismiss();
    });
    showChosen();
}

void DatePickerDialog::applyTheme() {
    const Theme& t = AppTheme::active();
    const QColor onSurface = QColor::fromRgba(t.scheme.onSurface);
    const QColor muted = QColor::fromRgba(t.scheme.onSurfaceVariant);
    // Weekends read like any other day; the day names are muted.
    QTextCharFormat day;
    day.setForeground(onSurface);
    m_calendar->setWeekdayTextFormat(Qt::Saturday, day);
    m_calendar->setWeekdayTextFormat(Qt::Sunday, day);
    QTextCharFormat header;
    header.setForeground(muted);
    header.setFont(TypeScale::font(TextStyle::LabelMedium));
    m_calendar->setHeaderTextFormat(header);
    const auto css = [](const QColor& c) { return c.name(QColor::HexArgb); };
    m_calendar->setStyleSheet(
        QStringLiteral("QCalendarWidget QWidget#qt_calendar_navigationbar { background: transparent; }"
                       "QCalendarWidget QToolButton { color: %1; background: transparent; border: none;"
                       " padding: 4px 8px; border-radius: 12px; }"
                       "QCalendarWidget QToolButton:hover { background: %4; }"
                       "QCalendarWidget QToolButton::menu-indicator { image: none; width: 0; }"
                       "QCalendarWidget QSpinBox { background: transparent; border: none; color: %1; }"
                       "QCalendarWidget QAbstractItemView { border: none;"
                       " selection-background-color: %2; selection-color: %3; outline: 0; }")
            .arg(css(onSurface), css(QColor::fromRgba(t.scheme.primary)),
                 css(QColor::fromRgba(t.scheme.onPrimary)),
                 css(QColor::fromRgba(t.scheme.surfaceContainerHighest))));
    // Days outside the range are drawn in the disabled colours of the palette: muted, no fill.
    QPalette palette = m_calendar->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, t.dialog.background);
        palette.setColor(group, QPalette::Window, t.dialog.background);
        palette.setColor(group, QPalette::AlternateBase, t.dialog.background);
        palette.setColor(group, QPalette::Text,
                         group == QPalette::Disabled ? withOpacity(onSurface, 0.32) : onSurface);
    }
    m_calendar->setPalette(palette);
    if (auto* grid = m_calendar->findChild<QTableView*>())
        grid->setPalette(palette);
    // Days outside the range stay in the grid, muted, so the month keeps its shape.
    QTextCharFormat outside;
    outside.setForeground(withOpacity(onSurface, 0.32));
    for (int i = 1; i <= 42; ++i) {
        m_calendar->setDateTextFormat(m_calendar->maximumDate().addDays(i), outside);
        m_calendar->setDateTextFormat(m_calendar->minimumDate().addDays(-i), outside);
    }
    for (const auto& [name, icon, label] :
         {std::tuple{"qt_calendar_prevmonth", "chevron_left", "Previous month"},
          std::tuple{"qt_calendar_nextmonth", "chevron_right", "Next month"}}) {
        if (auto* button = m_calendar->findChild<QToolButton*>(QLatin1String(name))) {
            button->setIcon(Icon::named(icon).qicon(24, onSurface));
            // Named for screen readers: an icon alone gives them nothing to say.
            if (button->accessibleName().isEmpty())
                button->setAccessibleName(QLatin1String(label));
        }
    }
    const QFont title = TypeScale::font(TextStyle::TitleSmall, 700);
    for (const char* name : {"qt_calendar_monthbutton", "qt_calendar_yearbutton"}) {
        if (auto* button = m_calendar->findChild<QToolButton*>(QLatin1String(name)))
            button->setFont(title);
    }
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
    // The grid turns its page before it tells of the new selection: until then this is the day before.
    m_told = m_calendar->selectedDate();
}

void DatePickerDialog::tellMonth() {
    const QDate chosen = m_calendar->selectedDate();
    const QDate before = std::exchange(m_told, chosen);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QString month = english.toString(QDate(m_calendar->yearShown(), m_calendar->monthShown(), 1),
                                           QStringLiteral("MMMM yyyy"));
    QWidget* grid = focusTarget();
    if (!grid->hasFocus()) {
        // Turned by its arrows: the focus stays on the arrow, which says nothing of the month.
        ReaderNotice::tell(this, month);
        return;
    }
    // A day of another number is a new node of the grid, whose focus a reader speaks (its name
    // holds the month); the same number is the node the reader is on, and it is told nothing.
    if (chosen.day() == before.day() && chosen.year() == m_calendar->yearShown() &&
        chosen.month() == m_calendar->monthShown())
        ReaderNotice::tell(this, month + QStringLiteral(", ") +
                                     english.toString(chosen, QStringLiteral("dddd, d MMMM yyyy")));
}

bool DatePickerDialog::eventFilter(QObject* watched, QEvent* event) {
    // Page Down past the last month the picker offers (Page Up before the first) turns no page,
    // which no event tells: said here. The grid still takes the key (it may move to the last day).
    if (watched == focusTarget() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool later = key->key() == Qt::Key_PageDown;
        if ((later || key->key() == Qt::Key_PageUp) && key->modifiers() == Qt::NoModifier)
            tellNoMonthBeyond(later);
    }
    return QWidget::eventFilter(watched, event);
}

void DatePickerDialog::tellNoMonthBeyond(bool later) {
    const QDate shown(m_calendar->yearShown(), m_calendar->monthShown(), 1);
    const QDate limit = later ? m_calendar->maximumDate() : m_calendar->minimumDate();
    const QDate next = shown.addMonths(later ? 1 : -1);
    const bool beyond = later ? next > limit : next.addMonths(1).addDays(-1) < limit;
    if (!beyond)
        return;
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QString month = english.toString(limit, QStringLiteral("MMMM yyyy"));
    ReaderNotice::tell(
        this, later ? QStringLiteral("No later month: ") + month + QStringLiteral(" is the last.")
                    : QStringLiteral("No earlier month: ") + month + QStringLiteral(" is the first."));
}

void DatePickerDialog::pick(const QDate& day) {
    if (!day.isValid() || day < m_calendar->minimumDate() || day > m_calendar->maximumDate())
        return;
    Overlay* overlay = Overlay::of(this);
    if (!overlay || !overlay->isOpen())
        return;
    if (m_onChosen)
        m_onChosen(day);
    overlay->close(day);
}

} // namespace vorimo
