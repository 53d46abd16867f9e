#pragma once

#include <QList>
#include <QString>
#include <QWidget>

namespace vorimo {

class ScrollColumn;

// A tab of the member's money: a header view, then the rows on one card, or an empty view
// titled `emptyText` when there are none. Scrolls as one list.
class MyList final {
public:
    MyList() = delete;

    static ScrollColumn* build(QWidget* header, const QList<QWidget*>& items, const QString& emptyText);
};

} // namespace vorimo
