#pragma once

#include "data/models/Contribution.h"
#include "ui/tiles/RecordRow.h"

#include <QRgb>

namespace vorimo {

class ViewRef;

// A saving in a list: about the member (avatar and name, with the month when asked) or about
// the month (a savings badge, orange while pending). The amount at the end, or a "Pending" pill.
class ContributionTile final : public RecordRow {
    Q_OBJECT

public:
    ContributionTile(const ViewRef& ref, const Contribution& contribution, bool showMember, bool showMonth,
                     QWidget* parent = nullptr);

    static QString titleOf(const Contribution& contribution, bool showMember);
    static QString subtitleOf(const Contribution& contribution, bool showMember, bool showMonth);
    static QRgb badgeColorOf(const Contribution& contribution);
};

} // namespace vorimo
