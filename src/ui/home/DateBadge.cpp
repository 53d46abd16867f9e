/*
 * Paints a meeting's day as a tile of fixed size, without child widgets. The constructor reduces
 * the date to a valid one or none, and shownMonth() and shownDay() then supply both the painted
 * text and the accessible name, so the two agree. The date stays as constructed; a theme change
 * only asks for a repaint, which reads the colours afresh.
 */
#include "ui/home/DateBadge.h"

#include "ui/theme/AppColors.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/ColorMath.h"
#include "ui/theme/ThemeSignals.h"
#include "ui/theme/TypeScale.h"

#include <QPainter>

#include <array>

namespace vorimo {
namespace {

constexpr int kBadgeWidth = 56;
constexpr int kBadgeHeight = 60;

} // namespace

// An invalid QDate inside a filled optional becomes none here, so the other methods need to test
// only the optional.
DateBadge::DateBadge(const std::optional<QDate>& date, QWidget* parent)
    : QWidget(parent)
    , m_date(date && date->isValid() ? date : std::nullopt) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Without a date the joined text is "-- " with an empty day; trimming leaves "--".
    setAccessibleName((shownMonth() + QLatin1Char(' ') + shownDay()).trimmed());
    connect(&ThemeSignals::instance(), &ThemeSignals::changed, this, qOverload<>(&QWidget::update));
}

QString DateBadge::monthText(int month) {
    static const std::array<const char*, 12> names{"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                   "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    if (month < 1 || month > 12)
        return QStringLiteral("--");
    // Months count from 1 and the array from 0: month 3 reads entry 2, "MAR".
    return QString::fromLatin1(names[static_cast<size_t>(month - 1)]);
}

QString DateBadge::shownMonth() const {
    return m_date ? monthText(m_date->month()) : QStringLiteral("--");
}

QString DateBadge::shownDay() const {
    return m_date ? QString::number(m_date->day()) : QString();
}

QSize DateBadge::sizeHint() const {
    return {kBadgeWidth, kBadgeHeight};
}

void DateBadge::paintEvent(QPaintEvent*) {
    const bool dark = AppTheme::active().isDark();
    const QColor indigo = QColor::fromRgba(AppColors::indigo);
    const QColor ink = AppTheme::ink(indigo);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(indigo, dark ? 0.28 : 0.12));
    painter.drawRoundedRect(box, 14, 14);
    painter.setPen(ink);
    painter.setFont(TypeScale::font(12, 800, 0.6));
    const QRectF monthBox(box.left(), box.top() + 7, box.width(), 16);
    painter.drawText(monthBox, Qt::AlignCenter, shownMonth());
    painter.setFont(TypeScale::font(22, 800));
    // At a height of 60 the month takes 7 to 23 and the day 23 to 54, which leaves 6 free at the
    // bottom.
    const QRectF dayBox(box.left(), monthBox.bottom(), box.width(), box.bottom() - monthBox.bottom() - 6);
    painter.drawText(dayBox, Qt::AlignCenter, shownDay());
}

} // namespace vorimo
