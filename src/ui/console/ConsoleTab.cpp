/*
 * Builds two pieces the console tabs share, a padded scrolling column and a centred spinner, both
 * made without a parent for the caller to place.
 */
#include "ui/console/ConsoleTab.h"

#include "ui/kit/Spinner.h"
#include "ui/layout/ScrollColumn.h"

namespace vorimo {

ScrollColumn* ConsoleTab::column(int spacing) {
    auto* scroll = new ScrollColumn(QMargins(16, 16, 16, 24), ScrollColumn::kFullWidth);
    scroll->column()->setSpacing(spacing);
    return scroll;
}

QWidget* ConsoleTab::spinner() {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(new Spinner(28, 3, box), 0, Qt::AlignCenter);
    return box;
}

} // namespace vorimo
