// The exchange document from a file's bytes: reading and typing its records, the rules on single
// records, the comparison with a stored group, the apply into it (rolled back) and the export of
// the result read back again.
#include "support/FuzzEnvironment.h"

#include "data/exchange/Exchange.h"

#include <cstdio>
#include <cstdlib>

using namespace vorimo;

namespace {

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

QByteArray dumped(const ExchangeRecords& records) {
    QByteArray out;
    for (auto it = records.cbegin(); it != records.cend(); ++it)
        for (const Json& record : it.value())
            out += QByteArray::fromStdString(record.dump()) + '\n';
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzEnvironment& environment = fuzz::FuzzEnvironment::get();
    Json document;
    ExchangeRecords records;
    try {
        document = Exchange::fromText(fuzz::FuzzEnvironment::bytes(data, size));
        records = Exchange::records(document);
    } catch (const std::runtime_error&) {
        return 0; // not an exchange document: its failure is the answer
    }

    for (const EntityDef& entity : entities())
        for (const Json& record : records.value(entity.table)) {
            require(Exchange::record(entity, record) == record, "typing a typed record changes it");
            Exchange::keyOf(entity, record);
            Exchange::rank(entity.table, record);
            Exchange::forwardValues(entity.table, record);
            Exchange::describe(entity.table, record);
            require(!Exchange::difference(entity.table, record, record), "a record differs from itself");
        }

    ChamaStore& store = environment.filled();
    Exchange::recon(store, document);
    StoreTransaction rolledBack(store);
    Exchange::apply(store, document);
    Exchange::outgoing(store, document);
    const Json exported = Exchange::exportDocument(store);
    const ExchangeRecords reread = Exchange::records(Exchange::fromText(Exchange::toText(exported)));
    require(dumped(reread) == dumped(Exchange::records(exported)), "an export reads back differently");
    return 0;
}
