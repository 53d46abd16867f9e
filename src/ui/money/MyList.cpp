/*
 * Joins a ready-made header and rows into one ScrollColumn; the caller creates the widgets, and
 * putting the rows into the card's layout here gives them their parent.
 */
#include "ui/money/MyList.h"

#include "ui/layout/ScrollColumn.h"
#include "ui/theme/Icon.h"
#include "ui/views/AppCard.h"
#include "ui/views/EmptyState.h"

#include <QVBoxLayout>

namespace vorimo {

ScrollColumn* MyList::build(QWidget* header, const QList<QWidget*>& items, const QString& emptyText) {
    auto* list = new ScrollColumn(QMargins(16, 4, 16, 24));
    list->addWidget(header);
    list->addSpacing(14);
    if (items.isEmpty()) {
        list->addWidget(new EmptyState(Icon::named("inbox"), emptyText));
    } else {
        auto* rows = new QWidget();
        auto* column = new QVBoxLayout(rows);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        for (QWidget* item : items)
            column->addWidget(item);
        list->addWidget(new AppCard(rows, QMargins(4, 6, 4, 6)));
    }
    // Takes the height left over, so a short list stays at the top.
    list->addStretch();
    return list;
}

} // namespace vorimo
