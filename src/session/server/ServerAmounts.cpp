#include "session/server/ServerAmounts.h"

#include "data/errors/ApiException.h"
#include "data/util/AmountRange.h"
#include "data/util/JsonParse.h"

#include <QSet>

#include <string>
#include <string_view>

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

bool numberByte(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// The text with every number past a double's range (outside texts) written as the largest
// double of its sign; whether a number is past the range is the parser's own judgement.
std::string withOverflowsAtTheLimit(std::string_view text) {
    static const std::string kLargest = "1.7976931348623157e308";
    std::string out;
    out.reserve(text.size());
    bool inText = false;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (inText) {
            out.push_back(c);
            if (c == '\\' && i + 1 < text.size())
                out.push_back(text[++i]);
            else if (c == '"')
                inText = false;
            ++i;
            continue;
        }
        if (c == '"') {
            inText = true;
            out.push_back(c);
            ++i;
            continue;
        }
        if (c != '-' && (c < '0' || c > '9')) {
            out.push_back(c);
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && numberByte(text[end]))
            ++end;
        const std::string_view number = text.substr(i, end - i);
        bool overflow = false;
        try {
            JsonParse::parse(number);
        } catch (const JsonParseError& e) {
            overflow = e.numberOverflow();
        }
        if (overflow)
            out += (c == '-' ? "-" : "") + kLargest;
        else
            out.append(number);
        i = end;
    }
    return out;
}

} // namespace

Json readableBody(const ApiResponse& answer) {
    if (!answer.body.is_string() || !declaredJson(answer))
        return answer.body;
    const std::string_view bytes(answer.bytes.constData(), std::size_t(answer.bytes.size()));
    // The words common writers put for figures JSON has no number for read as numbers past the
    // range: out of range as amounts, never a figure of their own.
    const std::string text = JsonParse::nonFiniteWordsAsOverflows(bytes);
    try {
        JsonParse::parse(text);
        return answer.body; // it reads: the text is the answer's own (a JSON string)
    } catch (const JsonParseError& e) {
        if (!e.numberOverflow())
            return answer.body;
    }
    return JsonParse::tryParse(withOverflowsAtTheLimit(text)).value_or(answer.body);
}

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
            // NaN, Infinity and -Infinity are refused as 1e400 is, naming their member.
            JsonParse::parseNonFiniteAsOverflow(
                std::string_view(answer.bytes.constData(), std::size_t(answer.bytes.size())));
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
