#pragma once

// Finds texts on screen that are cut mid-letter: a label given less height or width than its
// text needs, and a tab of a pill tab bar that lies partly outside the bar's visible track or
// whose label does not fit it. One-line labels that end in "…" on purpose (the kit's elided and
// fitted labels) are not labels here and pass.

#include "ui/blocks/PillTab.h"
#include "ui/blocks/PillTabs.h"

#include <QAbstractScrollArea>
#include <QLabel>
#include <QStringList>
#include <QWidget>

#include <algorithm>

namespace vorimo::test {

inline QStringList clippedTexts(const QWidget* root) {
    QStringList out;
    for (const QLabel* label : root->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(root) || label->text().isEmpty() || label->width() <= 0)
            continue;
        const int needHeight =
            label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
        const int needWidth = label->wordWrap() ? 0 : label->sizeHint().width();
        if (label->height() < needHeight || label->width() < needWidth)
            out << QStringLiteral("label \"%1\": %2x%3, needs %4x%5")
                       .arg(label->text())
                       .arg(label->width())
                       .arg(label->height())
                       .arg(needWidth)
                       .arg(needHeight);
    }
    for (const PillTabs* bar : root->findChildren<PillTabs*>()) {
        if (!bar->isVisibleTo(root))
            continue;
        // What of the bar shows: its scrolling viewport, or the bar itself.
        const QWidget* shown = bar;
        if (auto* area = bar->findChild<QAbstractScrollArea*>())
            shown = area->viewport();
        for (const PillTab* tab : bar->tabs()) {
            const QRect inShown(tab->mapTo(shown, QPoint(0, 0)), tab->size());
            const int room = tab->width() - 2 * std::min(tab->padding(), 8);
            if (!shown->rect().contains(inShown) || room < tab->labelWidth())
                out << QStringLiteral("tab \"%1\": at %2,%3 %4 wide in %5 wide, label %6 in %7")
                           .arg(tab->label())
                           .arg(inShown.x())
                           .arg(inShown.y())
                           .arg(inShown.width())
                           .arg(shown->width())
                           .arg(tab->labelWidth())
                           .arg(room);
        }
    }
    return out;
}

} // namespace vorimo::test
