/*
 * Holds the fixed description of the record kinds and answers lookups by table name. The list is
 * built once, on the first call to entities(), and is then shared by every lookup. findEntity
 * walks it and hands out a pointer into it, and entity turns a miss into an exception. Since the
 * list is constant and lives until the program ends, those pointers and references need no owner
 * and may be kept while it runs.
 */
#include "data/store/EntityDef.h"

namespace vorimo {
namespace {

constexpr ColumnKind T = ColumnKind::Text;
constexpr ColumnKind R = ColumnKind::Real;
constexpr ColumnKind I = ColumnKind::Integer;
constexpr ColumnKind F = ColumnKind::Flag;

// The order of the columns matters: keyField() takes the first one, so the key is memberNumber for
// members and code for the other kinds. A column put in front of it would silently become the key.
QList<EntityDef> makeEntities() {
    const auto def = [](const char* table, const char* label, const char* prefix,
                        std::initializer_list<std::pair<const char*, ColumnKind>> cols) {
        // Labels are decoded as UTF-8, so one may hold any character; the other names are plain
        // ASCII, which Latin-1 reads exactly.
        EntityDef e{QString::fromLatin1(table), QString::fromUtf8(label), QString::fromLatin1(prefix), {}};
        for (const auto& [name, kind] : cols)
            e.columns.push_back({QString::fromLatin1(name), kind});
        return e;
    };
    // One prefix may begin another (C and CH, L and LA, M and MT), so the first letter of a key
    // does not settle its kind.
    return {
        def("members", "Members", "M",
            {{"memberNumber", T},
             {"firstName", T},
             {"middleName", T},
             {"surname", T},
             {"phone", T},
             {"email", T},
             {"startDate", T},
             {"status", T}}),
        def("contributions", "Savings", "C",
            {{"code", T},
             {"memberNumber", T},
             {"month", I},
             {"amount", R},
             {"paidOn", T},
             {"status", T},
             {"notes", T}}),
        def("loans", "Loans", "L",
            {{"code", T},
             {"memberNumber", T},
             {"amount", R},
             {"interestRate", R},
             {"interest", R},
             {"penaltyFine", R},
             {"freshDisbursement", R},
             {"rolledAmount", R},
             {"dateIssued", T},
             {"dueDate", T},
             {"status", T},
             {"reducing", F},
             {"notes", T}}),
        def("repayments", "Repayments", "R",
            {{"code", T}, {"loanCode", T}, {"amount", R}, {"paidOn", T}, {"notes", T}}),
        def("payouts", "Merry-go-round payouts", "CH",
            {{"code", T},
             {"memberNumber", T},
             {"month", I},
             {"amount", R},
             {"serviceFee", R},
             {"paidOn", T},
             {"status", T},
             {"notes", T}}),
        def("fines", "Fines", "F",
            {{"code", T},
             {"memberNumber", T},
             {"amount", R},
             {"amountPaid", R},
             {"date", T},
             {"paidOn", T},
             {"reason", T}}),
        def("expenses", "Expenses", "E",
            {{"code", T},
             {"description", T},
             {"quantity", R},
             {"unitPrice", R},
             {"totalCost", R},
             {"paidOn", T},
             {"notes", T}}),
        def("loanApplications", "Loan applications", "LA",
            {{"code", T},
             {"memberNumber", T},
             {"amount", R},
             {"months", I},
             {"purpose", T},
             {"appliedOn", T},
             {"status", T},
             {"decisionNotes", T},
             {"loanCode", T},
             {"interestRate", R},
             {"reducing", F}}),
        def("welfareClaims", "Welfare claims", "WC",
            {{"code", T},
             {"memberNumber", T},
             {"type", T},
             {"description", T},
             {"amountRequested", R},
             {"amountApproved", R},
             {"status", T},
             {"submittedOn", T},
             {"decisionNotes", T},
             {"paidOn", T}}),
        def("meetings", "Meetings", "MT",
            {{"code", T},
             {"title", T},
             {"date", T},
             {"venue", T},
             {"status", T},
             {"agenda", T},
             {"minutes", T}}),
    };
}

} // namespace

// Names are compared with regard to case, and the row id is not listed: both "membernumber" and
// "id" give false.
bool EntityDef::hasColumn(const QString& name) const {
    for (const auto& c : columns)
        if (c.name == name)
            return true;
    return false;
}

ColumnKind EntityDef::kindOf(const QString& name) const {
    for (const auto& c : columns)
        if (c.name == name)
            return c.kind;
    // An unknown name looks just like a text column here: kindOf("id") is Text although
    // hasColumn("id") is false.
    return ColumnKind::Text;
}

const QList<EntityDef>& entities() {
    // Initialised on first use, which C++ makes safe across threads and independent of the order
    // in which other static objects are set up.
    static const QList<EntityDef> all = makeEntities();
    return all;
}

const EntityDef* findEntity(const QString& table) {
    // The loop variable must stay a reference: the address of a copy would dangle after the
    // return.
    for (const auto& e : entities())
        if (e.table == table)
            return &e;
    return nullptr;
}

const EntityDef& entity(const QString& table) {
    if (const EntityDef* e = findEntity(table))
        return *e;
    // Reached for a name differing only in case too, such as "Loans"; findEntity suits a name that
    // may be unknown.
    throw StateError("No element");
}

} // namespace vorimo
