/*
 * Turns a status word into a coloured capsule and paints it. status() asks lookOf() for the label,
 * tint and icon and passes them to the constructor; a caller with its own colour can construct a
 * pill directly. Only the base tint is stored: foreground() and background() derive the shown
 * colours at each paint, so a theme change needs just a repaint. sizeHint() and paintEvent() share
 * the constants and the font, and must change together or the label no longer fits its capsule.
 */
#include "ui/views/StatusPill.h"

#include "ui/theme/AppColors.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/ColorMath.h"
#include "ui/theme/ThemeSignals.h"
#include "ui/theme/TypeScale.h"

#include <QFontMetricsF>
#include <QPainter>

#include <array>
#include <cmath>

namespace vorimo {
namespace {

constexpr qreal kStatusPadX = 9;
constexpr qreal kStatusPadY = 4;
constexpr qreal kStatusIconSize = 13;
constexpr qreal kStatusIconGap = 4;
constexpr qreal kLetterSpacing = 0.2;

QFont statusLabelFont() {
    return TypeScale::font(11.5, 700, kLetterSpacing);
}

// A row with fewer than seven words leaves null pointers at the end, which lookOf() skips. An
// eighth word needs a larger array.
struct StatusWords {
    std::array<const char*, 7> words;
    QRgb color;
    const char* icon;
};

// Words must be in lower case here, because lookOf() lowers its key before comparing.
const std::array<StatusWords, 5>& table() {
    static const std::array<StatusWords, 5> rows{{
        {{"paid", "fully paid", "matched", "disbursed", "held", "sent", "present"},
         AppColors::green,
         "check_circle"},
        {{"active", "approved", "scheduled"}, AppColors::blue, "radio_button_checked"},
        {{"overdue", "defaulted", "rejected", "failed", "unmatched", "absent", "suspended"},
         AppColors::red,
         "error"},
        {{"rolled over", "apology"}, AppColors::indigo, "autorenew"},
        {{"pending", "partial", "submitted", "late", "completed", "draft"}, AppColors::orange, "schedule"},
    }};
    return rows;
}

} // namespace

StatusPill::StatusPill(const QString& label, const QColor& color, const Icon& icon, QWidget* parent)
    : QWidget(parent)
    , m_label(label)
    , m_color(color)
    , m_icon(icon) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The label is painted rather than held by a child widget, so assistive tools learn it from
    // this name.
    setAccessibleName(label);
    connect(&ThemeSignals::instance(), &ThemeSignals::changed, this, qOverload<>(&QWidget::update));
}

// "Fully Paid" is looked up as "fully paid" and turns green, while the label keeps its capitals.
// "Paid " with a trailing space matches nothing and stays muted, without an icon.
StatusPill::Look StatusPill::lookOf(const std::optional<QString>& word) {
    Look look;
    look.label = word && !word->isEmpty() ? *word : QStringLiteral("\u2014");
    look.color = QColor::fromRgba(AppColors::muted);
    const QString key = look.label.toLower();
    for (const StatusWords& row : table()) {
        for (const char* candidate : row.words) {
            if (candidate && key == QLatin1String(candidate)) {
                look.color = QColor::fromRgba(row.color);
                look.icon = Icon::named(row.icon);
                return look;
            }
        }
    }
    return look;
}

StatusPill* StatusPill::status(const std::optional<QString>& word, QWidget* parent) {
    const Look look = lookOf(word);
    return new StatusPill(look.label, look.color, look.icon, parent);
}

// Getting the same colour back from AppTheme::ink counts as having no ink of its own, and only
// then does the dark theme blend in 35% white.
QColor StatusPill::foreground() const {
    // A colour with its own ink in the theme takes it; the others lighten toward white in dark.
    const QColor ink = AppTheme::ink(m_color);
    return AppTheme::active().isDark() && ink == m_color ? blend(m_color, Qt::white, 0.35) : ink;
}

QColor StatusPill::background() const {
    return withOpacity(m_color, AppTheme::active().isDark() ? 0.22 : 0.11);
}

QSize StatusPill::sizeHint() const {
    const QFontMetricsF metrics(statusLabelFont());
    // The letter spacing also follows the last letter; the padding stays even.
    qreal w = metrics.horizontalAdvance(m_label) - kLetterSpacing + 2 * kStatusPadX;
    if (!m_icon.isNull())
        w += kStatusIconSize + kStatusIconGap;
    // The icon's 13 is the least content height, so text 11 high still gives 13 + 8 = 21, and text
    // 16 high gives 24.
    const qreal h = std::max(metrics.height(), kStatusIconSize) + 2 * kStatusPadY;
    return {static_cast<int>(std::ceil(w)), static_cast<int>(std::ceil(h))};
}

void StatusPill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    const qreal r = box.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(background());
    painter.drawRoundedRect(box, r, r);
    const QColor fg = foreground();
    qreal x = kStatusPadX;
    if (!m_icon.isNull()) {
        m_icon.paint(painter,
                     QRectF(x, (box.height() - kStatusIconSize) / 2, kStatusIconSize, kStatusIconSize),
                     kStatusIconSize, fg);
        x += kStatusIconSize + kStatusIconGap;
    }
    painter.setFont(statusLabelFont());
    painter.setPen(fg);
    // The text's box runs on through the right padding to the edge, so the spacing after the last
    // letter has room.
    painter.drawText(QRectF(x, 0, box.width() - x, box.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_label);
}

} // namespace vorimo
