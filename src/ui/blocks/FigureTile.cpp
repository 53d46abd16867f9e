#include "ui/blocks/FigureTile.h"

#include "ui/kit/ElidedLabel.h"
#include "ui/kit/FitLabel.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/ThemeSignals.h"
#include "ui/views/AppCard.h"
#include "ui/views/IconBadge.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vorimo {
namespace {

// The tile's colour, or primary of the active theme.
TextLabel::ColorOf tint(std::optional<QColor> color) {
    if (color)
        return TextLabel::fixed(*color);
    return TextLabel::primary();
}

} // namespace

FigureTile::FigureTile(const QString& label, const QString& value, const Icon& icon,
                       std::optional<QColor> color, const QString& note, std::function<void()> onTap,
                       QWidget* parent)
    : QWidget(parent) {
    // Tiles of one grid row share the row's height.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* head = new QHBoxLayout();
    head->setSpacing(8);
    m_badge =
        new IconBadge(icon, color.value_or(QColor::fromRgba(AppTheme::active().scheme.primary)), 30, body);
    head->addWidget(m_badge, 0, Qt::AlignVCenter);
    // Without a colour of its own the badge is the theme's primary, like the note.
    if (!color)
        connect(&ThemeSignals::instance(), &ThemeSignals::changed, m_badge,
                [badge = m_badge] { badge->setColor(QColor::fromRgba(AppTheme::active().scheme.primary)); });
    m_label =
        new ElidedLabel(label, TypeScale::font(TextStyle::BodySmall), TextLabel::onSurfaceVariant(), body);
    // A caption a little too long for a narrow tile ("Merry-go-round paid" at 420) shows whole.
    m_label->setShrinkBefore(0.85);
    head->addWidget(m_label, 1, Qt::AlignVCenter);
    column->addLayout(head);
    column->addSpacing(10);

    const QFont figure = TypeScale::font(TypeScale::spec(TextStyle::TitleLarge).size, 800, -0.3);
    m_value = new FitLabel(value, figure, TextLabel::onSurface(), body);
    column->addWidget(m_value);
    if (!note.isEmpty()) {
        column->addSpacing(2);
        m_note = new ElidedLabel(note, TypeScale::font(TextStyle::LabelSmall, 700), tint(color), body);
        column->addWidget(m_note);
    }
    column->addStretch(1);

    m_card = new AppCard(body, QMargins(14, 14, 14, 14), std::move(onTap), std::nullopt, this);
    // The figure with its caption and note, read as one, whether the tile acts or not.
    m_card->setAccessibleName(label + QLatin1Char(' ') + value +
                              (note.isEmpty() ? QString() : QLatin1Char(' ') + note));
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(m_card);
}

} // namespace vorimo
