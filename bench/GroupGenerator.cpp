/*
 * Fills an empty store with a made-up savings group whose size comes from a GroupShape and whose
 * history ends in the month of a given day. generateGroup opens a transaction, has a Generator
 * write the settings, logins, members and money records table by table, and commits at the end.
 * Rows pass through a TableWriter, which hands them to the store in batches. Records refer to each
 * other by codes and member numbers computed from running indexes, so nothing has to be read back.
 * The varying amounts and days come from one engine with a fixed seed, which makes the order of
 * the steps part of the result.
 */
#include "GroupGenerator.h"

#include "data/groups/LocalPasswords.h"
#include "data/groups/LocalRoles.h"
#include "data/util/Json.h"

#include <QStringList>

#include <algorithm>
#include <random>

namespace vorimo::bench {
namespace {

constexpr qsizetype kBatch = 2000; // rows per insertAll, so generating never holds a whole table

// Buffers the rows of one table and writes them in batches; call flush() when done.
class TableWriter final {
public:
    // Keeps a reference to the store, which must outlive the writer.
    TableWriter(ChamaStore& store, QString table)
        : m_store(store)
        , m_table(std::move(table)) {}
    // A copy would carry the same buffered rows and write them a second time.
    TableWriter(const TableWriter&) = delete;
    TableWriter& operator=(const TableWriter&) = delete;

    // With 4,500 rows, two batches of 2,000 go out from here and the last 500 wait for flush().
    // The destructor writes nothing.
    void add(Row row) {
        m_rows.append(std::move(row));
        if (m_rows.size() >= kBatch)
            flush();
    }
    void flush() {
        // Happens in normal use: after exactly 2,000 rows the buffer is already empty when the
        // closing flush() comes.
        if (m_rows.isEmpty())
            return;
        m_store.insertAll(m_table, m_rows);
        m_rows.clear();
    }

private:
    ChamaStore& m_store;
    QString m_table;
    QList<Row> m_rows;
};

// Year first and zero-padded, so the text sorts in the order of the dates.
QString day(const QDate& d) {
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// Takes a zero-based index and numbers from one: code("C", 0) gives C-000001. Six digits are the
// least width, so larger numbers grow longer and are not cut.
QString code(const char* prefix, int n) {
    return QStringLiteral("%1-%2").arg(QLatin1String(prefix)).arg(n + 1, 6, 10, QLatin1Char('0'));
}

// Index 0 gives M0001. Each table that names a member goes through here, so the references match
// the members table.
QString memberNumber(int m) {
    return QStringLiteral("M%1").arg(m + 1, 4, 10, QLatin1Char('0'));
}

const QStringList& firstNames() {
    static const QStringList names{"Jane",  "Peter", "Amina",  "John",  "Grace", "Ali",
                                   "Mercy", "David", "Faith",  "James", "Lucy",  "Samuel",
                                   "Ruth",  "Kevin", "Esther", "Brian", "Joy",   "Daniel"};
    return names;
}

const QStringList& surnames() {
    static const QStringList names{"Wanjiku", "Otieno",  "Yusuf",  "Kamau", "Njeri",  "Mwangi",
                                   "Achieng", "Kiprono", "Wafula", "Mutua", "Chebet", "Omondi"};
    return names;
}

// Writes one group in a single pass. It keeps references to the store and the shape, so it must
// not outlive them; generateGroup uses it as a temporary within one statement.
class Generator final {
public:
    // The history includes the current month, hence one month less to go back: with today 15 June
    // 2026 and 24 months, it starts on 1 July 2024. All generated rows that carry updatedAt share
    // the one stamp, eight in the morning of today.
    Generator(ChamaStore& store, const GroupShape& shape, const QDate& today)
        : m_store(store)
        , m_shape(shape)
        , m_today(today)
        , m_first(QDate(today.year(), today.month(), 1).addMonths(-(shape.months() - 1)))
        , m_stamp(day(today) + QStringLiteral("T08:00:00")) {}

    // The steps share the random engine, so a draw that is added, removed or moved changes the
    // values drawn after it, also in later tables.
    void run() {
        settings();
        logins();
        members();
        contributions();
        loansAndRepayments();
        payouts();
        fines();
        expenses();
        welfareClaims();
        meetings();
    }

private:
    // The first day of the k-th month of the history (0 = the oldest).
    QDate month(int k) const { return m_first.addMonths(k); }
    // A day of that month, never after today.
    QDate dayIn(int k, int dayOfMonth) const {
        // Days stop at 28, which every month has, and one is taken off because month(k) is already
        // day 1. With today 15 June, day 28 of the last month becomes 15 June.
        return std::min(month(k).addDays(std::clamp(dayOfMonth, 1, 28) - 1), m_today);
    }
    // Both ends are included. Each call moves the engine on.
    int random(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

    void settings() {
        m_store.setMeta(QStringLiteral("chama_name"), QStringLiteral("Bench ") + m_shape.name);
        m_store.setMeta(QStringLiteral("currency"), QStringLiteral("KES"));
        // The rules and the rates are kept as JSON text under one meta key each, not as rows.
        Json rules = Json::object();
        rules["monthlyContribution"] = 1000.0;
        rules["contributionDueDay"] = 25;
        rules["minimumRepaymentRate"] = 0.2;
        rules["loanToSavingsMultiplier"] = 3.0;
        rules["loanDurationMonths"] = 6;
        rules["serviceFee"] = 100.0;
        rules["lateFee"] = 200.0;
        rules["absentFine"] = 100.0;
        rules["lateArrivalFine"] = 50.0;
        rules["welfareClaimLimit"] = 20000.0;
        m_store.setMeta(QStringLiteral("rules"), QString::fromStdString(rules.dump()));
        Json rates = Json::array();
        // The loans below use this rate, 0.07 on a reducing balance.
        rates.push_back(Json{{"id", 1}, {"rate", 0.07}, {"isReducing", true}, {"isActive", true}});
        rates.push_back(Json{{"id", 2}, {"rate", 0.1}, {"isReducing", false}, {"isActive", true}});
        m_store.setMeta(QStringLiteral("rates"), QString::fromStdString(rates.dump()));

        TableWriter params(m_store, QStringLiteral("params"));
        // One counter runs through both lists: the claim types get 1 to 4 and the document
        // categories 5 to 8. The claim types are the same four names that welfareClaims() hands
        // out.
        int order = 0;
        for (const char* name : {"Bereavement", "Medical", "Wedding", "Disaster"})
            params.add(Row{{QStringLiteral("kind"), QStringLiteral("WelfareClaimType")},
                           {QStringLiteral("name"), QString::fromLatin1(name)},
                           {QStringLiteral("sortOrder"), ++order}});
        for (const char* name : {"Minutes", "Constitution", "Statements", "Receipts"})
            params.add(Row{{QStringLiteral("kind"), QStringLiteral("DocumentCategory")},
                           {QStringLiteral("name"), QString::fromLatin1(name)},
                           {QStringLiteral("sortOrder"), ++order}});
        params.flush();
    }

    void logins() {
        TableWriter users(m_store, QStringLiteral("users"));
        // The login the benchmark's repository works under, tied to the first member and holding
        // two roles. The three logins name M0001 to M0003, so the shape needs at least three
        // members for all of them to exist.
        users.add(
            LocalPasswords::user(kBenchLogin, QStringLiteral("Bench Treasurer"),
                                 LocalRoles::join({QStringLiteral("admin"), QStringLiteral("treasurer")}),
                                 QString(), memberNumber(0)));
        users.add(LocalPasswords::user(QStringLiteral("chair"), QStringLiteral("Bench Chair"),
                                       QStringLiteral("chairperson"), QString(), memberNumber(1)));
        users.add(LocalPasswords::user(QStringLiteral("secretary"), QStringLiteral("Bench Secretary"),
                                       QStringLiteral("secretary"), QString(), memberNumber(2)));
        users.flush();
    }

    void members() {
        TableWriter out(m_store, QStringLiteral("members"));
        for (int m = 0; m < m_shape.members; ++m) {
            // The first name changes with each member and the surname after each round of 18, so
            // index 20 is Amina Otieno. With 12 surnames the pairs repeat after 216 members; the
            // member number is what tells people apart.
            const QString first = firstNames().at(m % firstNames().size());
            const QString last = surnames().at((m / firstNames().size()) % surnames().size());
            // The phone number is 07 and eight digits counted up from 10000000, so it differs for
            // each member. An empty QVariant stands for a missing middle name.
            out.add(Row{
                {QStringLiteral("memberNumber"), memberNumber(m)},
                {QStringLiteral("firstName"), first},
                {QStringLiteral("middleName"), m % 3 == 0 ? QVariant(QStringLiteral("W.")) : QVariant()},
                {QStringLiteral("surname"), last},
                {QStringLiteral("phone"), QStringLiteral("07%1").arg(10000000 + m, 8, 10, QLatin1Char('0'))},
                {QStringLiteral("email"), QStringLiteral("member%1@example.org").arg(m + 1)},
                {QStringLiteral("startDate"), day(month(0))},
                {QStringLiteral("status"), QStringLiteral("Active")},
                {QStringLiteral("updatedAt"), m_stamp}});
        }
        out.flush();
    }

    void contributions() {
        TableWriter out(m_store, QStringLiteral("contributions"));
        // Runs on across the months, so each contribution has its own code: one per member and
        // month.
        int n = 0;
        for (int k = 0; k < m_shape.months(); ++k) {
            const bool current = k == m_shape.months() - 1;
            for (int m = 0; m < m_shape.members; ++m, ++n) {
                // A few members have not paid the current month yet.
                const bool pending = current && m % 5 == 4;
                // In the last month the members with index 4, 9, 14 and so on are pending and have
                // no payment date. No random day is drawn for them, as only the chosen branch is
                // evaluated. The month column holds 1 to 12 without a year, so the numbers repeat
                // in a longer history.
                out.add(Row{
                    {QStringLiteral("code"), code("C", n)},
                    {QStringLiteral("memberNumber"), memberNumber(m)},
                    {QStringLiteral("month"), month(k).month()},
                    {QStringLiteral("amount"), m % 7 == 0 ? 1500.0 : 1000.0},
                    {QStringLiteral("paidOn"), pending ? QVariant() : QVariant(day(dayIn(k, random(1, 28))))},
                    {QStringLiteral("status"), pending ? QStringLiteral("Pending") : QStringLiteral("Paid")},
                    {QStringLiteral("notes"), m % 11 == 0 ? QVariant(QStringLiteral("M-Pesa")) : QVariant()},
                    {QStringLiteral("updatedAt"), m_stamp}});
            }
        }
        out.flush();
    }

    void loansAndRepayments() {
        TableWriter loans(m_store, QStringLiteral("loans"));
        // This buffer fills five times as fast as the one for loans: 400 loans already make 2,000
        // repayments. A batch can therefore reach the store before the loans it names.
        TableWriter repayments(m_store, QStringLiteral("repayments"));
        TableWriter applications(m_store, QStringLiteral("loanApplications"));
        const int count = m_shape.loans();
        int repaymentNo = 0;
        int applicationNo = 0;
        for (int i = 0; i < count; ++i) {
            // Steps of seven spread neighbouring loans over the group: with 30 members the indexes
            // go 0, 7, 14, 21, 28, 5. A member count divisible by seven would leave most members
            // without a loan.
            const int m = (i * 7) % m_shape.members;
            // Widened before multiplying, so the product cannot overflow an int. As i stays below
            // count, k stays below the number of months: loan 50 of 100 over 48 months falls in
            // month 24.
            const int k = int(qint64(i) * m_shape.months() / count); // spread over the history
            const QDate issued = dayIn(k, random(1, 28));
            const int duration = random(3, 12);
            const QDate due = issued.addMonths(duration);
            // From 5,000 to 50,000 in steps of 2,500.
            const double amount = 5000.0 + 2500.0 * random(0, 18);
            // Flat interest for the whole term, rounded to a whole amount: 10,000 at 0.07 over 6
            // months gives 4,200.
            const double interest = std::round(amount * 0.07 * duration);
            // A loan counts as open until a month past its due date, so with today 15 June those
            // due from 15 May on are Active and some of them are overdue.
            const bool open = due >= m_today.addMonths(-1);
            const bool rolled = !open && i % 17 == 0;
            const QString loanCode = code("L", i);
            loans.add(Row{{QStringLiteral("code"), loanCode},
                          {QStringLiteral("memberNumber"), memberNumber(m)},
                          {QStringLiteral("amount"), amount},
                          {QStringLiteral("interestRate"), 0.07},
                          {QStringLiteral("interest"), interest},
                          {QStringLiteral("penaltyFine"), 0.0},
                          {QStringLiteral("freshDisbursement"), amount},
                          {QStringLiteral("rolledAmount"), 0.0},
                          {QStringLiteral("dateIssued"), day(issued)},
                          {QStringLiteral("dueDate"), day(due)},
                          {QStringLiteral("status"), open     ? QStringLiteral("Active")
                                                     : rolled ? QStringLiteral("Rolled Over")
                                                              : QStringLiteral("Fully Paid")},
                          {QStringLiteral("reducing"), true},
                          {QStringLiteral("notes"), QVariant()},
                          {QStringLiteral("updatedAt"), m_stamp}});
            // Five repayments: the whole loan when closed, part of it while open.
            const double share = (amount + interest) / 5.0 * (open ? 0.5 : 1.0);
            // For 10,000 with 4,200 interest each repayment is 2,840 on a closed loan, 14,200 in
            // all, and 1,420 on an open one. They are rounded to two decimals and fall 14 days
            // apart, the last 70 days after issue, which is before the shortest term ends. For a
            // recent loan, dates still to come are moved to today.
            for (int j = 0; j < 5; ++j, ++repaymentNo)
                repayments.add(
                    Row{{QStringLiteral("code"), code("R", repaymentNo)},
                        {QStringLiteral("loanCode"), loanCode},
                        {QStringLiteral("amount"), std::round(share * 100.0) / 100.0},
                        {QStringLiteral("paidOn"), day(std::min(issued.addDays(14 * (j + 1)), m_today))},
                        {QStringLiteral("notes"), QVariant()},
                        {QStringLiteral("updatedAt"), m_stamp}});
            // Each loan gets the application it came from, dated three days before it was issued
            // and tied to it by the loan code.
            applications.add(application(applicationNo++, m, amount, duration, issued.addDays(-3),
                                         QStringLiteral("Disbursed"), loanCode));
            // The extra application belongs to the next member, asks for twice the amount and has
            // no loan. In the last month it is still Submitted. It takes a number too, so
            // application numbers run ahead of loan numbers: after loan L-000010 come LA-000010
            // and the extra LA-000011.
            if (i % 10 == 9) // one refused application for every ten loans
                applications.add(application(
                    applicationNo++, (m + 1) % m_shape.members, amount * 2, duration, issued.addDays(-5),
                    k == m_shape.months() - 1 ? QStringLiteral("Submitted") : QStringLiteral("Rejected"),
                    QVariant()));
        }
        loans.flush();
        repayments.flush();
        applications.flush();
    }

    // Shared by the granted and the refused applications. The loan code is a QVariant so that a
    // refused one can pass an empty value.
    Row application(int n, int m, double amount, int months, const QDate& on, const QString& status,
                    const QVariant& loanCode) {
        return Row{{QStringLiteral("code"), code("LA", n)},
                   {QStringLiteral("memberNumber"), memberNumber(m)},
                   {QStringLiteral("amount"), amount},
                   {QStringLiteral("months"), months},
                   {QStringLiteral("purpose"), QStringLiteral("School fees")},
                   {QStringLiteral("appliedOn"), day(std::min(on, m_today))},
                   {QStringLiteral("status"), status},
                   {QStringLiteral("decisionNotes"), QVariant()},
                   {QStringLiteral("loanCode"), loanCode},
                   {QStringLiteral("interestRate"), 0.07},
                   {QStringLiteral("reducing"), true},
                   {QStringLiteral("updatedAt"), m_stamp}};
    }

    void payouts() {
        TableWriter out(m_store, QStringLiteral("payouts"));
        const int count = m_shape.payouts();
        for (int i = 0; i < count; ++i) {
            // The same spreading as for the loans. With as many payouts as months, k equals i and
            // only the last payout is still scheduled, without a payment date.
            const int k = int(qint64(i) * m_shape.months() / count);
            const bool scheduled = k == m_shape.months() - 1;
            out.add(Row{
                {QStringLiteral("code"), code("P", i)},
                {QStringLiteral("memberNumber"), memberNumber(i % m_shape.members)},
                {QStringLiteral("month"), month(k).month()},
                {QStringLiteral("amount"), 12000.0},
                {QStringLiteral("serviceFee"), 100.0},
                {QStringLiteral("paidOn"), scheduled ? QVariant() : QVariant(day(dayIn(k, 28)))},
                {QStringLiteral("status"), scheduled ? QStringLiteral("Scheduled") : QStringLiteral("Paid")},
                {QStringLiteral("notes"), QVariant()},
                {QStringLiteral("updatedAt"), m_stamp}});
        }
        out.flush();
    }

    void fines() {
        TableWriter out(m_store, QStringLiteral("fines"));
        const int count = m_shape.fines();
        for (int i = 0; i < count; ++i) {
            const int k = int(qint64(i) * m_shape.months() / count);
            // Fines 0, 3, 6 and so on stay unpaid, with nothing paid and no date; the others are
            // paid in full. The unpaid ones give the altered copy of the benchmark something to
            // change.
            const bool paid = i % 3 != 0;
            out.add(Row{{QStringLiteral("code"), code("F", i)},
                        {QStringLiteral("memberNumber"), memberNumber((i * 13) % m_shape.members)},
                        {QStringLiteral("amount"), 200.0},
                        {QStringLiteral("amountPaid"), paid ? 200.0 : 0.0},
                        {QStringLiteral("date"), day(dayIn(k, 26))},
                        {QStringLiteral("paidOn"), paid ? QVariant(day(dayIn(k, 28))) : QVariant()},
                        {QStringLiteral("reason"), QStringLiteral("Late contribution")},
                        {QStringLiteral("updatedAt"), m_stamp}});
        }
        out.flush();
    }

    void expenses() {
        TableWriter out(m_store, QStringLiteral("expenses"));
        const int count = m_shape.expenses();
        for (int i = 0; i < count; ++i) {
            const int k = int(qint64(i) * m_shape.months() / count);
            // The total is worked out from the two drawn values, so the row agrees with itself: 3
            // at 500 gives 1,500.
            const double quantity = random(1, 4);
            const double price = 250.0 * random(1, 8);
            out.add(Row{{QStringLiteral("code"), code("E", i)},
                        {QStringLiteral("description"), QStringLiteral("Meeting refreshments")},
                        {QStringLiteral("quantity"), quantity},
                        {QStringLiteral("unitPrice"), price},
                        {QStringLiteral("totalCost"), quantity * price},
                        {QStringLiteral("paidOn"), day(dayIn(k, 15))},
                        {QStringLiteral("notes"), QVariant()},
                        {QStringLiteral("updatedAt"), m_stamp}});
        }
        out.flush();
    }

    void welfareClaims() {
        TableWriter out(m_store, QStringLiteral("welfareClaims"));
        const int count = m_shape.welfareClaims();
        const QString types[] = {QStringLiteral("Bereavement"), QStringLiteral("Medical"),
                                 QStringLiteral("Wedding"), QStringLiteral("Disaster")};
        for (int i = 0; i < count; ++i) {
            const int k = int(qint64(i) * m_shape.months() / count);
            // Claims of the last two months still wait for a decision, with nothing approved and
            // no payment date. Older ones were approved for the full amount and paid.
            const bool recent = k >= m_shape.months() - 2;
            // Between 5,000 and 20,000, so no claim goes over the welfareClaimLimit written in
            // settings().
            const double requested = 5000.0 * random(1, 4);
            out.add(
                Row{{QStringLiteral("code"), code("WC", i)},
                    {QStringLiteral("memberNumber"), memberNumber((i * 11) % m_shape.members)},
                    {QStringLiteral("type"), types[i % 4]},
                    {QStringLiteral("description"), QStringLiteral("Support for the family")},
                    {QStringLiteral("amountRequested"), requested},
                    {QStringLiteral("amountApproved"), recent ? 0.0 : requested},
                    {QStringLiteral("status"), recent ? QStringLiteral("Submitted") : QStringLiteral("Paid")},
                    {QStringLiteral("submittedOn"), day(dayIn(k, 5))},
                    {QStringLiteral("decisionNotes"), QVariant()},
                    {QStringLiteral("paidOn"), recent ? QVariant() : QVariant(day(dayIn(k, 12)))},
                    {QStringLiteral("updatedAt"), m_stamp}});
        }
        out.flush();
    }

    void meetings() {
        TableWriter out(m_store, QStringLiteral("meetings"));
        for (int k = 0; k < m_shape.meetings(); ++k) {
            // The 21st of the month. This does not go through dayIn(), so the last meeting may lie
            // ahead: with today 15 June, the one on 21 June is Scheduled and has no minutes. A
            // meeting dated today also counts as scheduled.
            const QDate on = month(k).addDays(20);
            const bool held = on < m_today;
            out.add(
                Row{{QStringLiteral("code"), code("MT", k)},
                    {QStringLiteral("title"), QStringLiteral("Monthly meeting")},
                    {QStringLiteral("date"), day(on) + QStringLiteral(" 14:00:00")},
                    {QStringLiteral("venue"), QStringLiteral("Community hall")},
                    {QStringLiteral("status"), held ? QStringLiteral("Held") : QStringLiteral("Scheduled")},
                    {QStringLiteral("agenda"), QStringLiteral("Contributions, loans, welfare")},
                    {QStringLiteral("minutes"),
                     held ? QVariant(QStringLiteral("Read and adopted.")) : QVariant()},
                    {QStringLiteral("updatedAt"), m_stamp}});
        }
        out.flush();
    }

    ChamaStore& m_store;
    const GroupShape& m_shape;
    QDate m_today;
    QDate m_first;
    QString m_stamp;
    // The fixed seed gives the same group on each run for the same shape, day and standard
    // library; the distribution's results may differ between libraries.
    std::mt19937 m_random{13};
};

} // namespace

// All batches go into one transaction, so the group is committed as a whole. If a step throws,
// commit() is not reached and the exception goes on to the caller.
void generateGroup(ChamaStore& store, const GroupShape& shape, const QDate& today) {
    StoreTransaction transaction(store);
    Generator(store, shape, today).run();
    transaction.commit();
}

} // namespace vorimo::bench
