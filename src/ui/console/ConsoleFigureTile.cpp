/*
 * Builds a fixed column of badge, figure, label and note inside a card, and keeps the three texts
 * for its getters. Everything is set in the constructor, with no setters, so other figures need a
 * new tile; only the badge colour is renewed here, when the theme changes.
 */
#include "ui/console/ConsoleFigureTile.h"

#include "ui/kit/ElidedLabel.h"
#include "ui/kit/TextLabel.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/ThemeSignals.h"
#include "ui/views/AppCard.h"
#include "ui/views/IconBadge.h"

#include <QVBoxLayout>

namespace vorimo {

ConsoleFigureTile::ConsoleFigureTile(const QString& label, const QString& figure, const QString& note,
                                     const Icon& icon, QWidget* parent)
    : QWidget(parent)
    , m_labelText(label)
    , m_figureText(figure)
    , m_noteText(note) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* badge = new IconBadge(icon, QColor::fromRgba(AppTheme::active().scheme.primary), 34, body);
    // The badge is the connection's context object, so the connection ends with it and the
    // captured pointer is not used afterwards.
    connect(&ThemeSignals::instance(), &ThemeSignals::changed, badge,
            [badge] { badge->setColor(QColor::fromRgba(AppTheme::active().scheme.primary)); });
    column->addWidget(badge, 0, Qt::AlignLeft);
    // The stretch takes up spare height and pushes the texts to the bottom; the fixed 12 below it
    // remains when there is none.
    column->addStretch(1);
    column->addSpacing(12);
    auto* value = new ElidedLabel(figure, TypeScale::font(20, 800), TextLabel::onSurface(), body);
    column->addWidget(value);
    auto* name =
        new ElidedLabel(label, TypeScale::font(TextStyle::BodyMedium, 600), TextLabel::onSurface(), body);
    column->addWidget(name);
    auto* small =
        new ElidedLabel(note, TypeScale::font(TextStyle::BodySmall), TextLabel::onSurfaceVariant(), body);
    column->addWidget(small);

    auto* card = new AppCard(body, QMargins(16, 16, 16, 16), {}, std::nullopt, this);
    // Joins the texts into one phrase, such as "Users: 12, this week".
    setAccessibleName(label + QStringLiteral(": ") + figure + QStringLiteral(", ") + note);
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(card);
    setMinimumHeight(150);
}

} // namespace vorimo
