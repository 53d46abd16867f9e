/*
 * Builds one large JSON document from three numbers and nothing random, so equal shapes give equal
 * documents. The first loop writes what belongs to a member, the second what the group has once a
 * month, and the lists are then put under "records". Records refer to each other by codes computed
 * from member and month numbers. Raising paidThrough alone changes field values but neither the
 * codes nor the number of records, so two such documents can be matched record by record.
 */
#include "support/ExchangeGenerator.h"

#include <string>

namespace vorimo::test {
namespace {

// Pads n with zeros on the left up to width digits and never cuts a longer number: 7 gives M0007
// and 12345 gives M12345.
std::string number(const char* prefix, int n, int width = 4) {
    std::string digits = std::to_string(n);
    if (int(digits.size()) < width)
        digits.insert(0, std::size_t(width - int(digits.size())), '0');
    return prefix + digits;
}

// Turns a running month, counted from 1 for January 2020, into a date: month 14 gives year 2020 +
// 13 / 12 = 2021 and month 13 % 12 + 1 = 2. The month must be at least 1. The day is not checked
// against the month, so the callers stay at 28 or below, which exists in February too.
std::string day(int month, int dayOfMonth) {
    const int year = 2020 + (month - 1) / 12;
    const int m = (month - 1) % 12 + 1;
    return std::to_string(year) + "-" + number("", m, 2) + "-" + number("", dayOfMonth, 2);
}

} // namespace

Json generatedExchange(const ExchangeShape& shape) {
    Json members = Json::array();
    Json contributions = Json::array();
    Json loans = Json::array();
    Json repayments = Json::array();
    Json payouts = Json::array();
    Json fines = Json::array();
    Json expenses = Json::array();
    Json applications = Json::array();
    Json welfare = Json::array();
    Json meetings = Json::array();

    for (int m = 1; m <= shape.members; ++m) {
        const std::string member = number("M", m);
        members.push_back(Json{{"memberNumber", member},
                               {"firstName", "First" + std::to_string(m)},
                               {"surname", "Member"},
                               {"phone", number("07", m, 8)},
                               {"startDate", day(1, 1)},
                               {"status", m % 17 == 0 ? "Suspended" : "Active"}});
        for (int month = 1; month <= shape.months; ++month) {
            const bool paid = month <= shape.paidThrough;
            // The code holds the running month while the month field starts again at 1 each year:
            // month 13 of member 7 is C0007-013 with month 1. A pending record has a null paidOn.
            contributions.push_back(Json{{"code", number("C", m) + "-" + number("", month, 3)},
                                         {"memberNumber", member},
                                         {"month", (month - 1) % 12 + 1},
                                         {"amount", 2500.0},
                                         {"paidOn", paid ? Json(day(month, 25)) : Json()},
                                         {"status", paid ? "Paid" : "Pending"}});
        }
        // A loan every six months; those issued before paidThrough's last six months are repaid.
        for (int month = 1; month <= shape.months; month += 6) {
            const std::string code = number("L", m) + "-" + number("", month, 3);
            // With paidThrough 12, the loan of month 1 is closed as 7 <= 12, and the loan of month
            // 7 stays active as 13 > 12.
            const bool closed = month + 6 <= shape.paidThrough;
            loans.push_back(Json{{"code", code},
                                 {"memberNumber", member},
                                 {"amount", 10000.0},
                                 {"interestRate", 0.07},
                                 {"interest", 700.0},
                                 {"dateIssued", day(month, 2)},
                                 {"dueDate", day(month + 2, 2)},
                                 {"status", closed ? "Fully Paid" : "Active"},
                                 {"reducing", true}});
            // Open loans have their three repayments too, so closing a loan changes only the
            // amounts. A closed loan gets 3 x 3566.67 = 10700.01, which covers the 10000 lent and
            // the 700 interest; an open one has 3000 paid.
            for (int r = 1; r <= 3; ++r)
                repayments.push_back(Json{{"code", "R" + code.substr(1) + "-" + std::to_string(r)},
                                          {"loanCode", code},
                                          {"amount", closed ? 3566.67 : 1000.0},
                                          {"paidOn", day(month + r - 1, 20)}});
            applications.push_back(Json{{"code", "A" + code.substr(1)},
                                        {"memberNumber", member},
                                        {"amount", 10000.0},
                                        {"months", 2},
                                        {"purpose", "School fees"},
                                        {"appliedOn", day(month, 1)},
                                        {"status", "Disbursed"},
                                        {"loanCode", code}});
        }
        // Fines and welfare claims have no month of their own to compare, so they count as settled
        // only once paidThrough reaches the last month.
        if (m % 3 == 0)
            fines.push_back(Json{{"code", number("F", m)},
                                 {"memberNumber", member},
                                 {"amount", 200.0},
                                 {"amountPaid", shape.paidThrough >= shape.months ? 200.0 : 50.0},
                                 {"date", day(1, 10)},
                                 {"reason", "Late arrival"}});
        if (m % 10 == 0)
            welfare.push_back(Json{{"code", number("W", m)},
                                   {"memberNumber", member},
                                   {"type", "Medical"},
                                   {"amountRequested", 5000.0},
                                   {"status", shape.paidThrough >= shape.months ? "Paid" : "Submitted"},
                                   {"submittedOn", day(2, 3)}});
    }
    for (int month = 1; month <= shape.months; ++month) {
        const bool done = month <= shape.paidThrough;
        // Payouts go round the members in order and start over: with 5 members, month 6 gives (6 -
        // 1) % 5 + 1, so M0001. The remainder needs at least one member whenever there are months.
        payouts.push_back(Json{{"code", number("P", month)},
                               {"memberNumber", number("M", (month - 1) % shape.members + 1)},
                               {"month", (month - 1) % 12 + 1},
                               {"amount", 30000.0},
                               {"serviceFee", 300.0},
                               {"paidOn", done ? Json(day(month, 28)) : Json()},
                               {"status", done ? "Paid" : "Scheduled"}});
        expenses.push_back(Json{{"code", number("E", month)},
                                {"description", "Hall hire"},
                                {"quantity", 1.0},
                                {"unitPrice", 1500.0},
                                {"totalCost", 1500.0},
                                {"paidOn", day(month, 5)}});
        meetings.push_back(Json{{"code", number("MT", month)},
                                {"title", "Monthly meeting"},
                                {"date", day(month, 5)},
                                {"venue", "Community hall"},
                                {"status", done ? "Held" : "Scheduled"},
                                {"minutes", done ? Json("Minutes of the month") : Json()}});
    }

    Json records = Json::object();
    records["members"] = std::move(members);
    records["contributions"] = std::move(contributions);
    records["loans"] = std::move(loans);
    records["repayments"] = std::move(repayments);
    records["payouts"] = std::move(payouts);
    records["fines"] = std::move(fines);
    records["expenses"] = std::move(expenses);
    records["loanApplications"] = std::move(applications);
    records["welfareClaims"] = std::move(welfare);
    records["meetings"] = std::move(meetings);
    Json doc = Json::object();
    doc["format"] = "lumeko-exchange";
    doc["version"] = 1;
    doc["tenant"] = "generated.chama";
    doc["source"] = "app";
    doc["records"] = std::move(records);
    return doc;
}

// Adds up the lengths of the lists under "records", which must be present. The default shape of
// 100 members and 12 months gives 2379, of which 1200 are contributions and 600 repayments.
int generatedRecordCount(const Json& document) {
    int count = 0;
    for (const auto& [table, list] : document.at("records").items())
        count += int(list.size());
    return count;
}

} // namespace vorimo::test
