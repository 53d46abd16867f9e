#pragma once

#include "data/store/ChamaStore.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace vorimo {

// The groups this device may keep in a database of its own (the register is BuiltInChamas), the
// one open store of each per process, and local sign-in against a group's logins.
class LocalChamas final {
public:
    // Supplies the seed text of a tenant (the format is ChamaSeeder's).
    using SeedLoader = std::function<QCoro::Task<QString>(QString tenant)>;

    // The example login of messages and hints: a member number, "@" and a group id.
    static inline const QString kExampleLogin = QStringLiteral("M005@umoja.chama");

    // Whether the tenant, in any letter case, is a registered group.
    static bool isKnown(const QString& tenant);
    // The registered tenant named after a login's last "@" (lower-cased), or none: also for a
    // login without "@" or one that begins with it.
    static std::optional<QString> tenantOf(const QString& login);
    // The lower-cased text after the login's last "@" (with something before it), registered or not.
    static std::optional<QString> groupPart(const QString& login);

    // The group's store, opened once per process: a new file is seeded, an existing one upgraded.
    // Callers that come while an opening runs share it; a failed opening is forgotten, so the next
    // call starts afresh, and its failure reaches every caller that waited for it. A tenant outside
    // the register fails with ApiException 404. The stores stay open until the application object
    // is destroyed, which closes them (so a program needs one, as Qt's event loop does anyway).
    static QCoro::Task<std::shared_ptr<ChamaStore>> open(QString tenant);

    // The users row a login names: its user name (with or without "@" and the store's tenant) or
    // its member number, in any letter case; the lowest id wins. A blank login names nobody.
    static std::optional<Row> account(ChamaStore& store, const QString& login);
    // The stored user name of the account, when the password is right; otherwise ApiException 401
    // "Incorrect user name or password." (the same for an unknown login).
    static QString authenticate(ChamaStore& store, const QString& login, const QString& password);
    // Stores a new password (fresh salt) for the user name in any case and clears the must-change
    // flag. No password rule: callers pass one the server has just accepted.
    static void setPassword(ChamaStore& store, const QString& userName, const QString& password);

    // Reads the program's resource "assets/seed/<tenant>.json" as UTF-8. Throws SeedError when absent.
    static QCoro::Task<QString> loadSeed(QString tenant);
    static const SeedLoader& seedLoader();
    // Replaces where seed texts come from (tests); an empty loader restores loadSeed.
    static void setSeedLoader(SeedLoader loader);

    // Forgets every open store, so the next open() starts afresh. For tests only: the program keeps
    // its stores for the whole run.
    static void forgetOpenStores();
};

} // namespace vorimo
