#pragma once

#include "data/util/Json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace vorimo {

struct LoanApplication {
    qint64 id = 0;
    QString code{};
    QString memberName{};
    double amount = 0.0;
    qint64 months = 1;
    QString purpose{};
    std::optional<QDateTime> appliedOn{};
    // status.name; a server that sends the status as plain text (or a number) gives that text.
    std::optional<QString> statusName{};
    std::optional<QString> decisionNotes{};
    double memberSavings = 0.0;
    double memberLoanBalance = 0.0;
    std::optional<double> loanLimit{};
    bool withinLimit = true;
    bool isSubmitted = false; // status.isSubmitted
    bool isApproved = false;  // status.isApproved

    static LoanApplication fromJson(const Json& object);

    bool operator==(const LoanApplication&) const = default;
};

} // namespace vorimo
