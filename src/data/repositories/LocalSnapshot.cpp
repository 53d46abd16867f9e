/*
 * Builds an in-memory, read-only picture of the local store for one signed-in user and answers
 * lookups and permission questions from it. `load` reads the tables in a fixed order: the login
 * first, then settings and rates, then members, and after them the records that refer to members
 * or loans, because each stage resolves its references through what earlier stages filled. The row
 * functions turn loosely typed columns into typed fields, with defaults for absent values. `index`
 * runs last and takes positions in and pointers into the lists, so these must not change once it
 * has run. The finished snapshot is handed out as const.
 */
#include "data/repositories/LocalSnapshot.h"

#include "core/network/ApiException.h"
#include "core/utils/JsonRead.h"
#include "data/local/LocalRoles.h"
#include "data/repositories/LocalValue.h"

#include <cmath>
#include <stdexcept>

namespace vorimo {
namespace {

using namespace Qt::Literals::StringLiterals;

using LocalValue::date;
using LocalValue::num;
using LocalValue::text;
using LocalValue::textOrNull;

QString str(const Row& row, const QString& column) {
    return text(row.value(column));
}

// Only a null or absent column takes the fallback. A stored empty text is kept as it is.
QString strOr(const Row& row, const QString& column, const QString& fallback) {
    const QVariant v = row.value(column);
    return v.isNull() ? fallback : text(v);
}

std::optional<QString> optStr(const Row& row, const QString& column) {
    return textOrNull(row.value(column));
}

double number(const Row& row, const QString& column) {
    return num(row.value(column));
}

// Many rows share a date, and turning a text into a local time asks the time-zone database every
// time; so while a load runs, each distinct text is read once.
using DateCache = QHash<QString, std::optional<QDateTime>>;
// Points to the cache of the innermost load on this thread, or is null when none runs. Being per
// thread, it needs no lock.
thread_local DateCache* t_dates = nullptr;

// Installs its own cache for the length of a scope and puts the previous one back at the end, so
// nested scopes work and an exception thrown during a load leaves no dangling pointer behind.
// Copying is forbidden because `t_dates` holds the address of the member of one particular object.
class ScopedDateCache final {
public:
    ScopedDateCache()
        : m_previous(t_dates) {
        t_dates = &m_cache;
    }
    ~ScopedDateCache() { t_dates = m_previous; }
    ScopedDateCache(const ScopedDateCache&) = delete;
    ScopedDateCache& operator=(const ScopedDateCache&) = delete;

private:
    DateCache m_cache;
    DateCache* m_previous;
};

// Reads a date column through the cache when one is installed. Only text values are cached, since
// the text is the key; other types go straight to `date`. A text that yields no date is remembered
// too, as an empty optional, so it is not tried again on the next row.
std::optional<QDateTime> day(const Row& row, const QString& column) {
    const QVariant v = row.value(column);
    if (!t_dates || v.typeId() != QMetaType::QString)
        return date(v);
    const QString key = v.toString();
    const auto it = t_dates->constFind(key);
    if (it != t_dates->cend())
        return *it;
    return *t_dates->insert(key, date(v));
}

qint64 rowId(const Row& row) {
    return row.value(u"id"_s).toLongLong();
}

// A whole number column: a number cut toward zero, a text read as an integer; else the fallback.
qint64 whole(const Row& row, const QString& column, qint64 fallback) {
    const QVariant v = row.value(column);
    if (v.isNull())
        return fallback;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return v.toLongLong();
    case QMetaType::Double: {
        // Truncation drops the fraction toward zero: 2.9 becomes 2 and -2.9 becomes -2. The bounds
        // below are asymmetric because 2^63 is one above the largest qint64, while -2^63 is itself
        // a valid value.
        const double d = std::trunc(v.toDouble());
        // Outside the range of qint64 a cast is undefined: such a value is no month or count.
        if (!std::isfinite(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0)
            return fallback;
        return static_cast<qint64>(d);
    }
    default:
        return JsonRead::parseInteger(text(v)).value_or(fallback);
    }
}

// The member a row's "memberNumber" names, by the member rule: only a text that names a member.
std::optional<qint64> memberOf(const Row& row, const QHash<QString, qint64>& byNumber) {
    const QVariant v = row.value(QStringLiteral("memberNumber"));
    // A number in this column names nobody, even if its digits match a member. The lookup is by
    // upper case, as `load` fills the index, so "m01" finds "M01".
    if (v.typeId() != QMetaType::QString)
        return std::nullopt;
    const auto it = byNumber.constFind(v.toString().toUpper());
    if (it == byNumber.cend())
        return std::nullopt;
    return *it;
}

// The fallback covers only a key that is not stored. Text that is stored but is not valid JSON
// makes the parser throw, which ends the load instead of silently replacing the settings with
// defaults.
Json decodedMeta(ChamaStore& store, const QString& key, Json fallback) {
    const std::optional<QString> stored = store.meta(key);
    if (!stored)
        return fallback;
    return Json::parse(stored->toStdString());
}

MemberRow memberRow(const Row& r) {
    MemberRow m;
    m.id = rowId(r);
    m.memberNumber = str(r, u"memberNumber"_s);
    // Null and empty name parts are left out before joining, so a member without a middle name
    // gets one space between the first name and the surname, not two.
    QStringList parts;
    for (const QString& column : {u"firstName"_s, u"middleName"_s, u"surname"_s}) {
        const QVariant v = r.value(column);
        if (!v.isNull() && !text(v).isEmpty())
            parts << text(v);
    }
    m.name = parts.join(QLatin1Char(' '));
    m.phone = optStr(r, u"phone"_s);
    m.email = optStr(r, u"email"_s);
    m.startDate = day(r, u"startDate"_s);
    m.status = strOr(r, u"status"_s, QStringLiteral("Active"));
    return m;
}

ContributionRow contributionRow(const Row& r, qint64 memberId) {
    ContributionRow c;
    c.id = rowId(r);
    c.code = str(r, u"code"_s);
    c.memberId = memberId;
    // A contribution without a usable month counts for month 1.
    c.month = whole(r, u"month"_s, 1);
    c.amount = number(r, u"amount"_s);
    c.paidOn = day(r, u"paidOn"_s);
    // Looks at the raw column, not at the parsed `paidOn`: a row whose date text cannot be read
    // still counts as paid when no status is stored. A stored status takes precedence over both
    // defaults.
    const bool storedPaidOn = !r.value(QStringLiteral("paidOn")).isNull();
    c.status = strOr(r, u"status"_s, storedPaidOn ? QStringLiteral("Paid") : QStringLiteral("Pending"));
    c.notes = optStr(r, u"notes"_s);
    return c;
}

LoanRow loanRow(const Row& r, qint64 memberId, double initialPenaltyRate) {
    LoanRow l;
    l.id = rowId(r);
    l.code = str(r, u"code"_s);
    l.memberId = memberId;
    l.amount = number(r, u"amount"_s);
    l.interestRate = number(r, u"interestRate"_s);
    l.interest = number(r, u"interest"_s);
    // A loan of unknown kind (no flag stored) is reducing when its rate is below the penalty rate.
    const QVariant reducing = r.value(QStringLiteral("reducing"));
    // Only a real boolean is taken as the flag; anything else leaves the decision to the rates.
    // With a penalty rate of 0.1, a loan at 0.07 is reducing, while one at exactly 0.1 is not, as
    // the comparison is strict.
    l.reducing =
        reducing.typeId() == QMetaType::Bool ? reducing.toBool() : l.interestRate < initialPenaltyRate;
    l.dateIssued = day(r, u"dateIssued"_s);
    l.dueDate = day(r, u"dueDate"_s);
    l.freshDisbursement = number(r, u"freshDisbursement"_s);
    l.rolledAmount = number(r, u"rolledAmount"_s);
    l.status = strOr(r, u"status"_s, QStringLiteral("Active"));
    l.notes = optStr(r, u"notes"_s);
    return l;
}

PayoutRow payoutRow(const Row& r, qint64 memberId) {
    PayoutRow p;
    const QVariant status = r.value(QStringLiteral("status"));
    // The comparison ignores case, and a missing status means the payout is not scheduled.
    p.scheduled = !status.isNull() && text(status).toLower() == QLatin1String("scheduled");
    p.notes = optStr(r, u"notes"_s);
    p.id = rowId(r);
    p.code = str(r, u"code"_s);
    p.memberId = memberId;
    p.month = whole(r, u"month"_s, 1);
    p.amount = number(r, u"amount"_s);
    p.serviceFee = number(r, u"serviceFee"_s);
    p.paidOn = day(r, u"paidOn"_s);
    return p;
}

FineRow fineRow(const Row& r, qint64 memberId) {
    FineRow f;
    f.id = rowId(r);
    f.memberId = memberId;
    f.amount = number(r, u"amount"_s);
    f.amountPaid = number(r, u"amountPaid"_s);
    f.date = day(r, u"date"_s);
    f.reason = optStr(r, u"reason"_s);
    return f;
}

ApplicationRow applicationRow(const Row& r, qint64 memberId) {
    ApplicationRow a;
    // The rate and its kind belong together: without a stored rate both fields keep their initial
    // values, and a `reducing` flag on its own is ignored.
    if (!r.value(QStringLiteral("interestRate")).isNull()) {
        a.interestRate = number(r, u"interestRate"_s);
        const QVariant reducing = r.value(QStringLiteral("reducing"));
        a.reducing = reducing.typeId() == QMetaType::Bool && reducing.toBool();
    }
    a.id = rowId(r);
    a.code = str(r, u"code"_s);
    a.memberId = memberId;
    a.amount = number(r, u"amount"_s);
    a.months = whole(r, u"months"_s, 1);
    a.purpose = strOr(r, u"purpose"_s, QString());
    a.appliedOn = day(r, u"appliedOn"_s);
    a.status = strOr(r, u"status"_s, QStringLiteral("Submitted"));
    a.decisionNotes = optStr(r, u"decisionNotes"_s);
    return a;
}

ClaimRow claimRow(const Row& r, qint64 memberId) {
    ClaimRow c;
    c.id = rowId(r);
    c.code = str(r, u"code"_s);
    c.memberId = memberId;
    c.type = optStr(r, u"type"_s);
    c.description = optStr(r, u"description"_s);
    c.amountRequested = number(r, u"amountRequested"_s);
    c.amountApproved = number(r, u"amountApproved"_s);
    c.status = strOr(r, u"status"_s, QStringLiteral("Submitted"));
    c.submittedOn = day(r, u"submittedOn"_s);
    c.decisionNotes = optStr(r, u"decisionNotes"_s);
    return c;
}

MeetingRow meetingRow(const Row& r) {
    MeetingRow m;
    m.id = rowId(r);
    m.code = str(r, u"code"_s);
    m.title = strOr(r, u"title"_s, QStringLiteral("Meeting"));
    m.date = day(r, u"date"_s);
    m.venue = optStr(r, u"venue"_s);
    m.status = strOr(r, u"status"_s, QStringLiteral("Scheduled"));
    m.agenda = optStr(r, u"agenda"_s);
    m.minutes = optStr(r, u"minutes"_s);
    return m;
}

// One rate as the derived rules list it: always with a name.
Json namedRate(const InterestRate& r) {
    Json j = r.toJson();
    j["name"] = r.name().toStdString();
    return j;
}

// Files a pointer to each row under the value of its `key` field, keeping list order within a
// group. The pointers refer to elements of `rows`, so that list must not grow, be reordered or be
// detached afterwards. The reserved size is an upper bound, reached when each row has its own key.
template <class RowT>
void group(const QList<RowT>& rows, QHash<qint64, QList<const RowT*>>& out, qint64 RowT::*key) {
    out.reserve(rows.size());
    for (const RowT& r : rows)
        out[r.*key].push_back(&r);
}

// A key with no rows answers an empty list, and looking it up adds nothing to the hash.
template <class RowT>
QList<const RowT*> groupOf(const QHash<qint64, QList<const RowT*>>& groups, qint64 key) {
    return groups.value(key);
}

} // namespace

// Throws when the login is gone or the settings are malformed, so callers get either a complete
// snapshot or none. Steps may use only what earlier steps filled: loans need the rules, repayments
// need the loan index.
std::shared_ptr<const LocalSnapshot> LocalSnapshot::load(ChamaStore& store, const QString& userName,
                                                         const QDateTime& now) {
    // Declared before any row is read, so each `day` call below shares one cache, which is dropped
    // when the function ends.
    const ScopedDateCache dates;
    std::shared_ptr<LocalSnapshot> s(new LocalSnapshot);
    s->tenant = store.tenant();
    s->now = now;

    // 1-2: the login.
    s->users = store.rows(QStringLiteral("users"));
    // A login matches with or without the tenant suffix, ignoring case: for user name "Ann" and
    // tenant "Umoja", both "ann" and "ann@umoja" are accepted. The first matching row in store
    // order is taken.
    const QString wanted = userName.toLower();
    const QString wantedWithTenant = wanted + QLatin1Char('@') + s->tenant.toLower();
    const Row* user = nullptr;
    // Iterating the list as const avoids a detach, which could move the rows and leave `user`
    // pointing at the old ones.
    for (const Row& row : std::as_const(s->users)) {
        const QString name = str(row, u"userName"_s).toLower();
        if (name == wanted || name == wantedWithTenant) {
            user = &row;
            break;
        }
    }
    if (!user)
        throw ApiException(QStringLiteral("Your account is no longer on this device. Sign in again."), 401)
            .withUnauthorized();
    // Copied, so `user` stands on its own next to the `users` list.
    s->user = *user;
    s->roles = LocalRoles::parse(s->user.value(QStringLiteral("role")).toString());

    // 3-6: settings.
    s->chamaName = store.meta(QStringLiteral("chama_name")).value_or(s->tenant);
    s->rulesJson = decodedMeta(store, QStringLiteral("rules"), Json::object());
    if (!s->rulesJson.is_object())
        throw std::runtime_error("meta \"rules\" is not a JSON object");
    const Json rates = decodedMeta(store, QStringLiteral("rates"), Json::array());
    if (!rates.is_array())
        throw std::runtime_error("meta \"rates\" is not a JSON list");
    for (const Json& rate : rates) {
        if (!rate.is_object())
            throw std::runtime_error("meta \"rates\" holds an element that is not an object");
        s->rates.push_back(InterestRate::fromJson(rate));
    }
    // Works on a copy, so `rulesJson` keeps the rules exactly as stored while `rules` is built
    // from the completed set.
    Json effective = s->rulesJson;
    // An active reducing rate wins over the stored rule, and the stored rule wins over the default
    // 0.07. With a stored 0.08 and an active rate of 0.06, the result is 0.06. `rate` reads only
    // the list filled just above, so it can be called before the snapshot is finished.
    if (const auto r = s->rate(true))
        effective["reducingBalanceRate"] = r->rate;
    else if (!effective.contains("reducingBalanceRate"))
        effective["reducingBalanceRate"] = 0.07;
    // Same precedence for the rate that is not reducing. It must be settled before the loans are
    // read, because `loanRow` compares against it.
    if (const auto r = s->rate(false))
        effective["initialPenaltyRate"] = r->rate;
    else if (!effective.contains("initialPenaltyRate"))
        effective["initialPenaltyRate"] = 0.1;
    Json all = Json::array();
    for (const InterestRate& r : std::as_const(s->rates))
        all.push_back(namedRate(r));
    // Replaces any list the stored rules carried. Inactive rates are included.
    effective["interestRates"] = std::move(all);
    s->rules = Rules::fromJson(effective);

    // 7-8: lookup values and documents.
    for (const Row& row : store.rows(QStringLiteral("params"))) {
        const QString kind = str(row, u"kind"_s);
        if (kind == QLatin1String("WelfareClaimType"))
            s->welfareTypes << str(row, u"name"_s);
        else if (kind == QLatin1String("DocumentCategory"))
            s->documentCategories << str(row, u"name"_s);
    }
    const QList<Row> documents = store.rows(QStringLiteral("documents"));
    s->documentRows.reserve(documents.size());
    // Documents are listed in the reverse of store order.
    for (auto it = documents.crbegin(); it != documents.crend(); ++it)
        s->documentRows.push_back(*it);

    // 9: members and the member index.
    const QList<Row> memberRows = store.rows(QStringLiteral("members"));
    s->members.reserve(memberRows.size());
    for (const Row& row : memberRows) {
        s->members.push_back(memberRow(row));
        // Keys are upper case, and every later lookup must fold its text the same way. When two
        // members share a number, the later row takes it over.
        s->m_memberByNumber.insert(s->members.back().memberNumber.toUpper(), s->members.back().id);
    }

    // 10-11: contributions and loans by the member rule; the loan index.
    for (const Row& row : store.rows(QStringLiteral("contributions")))
        if (const auto m = memberOf(row, s->m_memberByNumber))
            s->contributions.push_back(contributionRow(row, *m));
    for (const Row& row : store.rows(QStringLiteral("loans")))
        if (const auto m = memberOf(row, s->m_memberByNumber)) {
            s->loans.push_back(loanRow(row, *m, s->rules.initialPenaltyRate));
            // Stores the loan's position, not its id, so the list may only be appended to from
            // here on. Of two loans with the same code, the later one is found, and repayments
            // with that code go to it.
            s->m_loanByCode.insert(s->loans.back().code.toUpper(), s->loans.size() - 1);
        }

    // 12: repayments by the loan rule.
    for (const Row& row : store.rows(QStringLiteral("repayments"))) {
        // Unlike a member number, a loan code need not be stored as text: other non-null types are
        // converted before the lookup.
        const QVariant code = row.value(QStringLiteral("loanCode"));
        if (code.isNull())
            continue;
        const auto it = s->m_loanByCode.constFind(text(code).toUpper());
        if (it == s->m_loanByCode.cend())
            continue;
        const LoanRow& loan = s->loans.at(*it);
        RepaymentRow r;
        r.id = rowId(row);
        r.code = str(row, u"code"_s);
        r.loanId = loan.id;
        // The member is taken from the loan, so a repayment belongs to whoever holds the loan,
        // whatever its own row says.
        r.memberId = loan.memberId;
        r.amount = number(row, u"amount"_s);
        r.paidOn = day(row, u"paidOn"_s);
        r.notes = optStr(row, u"notes"_s);
        s->repayments.push_back(std::move(r));
    }

    // 13-16: the other record tables.
    for (const Row& row : store.rows(QStringLiteral("payouts")))
        if (const auto m = memberOf(row, s->m_memberByNumber))
            s->payouts.push_back(payoutRow(row, *m));
    for (const Row& row : store.rows(QStringLiteral("fines")))
        if (const auto m = memberOf(row, s->m_memberByNumber))
            s->fines.push_back(fineRow(row, *m));
    // Expenses and, further down, meetings belong to the group as a whole, so no member is looked
    // up and no row is dropped.
    for (const Row& row : store.rows(QStringLiteral("expenses")))
        s->expenses.push_back(ExpenseRow{day(row, u"paidOn"_s), number(row, u"totalCost"_s)});
    for (const Row& row : store.rows(QStringLiteral("loanApplications")))
        if (const auto m = memberOf(row, s->m_memberByNumber))
            s->applications.push_back(applicationRow(row, *m));
    for (const Row& row : store.rows(QStringLiteral("welfareClaims")))
        if (const auto m = memberOf(row, s->m_memberByNumber))
            s->claims.push_back(claimRow(row, *m));
    for (const Row& row : store.rows(QStringLiteral("meetings")))
        s->meetings.push_back(meetingRow(row));

    // Must come after the last append, since growing a list could move its elements and break the
    // pointers taken here.
    s->index();
    return s;
}

// Indexes over the finished lists; the lists never change afterwards, so the pointers stay valid.
void LocalSnapshot::index() {
    m_memberById.reserve(members.size());
    for (qsizetype i = 0; i < members.size(); ++i)
        m_memberById.insert(members.at(i).id, i);
    m_loanById.reserve(loans.size());
    for (qsizetype i = 0; i < loans.size(); ++i)
        m_loanById.insert(loans.at(i).id, i);
    // The first login with a given number wins here, while in the member index the last row wins.
    for (qsizetype i = 0; i < users.size(); ++i) {
        const QVariant number = users.at(i).value(QStringLiteral("memberNumber"));
        const QString key = number.isNull() ? QString() : text(number).toUpper();
        if (!m_loginByNumber.contains(key))
            m_loginByNumber.insert(key, i);
    }
    group(contributions, m_contributionsOf, &ContributionRow::memberId);
    group(loans, m_loansOf, &LoanRow::memberId);
    group(payouts, m_payoutsOf, &PayoutRow::memberId);
    group(fines, m_finesOf, &FineRow::memberId);
    group(applications, m_applicationsOf, &ApplicationRow::memberId);
    group(claims, m_claimsOf, &ClaimRow::memberId);
    group(repayments, m_repaymentsOf, &RepaymentRow::loanId);
    // A loan's entry starts at zero when first touched, so repayments of 500 and 250 leave 750.
    // Loans without repayments get no entry, and `repaid` answers 0 for them.
    for (const RepaymentRow& r : std::as_const(repayments))
        m_repaid[r.loanId] += r.amount;
}

// Answers null for an unknown id. The pointer leads into the snapshot's own list, so it must not
// outlive the snapshot. Use `member` where a missing member is an error.
const MemberRow* LocalSnapshot::findMember(qint64 id) const {
    const auto it = m_memberById.constFind(id);
    return it == m_memberById.cend() ? nullptr : &members.at(*it);
}

const MemberRow& LocalSnapshot::member(qint64 id) const {
    if (const MemberRow* m = findMember(id))
        return *m;
    throw ApiException(QStringLiteral("Member not found."), 404);
}

// Goes from number to id and then from id to position, since the number index holds ids.
const MemberRow* LocalSnapshot::memberByNumber(const QString& memberNumber) const {
    const auto it = m_memberByNumber.constFind(memberNumber.toUpper());
    return it == m_memberByNumber.cend() ? nullptr : findMember(*it);
}

const LoanRow* LocalSnapshot::findLoan(qint64 id) const {
    const auto it = m_loanById.constFind(id);
    return it == m_loanById.cend() ? nullptr : &loans.at(*it);
}

const LoanRow& LocalSnapshot::loan(qint64 id) const {
    if (const LoanRow* l = findLoan(id))
        return *l;
    throw ApiException(QStringLiteral("Loan not found."), 404);
}

const LoanRow* LocalSnapshot::loanByCode(const QString& code) const {
    const auto it = m_loanByCode.constFind(code.toUpper());
    return it == m_loanByCode.cend() ? nullptr : &loans.at(*it);
}

// Empty when the login carries no member number or one that no member has, so callers must expect
// a user who is not a member.
std::optional<qint64> LocalSnapshot::myId() const {
    const QVariant number = user.value(QStringLiteral("memberNumber"));
    if (number.isNull())
        return std::nullopt;
    const auto it = m_memberByNumber.constFind(text(number).toUpper());
    if (it == m_memberByNumber.cend())
        return std::nullopt;
    return *it;
}

const Row* LocalSnapshot::loginOf(const MemberRow& member) const {
    const auto it = m_loginByNumber.constFind(member.memberNumber.toUpper());
    return it == m_loginByNumber.cend() ? nullptr : &users.at(*it);
}

QList<const ContributionRow*> LocalSnapshot::contributionsOf(qint64 memberId) const {
    return groupOf(m_contributionsOf, memberId);
}
QList<const LoanRow*> LocalSnapshot::loansOf(qint64 memberId) const {
    return groupOf(m_loansOf, memberId);
}
QList<const PayoutRow*> LocalSnapshot::payoutsOf(qint64 memberId) const {
    return groupOf(m_payoutsOf, memberId);
}
QList<const FineRow*> LocalSnapshot::finesOf(qint64 memberId) const {
    return groupOf(m_finesOf, memberId);
}
QList<const ApplicationRow*> LocalSnapshot::applicationsOf(qint64 memberId) const {
    return groupOf(m_applicationsOf, memberId);
}
QList<const ClaimRow*> LocalSnapshot::claimsOf(qint64 memberId) const {
    return groupOf(m_claimsOf, memberId);
}
QList<const RepaymentRow*> LocalSnapshot::repaymentsOf(qint64 loanId) const {
    return groupOf(m_repaymentsOf, loanId);
}
double LocalSnapshot::repaid(qint64 loanId) const {
    return m_repaid.value(loanId, 0.0);
}

// Searches from the end, so the last active rate of the wanted kind applies when several are
// active. Inactive ones are passed over.
std::optional<InterestRate> LocalSnapshot::rate(bool reducing) const {
    for (auto it = rates.crbegin(); it != rates.crend(); ++it)
        if (it->isActive && it->isReducing == reducing)
            return *it;
    return std::nullopt;
}

bool LocalSnapshot::isAdmin() const {
    return roles.contains(QLatin1String("admin"));
}

// The administrator counts as an officer here, while `permissions` derives its own `officer` from
// the other three roles alone.
bool LocalSnapshot::isOfficer() const {
    for (const char* role : {"admin", "chairperson", "treasurer", "secretary"})
        if (roles.contains(QLatin1String(role)))
            return true;
    return false;
}

// Covers only what the three offices grant. A user who is just an administrator gets false
// throughout, so checks should go through `can`, which adds the administrator's rights. Roles add
// up: a chairperson alone has 11 of these 21 rights, and also being treasurer adds the eight that
// only `t` grants.
QHash<QString, bool> LocalSnapshot::permissions() const {
    const bool t = roles.contains(QLatin1String("treasurer"));
    const bool c = roles.contains(QLatin1String("chairperson"));
    const bool s = roles.contains(QLatin1String("secretary"));
    const bool officer = t || c || s;
    return {
        {QStringLiteral("canViewFinance"), officer},
        {QStringLiteral("canViewMembers"), officer},
        {QStringLiteral("canViewLoans"), officer},
        {QStringLiteral("canViewMeetings"), officer},
        {QStringLiteral("canViewWelfare"), officer},
        {QStringLiteral("canViewApplications"), officer},
        {QStringLiteral("canViewReports"), officer},
        {QStringLiteral("canRecordContributions"), t},
        {QStringLiteral("canEditMembers"), t},
        {QStringLiteral("canManageLoans"), t},
        {QStringLiteral("canDisburseLoans"), t},
        {QStringLiteral("canManagePayouts"), t},
        {QStringLiteral("canPayWelfare"), t},
        {QStringLiteral("canManageFines"), t},
        {QStringLiteral("canImportData"), t},
        {QStringLiteral("canApproveLoans"), t || c},
        {QStringLiteral("canApproveWelfare"), t || c},
        {QStringLiteral("canManageMeetings"), c || s},
        {QStringLiteral("canKeepMeetingRecords"), s},
        {QStringLiteral("canApplyAttendanceFines"), s},
        {QStringLiteral("canManageDocuments"), officer},
    };
}

// An administrator passes for any key, even one not in the table. For others an unknown key is
// refused, so a misspelt key locks them out.
bool LocalSnapshot::can(const QString& key) const {
    return isAdmin() || permissions().value(key, false);
}

// `who` is put into the sentence shown to the user: "the treasurer" gives "Only the treasurer can
// do that."
void LocalSnapshot::require(const QString& key, const QString& who) const {
    if (!can(key))
        throw ApiException(QStringLiteral("Only ") + who + QStringLiteral(" can do that."), 403);
}

void LocalSnapshot::requireAdmin() const {
    if (!isAdmin())
        throw ApiException(QStringLiteral("Only the administrator can do that."), 403);
}

// Tests a right that only the treasurer's role grants, so it stands for the role itself.
// Administrators pass as well, through `can`.
void LocalSnapshot::requireTreasurer() const {
    require(QStringLiteral("canRecordContributions"), QStringLiteral("the treasurer"));
}

} // namespace vorimo
