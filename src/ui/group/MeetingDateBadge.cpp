/*
 * Paints a month over a day on a rounded, tinted tile, working out the colours at each paint so
 * that a theme change needs no more than a repaint.
 */
#include "ui/group/MeetingDateBadge.h"

#include "ui/theme/AppTheme.h"
#include "ui/theme/ColorMath.h"
#include "ui/theme/ThemeSignals.h"
#include "ui/theme/TypeScale.h"

#include <QPainter>

namespace vorimo {

MeetingDateBadge::MeetingDateBadge(const QString& month, const QString& day, const QColor& tint,
                                   QWidget* parent)
    : QWidget(parent)
    , m_month(month)
    , m_day(day)
    , m_tint(tint) {
    setFixedSize(sizeHint());
    // Lets presses on the badge go to the widget beneath it, so that a card holding it stays
    // tappable there too.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&ThemeSignals::instance(), &ThemeSignals::changed, this, qOverload<>(&QWidget::update));
}

void MeetingDateBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = AppTheme::active().isDark();
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(m_tint, 0.1));
    painter.drawRoundedRect(QRectF(rect()), 14, 14);
    // A colour with its own ink in the theme takes it; the others lighten toward white in dark.
    const QColor themed = AppTheme::ink(m_tint);
    const QColor ink = dark && themed == m_tint ? blend(m_tint, Qt::white, 0.35) : themed;
    painter.setPen(ink);
    painter.setFont(TypeScale::font(11.5, 800, 0.6));
    // The month takes the band from 8 to 24 and the day the one from 24 to 52, which leaves 8 free
    // above and below in the height of 60.
    painter.drawText(QRectF(0, 8, width(), 16), Qt::AlignCenter, m_month);
    painter.setFont(TypeScale::font(21, 800));
    painter.drawText(QRectF(0, 24, width(), 28), Qt::AlignCenter, m_day);
}

} // namespace vorimo
