/*
 * Fills a group's SQLite store with rows for tests and reads them back. Each adding method builds
 * a row of plausible defaults, lets the caller's extra values replace them, and passes it to the
 * store through one shared insert, whose result it returns. Rates and rules are not rows but JSON
 * texts kept as meta values. Codes that the caller does not choose come from a counter per table
 * that lives in the fixture, so they depend on the order of the calls.
 */
#include "support/GroupFixture.h"

#include "data/groups/LocalPasswords.h"
#include "data/groups/LocalRoles.h"
#include "data/store/StoreSchema.h"

namespace vorimo::test {
namespace {

QString day(const QDate& d) {
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

GroupFixture::GroupFixture(const QString& tenant)
    : m_store(openSqliteStore(tenant).store)
    , m_clock(std::make_shared<SettableClock>()) {
    // A throw-away file needs no durability: skipping the disk flush of every write keeps the tests quick.
    m_store->database().exec("PRAGMA synchronous = OFF");
}

// Three members, five logins, two rates and the rules. The treasurer and the chair are also
// members, M002 and M003, while admin and secretary have no member number; M001 signs in under the
// member number itself. The phones come in a local and an international form, and M003 has none.
// All logins share one password, so it is hashed at most once here.
void GroupFixture::basicGroup() {
    member(QStringLiteral("M001"), QStringLiteral("Jane Wanjiku Doe"),
           {{QStringLiteral("phone"), QStringLiteral("0712345678")}});
    member(QStringLiteral("M002"), QStringLiteral("Peter Otieno"),
           {{QStringLiteral("phone"), QStringLiteral("+254722000111")}});
    member(QStringLiteral("M003"), QStringLiteral("Amina Yusuf"));
    const QString password = QStringLiteral("Secret123");
    login(QStringLiteral("admin"), {QStringLiteral("admin")}, std::nullopt, password);
    login(QStringLiteral("treasurer"), {QStringLiteral("member"), QStringLiteral("treasurer")},
          QStringLiteral("M002"), password);
    login(QStringLiteral("chair"), {QStringLiteral("member"), QStringLiteral("chairperson")},
          QStringLiteral("M003"), password);
    login(QStringLiteral("secretary"), {QStringLiteral("secretary")}, std::nullopt, password);
    login(QStringLiteral("M001"), {QStringLiteral("member")}, QStringLiteral("M001"), password);
    rates({{1, 0.07, true}, {2, 0.1, false}});
    rules({{"monthlyContribution", 1000}, {"minimumRepaymentRate", 0.2}});
}

qint64 GroupFixture::login(const QString& userName, const QStringList& roles,
                           const std::optional<QString>& memberNumber, const QString& password,
                           const Row& extra) {
    // Hashing is slow on purpose; a fixture hashes each password once per process and shares the salt.
    static QHash<QString, Row> hashed;
    // The names are left empty because only the salt and the hash are taken from the result. The
    // cache is static, so later fixtures in the same process reuse it.
    if (!hashed.contains(password))
        hashed.insert(password, LocalPasswords::user(QString(), QString(), QString(), password));
    const Row& h = hashed[password];
    // The user name doubles as the display name, and an empty password marks the login as one that
    // must change it.
    Row row{{QStringLiteral("userName"), userName},
            {QStringLiteral("displayName"), userName},
            {QStringLiteral("role"), LocalRoles::join(roles)},
            {QStringLiteral("passwordSalt"), h.value(QStringLiteral("passwordSalt"))},
            {QStringLiteral("passwordHash"), h.value(QStringLiteral("passwordHash"))},
            {QStringLiteral("mustChangePassword"), password.isEmpty()}};
    if (memberNumber)
        row.insert(QStringLiteral("memberNumber"), *memberNumber);
    return insert(QStringLiteral("users"), row, extra);
}

// Splits the name at spaces: the first word is the first name, the last the surname, and all
// between them the middle name. "Jane Wanjiku Doe" fills all three, "Peter Otieno" leaves out
// middleName, and a single word sets only firstName. Parts that are missing get no entry in the
// row, not an empty text.
qint64 GroupFixture::member(const QString& memberNumber, const QString& name, const Row& extra) {
    const QStringList parts = name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    Row row{{QStringLiteral("memberNumber"), memberNumber},
            {QStringLiteral("status"), QStringLiteral("Active")}};
    if (!parts.isEmpty())
        row.insert(QStringLiteral("firstName"), parts.first());
    if (parts.size() > 2)
        row.insert(QStringLiteral("middleName"), parts.mid(1, parts.size() - 2).join(QLatin1Char(' ')));
    if (parts.size() > 1)
        row.insert(QStringLiteral("surname"), parts.last());
    return insert(QStringLiteral("members"), row, extra);
}

// The date decides the status as well: with paidOn the row is Paid, without it Pending with a null
// date. A test that wants the two to disagree sets one of them through extra.
qint64 GroupFixture::contribution(const QString& memberNumber, int month, double amount,
                                  const std::optional<QDate>& paidOn, const Row& extra) {
    Row row{{QStringLiteral("code"), nextCode(QStringLiteral("contributions"), QStringLiteral("C"))},
            {QStringLiteral("memberNumber"), memberNumber},
            {QStringLiteral("month"), month},
            {QStringLiteral("amount"), amount},
            {QStringLiteral("paidOn"), paidOn ? QVariant(day(*paidOn)) : QVariant()},
            {QStringLiteral("status"), paidOn ? QStringLiteral("Paid") : QStringLiteral("Pending")}};
    return insert(QStringLiteral("contributions"), row, extra);
}

// An empty code takes the next one from the counter. A given code does not advance it, so a test
// that mixes both must avoid codes such as L1 that the counter will still hand out. The interest
// is stored as passed and not computed from the fixed 0.07 rate, and the whole amount counts as
// freshly disbursed, with nothing rolled over. Issue and due dates are fixed, so a test that
// depends on them passes its own in extra.
qint64 GroupFixture::loan(const QString& code, const QString& memberNumber, double amount, double interest,
                          const Row& extra) {
    Row row{{QStringLiteral("code"),
             code.isEmpty() ? nextCode(QStringLiteral("loans"), QStringLiteral("L")) : code},
            {QStringLiteral("memberNumber"), memberNumber},
            {QStringLiteral("amount"), amount},
            {QStringLiteral("interestRate"), 0.07},
            {QStringLiteral("interest"), interest},
            {QStringLiteral("penaltyFine"), 0.0},
            {QStringLiteral("freshDisbursement"), amount},
            {QStringLiteral("rolledAmount"), 0.0},
            {QStringLiteral("dateIssued"), QStringLiteral("2025-05-01")},
            {QStringLiteral("dueDate"), QStringLiteral("2025-07-01")},
            {QStringLiteral("status"), QStringLiteral("Active")},
            {QStringLiteral("reducing"), true}};
    return insert(QStringLiteral("loans"), row, extra);
}

qint64 GroupFixture::repayment(const QString& loanCode, double amount, const QDate& paidOn,
                               const Row& extra) {
    Row row{{QStringLiteral("code"), nextCode(QStringLiteral("repayments"), QStringLiteral("R"))},
            {QStringLiteral("loanCode"), loanCode},
            {QStringLiteral("amount"), amount},
            {QStringLiteral("paidOn"), day(paidOn)}};
    return insert(QStringLiteral("repayments"), row, extra);
}

// A scheduled payout has a null date, a paid one the last day of January 2025, which fits the
// default month 1. When extra changes the month, the date stays unless it is changed too.
qint64 GroupFixture::payout(const QString& memberNumber, double amount, bool scheduled, const Row& extra) {
    Row row{{QStringLiteral("code"), nextCode(QStringLiteral("payouts"), QStringLiteral("CH"))},
            {QStringLiteral("memberNumber"), memberNumber},
            {QStringLiteral("month"), 1},
            {QStringLiteral("amount"), amount},
            {QStringLiteral("serviceFee"), 0.0},
            {QStringLiteral("paidOn"), scheduled ? QVariant() : QVariant(QStringLiteral("2025-01-31"))},
            {QStringLiteral("status"), scheduled ? QStringLiteral("Scheduled") : QStringLiteral("Paid")}};
    return insert(QStringLiteral("payouts"), row, extra);
}

// The amount paid is stored next to the amount without comparing them, so part payment and
// overpayment can both be set up.
qint64 GroupFixture::fine(const QString& memberNumber, double amount, double amountPaid, const Row& extra) {
    Row row{{QStringLiteral("code"), nextCode(QStringLiteral("fines"), QStringLiteral("F"))},
            {QStringLiteral("memberNumber"), memberNumber},
            {QStringLiteral("amount"), amount},
            {QStringLiteral("amountPaid"), amountPaid},
            {QStringLiteral("date"), QStringLiteral("2025-03-01")},
            {QStringLiteral("reason"), QStringLiteral("Late")}};
    return insert(QStringLiteral("fines"), row, extra);
}

qint64 GroupFixture::param(const QString& kind, const QString& name) {
    return insert(QStringLiteral("params"), {{QStringLiteral("kind"), kind}, {QStringLiteral("name"), name}},
                  {});
}

void GroupFixture::rates(const QList<Rate>& rates) {
    Json list = Json::array();
    // The inner braces are key and value pairs, so each rate becomes a JSON object; an empty list
    // is stored as [].
    for (const Rate& r : rates)
        list.push_back(
            {{"id", r.id}, {"rate", r.rate}, {"isReducing", r.isReducing}, {"isActive", r.isActive}});
    m_store->setMeta(QStringLiteral("rates"), QString::fromStdString(list.dump()));
}

void GroupFixture::rules(const Json& rules) {
    m_store->setMeta(QStringLiteral("rules"), QString::fromStdString(rules.dump()));
}

// Returns the first row whose column equals the value as text, ignoring case, or an empty row when
// none does. A null or absent column reads as empty text, so searching for an empty value finds
// such rows.
Row GroupFixture::find(const QString& table, const QString& column, const QString& value) {
    for (const Row& row : m_store->rows(table))
        if (row.value(column).toString().compare(value, Qt::CaseInsensitive) == 0)
            return row;
    return {};
}

QVariantMap GroupFixture::contents() {
    QVariantMap out;
    for (const QString& table : StoreSchema::tables())
        if (table != QLatin1String("meta")) {
            QVariantList rows;
            for (const Row& row : m_store->rows(table))
                rows << row;
            out.insert(table, rows);
        }
    for (const QString& key : {QStringLiteral("rules"), QStringLiteral("rates")})
        out.insert(QStringLiteral("meta:") + key, m_store->meta(key).value_or(QStringLiteral("<none>")));
    return out;
}

// The extra values go in last, so they win over the defaults: a loan with status in extra loses
// its "Active". The row is a copy, so the caller's own stays as it was.
qint64 GroupFixture::insert(const QString& table, Row row, const Row& extra) {
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        row.insert(it.key(), it.value());
    return m_store->insert(table, row);
}

// Counts up before use and without padding, so the first contribution is C1 and the tenth C10.
// Only codes made here are counted; rows already in the store are not looked at.
QString GroupFixture::nextCode(const QString& table, const QString& prefix) {
    return prefix + QString::number(++m_codes[table]);
}

} // namespace vorimo::test
