#pragma once

#include "data/models/InterestRate.h"
#include "data/models/Rules.h"
#include "data/offline/LocalRows.h"
#include "data/offline/OwnWritesStore.h"
#include "data/store/ChamaStore.h"
#include "data/util/Json.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace vorimo {

class LocalKeptFigures;

// The whole group as one offline operation sees it: every table read once, typed, indexed by
// key, and never changed afterwards. Two operations never see each other's half-read lists. An
// operation on an unchanged store may take the rows of an earlier load (asOf), with the figures
// those rows alone decide (kept()); whatever depends on the time it computes afresh.
//
// Rows whose member number names no member (contributions, loans, payouts, fines, applications,
// welfare claims) and repayments whose loan code names no loan are left out of every list here:
// they stay in the store but take no part in any figure or check.
class LocalSnapshot final : public std::enable_shared_from_this<LocalSnapshot> {
public:
    // Reads users, meta, params, documents and the ten record tables in one pass each, all in
    // one read transaction, so that a commit by another program never lands half-way through.
    // Throws ApiException 401 (unauthorized flag set) when the login's users row is gone, and
    // std::runtime_error (JsonParseError for a text that is no JSON) or nlohmann's errors when meta
    // "rules" is not a JSON object or meta "rates" not a JSON list of objects: a broken setting is
    // not repaired here.
    static std::shared_ptr<const LocalSnapshot> load(ChamaStore& store, const QString& userName,
                                                     const QDateTime& now);

    // The same rows as of another moment (an operation's own "now"): shares every list and index
    // with this snapshot instead of copying them, and keeps this snapshot alive for them.
    std::shared_ptr<const LocalSnapshot> asOf(const QDateTime& now) const;

    // These rows with the rows the program's own writes changed since (`changes`, from
    // OwnWritesStore) read again, as of `now`: what a new load would give, without reading the
    // rest of the group. None when a change reaches past what can be read again row by row
    // (members, logins, settings, documents, expenses, a new or deleted loan): a new load must.
    std::shared_ptr<const LocalSnapshot> withRowsReread(ChamaStore& store, const QList<OwnChange>& changes,
                                                        const QDateTime& now) const;

    LocalSnapshot& operator=(const LocalSnapshot&) = delete;

    // The figures of these rows that no clock moves, made on first use, shared with asOf copies.
    const LocalKeptFigures& kept() const { return *m_kept; }

    // --- Identity and settings
    QString tenant;            // the store's tenant
    QDateTime now;             // the local time of the load: every figure of the operation is as of then
    Row user;                  // the login's users row
    QStringList roles;         // the login's role names, trimmed and lower-case
    QList<Row> users;          // every users row, by id
    QString chamaName;         // meta "chama_name", else the tenant
    QString currency;          // meta "currency", else "KES": every money text of the group names it
    Json rulesJson;            // meta "rules" exactly as stored (an object)
    QList<InterestRate> rates; // meta "rates", in stored order
    Rules rules;               // the stored rules with the current rates put in

    // --- Records, by id unless said otherwise
    QList<MemberRow> members;
    QList<ContributionRow> contributions;
    QList<LoanRow> loans;
    QList<RepaymentRow> repayments;
    QList<PayoutRow> payouts;
    QList<FineRow> fines;
    QList<ExpenseRow> expenses;
    QList<ApplicationRow> applications;
    QList<ClaimRow> claims;
    QList<MeetingRow> meetings;
    QStringList welfareTypes;       // names of the params of kind "WelfareClaimType"
    QStringList documentCategories; // names of the params of kind "DocumentCategory"
    QList<Row> documentRows;        // highest id first

    // --- Lookups (constant time)
    const MemberRow* findMember(qint64 id) const;
    // Throws ApiException 404 "Member not found.".
    const MemberRow& member(qint64 id) const;
    // By member number in any letter case.
    const MemberRow* memberByNumber(const QString& memberNumber) const;
    const LoanRow* findLoan(qint64 id) const;
    // Throws ApiException 404 "Loan not found.".
    const LoanRow& loan(qint64 id) const;
    // By loan code in any letter case.
    const LoanRow* loanByCode(const QString& code) const;
    // The member the signed-in login belongs to, if any. An empty member number links nobody.
    std::optional<qint64> myId() const;
    // The member's login: the first users row whose member number matches (any case), or nullptr.
    // An empty member number matches no login, so a member without one never takes over the
    // login of a user who has none.
    const Row* loginOf(const MemberRow& member) const;

    // --- Rows of one member or one loan, in id order
    QList<const ContributionRow*> contributionsOf(qint64 memberId) const;
    QList<const LoanRow*> loansOf(qint64 memberId) const;
    QList<const PayoutRow*> payoutsOf(qint64 memberId) const;
    QList<const FineRow*> finesOf(qint64 memberId) const;
    QList<const ApplicationRow*> applicationsOf(qint64 memberId) const;
    QList<const ClaimRow*> claimsOf(qint64 memberId) const;
    QList<const RepaymentRow*> repaymentsOf(qint64 loanId) const;
    // The sum repaid on a loan.
    double repaid(qint64 loanId) const;

    // --- Rates, rights and guards
    // The last active rate of that kind in stored order.
    std::optional<InterestRate> rate(bool reducing) const;
    bool isAdmin() const;
    bool isOfficer() const; // admin, chairperson, treasurer or secretary
    // The 21 keys of the role-to-permission map; an administrator's extra rights are not in it.
    QHash<QString, bool> permissions() const;
    // True for an administrator, else the key's value in permissions().
    bool can(const QString& key) const;
    // Throw ApiException 403 unless the right is held; call before any write.
    void require(const QString& key, const QString& who) const; // "Only <who> can do that."
    void requireAdmin() const;                                  // "Only the administrator can do that."
    void requireTreasurer() const;                              // canRecordContributions

private:
    LocalSnapshot() = default;
    // Copies share their lists (Qt's containers are shared until written, and nothing writes them).
    LocalSnapshot(const LocalSnapshot&) = default;
    void index();

    // The snapshot whose lists the indexes below point into, when this one was made by asOf.
    std::shared_ptr<const LocalSnapshot> m_rowsOf;
    // Made by load over its own rows; asOf copies share it.
    std::shared_ptr<const LocalKeptFigures> m_kept;

    QHash<qint64, qsizetype> m_memberById;
    QHash<QString, qint64> m_memberByNumber; // upper-case number to id; a later row wins a clash
    QHash<qint64, qsizetype> m_loanById;
    QHash<QString, qsizetype> m_loanByCode;    // upper-case code
    QHash<QString, qsizetype> m_loginByNumber; // upper-case number to the first users row
    QHash<qint64, QList<const ContributionRow*>> m_contributionsOf;
    QHash<qint64, QList<const LoanRow*>> m_loansOf;
    QHash<qint64, QList<const PayoutRow*>> m_payoutsOf;
    QHash<qint64, QList<const FineRow*>> m_finesOf;
    QHash<qint64, QList<const ApplicationRow*>> m_applicationsOf;
    QHash<qint64, QList<const ClaimRow*>> m_claimsOf;
    QHash<qint64, QList<const RepaymentRow*>> m_repaymentsOf;
    QHash<qint64, double> m_repaid;
};

} // namespace vorimo
