#pragma once

// A device-kept group whose first member the server holds too, and records of the device's own
// the server lacks: a new member and a contribution of each. Beside it, the fake server its sync
// goes to.

#include "data/exchange/Exchange.h"
#include "support/GroupFixture.h"
#include "support/session/FakeApiServer.h"
#include "support/session/FakeExchangeServer.h"

#include <QDate>

namespace vorimo::test {

struct DeviceAheadRig {
    GroupFixture fx;
    FakeApiServer server;
    FakeExchangeServer exchange{server, fx.tenant()};

    DeviceAheadRig() {
        fx.member("M001", "Jane Doe");
        exchange.put("members", Exchange::record(entity("members"), fx.rows("members").front()));
        fx.member("APP-M-NEW1", "Ann Njeri");
        fx.contribution("M001", 5, 1000, QDate(2025, 6, 1), {{"code", "APP-C-ONE1"}});
    }

    // The uploads the server was sent.
    int imports() const { return int(server.requestsTo("/v1/exchange/import").size()); }
    // The device's records still under a key of the device's own.
    int appKeysOnDevice() {
        int n = 0;
        for (const EntityDef& e : entities())
            for (const Row& row : fx.rows(e.table))
                n += Exchange::isAppKey(row.value(e.keyField()).toString());
        return n;
    }
};

} // namespace vorimo::test
