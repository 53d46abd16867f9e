#pragma once

#include "data/util/Json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace vorimo {

// A loan with its figures. The interest rate is a fraction.
struct Loan {
    qint64 id = 0;
    QString code{};
    QString memberName{};
    double amount = 0.0; // the principal
    double interestRate = 0.0;
    double interest = 0.0;
    double totalPayable = 0.0;
    double totalRepaid = 0.0;
    double balance = 0.0;
    double minimumDue = 0.0;
    double minimumOutstanding = 0.0;
    bool metMinimum = false;
    bool isOpen = false;
    bool onPenaltyRate = false;
    std::optional<QDateTime> dateIssued{};
    std::optional<QDateTime> dueDate{};
    std::optional<QString> statusName{}; // status.name
    bool overdue = false;                // status.overdue
    std::optional<QString> rateName{};   // rate.name, else product.name
    double freshDisbursement = 0.0;      // the part of the principal paid out in cash
    double rolledAmount = 0.0;           // the part carried over from an earlier loan
    std::optional<QString> notes{};

    static Loan fromJson(const Json& object);

    // The rate as a whole percentage: "7%", and "13%" for 0.125.
    QString ratePercent() const;

    bool operator==(const Loan&) const = default;
};

} // namespace vorimo
