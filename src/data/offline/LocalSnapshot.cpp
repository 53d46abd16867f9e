/*
 * Turns a store's tables into one in-memory picture of a group: the login, the rules and typed
 * rows with indexes over them. load() reads in a fixed order: rules before loans, members before
 * rows that name a member, loans before repayments, and index() last because it keeps pointers
 * into the lists. asOf() gives a copy with another time that shares those lists. withRowsReread()
 * replaces the rows a write reached and rebuilds the indexes, or returns null when a new load is
 * needed. The lookups and permission checks read the finished state.
 */
#include "data/offline/LocalSnapshot.h"

#include "data/errors/ApiException.h"
#include "data/groups/LocalRoles.h"
#include "data/offline/LocalDateMemo.h"
#include "data/offline/LocalKeptFigures.h"
#include "data/offline/LocalValue.h"
#include "data/offline/Utf8KeyedHash.h"
#include "data/util/JsonParse.h"
#include "data/util/JsonRead.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vorimo {
namespace {

using namespace Qt::Literals::StringLiterals;

using LocalValue::date;
using LocalValue::num;
using LocalValue::text;
using LocalValue::textOrNull;

// The columns a load reads of a table: each name asked for becomes the next column of the
// table's scan, so the scan reads those columns and no others, each index resolved once per load.
class Columns final {
public:
    explicit Columns(QString table)
        : m_table(std::move(table)) {}
    const QString& table() const { return m_table; }
    const QStringList& names() const { return m_names; }
    // The index handed out is the name's place in names(): the first name asked for gets 0, the
    // next 1. Asking for a name twice would add a second column to the scan.
    int operator()(const QString& name) const {
        m_names.push_back(name);
        return int(m_names.size() - 1);
    }

private:
    QString m_table;
    // Mutable so that the column structs can register names through the const reference they take.
    mutable QStringList m_names;
};

// The readers below take a stored text straight from its UTF-8 bytes where the cursor shows them,
// and answer what the LocalValue reader of row.value(column) would.
QString str(const RowCursor& row, int column) {
    if (const std::optional<QByteArrayView> bytes = row.utf8(column))
        return QString::fromUtf8(*bytes);
    return text(row.value(column));
}

// The fallback is for NULL; a text shown as bytes is taken as it stands, even when it is empty.
QString strOr(const RowCursor& row, int column, const QString& fallback) {
    if (const std::optional<QByteArrayView> bytes = row.utf8(column))
        return QString::fromUtf8(*bytes);
    const QVariant v = row.value(column);
    return v.isNull() ? fallback : text(v);
}

std::optional<QString> optStr(const RowCursor& row, int column) {
    if (const std::optional<QByteArrayView> bytes = row.utf8(column))
        return QString::fromUtf8(*bytes);
    return textOrNull(row.value(column));
}

// A stored NaN reads as 0 as well, since one such value would turn every sum it enters into NaN.
double number(const RowCursor& row, int column) {
    // A stored infinity is no amount, as num() says.
    if (const std::optional<double> stored = row.storedNumber(column))
        return std::isfinite(*stored) ? *stored : 0.0;
    return num(row.value(column));
}

// The dates of the load in progress: each distinct text is turned into a local time once (and
// usually not at all, the memo holding it from an earlier load).
thread_local LocalDateMemo* t_dates = nullptr;

// Texts that many rows of the load in progress repeat (statuses, the member numbers and loan codes
// rows refer by), by their stored UTF-8 bytes: each distinct text is made into a QString, or
// resolved to its member or loan, once per load, and rows holding it share the one QString.
struct LoadTexts {
    Utf8KeyedHash<QString> shared;
    // Holds member ids. A number that names nobody is kept as an empty result, so it need not be
    // looked up again for the next row that holds it.
    Utf8KeyedHash<std::optional<qint64>> members;
    // Holds positions in the loan list, not loan ids.
    Utf8KeyedHash<std::optional<qsizetype>> loans;
};
// Null when no load is running on this thread; the readers then make each text afresh.
thread_local LoadTexts* t_texts = nullptr;

// Points this thread's readers at the memos for as long as it lives. It puts the former pointers
// back on every way out, exceptions included, so a load started inside another one hands the outer
// one its memos again. The resolved members and loans hold for one load's indexes alone, which is
// why the text memo is a member here and dies with the scope.
class ScopedLoad final {
public:
    ScopedLoad()
        : m_previousDates(t_dates)
        , m_previousTexts(t_texts) {
        t_dates = &LocalDateMemo::forLoad();
        t_texts = &m_texts;
    }
    ~ScopedLoad() {
        t_dates = m_previousDates;
        t_texts = m_previousTexts;
    }
    // A copy would share the pointers to restore and put them back a second time, at the wrong
    // moment.
    ScopedLoad(const ScopedLoad&) = delete;
    ScopedLoad& operator=(const ScopedLoad&) = delete;

private:
    LocalDateMemo* m_previousDates;
    LoadTexts* m_previousTexts;
    LoadTexts m_texts;
};

// strOr for a text that many rows repeat: one QString for all of them.
QString sharedOr(const RowCursor& row, int column, const QString& fallback) {
    if (t_texts)
        if (const std::optional<QByteArrayView> bytes = row.utf8(column))
            return t_texts->shared.findOrMake(*bytes, [](QByteArrayView b) { return QString::fromUtf8(b); });
    return strOr(row, column, fallback);
}

// Whether the column holds anything, without making a QString of a text.
bool stored(const RowCursor& row, int column) {
    return row.utf8(column).has_value() || !row.isNull(column);
}

// A text shown as bytes goes through the memo without becoming a QVariant first. Other values
// still use the memo when a load is running, and are converted directly otherwise.
std::optional<QDateTime> day(const RowCursor& row, int column) {
    if (t_dates)
        if (const std::optional<QByteArrayView> bytes = row.utf8(column))
            return t_dates->date(*bytes);
    const QVariant v = row.value(column);
    return t_dates ? t_dates->date(v) : date(v);
}

// A NULL id reads as 0, so a caller that must tell a missing row from a real one tests the column
// for NULL first.
qint64 rowId(const RowCursor& row, int column) {
    return row.value(column).toLongLong();
}

// A whole number column: a number cut toward zero, a text read as an integer; else the fallback.
qint64 whole(const RowCursor& row, int column, qint64 fallback) {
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
        // Cutting comes first, so 3.9 becomes 3 and -3.9 becomes -3. In the range test below, 2^63
        // is itself refused because the largest qint64 is one less, while -2^63 still fits.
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
std::optional<qint64> memberOf(const RowCursor& row, int column, const QHash<QString, qint64>& byNumber) {
    const auto find = [&byNumber](const QString& number) -> std::optional<qint64> {
        // The index is keyed by upper-case numbers, so "m-01" finds the member stored as "M-01".
        const auto it = byNumber.constFind(number.toUpper());
        if (it == byNumber.cend())
            return std::nullopt;
        return *it;
    };
    if (t_texts)
        if (const std::optional<QByteArrayView> bytes = row.utf8(column))
            return t_texts->members.findOrMake(*bytes,
                                               [&](QByteArrayView b) { return find(QString::fromUtf8(b)); });
    const QVariant v = row.value(column);
    // A number stored as an integer names nobody, even if a member's number has the same digits.
    // The loan rule for repayments differs: it turns any value that is not NULL into text.
    if (v.typeId() != QMetaType::QString)
        return std::nullopt;
    return find(v.toString());
}

// The fallback covers a key that was never stored. A stored text is parsed whatever it holds, so
// the caller has to check that the result is the object or list it expects.
Json decodedMeta(ChamaStore& store, const QString& key, Json fallback) {
    const std::optional<QString> stored = store.meta(key);
    if (!stored)
        return fallback;
    return JsonParse::parse(*stored);
}

// This struct and the column structs after it remember where each column of a scan lies.
// Constructing one registers its names with the Columns object, so it has to be built before
// names() is passed to the scan; otherwise the scan would be asked for no columns. The order of
// the fields does not matter to the row readers, which go by the stored index.
struct MemberColumns {
    explicit MemberColumns(const Columns& c)
        : id(c(u"id"_s))
        , memberNumber(c(u"memberNumber"_s))
        , names{c(u"firstName"_s), c(u"middleName"_s), c(u"surname"_s)}
        , phone(c(u"phone"_s))
        , email(c(u"email"_s))
        , startDate(c(u"startDate"_s))
        , status(c(u"status"_s)) {}
    int id, memberNumber;
    int names[3];
    int phone, email, startDate, status;
};

// Makes one typed member. The caller enters the number into the member index afterwards, in upper
// case, while the row keeps it as stored.
MemberRow memberRow(const RowCursor& r, const MemberColumns& k) {
    MemberRow m;
    m.id = rowId(r, k.id);
    m.memberNumber = str(r, k.memberNumber);
    QStringList parts;
    // Missing and empty parts are left out before joining, so a first name "Ann" with no middle
    // name and the surname "Bell" gives "Ann Bell" with a single blank.
    for (const int column : k.names) {
        const QVariant v = r.value(column);
        if (!v.isNull() && !text(v).isEmpty())
            parts << text(v);
    }
    m.name = parts.join(QLatin1Char(' '));
    m.phone = optStr(r, k.phone);
    m.email = optStr(r, k.email);
    m.startDate = day(r, k.startDate);
    m.status = sharedOr(r, k.status, QStringLiteral("Active"));
    return m;
}

struct ContributionColumns {
    explicit ContributionColumns(const Columns& c)
        : id(c(u"id"_s))
        , memberNumber(c(u"memberNumber"_s))
        , code(c(u"code"_s))
        , month(c(u"month"_s))
        , amount(c(u"amount"_s))
        , paidOn(c(u"paidOn"_s))
        , status(c(u"status"_s))
        , notes(c(u"notes"_s)) {}
    int id, memberNumber, code, month, amount, paidOn, status, notes;
};

// memberId is the id already resolved from the row's member number; the number itself is not kept.
ContributionRow contributionRow(const RowCursor& r, const ContributionColumns& k, qint64 memberId) {
    ContributionRow c;
    c.id = rowId(r, k.id);
    c.code = str(r, k.code);
    c.memberId = memberId;
    c.month = whole(r, k.month, 1);
    c.amount = number(r, k.amount);
    c.paidOn = day(r, k.paidOn);
    // Used when no status is stored. It asks whether the column holds anything, not whether
    // c.paidOn was readable, so a contribution with a date text that gives no date still counts as
    // "Paid".
    const bool storedPaidOn = stored(r, k.paidOn);
    c.status = sharedOr(r, k.status, storedPaidOn ? QStringLiteral("Paid") : QStringLiteral("Pending"));
    c.notes = optStr(r, k.notes);
    return c;
}

struct LoanColumns {
    explicit LoanColumns(const Columns& c)
        : id(c(u"id"_s))
        , memberNumber(c(u"memberNumber"_s))
        , code(c(u"code"_s))
        , amount(c(u"amount"_s))
        , interestRate(c(u"interestRate"_s))
        , interest(c(u"interest"_s))
        , reducing(c(u"reducing"_s))
        , dateIssued(c(u"dateIssued"_s))
        , dueDate(c(u"dueDate"_s))
        , freshDisbursement(c(u"freshDisbursement"_s))
        , rolledAmount(c(u"rolledAmount"_s))
        , status(c(u"status"_s))
        , notes(c(u"notes"_s)) {}
    int id, memberNumber, code, amount, interestRate, interest, reducing, dateIssued, dueDate,
        freshDisbursement, rolledAmount, status, notes;
};

// initialPenaltyRate has to come from the finished rules, because it decides the kind of a loan
// without a stored flag. With a penalty rate of 0.1, such a loan at 0.07 is reducing and one at
// 0.1 is not. A flag stored as anything but a boolean counts as no flag.
LoanRow loanRow(const RowCursor& r, const LoanColumns& k, qint64 memberId, double initialPenaltyRate) {
    LoanRow l;
    l.id = rowId(r, k.id);
    l.code = str(r, k.code);
    l.memberId = memberId;
    l.amount = number(r, k.amount);
    l.interestRate = number(r, k.interestRate);
    l.interest = number(r, k.interest);
    // A loan of unknown kind (no flag stored) is reducing when its rate is below the penalty rate.
    const QVariant reducing = r.value(k.reducing);
    l.reducing =
        reducing.typeId() == QMetaType::Bool ? reducing.toBool() : l.interestRate < initialPenaltyRate;
    l.dateIssued = day(r, k.dateIssued);
    l.dueDate = day(r, k.dueDate);
    l.freshDisbursement = number(r, k.freshDisbursement);
    l.rolledAmount = number(r, k.rolledAmount);
    l.status = sharedOr(r, k.status, QStringLiteral("Active"));
    l.notes = optStr(r, k.notes);
    return l;
}

struct RepaymentColumns {
    explicit RepaymentColumns(const Columns& c)
        : id(c(u"id"_s))
        , loanCode(c(u"loanCode"_s))
        , code(c(u"code"_s))
        , amount(c(u"amount"_s))
        , paidOn(c(u"paidOn"_s))
        , notes(c(u"notes"_s)) {}
    int id, loanCode, code, amount, paidOn, notes;
};

// A repayment row names its loan and not its member, so the member is taken over from the loan.
// The loan must therefore already be in its typed form.
RepaymentRow repaymentRow(const RowCursor& r, const RepaymentColumns& k, const LoanRow& loan) {
    RepaymentRow p;
    p.id = rowId(r, k.id);
    p.code = str(r, k.code);
    p.loanId = loan.id;
    p.memberId = loan.memberId;
    p.amount = number(r, k.amount);
    p.paidOn = day(r, k.paidOn);
    p.notes = optStr(r, k.notes);
    return p;
}

struct PayoutColumns {
    explicit PayoutColumns(const Columns& c)
        : id(c(u"id"_s))
        , memberNumber(c(u"memberNumber"_s))
        , status(c(u"status"_s))
        , notes(c(u"notes"_s))
        , code(c(u"code"_s))
        , month(c(u"month"_s))
        , amount(c(u"amount"_s))
        , serviceFee(c(u"serviceFee"_s))
        , paidOn(c(u"paidOn"_s)) {}
    int id, memberNumber, status, notes, code, month, amount, serviceFee, paidOn;
};

PayoutRow payoutRow(const RowCursor& r, const PayoutColumns& k, qint64 memberId) {
    PayoutRow p;
    const QVariant status = r.value(k.status);
    // Only the word "scheduled", in any case, marks a payout as still to come. A missing status or
    // any other text makes it a paid one, which then counts as a turn and gets a round.
    p.scheduled = !status.isNull() && text(status).toLower() == QLatin1String("scheduled");
    p.notes = optStr(r, k.notes);
    p.id = rowId(r, k.id);
    p.code = str(r, k.code);
    p.memberId = memberId;
    p.month = whole(r, k.month, 1);
    p.amount = number(r, k.amount);
    p.serviceFee = number(r, k.serviceFee);
    p.paidOn = day(r, k.paidOn);
    return p;
}

struct FineColumns {
    explicit FineColumns(const Columns& c)
        : id(c(u"id"_s))
        , memberNumber(c(u"memberNumber"_s))
        , amount(c(u"amount"_s))
        , amountPaid(c(u"amountPaid"_s))
        , date(c(u"date"_s))
        , reason(c(u"reason"_s)) {}
    int id, memberNumber, amount, amountPaid, date, reason;
};

FineRow fineRow(const RowCursor& r, const FineColumns& k, qint64 memberId) {
    FineRow f;
    f.id = rowId(r, k.id);
    f.memberId = memberId;
    f.amount = number(r, k.amount);
    // What is still owed is not stored; readers subtract this from the amount.
    f.amountPaid = number(r, k.amountPaid);
    f.date = day(r, k.date);
    f.reason = optStr(r, k.reason);
    return f;
}

struct ApplicationColumns {
    explicit ApplicationColumns(const Columns& c)
        : id(c(u"id"_s))
        , memberNumber(c(u"memberNumber"_s))
        , interestRate(c(u"interestRate"_s))
        , reducing(c(u"reducing"_s))
        , code(c(u"code"_s))
        , amount(c(u"amount"_s))
        , months(c(u"months"_s))
        , purpose(c(u"purpose"_s))
        , appliedOn(c(u"appliedOn"_s))
        , status(c(u"status"_s))
        , decisionNotes(c(u"decisionNotes"_s)) {}
    int id, memberNumber, interestRate, reducing, code, amount, months, purpose, appliedOn, status,
        decisionNotes;
};

// Unlike a loan, an application without a rate keeps both the rate and the kind empty, so that
// "not named" stays distinct from a rate of 0.
ApplicationRow applicationRow(const RowCursor& r, const ApplicationColumns& k, qint64 memberId) {
    ApplicationRow a;
    if (!r.isNull(k.interestRate)) {
        a.interestRate = number(r, k.interestRate);
        const QVariant reducing = r.value(k.reducing);
        // With a rate but no boolean flag the kind is false; the penalty rate is not consulted as
        // it is for a loan. This keeps the two optionals set together or empty together.
        a.reducing = reducing.typeId() == QMetaType::Bool && reducing.toBool();
    }
    a.id = rowId(r, k.id);
    a.code = str(r, k.code);
    a.memberId = memberId;
    a.amount = number(r, k.amount);
    a.months = whole(r, k.months, 1);
    a.purpose = strOr(r, k.purpose, QString());
    a.appliedOn = day(r, k.appliedOn);
    a.status = sharedOr(r, k.status, QStringLiteral("Submitted"));
    a.decisionNotes = optStr(r, k.decisionNotes);
    return a;
}

struct ClaimColumns {
    explicit ClaimColumns(const Columns& c)
        : id(c(u"id"_s))
        , memberNumber(c(u"memberNumber"_s))
        , code(c(u"code"_s))
        , type(c(u"type"_s))
        , description(c(u"description"_s))
        , amountRequested(c(u"amountRequested"_s))
        , amountApproved(c(u"amountApproved"_s))
        , status(c(u"status"_s))
        , submittedOn(c(u"submittedOn"_s))
        , decisionNotes(c(u"decisionNotes"_s)) {}
    int id, memberNumber, code, type, description, amountRequested, amountApproved, status, submittedOn,
        decisionNotes;
};

// A claim without a stored status starts as "Submitted", which is the state in which it can still
// be decided.
ClaimRow claimRow(const RowCursor& r, const ClaimColumns& k, qint64 memberId) {
    ClaimRow c;
    c.id = rowId(r, k.id);
    c.code = str(r, k.code);
    c.memberId = memberId;
    c.type = optStr(r, k.type);
    c.description = optStr(r, k.description);
    c.amountRequested = number(r, k.amountRequested);
    c.amountApproved = number(r, k.amountApproved);
    c.status = sharedOr(r, k.status, QStringLiteral("Submitted"));
    c.submittedOn = day(r, k.submittedOn);
    c.decisionNotes = optStr(r, k.decisionNotes);
    return c;
}

struct MeetingColumns {
    explicit MeetingColumns(const Columns& c)
        : id(c(u"id"_s))
        , code(c(u"code"_s))
        , title(c(u"title"_s))
        , date(c(u"date"_s))
        , venue(c(u"venue"_s))
        , status(c(u"status"_s))
        , agenda(c(u"agenda"_s))
        , minutes(c(u"minutes"_s)) {}
    int id, code, title, date, venue, status, agenda, minutes;
};

// A meeting belongs to the group, so there is no member to resolve and no row is dropped for
// naming an unknown one. A missing title reads as "Meeting".
MeetingRow meetingRow(const RowCursor& r, const MeetingColumns& k) {
    MeetingRow m;
    m.id = rowId(r, k.id);
    m.code = str(r, k.code);
    m.title = strOr(r, k.title, QStringLiteral("Meeting"));
    m.date = day(r, k.date);
    m.venue = optStr(r, k.venue);
    m.status = sharedOr(r, k.status, QStringLiteral("Scheduled"));
    m.agenda = optStr(r, k.agenda);
    m.minutes = optStr(r, k.minutes);
    return m;
}

// Every row of a member table that belongs to a member of the load, typed.
template <class ColumnsT, class Make>
void scanOfMembers(ChamaStore& store, const QString& table, const QHash<QString, qint64>& byNumber,
                   Make make) {
    const Columns columns(table);
    // Building k is what fills columns with names, so it must stay ahead of the scan call.
    const ColumnsT k{columns};
    store.scan(table, columns.names(), [&](const RowCursor& row) {
        // A row whose number names no member is skipped without an error. It then appears in no
        // list and no total, which lets later code look up a row's member without expecting a
        // miss.
        if (const auto m = memberOf(row, k.memberNumber, byNumber))
            make(row, k, *m);
    });
}

// One rate as the derived rules list it: always with a name.
Json namedRate(const InterestRate& r) {
    // The name is written over whatever toJson() gave, so a reader of the list need not work one
    // out.
    Json j = r.toJson();
    j["name"] = r.name().toStdString();
    return j;
}

template <class RowT>
void group(const QList<RowT>& rows, QHash<qint64, QList<const RowT*>>& out, qint64 RowT::*key) {
    // The row count is an upper bound for the number of groups, reached when every row has its own
    // key.
    out.reserve(rows.size());
    for (const RowT& r : rows)
        out[r.*key].push_back(&r);
}

// An unknown key gives an empty list, so a member without rows needs no special case. The returned
// list is the caller's own, but the rows it points to belong to the snapshot.
template <class RowT>
QList<const RowT*> groupOf(const QHash<qint64, QList<const RowT*>>& groups, qint64 key) {
    return groups.value(key);
}

} // namespace

// Reads the whole store for one login. It throws 401 when that login is gone and runtime_error
// when the rules or rates have the wrong JSON shape; in either case no snapshot comes out.
std::shared_ptr<const LocalSnapshot> LocalSnapshot::load(ChamaStore& store, const QString& userName,
                                                         const QDateTime& now) {
    // Must outlive every scan below: the row readers and the repayment lookup reach the memos
    // through the thread's pointers.
    const ScopedLoad memos;
    // One transaction spans all the reads, so the tables belong to the same state of the store.
    // commit() is reached once everything has been read and indexed.
    StoreTransaction reading(store);
    std::shared_ptr<LocalSnapshot> s(new LocalSnapshot);
    s->tenant = store.tenant();
    s->now = now;

    // 1-2: the login.
    s->users = store.rows(QStringLiteral("users"));
    const QString wanted = userName.toLower();
    // A login may be stored with or without its group. For "Ann" in the tenant "group1", both
    // "ann" and "ann@group1" match, whatever the case.
    const QString wantedWithTenant = wanted + QLatin1Char('@') + s->tenant.toLower();
    const Row* user = nullptr;
    // as_const keeps the loop from detaching the list, and the pointer taken below points into it.
    // The first matching login wins.
    for (const Row& row : std::as_const(s->users)) {
        const QString name = text(row.value(u"userName"_s)).toLower();
        if (name == wanted || name == wantedWithTenant) {
            user = &row;
            break;
        }
    }
    if (!user)
        throw ApiException(QStringLiteral("Your account is no longer on this device. Sign in again."), 401)
            .withUnauthorized();
    s->user = *user;
    s->roles = LocalRoles::parse(s->user.value(QStringLiteral("role")).toString());

    // 3-6: settings.
    s->chamaName = store.meta(QStringLiteral("chama_name")).value_or(s->tenant);
    s->currency = store.meta(QStringLiteral("currency")).value_or(QStringLiteral("KES"));
    // No stored rules means an empty object, and the two rates are then filled in below. Stored
    // text that is not an object stops the load.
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
    // Works on a copy so that rulesJson stays as stored, without the derived values added here.
    Json effective = s->rulesJson;
    // An active reducing rate comes first, then the value in the stored rules, then 0.07. If the
    // rules say 0.05 and an active rate says 0.06, the result is 0.06. This needs s->rates to be
    // complete, because rate() searches it.
    if (const auto r = s->rate(true))
        effective["reducingBalanceRate"] = r->rate;
    else if (!effective.contains("reducingBalanceRate"))
        effective["reducingBalanceRate"] = 0.07;
    // The same order of precedence for the rate that is not reducing, ending at 0.1. Loans without
    // a stored kind are judged against this value later in the load.
    if (const auto r = s->rate(false))
        effective["initialPenaltyRate"] = r->rate;
    else if (!effective.contains("initialPenaltyRate"))
        effective["initialPenaltyRate"] = 0.1;
    // Lists every rate, inactive ones included, and replaces any list the stored rules carry.
    Json all = Json::array();
    for (const InterestRate& r : std::as_const(s->rates))
        all.push_back(namedRate(r));
    effective["interestRates"] = std::move(all);
    s->rules = Rules::fromJson(effective);

    // 7-8: lookup values and documents.
    {
        const Columns params(u"params"_s);
        const int kind = params(u"kind"_s), name = params(u"name"_s);
        // Rows of any other kind are passed over; the two lists keep the order of the scan.
        store.scan(params.table(), params.names(), [&](const RowCursor& row) {
            const QString k = str(row, kind);
            if (k == QLatin1String("WelfareClaimType"))
                s->welfareTypes << str(row, name);
            else if (k == QLatin1String("DocumentCategory"))
                s->documentCategories << str(row, name);
        });
    }
    const QList<Row> documents = store.rows(QStringLiteral("documents"));
    s->documentRows.reserve(documents.size());
    // Copied backwards, so the document the store lists last comes first.
    for (auto it = documents.crbegin(); it != documents.crend(); ++it)
        s->documentRows.push_back(*it);

    // Room for every row of the table, so a long list is not moved again and again as it grows.
    const auto makeRoom = [&store](auto& list, const QString& table) {
        // The hint sizes the lists and nothing more; a list still grows if more rows arrive.
        list.reserve(store.rowCountHint(table));
    };

    // 9: members and the member index.
    makeRoom(s->members, u"members"_s);
    s->m_memberByNumber.reserve(s->members.capacity());
    {
        const Columns columns(u"members"_s);
        const MemberColumns k{columns};
        store.scan(columns.table(), columns.names(), [&](const RowCursor& row) {
            s->members.push_back(memberRow(row, k));
            // Inserting replaces an earlier entry, so if two members have the same number apart
            // from case, rows naming it go to the later one. Both stay in the member list.
            s->m_memberByNumber.insert(s->members.back().memberNumber.toUpper(), s->members.back().id);
        });
    }
    // The index must be complete from here on: the memo keeps each resolved number, misses
    // included, for the rest of the load.
    const QHash<QString, qint64>& byNumber = s->m_memberByNumber;

    // 10-11: contributions and loans by the member rule; the loan index.
    makeRoom(s->contributions, u"contributions"_s);
    makeRoom(s->loans, u"loans"_s);
    s->m_loanByCode.reserve(s->loans.capacity());
    scanOfMembers<ContributionColumns>(
        store, u"contributions"_s, byNumber,
        [&](auto& row, auto& k, qint64 m) { s->contributions.push_back(contributionRow(row, k, m)); });
    scanOfMembers<LoanColumns>(store, u"loans"_s, byNumber, [&](auto& row, auto& k, qint64 m) {
        s->loans.push_back(loanRow(row, k, m, s->rules.initialPenaltyRate));
        // A position is stored instead of a pointer because the list is still growing and may
        // move. After push_back the new loan sits at size() - 1.
        s->m_loanByCode.insert(s->loans.back().code.toUpper(), s->loans.size() - 1);
    });

    // 12: repayments by the loan rule.
    makeRoom(s->repayments, u"repayments"_s);
    {
        const Columns columns(u"repayments"_s);
        const RepaymentColumns k{columns};
        store.scan(columns.table(), columns.names(), [&](const RowCursor& row) {
            const auto find = [&](const QString& code) -> std::optional<qsizetype> {
                const auto it = s->m_loanByCode.constFind(code.toUpper());
                if (it == s->m_loanByCode.cend())
                    return std::nullopt;
                return *it;
            };
            std::optional<qsizetype> loan;
            if (const std::optional<QByteArrayView> bytes = row.utf8(k.loanCode)) {
                // Keeping the result is sound because the loan index is finished by now. t_texts
                // is set, since ScopedLoad was created at the top of this function.
                loan = t_texts->loans.findOrMake(
                    *bytes, [&](QByteArrayView b) { return find(QString::fromUtf8(b)); });
            } else {
                const QVariant code = row.value(k.loanCode);
                // Returns from the row callback, not from the load: a repayment that names no loan
                // is skipped.
                if (code.isNull())
                    return;
                loan = find(text(code));
            }
            // A code that matches no loan drops the repayment too. That includes a loan left out
            // earlier because its member is unknown.
            if (loan)
                s->repayments.push_back(repaymentRow(row, k, s->loans.at(*loan)));
        });
    }

    // 13-16: the other record tables.
    makeRoom(s->payouts, u"payouts"_s);
    makeRoom(s->fines, u"fines"_s);
    makeRoom(s->expenses, u"expenses"_s);
    makeRoom(s->applications, u"loanApplications"_s);
    makeRoom(s->claims, u"welfareClaims"_s);
    makeRoom(s->meetings, u"meetings"_s);
    scanOfMembers<PayoutColumns>(store, u"payouts"_s, byNumber, [&](auto& row, auto& k, qint64 m) {
        s->payouts.push_back(payoutRow(row, k, m));
    });
    scanOfMembers<FineColumns>(store, u"fines"_s, byNumber,
                               [&](auto& row, auto& k, qint64 m) { s->fines.push_back(fineRow(row, k, m)); });
    {
        const Columns expenses(u"expenses"_s);
        const int paidOn = expenses(u"paidOn"_s), totalCost = expenses(u"totalCost"_s);
        store.scan(expenses.table(), expenses.names(), [&](const RowCursor& row) {
            // Expenses belong to the whole group, so no member is looked up. The two values follow
            // the field order of ExpenseRow.
            s->expenses.push_back(ExpenseRow{day(row, paidOn), number(row, totalCost)});
        });
    }
    scanOfMembers<ApplicationColumns>(
        store, u"loanApplications"_s, byNumber,
        [&](auto& row, auto& k, qint64 m) { s->applications.push_back(applicationRow(row, k, m)); });
    scanOfMembers<ClaimColumns>(store, u"welfareClaims"_s, byNumber, [&](auto& row, auto& k, qint64 m) {
        s->claims.push_back(claimRow(row, k, m));
    });
    {
        const Columns columns(u"meetings"_s);
        const MeetingColumns k{columns};
        store.scan(columns.table(), columns.names(),
                   [&](const RowCursor& row) { s->meetings.push_back(meetingRow(row, k)); });
    }

    // Comes after the last change to any list, since a list that grows afterwards could leave the
    // indexes pointing at freed rows.
    s->index();
    // The figures refer back to the snapshot by plain reference, which avoids an ownership cycle.
    // They are made when first asked for, not here.
    s->m_kept = std::make_shared<const LocalKeptFigures>(*s);
    reading.commit();
    return s;
}

// Cheap for a big group, because the copied lists and indexes share their data and the kept
// figures are shared too. A copy of a copy refers to the first owner of the rows and not to the
// copy between, so no chain builds up. The snapshot must be held by a shared_ptr for
// shared_from_this() to work.
std::shared_ptr<const LocalSnapshot> LocalSnapshot::asOf(const QDateTime& at) const {
    std::shared_ptr<LocalSnapshot> s(new LocalSnapshot(*this));
    s->now = at;
    // The indexes hold pointers into the lists of the snapshot that built them.
    s->m_rowsOf = m_rowsOf ? m_rowsOf : shared_from_this();
    return s;
}

namespace {

// One stored row read again column by column (the few rows a write reached), as a scan shows it.
class RowReadAgain final : public RowCursor {
public:
    // Reads one value per column, in the order of the names given, so the indexes of a column
    // struct built from the same Columns fit.
    RowReadAgain(ChamaStore& store, const QString& table, qint64 id, const QStringList& columns) {
        const QString key = QString::number(id);
        m_values.reserve(columns.size());
        for (const QString& column : columns)
            m_values.push_back(store.value(table, u"id"_s, key, column));
    }
    QVariant value(int column) const override {
        // An index out of range answers as NULL.
        return column >= 0 && column < m_values.size() ? m_values.at(column) : QVariant();
    }

private:
    QList<QVariant> m_values;
};

// Puts a row read again in its place in a list ordered by id, or takes the row out of the list
// when it is gone or no longer belongs in it (the member and loan rules).
template <class RowT> void putById(QList<RowT>& list, qint64 id, std::optional<RowT> row) {
    // The search relies on the list being in ascending order of id. In a list of 2, 5, 9, the id 5
    // is replaced or removed in place, and a new 7 goes in before 9. Asking for begin() first
    // detaches the copied list, so the snapshot it came from keeps its rows.
    const auto it = std::lower_bound(list.begin(), list.end(), id,
                                     [](const RowT& r, qint64 wanted) { return r.id < wanted; });
    // When the row is neither in the list nor in the store any more, nothing happens.
    const bool there = it != list.end() && it->id == id;
    if (row && there)
        *it = std::move(*row);
    else if (row)
        list.insert(it, std::move(*row));
    else if (there)
        list.erase(it);
}

// The row of a member table read again, typed, when it still belongs to a member of the group.
template <class ColumnsT, class RowT, class Make>
std::optional<RowT> memberRowAgain(ChamaStore& store, const QString& table, qint64 id,
                                   const QHash<QString, qint64>& byNumber, Make make) {
    // Goes through the same column struct and row maker as the full load, so a row read again gets
    // the same defaults and conversions.
    const Columns columns(table);
    const ColumnsT k{columns};
    const RowReadAgain row(store, table, id, columns.names());
    // A NULL id means that the store no longer has the row.
    if (row.isNull(k.id))
        return std::nullopt;
    // A row whose number has stopped naming a member gives nothing, and putById() then takes it
    // out of the list.
    const std::optional<qint64> member = memberOf(row, k.memberNumber, byNumber);
    if (!member)
        return std::nullopt;
    return make(row, k, *member);
}

} // namespace

// Makes the snapshot that follows a write without scanning whole tables again. It works on a copy,
// so this snapshot and whoever holds it see no change. A null result is no error: it says that the
// changes reach further than single rows and that the caller needs load(). The store's present
// state is read, so a row listed twice simply ends up the same.
std::shared_ptr<const LocalSnapshot>
LocalSnapshot::withRowsReread(ChamaStore& store, const QList<OwnChange>& changes, const QDateTime& at) const {
    const ScopedLoad memos;
    StoreTransaction reading(store);
    std::shared_ptr<LocalSnapshot> s(new LocalSnapshot(*this));
    s->now = at;
    s->m_rowsOf.reset(); // its own lists from here on; the indexes are made again over them
    // Taken over from this snapshot as it is. That holds because a change to the members table
    // ends in a null result below.
    const QHash<QString, qint64>& byNumber = s->m_memberByNumber;
    for (const OwnChange& change : changes) {
        const QString& table = change.table;
        const qint64 id = change.id;
        if (table == QLatin1String("contributions")) {
            putById(s->contributions, id,
                    memberRowAgain<ContributionColumns, ContributionRow>(
                        store, table, id, byNumber,
                        [](auto& row, auto& k, qint64 m) { return contributionRow(row, k, m); }));
        } else if (table == QLatin1String("payouts")) {
            putById(s->payouts, id,
                    memberRowAgain<PayoutColumns, PayoutRow>(
                        store, table, id, byNumber,
                        [](auto& row, auto& k, qint64 m) { return payoutRow(row, k, m); }));
        } else if (table == QLatin1String("fines")) {
            putById(s->fines, id,
                    memberRowAgain<FineColumns, FineRow>(
                        store, table, id, byNumber,
                        [](auto& row, auto& k, qint64 m) { return fineRow(row, k, m); }));
        } else if (table == QLatin1String("loanApplications")) {
            putById(s->applications, id,
                    memberRowAgain<ApplicationColumns, ApplicationRow>(
                        store, table, id, byNumber,
                        [](auto& row, auto& k, qint64 m) { return applicationRow(row, k, m); }));
        } else if (table == QLatin1String("welfareClaims")) {
            putById(s->claims, id,
                    memberRowAgain<ClaimColumns, ClaimRow>(
                        store, table, id, byNumber,
                        [](auto& row, auto& k, qint64 m) { return claimRow(row, k, m); }));
        } else if (table == QLatin1String("meetings")) {
            // A meeting has no owner to check, so the row stays as long as its id is there.
            const Columns columns(table);
            const MeetingColumns k{columns};
            const RowReadAgain row(store, table, id, columns.names());
            putById(s->meetings, id,
                    row.isNull(k.id) ? std::nullopt : std::optional<MeetingRow>(meetingRow(row, k)));
        } else if (table == QLatin1String("repayments")) {
            const Columns columns(table);
            const RepaymentColumns k{columns};
            const RowReadAgain row(store, table, id, columns.names());
            // Stays empty when the row is gone, names no loan or names an unknown one. putById()
            // then removes the repayment, which matches what a full load would have skipped.
            std::optional<RepaymentRow> typed;
            if (!row.isNull(k.id)) {
                const QVariant code = row.value(k.loanCode);
                const auto loan =
                    code.isNull() ? s->m_loanByCode.cend() : s->m_loanByCode.constFind(text(code).toUpper());
                if (loan != s->m_loanByCode.cend())
                    typed = repaymentRow(row, k, s->loans.at(*loan));
            }
            putById(s->repayments, id, std::move(typed));
        } else if (table == QLatin1String("loans")) {
            // A loan changed in place keeps its place, its code and its member, so the repayments
            // that name it and the index by code stay as they are; any other change of a loan
            // (one made or deleted) changes which repayments count: a new load must.
            const auto at = s->m_loanById.constFind(id);
            if (at == s->m_loanById.cend())
                return nullptr;
            // Positions in the loan list hold throughout this function, because loans are replaced
            // and never inserted or removed here.
            const Columns columns(table);
            const LoanColumns k{columns};
            const RowReadAgain row(store, table, id, columns.names());
            if (row.isNull(k.id))
                return nullptr;
            const std::optional<qint64> member = memberOf(row, k.memberNumber, byNumber);
            const LoanRow& before = s->loans.at(*at);
            // A loan that moves to another member would leave its repayments with the old member's
            // id, as they copied it from the loan.
            if (!member || *member != before.memberId)
                return nullptr;
            LoanRow after = loanRow(row, k, *member, s->rules.initialPenaltyRate);
            // Compared in upper case like the keys of the index, so a change from "ln-1" to "LN-1"
            // is no new code.
            if (after.code.toUpper() != before.code.toUpper())
                return nullptr;
            // Writing through the copy's list detaches it from the source, whose loan stays as it
            // was. The pointers in the copied indexes are stale from here until index() runs.
            s->loans[*at] = std::move(after);
        } else {
            // Any other table, such as members, users or expenses, has no way to be reread by row.
            return nullptr;
        }
    }
    s->index();
    // The figures copied along belong to the old rows, so this snapshot starts with none made.
    s->m_kept = std::make_shared<const LocalKeptFigures>(*s);
    reading.commit();
    return s;
}

// Indexes over the finished lists; the lists never change afterwards, so the pointers stay valid.
void LocalSnapshot::index() {
    // A reread arrives with the maps of the snapshot it was copied from. Without clearing, each
    // group would list its rows twice, half of them from the old lists, and a loan with 300 repaid
    // would show 600.
    m_memberById.clear();
    m_loanById.clear();
    m_loginByNumber.clear();
    m_contributionsOf.clear();
    m_loansOf.clear();
    m_payoutsOf.clear();
    m_finesOf.clear();
    m_applicationsOf.clear();
    m_claimsOf.clear();
    m_repaymentsOf.clear();
    m_repaid.clear();
    m_memberById.reserve(members.size());
    // Holds positions, which findMember() turns into a pointer into its own snapshot's list.
    for (qsizetype i = 0; i < members.size(); ++i)
        m_memberById.insert(members.at(i).id, i);
    m_loanById.reserve(loans.size());
    for (qsizetype i = 0; i < loans.size(); ++i)
        m_loanById.insert(loans.at(i).id, i);
    for (qsizetype i = 0; i < users.size(); ++i) {
        // A login without a member number (the administrator's, often) belongs to no member.
        const QVariant number = users.at(i).value(QStringLiteral("memberNumber"));
        const QString key = number.isNull() ? QString() : text(number).toUpper();
        // The first login with a given number keeps it; a later one with the same number is still
        // in the user list but is not found by member.
        if (!key.isEmpty() && !m_loginByNumber.contains(key))
            m_loginByNumber.insert(key, i);
    }
    // The grouping loops read the lists as const, so they do not detach them. The pointers
    // therefore refer to the data that this snapshot holds.
    group(contributions, m_contributionsOf, &ContributionRow::memberId);
    group(loans, m_loansOf, &LoanRow::memberId);
    group(payouts, m_payoutsOf, &PayoutRow::memberId);
    group(fines, m_finesOf, &FineRow::memberId);
    group(applications, m_applicationsOf, &ApplicationRow::memberId);
    group(claims, m_claimsOf, &ClaimRow::memberId);
    // Grouped by loan and not by member: a member's repayments are reached through the member's
    // loans.
    group(repayments, m_repaymentsOf, &RepaymentRow::loanId);
    // A loan seen for the first time starts at 0. Repayments of 100 and 250 on one loan leave 350.
    for (const RepaymentRow& r : std::as_const(repayments))
        m_repaid[r.loanId] += r.amount;
}

// For callers that can go on without the member; member() is the same lookup with a 404 in place
// of null.
const MemberRow* LocalSnapshot::findMember(qint64 id) const {
    const auto it = m_memberById.constFind(id);
    return it == m_memberById.cend() ? nullptr : &members.at(*it);
}

const MemberRow& LocalSnapshot::member(qint64 id) const {
    if (const MemberRow* m = findMember(id))
        return *m;
    throw ApiException(QStringLiteral("Member not found."), 404);
}

// Two steps, number to id and id to row, with the case of the number ignored. Null when either
// step fails.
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

// The index leads straight to a position in the loan list, without a detour through the id.
const LoanRow* LocalSnapshot::loanByCode(const QString& code) const {
    const auto it = m_loanByCode.constFind(code.toUpper());
    return it == m_loanByCode.cend() ? nullptr : &loans.at(*it);
}

// None when the login has no number, an empty one, or one that names no member of this load. The
// empty text is ruled out before the lookup, since a member stored without a number could be
// indexed under it.
std::optional<qint64> LocalSnapshot::myId() const {
    const QVariant number = user.value(QStringLiteral("memberNumber"));
    if (number.isNull() || text(number).isEmpty())
        return std::nullopt;
    const auto it = m_memberByNumber.constFind(text(number).toUpper());
    if (it == m_memberByNumber.cend())
        return std::nullopt;
    return *it;
}

// Null for a member who has no login. Joined by member number, as logins carry no member id.
const Row* LocalSnapshot::loginOf(const MemberRow& member) const {
    const auto it = m_loginByNumber.constFind(member.memberNumber.toUpper());
    return it == m_loginByNumber.cend() ? nullptr : &users.at(*it);
}

// Here and in the lookups below, the rows come in list order, and the pointers hold as long as the
// snapshot or one of its copies is alive.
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
// Summed once in index(), so asking per loan costs one lookup. A loan without repayments gives 0.
double LocalSnapshot::repaid(qint64 loanId) const {
    return m_repaid.value(loanId, 0.0);
}

// Searches from the end, so the last active rate of the kind wins. With an active 0.05 followed by
// an active 0.07 and an inactive 0.08, the answer is 0.07.
std::optional<InterestRate> LocalSnapshot::rate(bool reducing) const {
    for (auto it = rates.crbegin(); it != rates.crend(); ++it)
        if (it->isActive && it->isReducing == reducing)
            return *it;
    return std::nullopt;
}

bool LocalSnapshot::isAdmin() const {
    return roles.contains(QLatin1String("admin"));
}

// The administrator counts as an officer here, unlike in permissions(), where just the three
// offices do.
bool LocalSnapshot::isOfficer() const {
    for (const char* role : {"admin", "chairperson", "treasurer", "secretary"})
        if (roles.contains(QLatin1String(role)))
            return true;
    return false;
}

// States what the offices alone allow, and a login with several gets the sum of them. A
// chairperson may approve loans and manage meetings but not record contributions. An administrator
// without an office has false throughout, because can() lets that role through before it looks
// here.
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

bool LocalSnapshot::can(const QString& key) const {
    // A key that is not in the table is refused to everyone but the administrator, so a misspelt
    // key locks out the officers instead of letting them in.
    return isAdmin() || permissions().value(key, false);
}

// who goes into the middle of the message: "the treasurer" gives "Only the treasurer can do that."
void LocalSnapshot::require(const QString& key, const QString& who) const {
    if (!can(key))
        throw ApiException(QStringLiteral("Only ") + who + QStringLiteral(" can do that."), 403);
}

// Tests the role directly, because no entry of the permission table stands for the administrator
// and no office grants this.
void LocalSnapshot::requireAdmin() const {
    if (!isAdmin())
        throw ApiException(QStringLiteral("Only the administrator can do that."), 403);
}

void LocalSnapshot::requireTreasurer() const {
    // Uses a permission that just the treasurer's office gives. Going through can() means that the
    // administrator passes as well.
    require(QStringLiteral("canRecordContributions"), QStringLiteral("the treasurer"));
}

} // namespace vorimo
