/*
 * Builds one line of text for a record and hands it to QTest. Overloads of show cover plain
 * values, optionals and lists, and a macro generates one more overload for each record from its
 * list of fields, so nested records are printed by the overload of their own type. A second macro
 * wraps the result in a toString function in the namespace of the records. The order of
 * declarations matters throughout, because an overload can only be called from code that comes
 * after its declaration.
 */
#pragma once

// Readable forms of the records, so a failed comparison in a test shows both values in full.

#include "data/models/AttendanceRow.h"
#include "data/models/ChamaPage.h"
#include "data/models/Dashboard.h"
#include "data/models/GroupDocument.h"
#include "data/models/Lookups.h"
#include "data/models/Me.h"
#include "data/models/MeetingDetail.h"
#include "data/models/MemberProfile.h"
#include "data/models/MySummary.h"

#include <QByteArray>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace vorimo::recordtext {

// The quotes keep an empty text, shown as "", apart from an absent one, shown as none.
inline QString show(const QString& v) {
    return QLatin1Char('"') + v + QLatin1Char('"');
}
// Numeric record fields must be qint64 or double: a plain int would convert equally well to
// qint64, double or bool, and the call would be ambiguous.
inline QString show(qint64 v) {
    return QString::number(v);
}
// Seventeen significant digits tell any two different finite doubles apart, at the price of forms
// such as 0.10000000000000001 for 0.1.
inline QString show(double v) {
    return QString::number(v, 'g', 17);
}
inline QString show(bool v) {
    return v ? QStringLiteral("true") : QStringLiteral("false");
}
// This format leaves out milliseconds, so two times that differ only there look alike. An invalid
// time gives an empty text.
inline QString show(const QDateTime& v) {
    return v.toString(Qt::ISODate);
}
inline QString show(const Json& v) {
    return QString::fromStdString(v.dump());
}
// Where QStringList is the same type as QList<QString>, the list template matches as well; this
// overload wins because it is not a template. Entries carry no quotes, as in [Chairperson|Member].
inline QString show(const QStringList& v) {
    return QLatin1Char('[') + v.join(QLatin1Char('|')) + QLatin1Char(']');
}
// The iteration order of a QHash is not fixed, so the entries are sorted to give equal hashes
// equal text, such as {canManageUsers=false,canViewMembers=true}.
inline QString show(const QHash<QString, bool>& v) {
    QStringList parts;
    for (auto it = v.begin(); it != v.end(); ++it)
        parts << it.key() + QLatin1Char('=') + show(it.value());
    parts.sort();
    return QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
}
inline QString show(const QSet<QString>& v) {
    QStringList parts(v.begin(), v.end());
    parts.sort();
    return show(parts);
}
// Declared ahead of the records, whose generated functions call it for optional fields, but
// defined after them. Lookup by argument searches vorimo, not recordtext, so the body must stand
// where the overloads for the records are already declared.
template <class T> QString show(const std::optional<T>& v);
template <class T> QString show(const QList<T>& v);

// Works only inside VORIMO_RECORD, whose body supplies r and parts. The + binds tighter than <<,
// so name and value are appended as one entry, such as id=1.
#define VORIMO_FIELD(name) parts << QStringLiteral(#name "=") + show(r.name)
// The second argument is a run of statements separated by semicolons, pasted into the function
// body. A NamedItem with id 1 and name January becomes NamedItem{id=1, name="January"}.
#define VORIMO_RECORD(Type, ...)                                                                             \
    inline QString show(const Type& r) {                                                                     \
        QStringList parts;                                                                                   \
        __VA_ARGS__;                                                                                         \
        return QStringLiteral(#Type "{") + parts.join(QStringLiteral(", ")) + QLatin1Char('}');              \
    }

#define F VORIMO_FIELD
// A record must come after the records it holds directly, as Me comes after Permissions and Chama.
// When a field is added to a record, add it here too, or two unequal records can print the same
// text.
VORIMO_RECORD(Permissions, F(values); F(isAdministrator); F(locked))
VORIMO_RECORD(Chama, F(name); F(currency); F(telephone))
VORIMO_RECORD(InterestRate, F(id); F(rate); F(isReducing); F(isActive); F(customName))
VORIMO_RECORD(Rules, F(description); F(absentFine); F(lateArrivalFine); F(lateFee); F(loanDurationMonths);
              F(reminderDaysBeforeDue); F(interestRates); F(monthlyContribution); F(reducingBalanceRate);
              F(initialPenaltyRate); F(minimumRepaymentRate); F(contributionDueDay); F(welfareClaimLimit);
              F(loanToSavingsMultiplier); F(serviceFee))
VORIMO_RECORD(Me, F(isPlatformAdmin); F(userName); F(displayName); F(roles); F(isAdministrator); F(isOfficer);
              F(isMember); F(permissions); F(chama); F(memberNumber); F(mustChangePassword); F(tenant);
              F(isLocal))
VORIMO_RECORD(MemberOption, F(id); F(name); F(memberNumber); F(phone))
VORIMO_RECORD(NamedItem, F(id); F(name))
VORIMO_RECORD(Lookups, F(interestRates); F(months); F(welfareClaimTypes); F(members); F(documentCategories);
              F(rules))
VORIMO_RECORD(MemberRoles, F(chairperson); F(treasurer); F(secretary); F(administrator))
VORIMO_RECORD(Member, F(userName); F(roles); F(id); F(fullName); F(memberNumber); F(phone); F(hasLogin);
              F(totalSaved); F(loanBalance); F(finesOutstanding); F(chamaTurns); F(chamaReceived);
              F(netPosition); F(loanLimit))
VORIMO_RECORD(Contribution, F(memberName); F(code); F(amount); F(paidOn); F(month); F(isPending))
VORIMO_RECORD(Repayment, F(amount); F(loanCode); F(code); F(paidOn); F(notes))
VORIMO_RECORD(Fine, F(amount); F(outstanding); F(date); F(reason))
VORIMO_RECORD(Loan, F(id); F(code); F(memberName); F(amount); F(interestRate); F(interest); F(totalPayable);
              F(totalRepaid); F(balance); F(minimumDue); F(minimumOutstanding); F(metMinimum); F(isOpen);
              F(onPenaltyRate); F(dateIssued); F(dueDate); F(statusName); F(overdue); F(rateName);
              F(freshDisbursement); F(rolledAmount); F(notes))
VORIMO_RECORD(LoanApplication, F(id); F(code); F(memberName); F(amount); F(months); F(purpose); F(appliedOn);
              F(statusName); F(decisionNotes); F(memberSavings); F(memberLoanBalance); F(loanLimit);
              F(withinLimit); F(isSubmitted); F(isApproved))
VORIMO_RECORD(WelfareClaim, F(id); F(code); F(memberName); F(type); F(description); F(amountRequested);
              F(amountApproved); F(statusName); F(submittedOn); F(decisionNotes); F(isSubmitted))
VORIMO_RECORD(Payout, F(id); F(round); F(memberId); F(code); F(memberName); F(amount); F(serviceFee);
              F(paidOn); F(month); F(notes); F(isScheduled))
VORIMO_RECORD(MemberProfile, F(member); F(contributions); F(loans); F(repayments); F(fines); F(payouts);
              F(welfare); F(applications))
VORIMO_RECORD(RotationMember, F(memberId); F(memberName); F(turns); F(isOwed))
VORIMO_RECORD(Rotation, F(cycle); F(members); F(owed))
VORIMO_RECORD(ChamaPage, F(payouts); F(scheduled); F(rotation); F(netPaid); F(fees))
VORIMO_RECORD(Meeting, F(code); F(isHeld); F(isCancelled); F(finesApplied); F(registered); F(id); F(title);
              F(date); F(venue); F(agenda); F(minutes); F(statusName); F(isScheduled); F(present); F(absent);
              F(myAttendance))
VORIMO_RECORD(AttendanceRow, F(memberId); F(memberName); F(memberNumber); F(status); F(fine); F(notes))
VORIMO_RECORD(GroupDocument, F(code); F(categoryId); F(description); F(meetingId); F(meetingTitle);
              F(uploadedBy); F(id); F(title); F(category); F(date); F(fileName); F(fileSize);
              F(isConfidential); F(tags))
VORIMO_RECORD(MeetingDetail, F(meeting); F(attendance); F(documents))
VORIMO_RECORD(Figures, F(values))
VORIMO_RECORD(CashFlowRow, F(label); F(moneyIn); F(runningCash))
VORIMO_RECORD(Dashboard, F(figures); F(cashFlow); F(dueSoon); F(rotation); F(recentContributions))
VORIMO_RECORD(MySummary, F(profile); F(cycle); F(myTurns); F(isOwed); F(nextMeeting); F(rules))
#undef F
#undef VORIMO_RECORD
#undef VORIMO_FIELD

template <class T> QString show(const std::optional<T>& v) {
    // Without quotes, none cannot be mistaken for the text "none".
    return v ? show(*v) : QStringLiteral("none");
}
// Entries are parted by a semicolon because a record already has commas between its fields. An
// empty list gives [].
template <class T> QString show(const QList<T>& v) {
    QStringList parts;
    for (const T& item : v)
        parts << show(item);
    return QLatin1Char('[') + parts.join(QStringLiteral("; ")) + QLatin1Char(']');
}

} // namespace vorimo::recordtext

namespace vorimo {

// Found by argument-dependent lookup from QCOMPARE.
#define VORIMO_TO_STRING(Type)                                                                               \
    inline char* toString(const Type& r) {                                                                   \
        return qstrdup(recordtext::show(r).toUtf8().constData());                                            \
    }
// QTest frees the returned text with delete[], and the temporary QByteArray dies at the end of the
// statement, so toString must return a copy made by qstrdup. A record compared directly needs an
// entry here as well as its show function.
VORIMO_TO_STRING(Permissions)
VORIMO_TO_STRING(Chama)
VORIMO_TO_STRING(InterestRate)
VORIMO_TO_STRING(Rules)
VORIMO_TO_STRING(Me)
VORIMO_TO_STRING(MemberOption)
VORIMO_TO_STRING(NamedItem)
VORIMO_TO_STRING(Lookups)
VORIMO_TO_STRING(MemberRoles)
VORIMO_TO_STRING(Member)
VORIMO_TO_STRING(Contribution)
VORIMO_TO_STRING(Repayment)
VORIMO_TO_STRING(Fine)
VORIMO_TO_STRING(Loan)
VORIMO_TO_STRING(LoanApplication)
VORIMO_TO_STRING(WelfareClaim)
VORIMO_TO_STRING(Payout)
VORIMO_TO_STRING(MemberProfile)
VORIMO_TO_STRING(RotationMember)
VORIMO_TO_STRING(Rotation)
VORIMO_TO_STRING(ChamaPage)
VORIMO_TO_STRING(Meeting)
VORIMO_TO_STRING(AttendanceRow)
VORIMO_TO_STRING(GroupDocument)
VORIMO_TO_STRING(MeetingDetail)
VORIMO_TO_STRING(Figures)
VORIMO_TO_STRING(CashFlowRow)
VORIMO_TO_STRING(Dashboard)
VORIMO_TO_STRING(MySummary)
#undef VORIMO_TO_STRING

// Parses a JSON text of a test table.
inline Json json(const char* text) {
    // Malformed text makes parse throw, so a typing error in a test table cannot pass for an empty
    // value.
    return Json::parse(text);
}

} // namespace vorimo
