#pragma once

#include "ui/theme/Icon.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

namespace vorimo {

class AppCard;
class ElidedLabel;
class FitLabel;
class IconBadge;

// A card of one key figure: a badge and caption, the figure in large type (shrunk to fit, never
// grown) and an optional note in the tile's colour (primary when none is given). The card is
// named by its texts, caption first; with `onTap` it takes focus.
class FigureTile final : public QWidget {
    Q_OBJECT

public:
    FigureTile(const QString& label, const QString& value, const Icon& icon,
               std::optional<QColor> color = std::nullopt, const QString& note = {},
               std::function<void()> onTap = {}, QWidget* parent = nullptr);

    AppCard* card() const { return m_card; }
    IconBadge* badge() const { return m_badge; }
    ElidedLabel* labelLabel() const { return m_label; }
    FitLabel* valueLabel() const { return m_value; }
    // Null without a note.
    ElidedLabel* noteLabel() const { return m_note; }

private:
    AppCard* m_card = nullptr;
    IconBadge* m_badge = nullptr;
    ElidedLabel* m_label = nullptr;
    FitLabel* m_value = nullptr;
    ElidedLabel* m_note = nullptr;
};

} // namespace vorimo
