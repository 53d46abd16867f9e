#pragma once

#include "data/models/Repayment.h"
#include "ui/tiles/RecordRow.h"

namespace vorimo {

class ViewRef;

// A loan repayment in a list: the amount as the title, its day, loan and notes under it, its
// code at the end.
class RepaymentTile final : public RecordRow {
    Q_OBJECT

public:
    RepaymentTile(const ViewRef& ref, const Repayment& repayment, QWidget* parent = nullptr);

    static QString subtitleOf(const Repayment& repayment);
};

} // namespace vorimo
