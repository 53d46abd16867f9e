#pragma once

class QWidget;

namespace vorimo {

// Gives `view` the staggered entrance of the item at `index` of a list (index clamped to 0..8:
// hidden for 40 ms per place, then a 320 ms fade in with a slide up from 8 % of its height).
// It plays once, when the view is first shown, and returns the view.
QWidget* entrance(QWidget* view, int index);

// The entrance of row `row` of a list whose rows are built as they scroll into view: the first
// kEnteringRows rows play entrance(view, row + firstPlace); rows met later while scrolling just
// appear. Returns the view.
constexpr int kEnteringRows = 8;
QWidget* rowEntrance(QWidget* view, int row, int firstPlace = 0);

// From now on, views below `root` that are first shown skip their entrance: a page that
// rebuilds the rows it already showed does not play them again.
void settleEntrances(QWidget* root);
// Views below `root` play their entrance when first shown, whatever a view above it settled: a
// part built late (a tab's page first selected) enters although the page around it has settled.
void enterAfresh(QWidget* root);
// Whether the nearest view at or above `view` that settled or entered afresh settled.
bool entrancesSettled(const QWidget* view);

} // namespace vorimo
