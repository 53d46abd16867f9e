#pragma once

#include "data/util/Json.h"

namespace vorimo::test {

// A made-up group as an exchange document, the same for the same shape: members, their monthly
// savings, loans with repayments, fines, payouts, expenses, applications, welfare claims and
// meetings. Months after paidThrough are pending (savings), open (loans) or unpaid (fines), so a
// document of the same group paid through a later month moves those records forward.
struct ExchangeShape {
    int members = 100;
    int months = 12;
    int paidThrough = 12;
};

Json generatedExchange(const ExchangeShape& shape);

// The number of records generatedExchange(shape) holds.
int generatedRecordCount(const Json& document);

} // namespace vorimo::test
