/*
 * Fills a test group with one fixed set of rows, so that tests can check totals, lists and states
 * against known figures. The fixture's own methods add the members, the login, contributions,
 * loans, repayments, payouts and fines, while expenses, claims, applications and meetings go
 * straight into its store. Small helpers fill in the columns that stay the same from row to row.
 * Rows refer to one another by member number and loan code, so members come first and loans
 * precede their repayments.
 */
#include "support/BusyGroupFixture.h"

namespace vorimo::test {
namespace {

// Lays `extra` over `row`, which is taken by value, so the caller's row stays as it was. A key
// found in both ends up with the value from `extra`.
Row with(Row row, const Row& extra) {
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        row.insert(it.key(), it.value());
    return row;
}

// The two dates go into the optional columns first and `extra` is merged over them, so a dueDate
// in `extra` would win over `due`. Interest is an amount, not worked out here, and has to be given
// to match any rate in `extra`.
void loan(GroupFixture& f, const QString& code, const QString& number, double amount, double interest,
          const QString& issued, const QString& due, const Row& extra = {}) {
    f.loan(code, number, amount, interest,
           with({{QStringLiteral("dateIssued"), issued}, {QStringLiteral("dueDate"), due}}, extra));
}

// Shared by L2, L3 and L4, whose interest amounts agree with the rate: 5,000 x 0.1 = 500, 3,000 x
// 0.1 = 300 and 2,000 x 0.1 = 200.
Row penalty() {
    return {{QStringLiteral("interestRate"), 0.1}, {QStringLiteral("reducing"), false}};
}

// The approved amount follows from the status: "Submitted" stores 0, any other status the full
// request. WC3 thus has 400 requested and 0 approved, WC2 600 and 600.
void claim(GroupFixture& f, const QString& code, const QString& number, double amount,
           const QString& status) {
    f.store().insert(QStringLiteral("welfareClaims"),
                     {{QStringLiteral("code"), code},
                      {QStringLiteral("memberNumber"), number},
                      {QStringLiteral("type"), QStringLiteral("Medical")},
                      {QStringLiteral("amountRequested"), amount},
                      {QStringLiteral("amountApproved"), status == QLatin1String("Submitted") ? 0.0 : amount},
                      {QStringLiteral("status"), status},
                      {QStringLiteral("submittedOn"), QStringLiteral("2025-04-01")}});
}

void application(GroupFixture& f, const QString& code, const QString& number, const QString& status) {
    f.store().insert(QStringLiteral("loanApplications"),
                     {{QStringLiteral("code"), code},
                      {QStringLiteral("memberNumber"), number},
                      {QStringLiteral("amount"), 4000.0},
                      {QStringLiteral("months"), 2},
                      {QStringLiteral("purpose"), QStringLiteral("Stock")},
                      {QStringLiteral("appliedOn"), QStringLiteral("2025-06-01")},
                      {QStringLiteral("status"), status}});
}

// The title is built from the code, as in "MT1 meeting"; `date` is ISO text with a time.
void meeting(GroupFixture& f, const QString& code, const QString& status, const QString& date) {
    f.store().insert(QStringLiteral("meetings"),
                     {{QStringLiteral("code"), code},
                      {QStringLiteral("title"), code + QStringLiteral(" meeting")},
                      {QStringLiteral("date"), date},
                      {QStringLiteral("status"), status}});
}

} // namespace

void busyGroup(GroupFixture& f) {
    // Moving this moment changes what the rows mean: L1 is already past its due date, while L3 and
    // L2 fall due 15 and 16 days later.
    f.clock().set(QDateTime(QDate(2025, 6, 15), QTime(10, 0)));
    f.basicGroup();
    f.member(QStringLiteral("M004"), QStringLiteral("Grace Njeri"),
             {{QStringLiteral("status"), QStringLiteral("Inactive")}});
    f.login(QStringLiteral("M004"), {QStringLiteral("member")}, QStringLiteral("M004"));

    // Paid contributions come to 30,000 dated 2025 and 10,000 dated 2024, so a sum that ignores
    // the year gives 40,000 instead. The last two carry no date and stay pending.
    f.contribution(QStringLiteral("M001"), 1, 10000, QDate(2025, 1, 5));
    f.contribution(QStringLiteral("M002"), 1, 10000, QDate(2025, 1, 7));
    f.contribution(QStringLiteral("M001"), 2, 10000, QDate(2025, 2, 5));
    f.contribution(QStringLiteral("M003"), 3, 10000, QDate(2024, 3, 5));
    f.contribution(QStringLiteral("M002"), 6, 10000);
    f.contribution(QStringLiteral("M003"), 7, 10000);

    // With the repayments below, L1 has 10,700 - 2,000 = 8,700 left, L2 5,500 - 500 = 5,000 and L3
    // its full 3,300, which makes 17,000 together.
    loan(f, QStringLiteral("L1"), QStringLiteral("M001"), 10000, 700, QStringLiteral("2025-02-10"),
         QStringLiteral("2025-03-10"));
    loan(f, QStringLiteral("L2"), QStringLiteral("M002"), 5000, 500, QStringLiteral("2025-04-01"),
         QStringLiteral("2025-07-01"), penalty());
    loan(f, QStringLiteral("L3"), QStringLiteral("M002"), 3000, 300, QStringLiteral("2025-05-01"),
         QStringLiteral("2025-06-30"), with(penalty(), {{QStringLiteral("freshDisbursement"), 0.0}}));
    // The status is written by hand here and for L5, so it must be kept in step with the
    // repayments that cover them in full: 2,200 and 1,070.
    loan(f, QStringLiteral("L4"), QStringLiteral("M003"), 2000, 200, QStringLiteral("2024-11-01"),
         QStringLiteral("2024-12-01"),
         with(penalty(), {{QStringLiteral("status"), QStringLiteral("Fully Paid")}}));
    loan(f, QStringLiteral("L5"), QStringLiteral("M001"), 1000, 70, QStringLiteral("2025-01-02"),
         QStringLiteral("2025-02-02"), {{QStringLiteral("status"), QStringLiteral("Fully Paid")}});
    // Split by year, these are 3,070 in 2025 (L1 and L5) and 2,700 in 2024 (L2 and L4).
    f.repayment(QStringLiteral("L1"), 2000, QDate(2025, 3, 1));
    f.repayment(QStringLiteral("L2"), 500, QDate(2024, 12, 20));
    f.repayment(QStringLiteral("L4"), 2200, QDate(2024, 12, 1));
    f.repayment(QStringLiteral("L5"), 1070, QDate(2025, 1, 20));

    f.payout(QStringLiteral("M001"), 1500, false,
             {{QStringLiteral("month"), 5}, {QStringLiteral("paidOn"), QStringLiteral("2024-05-31")}});
    f.payout(QStringLiteral("M001"), 900, true, {{QStringLiteral("month"), 6}});
    f.payout(QStringLiteral("M002"), 2000, true, {{QStringLiteral("month"), 6}});

    // Unpaid fines are 300 + 50 = 350, all owed by M001; M003 has paid in full.
    f.fine(QStringLiteral("M001"), 500, 200);
    f.fine(QStringLiteral("M001"), 50, 0, {{QStringLiteral("reason"), QStringLiteral("Absent")}});
    f.fine(QStringLiteral("M003"), 100, 100, {{QStringLiteral("date"), QStringLiteral("2025-05-20")}});

    f.store().insert(QStringLiteral("expenses"), {{QStringLiteral("code"), QStringLiteral("E1")},
                                                  {QStringLiteral("totalCost"), 300.0},
                                                  {QStringLiteral("paidOn"), QStringLiteral("2025-04-10")}});
    f.store().insert(QStringLiteral("expenses"), {{QStringLiteral("code"), QStringLiteral("E2")},
                                                  {QStringLiteral("totalCost"), 100.0},
                                                  {QStringLiteral("paidOn"), QStringLiteral("2024-08-01")}});

    claim(f, QStringLiteral("WC1"), QStringLiteral("M001"), 800, QStringLiteral("Paid"));
    claim(f, QStringLiteral("WC2"), QStringLiteral("M002"), 600, QStringLiteral("Approved"));
    claim(f, QStringLiteral("WC3"), QStringLiteral("M003"), 400, QStringLiteral("Submitted"));
    claim(f, QStringLiteral("WC4"), QStringLiteral("M001"), 250, QStringLiteral("Submitted"));
    application(f, QStringLiteral("LA1"), QStringLiteral("M001"), QStringLiteral("Submitted"));
    application(f, QStringLiteral("LA2"), QStringLiteral("M002"), QStringLiteral("Approved"));
    application(f, QStringLiteral("LA3"), QStringLiteral("M001"), QStringLiteral("Submitted"));

    meeting(f, QStringLiteral("MT1"), QStringLiteral("Held"), QStringLiteral("2025-05-01T10:00:00"));
    meeting(f, QStringLiteral("MT2"), QStringLiteral("Scheduled"), QStringLiteral("2025-09-01T10:00:00"));
    // Inserted after MT2 but held earlier, so the next meeting by date differs from the next one
    // by insertion order.
    meeting(f, QStringLiteral("MT3"), QStringLiteral("Scheduled"), QStringLiteral("2025-07-01T10:00:00"));
}

} // namespace vorimo::test
