#pragma once

#include "data/models/Fine.h"
#include "ui/tiles/RecordRow.h"

#include <QRgb>

#include <functional>

namespace vorimo {

class ViewRef;

// A fine in a list: its reason, day and what is still owed (or "cleared"), the amount at the
// end; the gavel badge red while owed, green once cleared.
class FineTile final : public RecordRow {
    Q_OBJECT

public:
    using MoneyText = std::function<QString(double)>;

    FineTile(const ViewRef& ref, const Fine& fine, QWidget* parent = nullptr);

    // As the fine says: less than half a cent owed.
    static bool isCleared(const Fine& fine);
    static QRgb badgeColorOf(const Fine& fine);
    static QString titleOf(const Fine& fine);
    static QString subtitleOf(const Fine& fine, const MoneyText& money);
};

} // namespace vorimo
