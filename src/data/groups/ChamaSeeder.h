#pragma once

#include "data/store/ChamaStore.h"
#include "data/store/EntityDef.h"
#include "data/util/Clock.h"
#include "data/util/Json.h"

#include <QString>

namespace vorimo {

// A seed file that cannot be used: not a JSON object, a group name that is not a text, or records
// that do not apply ("The seed file of <tenant> has problems: ..."). The message is meant for users.
class SeedError : public StateError {
public:
    explicit SeedError(const QString& message)
        : StateError(message.toStdString())
        , m_message(message) {}
    const QString& message() const noexcept { return m_message; }

private:
    QString m_message;
};

// Fills a registered group's new store from its seed file, and brings stores made by older
// versions up to date.
class ChamaSeeder final {
public:
    static inline const QString kSetupVersion = QStringLiteral("2");

    // Writes the meta values, default rules and rates, lookup lists, the seed's records and the
    // built-in logins. The seed is decoded and checked before anything is written, and everything
    // is written in one transaction: a failure leaves the store as empty as it was. Throws
    // SeedError, or ExchangeFormatError for a seed that is not an exchange document of version 1.
    static void seedChama(ChamaStore& store, const QString& seedText, const Clock& clock = *Clock::system());
    // Brings the rates, payout statuses and logins of an older store up to date, in one transaction;
    // does nothing once the store is current.
    static void upgradeChama(ChamaStore& store);
    // Whether the store was ever seeded: it has a seeding mark in its meta values or a login. A store
    // whose seeding failed has neither and is seeded again.
    static bool isSeeded(ChamaStore& store);

    // The default rules of a group (the demo group differs in two values) and interest rates.
    static Json rules(const QString& tenant);
    static Json rates();
};

} // namespace vorimo
