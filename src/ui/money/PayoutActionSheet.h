#pragma once

#include "data/models/Payout.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <string_view>

namespace vorimo {

class ListRow;
class ViewRef;

// The choices for one payout in a bottom sheet as high as its content: who and what at the top,
// then "Mark paid today" (planned payouts only), "Edit" and the red delete row. Closes its sheet
// with "pay", "edit" or "delete".
class PayoutActionSheet final : public QWidget {
    Q_OBJECT

public:
    PayoutActionSheet(const ViewRef& ref, const Payout& payout, QWidget* parent = nullptr);

    // The code (when there is one), the amount and the day (when there is one), joined by " · ".
    static QString subtitleOf(const Payout& payout, const QString& amount);
    // "Remove from next winners" for a planned payout, "Delete payout" for one made.
    static QString deleteLabel(const Payout& payout);

    ListRow* header() const { return m_header; }
    // The choices in order, each with the value it closes the sheet with.
    QList<ListRow*> rows() const { return m_rows; }

private:
    ListRow* addChoice(const QString& title, std::string_view icon, QRgb color, const QString& value);

    ListRow* m_header = nullptr;
    QList<ListRow*> m_rows;
};

} // namespace vorimo
