// Seeding a new group from a seed text, and the upgrade of a group whose stored rules are the
// text: both into the empty store, rolled back.
#include "support/FuzzEnvironment.h"

#include "data/exchange/Exchange.h"
#include "data/groups/ChamaSeeder.h"

using namespace vorimo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ChamaStore& store = fuzz::FuzzEnvironment::get().empty();
    const QString text = QString::fromUtf8(fuzz::FuzzEnvironment::bytes(data, size));
    {
        StoreTransaction rolledBack(store);
        try {
            ChamaSeeder::seedChama(store, text);
        } catch (const SeedError&) {
            // a seed the program refuses, with its own message
        } catch (const ExchangeFormatError&) {
        } catch (const std::runtime_error&) {
            // a "records" entry that is not a list
        }
    }
    {
        StoreTransaction rolledBack(store);
        store.setMeta(QStringLiteral("rules"), text);
        ChamaSeeder::upgradeChama(store);
    }
    return 0;
}
