#pragma once

#include "data/models/Contribution.h"
#include "data/models/Loan.h"
#include "data/models/Rotation.h"
#include "data/util/Json.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vorimo {

// The dashboard's figures object kept as read; each getter reads its own key leniently at each
// call, so a figure the server adds later needs no change here.
struct Figures {
    Json values = Json::object();

    static Figures fromJson(const Json& object); // keeps the given object

    qint64 activeMembers() const;
    qint64 openLoans() const;
    qint64 overdueLoans() const;
    qint64 pendingContributions() const;
    qint64 pendingLoanApplications() const;
    qint64 pendingWelfareClaims() const;
    double freshPrincipalDisbursed() const;
    double groupNetWorth() const;
    double interestPlusMonthlyFee() const;
    double outstandingBalance() const;
    double overdueAmount() const;
    double totalChama() const;
    double totalContributions() const;
    double totalRepaid() const;
    double trueCashAvailable() const;
    QStringList membersOnPenaltyRate() const;

    bool operator==(const Figures&) const = default;
};

// One month of the cash-flow chart.
struct CashFlowRow {
    QString label{};
    double moneyIn = 0.0; // contributions + repayments
    double runningCash = 0.0;

    static CashFlowRow fromJson(const Json& object);

    bool operator==(const CashFlowRow&) const = default;
};

// The officer dashboard.
struct Dashboard {
    Figures figures{};
    QList<CashFlowRow> cashFlow{};
    QList<Loan> dueSoon{};
    Rotation rotation{};
    QList<Contribution> recentContributions{};

    static Dashboard fromJson(const Json& object);

    bool operator==(const Dashboard&) const = default;
};

} // namespace vorimo
