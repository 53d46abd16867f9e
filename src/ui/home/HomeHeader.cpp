/*
 * Assembles the header from the inside out: the title row and the figure go into one widget, that
 * into the navy panel, the panel and the chips into a centred column, and the column into the
 * gradient that fills this widget. All of it is made in the constructor; the members only point at
 * widgets that belong to the Qt parent chain.
 */
#include "ui/home/HomeHeader.h"

#include "ui/blocks/BrandBacking.h"
#include "ui/blocks/GradientHeader.h"
#include "ui/blocks/HeroChip.h"
#include "ui/blocks/HeroFigure.h"
#include "ui/home/DemoPill.h"
#include "ui/kit/ElidedLabel.h"
#include "ui/layout/CenteredColumn.h"
#include "ui/theme/ColorMath.h"
#include "ui/theme/TypeScale.h"
#include "ui/views/AppLogo.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vorimo {

HomeHeader::HomeHeader(int maxWidth, const QString& title, const QString& subtitle, bool demo,
                       const Figure& figure, const QList<Chip>& chips, QWidget* parent)
    : QWidget(parent) {
    // Maximum keeps the header from growing past its hint, so spare height goes to what stands
    // below it.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* content = new CenteredColumn(maxWidth);
    QVBoxLayout* column = content->column();

    // The logo, the two lines, the demo pill and the figure on one panel of navy: white on the
    // gradient's amber end, where they stand, would not read.
    auto* lead = new QWidget();
    auto* leadColumn = new QVBoxLayout(lead);
    leadColumn->setContentsMargins(0, 0, 0, 0);
    leadColumn->setSpacing(0);
    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new AppLogo(38, true), 0, Qt::AlignVCenter);
    auto* lines = new QVBoxLayout();
    lines->setSpacing(1);
    // One colour serves the subtitle and, further down, the choice of navy: changing it here keeps
    // the panel matched to the text.
    const QColor subtitleInk = withOpacity(Qt::white, 0.88);
    m_title = new ElidedLabel(title, TypeScale::font(17, 800), TextLabel::fixed(Qt::white));
    m_subtitle = new ElidedLabel(subtitle, TypeScale::font(13, 500), TextLabel::fixed(subtitleInk));
    lines->addWidget(m_title);
    lines->addWidget(m_subtitle);
    // The lines take all the free width, which pushes the pill to the row's end.
    row->addLayout(lines, 1);
    if (demo) {
        m_demo = new DemoPill();
        row->addWidget(m_demo, 0, Qt::AlignVCenter);
    }
    leadColumn->addLayout(row);
    leadColumn->addSpacing(18);
    m_figure = new HeroFigure(figure.label, figure.value, figure.note);
    leadColumn->addWidget(m_figure);
    m_panel = new BrandBacking(lead, QMargins(14, 12, 14, 14), 18);
    // The subtitle and the figure's caption, the fainter lines, set how strong the navy is.
    m_panel->setColor(BrandBacking::navyFor(subtitleInk));
    column->addSpacing(4);
    column->addWidget(m_panel);
    column->addSpacing(10);

    auto* chipRow = new QHBoxLayout();
    chipRow->setSpacing(10);
    for (const Chip& chip : chips) {
        auto* made = new HeroChip(chip.icon, chip.label, chip.value, chip.onTap);
        // Ignoring the chips' own width hints makes the equal stretch exact: in a row of 410 with
        // a gap of 10, two chips get 200 each, however long their texts are.
        made->setSizePolicy(QSizePolicy::Ignored, made->sizePolicy().verticalPolicy());
        m_chips << made;
        chipRow->addWidget(made, 1);
    }
    column->addLayout(chipRow);

    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(new GradientHeader(content));
}

} // namespace vorimo
