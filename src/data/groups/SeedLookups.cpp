/*
 * Builds the constant table of choice lists that a new group's store starts with. Small helpers
 * turn short literal lists into entries: name and flag pairs, the twelve months, or names alone.
 * The two kinds whose entries carry extra data spell them out in the table itself. The table is
 * assembled once, on first use, and callers then share that one read-only list, in which kinds and
 * entries keep the order written here.
 */
#include "data/groups/SeedLookups.h"

namespace vorimo {
namespace {

using Entry = SeedLookups::Entry;

// Entries given as (name, flag) pairs.
QList<Entry> flagged(std::initializer_list<std::pair<const char*, const char*>> names) {
    QList<Entry> out;
    // The literals are copied into QStrings, so an entry holds no pointer into the initializer
    // list. The pair "Fully Paid", "FullyPaid" becomes an entry with that name, that flag and a
    // null extra.
    for (const auto& [name, flag] : names)
        out.append(Entry{QString::fromUtf8(name), QString::fromUtf8(flag), nullptr});
    return out;
}

// Gives each month a flag that ends in its calendar number: January gets Month1 and December gets
// Month12.
QList<Entry> months() {
    QList<Entry> out;
    // The order of these names fixes the numbers, since a flag is made from the position alone.
    // Swapping two names would give both months the wrong number.
    static const char* names[] = {"January", "February", "March",     "April",   "May",      "June",
                                  "July",    "August",   "September", "October", "November", "December"};
    // The array counts from 0 and the flags from 1, so i = 8 yields September with Month9. The
    // bound must stay equal to the number of names.
    for (int i = 0; i < 12; ++i)
        out.append(Entry{QString::fromLatin1(names[i]), QStringLiteral("Month%1").arg(i + 1), nullptr});
    return out;
}

// For lists whose entries are told apart by name alone: the flag stays empty, which counts as
// none.
QList<Entry> unflagged(std::initializer_list<const char*> names) {
    QList<Entry> out;
    for (const char* name : names)
        out.append(Entry{QString::fromUtf8(name), QString(), nullptr});
    return out;
}

} // namespace

// Returns a reference to a static list, so a call after the first costs no rebuilding and callers
// need no copy of their own.
const QList<SeedLookups::Kind>& SeedLookups::all() {
    // C++ initialises this static once, even if several threads make the first call together. A
    // flag identifies an entry only together with its kind: "Paid" with IsPaid stands in
    // PaymentStatus, PayoutStatus, WelfareClaimStatus and DividendStatus. Nor can a flag be worked
    // out from its name: those of LoanStatus have no "Is" in front, "Land / Property" has IsLand
    // and "File Attached" has IsUploaded. A new entry therefore needs its flag written out.
    static const QList<Kind> kinds{
        {"MemberStatus",
         flagged({{"Active", "IsActive"}, {"Inactive", "IsInactive"}, {"Suspended", "IsSuspended"}})},
        {"PaymentStatus", flagged({{"Paid", "IsPaid"}, {"Partial", "IsPartial"}, {"Pending", "IsPending"}})},
        {"LoanStatus", flagged({{"Active", "Active"},
                                {"Fully Paid", "FullyPaid"},
                                {"Overdue", "Overdue"},
                                {"Rolled Over", "RolledOver"},
                                {"Defaulted", "Defaulted"}})},
        {"ProductInfo", {Entry{"Gold Product", QString(), Json{{"code", "GOLD"}}}}},
        {"PayoutStatus", flagged({{"Scheduled", "IsScheduled"}, {"Paid", "IsPaid"}})},
        {"CurrencyInfo",
         {Entry{"KES", "BaseCurrency", Json{{"description", "KENYA SHILLING"}, {"symbol", "KSh"}}}}},
        {"PolicyStatus", flagged({{"Active", "IsActive"}, {"Inactive", "IsInactive"}})},
        {"MonthsList", months()},
        {"LoanApplicationStatus", flagged({{"Submitted", "IsSubmitted"},
                                           {"Approved", "IsApproved"},
                                           {"Rejected", "IsRejected"},
                                           {"Disbursed", "IsDisbursed"}})},
        {"WelfareClaimType", flagged({{"Bereavement", "IsBereavement"},
                                      {"Medical", "IsMedical"},
                                      {"Wedding", "IsWedding"},
                                      {"Childbirth", "IsChildbirth"},
                                      {"Emergency", "IsEmergency"},
                                      {"Other", "IsOther"}})},
        {"WelfareClaimStatus", flagged({{"Submitted", "IsSubmitted"},
                                        {"Approved", "IsApproved"},
                                        {"Rejected", "IsRejected"},
                                        {"Paid", "IsPaid"}})},
        {"MeetingStatus",
         flagged({{"Scheduled", "IsScheduled"}, {"Held", "IsHeld"}, {"Cancelled", "IsCancelled"}})},
        {"AttendanceStatus", flagged({{"Present", "IsPresent"},
                                      {"Late", "IsLate"},
                                      {"Absent", "IsAbsent"},
                                      {"Apology", "IsApology"}})},
        {"InvestmentType", flagged({{"Money Market Fund", "IsMoneyMarketFund"},
                                    {"Fixed Deposit", "IsFixedDeposit"},
                                    {"Treasury Bill", "IsTreasuryBill"},
                                    {"Treasury Bond", "IsTreasuryBond"},
                                    {"Shares", "IsShares"},
                                    {"Land / Property", "IsLand"},
                                    {"Business", "IsBusiness"},
                                    {"Other", "IsOther"}})},
        {"InvestmentStatus", flagged({{"Active", "IsActive"}, {"Matured", "IsMatured"}, {"Sold", "IsSold"}})},
        {"DividendBasis", flagged({{"By Savings Share", "IsSavingsShare"}, {"Equal Share", "IsEqualShare"}})},
        {"DividendStatus", flagged({{"Draft", "IsDraft"}, {"Approved", "IsApproved"}, {"Paid", "IsPaid"}})},
        {"PaymentSource", flagged({{"STK Push", "IsStkPush"}, {"Paybill (C2B)", "IsC2B"}})},
        {"MpesaTransactionStatus", flagged({{"Pending", "IsPending"},
                                            {"Completed", "IsCompleted"},
                                            {"Matched", "IsMatched"},
                                            {"Unmatched", "IsUnmatched"},
                                            {"Failed", "IsFailed"}})},
        {"PaymentPurpose", flagged({{"Contribution", "IsContribution"},
                                    {"Loan Repayment", "IsLoanRepayment"},
                                    {"Fine", "IsFine"},
                                    {"Other", "IsOther"}})},
        {"NotificationChannel",
         flagged({{"SMS", "IsSms"}, {"WhatsApp", "IsWhatsApp"}, {"Email", "IsEmail"}})},
        {"NotificationStatus",
         flagged({{"Sent", "IsSent"}, {"Failed", "IsFailed"}, {"Not Configured", "IsNotConfigured"}})},
        {"NotificationCategory", flagged({{"Reminder", "IsReminder"},
                                          {"Notice", "IsNotice"},
                                          {"Loan", "IsLoan"},
                                          {"Welfare", "IsWelfare"},
                                          {"Payment", "IsPayment"},
                                          {"Statement", "IsStatement"},
                                          {"General", "IsGeneral"}})},
        {"ExchangeBatchStatus", flagged({{"File Attached", "IsUploaded"},
                                         {"Reconciled", "IsReconciled"},
                                         {"Imported", "IsImported"},
                                         {"Exported", "IsExported"}})},
        {"DocumentCategory",
         unflagged({"Meeting Minutes", "Treasurer's Reports", "Member Statements", "Constitution & By-laws",
                    "Bank & M-Pesa Statements", "Receipts & Invoices", "Welfare Claims", "Investments",
                    "Member Documents", "Other"})},
    };
    return kinds;
}

} // namespace vorimo
