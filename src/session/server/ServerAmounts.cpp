#include "session/server/ServerAmounts.h"

#include "data/errors/ApiException.h"
#include "data/util/AmountRange.h"
#include "data/util/JsonParse.h"

#include <QSet>

#include <optional>

namespace vorimo::ServerAmounts {
namespace {

// Every member the records read as a number (amounts, and rates and figures beside them), in
// lower case: JsonRead matches a member in other letter case too.
const QSet<QString>& numberMembers() {
    static const QSet<QString> members = [] {
        QSet<QString> out;
        for (const char* name : {"absentFine",
                                 "amount",
                                 "amountApproved",
                                 "amountRequested",
                                 "balance",
                                 "chamaReceived",
                                 "contributions",
                                 "fees",
                                 "fine",
                                 "finesOutstanding",
                                 "freshDisbursement",
                                 "freshPrincipalDisbursed",
                                 "groupNetWorth",
                                 "initialPenaltyRate",
                                 "interest",
                                 "interestPlusMonthlyFee",
                                 "interestRate",
                                 "lateArrivalFine",
                                 "lateFee",
                                 "loanBalance",
                                 "loanLimit",
                                 "loanToSavingsMultiplier",
                                 "memberLoanBalance",
                                 "memberSavings",
                                 "minimumDue",
                                 "minimumOutstanding",
                                 "minimumRepaymentRate",
                                 "monthlyContribution",
                                 "netPaid",
                                 "netPosition",
                                 "outstanding",
                                 "outstandingBalance",
                                 "overdueAmount",
                                 "rate",
                                 "reducingBalanceRate",
                                 "repayments",
                                 "rolledAmount",
                                 "runningCash",
                                 "serviceFee",
                                 "totalChama",
                                 "totalContributions",
                                 "totalPayable",
                                 "totalRepaid",
                                 "totalSaved",
                                 "trueCashAvailable",
                                 "welfareClaimLimit"})
            out.insert(QString::fromLatin1(name).toLower());
        return out;
    }();
    return members;
}

// The first member of `value` (depth first, in document order) that reads as a number and holds
// one out of range. The depth is bounded: every answer went through JsonParse.
std::optional<QString> memberOutOfRange(const Json& value) {
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            const QString name = QString::fromStdString(it.key());
            if (numberMembers().contains(name.toLower()) && amounts::outOfRange(it.value()))
                return name;
            if (std::optional<QString> inner = memberOutOfRange(it.value()))
                return inner;
        }
    } else if (value.is_array()) {
        for (const Json& element : value)
            if (std::optional<QString> inner = memberOutOfRange(element))
                return inner;
    }
    return std::nullopt;
}

bool declaredJson(const ApiResponse& answer) {
    const QByteArray type = answer.header("Content-Type").split(';').first().trimmed().toLower();
    return type.endsWith("/json") || type.endsWith("+json");
}

} // namespace

QString outOfRangeMessage(const QString& member) {
    return member.isEmpty()
               ? QStringLiteral("The server sent an amount out of range in its answer.")
               : QStringLiteral("The server sent an amount out of range in \u201c%1\u201d.").arg(member);
}

void check(const ApiResponse& answer) {
    // A body declared JSON that did not decode is kept as its text: only a number past a
    // double's range makes it an amount out of range; any other such body is no answer to check.
    if (answer.body.is_string() && declaredJson(answer)) {
        try {
            JsonParse::parse(answer.bytes);
        } catch (const JsonParseError& e) {
            if (e.numberOverflow())
                throw ApiException(outOfRangeMessage(QString::fromStdString(e.member())), answer.status);
        }
        return;
    }
    if (const std::optional<QString> member = memberOutOfRange(answer.body))
        throw ApiException(outOfRangeMessage(*member), answer.status);
}

} // namespace vorimo::ServerAmounts
