/*
 * Builds the state the fuzz targets run against and wraps their raw input for Qt. The first call
 * to get() runs the constructor, which sets up the application object, the temporary folder and
 * the data directory before it opens a store. The group text then goes through the same exchange
 * apply that a target can call.
 */
#include "support/FuzzEnvironment.h"

#include "data/exchange/Exchange.h"
#include "data/store/SqliteChamaStore.h"
#include "data/util/AppDataDir.h"
#include "data/util/JsonParse.h"

#include <QCoreApplication>
#include <QTemporaryDir>

namespace vorimo::fuzz {
namespace {

// A small group for the exchange target to compare and apply against: members, a loan with a
// repayment, a pending contribution and a part-paid fine.
const char* kGroup = R"({"format": "lumeko-exchange", "version": 1, "records": {
  "members": [{"memberNumber": "M001", "firstName": "Ann", "status": "Active"},
              {"memberNumber": "M002", "firstName": "Ben", "status": "Suspended"}],
  "contributions": [{"code": "C1", "memberNumber": "M001", "month": 3, "amount": 2500, "status": "Pending"}],
  "loans": [{"code": "L1", "memberNumber": "M002", "amount": 10000, "interest": 700, "status": "Active"}],
  "repayments": [{"code": "R1", "loanCode": "L1", "amount": 1000, "paidOn": "2025-01-05"}],
  "fines": [{"code": "F1", "memberNumber": "M001", "amount": 200, "amountPaid": 50}],
  "meetings": [{"code": "MT1", "title": "AGM", "date": "2025-01-01", "status": "Scheduled"}]}})";

} // namespace

FuzzEnvironment& FuzzEnvironment::get() {
    static FuzzEnvironment environment;
    return environment;
}

// QCoreApplication keeps referring to argc and argv, so they are static too. The application and
// folder finish construction before the environment does, so they are destroyed after it.
FuzzEnvironment::FuzzEnvironment() {
    static int argc = 1;
    static char name[] = "vorimo-fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static QTemporaryDir folder;
    // Must precede both opens, which pass bare file names.
    AppDataDir::setOverride(folder.path());
    m_filled = openSqliteStore(QStringLiteral("fuzz.chama")).store;
    Exchange::apply(*m_filled, JsonParse::parse(std::string_view(kGroup)));
    m_empty = openSqliteStore(QStringLiteral("demo.chama")).store;
}

// The result borrows the caller's buffer and must not outlive it.
QByteArray FuzzEnvironment::bytes(const std::uint8_t* data, std::size_t size) {
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
}

} // namespace vorimo::fuzz
