#pragma once

#include "ui/theme/Icon.h"

#include <QColor>
#include <QWidget>

#include <functional>

namespace vorimo {

class AppCard;
class IconBadge;
class TextLabel;

// A card lightly tinted in one colour with an icon badge of that colour and a sentence: the
// home screens' notes (the device note, unpaid savings, no loan running). With `onTap` the card
// is a tap surface with a chevron at its end; without it nothing suggests it could be tapped.
class HomeNote final : public QWidget {
    Q_OBJECT

public:
    HomeNote(const Icon& icon, const QColor& color, const QString& text, bool semiBold = false,
             std::function<void()> onTap = {}, QWidget* parent = nullptr);

    AppCard* card() const { return m_card; }
    TextLabel* textLabel() const { return m_text; }
    bool isTappable() const;
    // Null without a tap.
    QWidget* chevron() const { return m_chevron; }

private:
    AppCard* m_card = nullptr;
    TextLabel* m_text = nullptr;
    QWidget* m_chevron = nullptr;
};

} // namespace vorimo
