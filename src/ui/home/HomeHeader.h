#pragma once

#include "ui/theme/Icon.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

namespace vorimo {

class BrandBacking;
class DemoPill;
class ElidedLabel;
class HeroChip;
class HeroFigure;

// The full-width header of both home screens, on the brand gradient: on a panel of navy, a row
// of the logo, a bold line and a lighter line under it (each cut to one line) and, in the demo
// group, the "DEMO" pill, and under it the large figure; under the panel two chips of equal
// width. The content is centred, at most
// `maxWidth` wide.
class HomeHeader final : public QWidget {
    Q_OBJECT

public:
    struct Figure {
        QString label;
        QString value;
        QString note;
    };
    struct Chip {
        Icon icon;
        QString label;
        QString value;
        std::function<void()> onTap; // none: the chip cannot be tapped
    };

    HomeHeader(int maxWidth, const QString& title, const QString& subtitle, bool demo, const Figure& figure,
               const QList<Chip>& chips, QWidget* parent = nullptr);

    ElidedLabel* titleLabel() const { return m_title; }
    ElidedLabel* subtitleLabel() const { return m_subtitle; }
    // Null outside the demo group.
    DemoPill* demoPill() const { return m_demo; }
    // The navy panel under the logo, the two lines, the demo pill and the figure.
    BrandBacking* panel() const { return m_panel; }
    HeroFigure* figure() const { return m_figure; }
    QList<HeroChip*> chips() const { return m_chips; }

private:
    ElidedLabel* m_title = nullptr;
    ElidedLabel* m_subtitle = nullptr;
    DemoPill* m_demo = nullptr;
    BrandBacking* m_panel = nullptr;
    HeroFigure* m_figure = nullptr;
    QList<HeroChip*> m_chips;
};

} // namespace vorimo
