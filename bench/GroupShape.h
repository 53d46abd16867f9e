#pragma once

#include <QList>
#include <QString>

namespace vorimo::bench {

// How big a generated group is. Every count but the meetings follows the number of members and
// the years of history, so the sizes of one shape differ only in scale.
struct GroupShape {
    QString name;
    int members = 0;
    int years = 0;

    int months() const { return years * 12; }
    int contributions() const { return members * months(); } // one a member a month
    int loans() const { return members * years; }            // one a member a year
    int repayments() const { return loans() * 5; }
    int payouts() const { return members * years; }
    int fines() const { return members * years / 2; }
    int expenses() const { return members * years / 5; }
    int applications() const { return loans() + loans() / 10; } // the loans plus the refused
    int welfareClaims() const { return members * years / 5; }
    int meetings() const { return months(); } // one a month, whatever the size
    int totalRecords() const {
        return members + contributions() + loans() + repayments() + payouts() + fines() + expenses() +
               applications() + welfareClaims() + meetings();
    }
};

// A typical group (25 members, five years), then the large group (300 members, ten years:
// 36,000 contributions, 3,000 loans, 15,000 repayments) at a quarter, once and four times.
inline QList<GroupShape> standardShapes() {
    QList<GroupShape> out;
    out.append(GroupShape{QStringLiteral("typical"), 25, 5});
    out.append(GroupShape{QStringLiteral("quarter"), 75, 10});
    out.append(GroupShape{QStringLiteral("large"), 300, 10});
    out.append(GroupShape{QStringLiteral("fourfold"), 1200, 10});
    return out;
}

} // namespace vorimo::bench
