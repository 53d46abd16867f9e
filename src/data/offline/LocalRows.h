#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace vorimo {

// One stored record each, in typed form, as the offline repository's load makes them. Ids are
// the store's row ids; member and loan references are already resolved to ids, so a row here
// always belongs to a member (or loan) of the same load. Nothing changes them after the load.

struct MemberRow {
    qint64 id = 0;
    QString memberNumber;
    QString name; // first, middle and surname, those present, joined with one blank
    std::optional<QString> phone;
    std::optional<QString> email;
    std::optional<QDateTime> startDate;
    QString status;
};

struct ContributionRow {
    qint64 id = 0;
    QString code;
    qint64 memberId = 0;
    qint64 month = 1;
    double amount = 0.0;
    std::optional<QDateTime> paidOn; // none while pending
    QString status;
    std::optional<QString> notes;
};

struct LoanRow {
    bool reducing = false;
    qint64 id = 0;
    QString code;
    qint64 memberId = 0;
    double amount = 0.0;
    double interestRate = 0.0;
    double interest = 0.0; // fixed when the loan is made; never recomputed
    std::optional<QDateTime> dateIssued;
    std::optional<QDateTime> dueDate;
    double freshDisbursement = 0.0;
    double rolledAmount = 0.0;
    QString status;
    std::optional<QString> notes;
};

struct RepaymentRow {
    qint64 id = 0;
    QString code;
    qint64 loanId = 0;
    qint64 memberId = 0; // the loan's member
    double amount = 0.0;
    std::optional<QDateTime> paidOn;
    std::optional<QString> notes;
};

struct PayoutRow {
    bool scheduled = false;
    std::optional<QString> notes;
    qint64 id = 0;
    QString code;
    qint64 memberId = 0;
    qint64 month = 1;
    double amount = 0.0;
    double serviceFee = 0.0;
    std::optional<QDateTime> paidOn;
};

struct FineRow {
    qint64 id = 0;
    qint64 memberId = 0;
    double amount = 0.0;
    double amountPaid = 0.0;
    std::optional<QDateTime> date;
    std::optional<QString> reason;
};

struct ExpenseRow {
    std::optional<QDateTime> paidOn;
    double totalCost = 0.0;
};

struct ApplicationRow {
    std::optional<double> interestRate; // none when the application names no rate
    std::optional<bool> reducing;       // none exactly when interestRate is none
    qint64 id = 0;
    QString code;
    qint64 memberId = 0;
    double amount = 0.0;
    qint64 months = 1;
    QString purpose;
    std::optional<QDateTime> appliedOn;
    QString status;
    std::optional<QString> decisionNotes;
};

struct ClaimRow {
    qint64 id = 0;
    QString code;
    qint64 memberId = 0;
    std::optional<QString> type;
    std::optional<QString> description;
    double amountRequested = 0.0;
    double amountApproved = 0.0;
    QString status;
    std::optional<QDateTime> submittedOn;
    std::optional<QString> decisionNotes;
};

struct MeetingRow {
    qint64 id = 0;
    QString code;
    QString title;
    std::optional<QDateTime> date;
    std::optional<QString> venue;
    QString status;
    std::optional<QString> agenda;
    std::optional<QString> minutes;
};

} // namespace vorimo

// Their members (texts, times, numbers and optionals of them) can be moved bitwise, so lists of
// them grow by moving memory instead of copying every row, which a whole group's load would do.
Q_DECLARE_TYPEINFO(vorimo::MemberRow, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(vorimo::ContributionRow, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(vorimo::LoanRow, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(vorimo::RepaymentRow, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(vorimo::PayoutRow, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(vorimo::FineRow, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(vorimo::ExpenseRow, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(vorimo::ApplicationRow, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(vorimo::ClaimRow, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(vorimo::MeetingRow, Q_RELOCATABLE_TYPE);
