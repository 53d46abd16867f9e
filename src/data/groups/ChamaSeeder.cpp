/*
 * Sets up a group's store from a seed text and brings an already set up store to kSetupVersion.
 * seedChama checks the seed, then writes the settings, the lookup rows and the seed's records, and
 * builds the logins from the member rows those records left. upgradeChama fills in missing rates
 * and payout statuses and revises the logins. Each works in one transaction and writes
 * setup_version just before the commit, which is how a later upgradeChama knows there is nothing
 * to do.
 */
#include "data/groups/ChamaSeeder.h"

#include "data/exchange/Exchange.h"
#include "data/groups/BuiltInChamas.h"
#include "data/groups/LocalPasswords.h"
#include "data/groups/LocalRoles.h"
#include "data/groups/SeedLookups.h"
#include "data/util/JsonParse.h"
#include "data/util/JsonRead.h"

namespace vorimo {
namespace {

QString compact(const Json& v) {
    return QString::fromStdString(v.dump());
}

Json rate(int id, double value, bool reducing) {
    return Json{{"id", id}, {"rate", value}, {"isReducing", reducing}, {"isActive", true}};
}

// The order starts again at 1 for each kind, so the third entry of every kind gets sortOrder 3. An
// empty flag or a null extra is stored as a null, not as an empty text.
QList<Row> lookupRows() {
    QList<Row> rows;
    for (const SeedLookups::Kind& kind : SeedLookups::all()) {
        int order = 0;
        for (const SeedLookups::Entry& e : kind.entries) {
            rows.append(Row{{"kind", kind.kind},
                            {"name", e.name},
                            {"flag", e.flag.isEmpty() ? QVariant() : QVariant(e.flag)},
                            {"sortOrder", ++order},
                            {"extra", e.extra.is_null() ? QVariant() : QVariant(compact(e.extra))}});
        }
    }
    return rows;
}

QString textOf(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

// "member" and the officer roles the register gives a member, joined with the login's own roles.
QString memberRole(const QString& tenant, const QString& memberNumber, QStringList roles = {}) {
    // On an upgrade the list starts with the roles the login already has, so none is lost, and a
    // role may then reach join twice.
    roles.append(QStringLiteral("member"));
    roles.append(BuiltInChamas::memberRoles(tenant, memberNumber.toUpper()));
    return LocalRoles::join(roles);
}

// Reads the members from the store, so it must run after the seed's records are applied. A
// member's user name is the member number; the separate treasurer login exists in the demo group
// only.
QList<Row> logins(ChamaStore& store, const QString& tenant) {
    const bool demo = BuiltInChamas::isDemo(tenant);
    QList<Row> users{LocalPasswords::user(QStringLiteral("Admin@") + tenant, QStringLiteral("Administrator"),
                                          QStringLiteral("admin"), BuiltInChamas::adminPassword(tenant))};
    if (demo)
        users.append(LocalPasswords::user(QStringLiteral("Treasurer@") + tenant, QStringLiteral("Treasurer"),
                                          QStringLiteral("treasurer"), BuiltInChamas::demoPassword()));
    for (const Row& member : store.rows(QStringLiteral("members"))) {
        const QString number = textOf(member.value(QStringLiteral("memberNumber")));
        QStringList name;
        for (const char* column : {"firstName", "surname"}) {
            // A null or non-text name part is left out before joining, so a member with only a
            // surname gets no leading space.
            const QVariant v = member.value(QString::fromLatin1(column));
            if (!v.isNull() && v.typeId() == QMetaType::QString)
                name.append(v.toString());
        }
        users.append(LocalPasswords::user(number, name.join(QLatin1Char(' ')), memberRole(tenant, number),
                                          demo ? BuiltInChamas::demoPassword() : QString(), number));
    }
    return users;
}

// No column is read as a mark for this: an empty password is checked against the stored salt and
// hash.
bool hasNoPassword(const Row& user) {
    return LocalPasswords::verify(QString(), textOf(user.value(QStringLiteral("passwordSalt"))),
                                  textOf(user.value(QStringLiteral("passwordHash"))));
}

} // namespace

Json ChamaSeeder::rules(const QString& tenant) {
    const bool demo = BuiltInChamas::isDemo(tenant);
    return Json{{"id", 1},
                {"description", "Standard group rules"},
                {"monthlyContribution", demo ? 2500 : 3000},
                {"minimumRepaymentRate", 0.2},
                {"contributionDueDay", demo ? 28 : 25},
                {"welfareClaimLimit", 0},
                {"loanToSavingsMultiplier", 2},
                {"serviceFee", 300},
                {"absentFine", 200},
                {"lateArrivalFine", 100},
                {"reminderDaysBeforeDue", 3},
                {"loanDurationMonths", 2}};
}

// upgradeChama falls back to these same ids and figures (0.07 reducing, 0.1 not), so a change here
// belongs there too.
Json ChamaSeeder::rates() {
    return Json::array({rate(1, 0.07, true), rate(2, 0.1, false)});
}

// Any one trace is enough. A store with a tenant but no setup_version still counts as seeded,
// which keeps a store due for an upgrade from being taken for a new one.
bool ChamaSeeder::isSeeded(ChamaStore& store) {
    for (const char* key : {"setup_version", "tenant", "created_at", "device_id"})
        if (store.meta(QString::fromLatin1(key)))
            return true;
    return !store.rows(QStringLiteral("users")).isEmpty();
}

void ChamaSeeder::seedChama(ChamaStore& store, const QString& seedText, const Clock& clock) {
    const QString tenant = store.tenant();
    // A text that does not parse becomes a null value, so it ends in the same error as valid JSON
    // of another type, such as an array.
    const Json seed = JsonParse::tryParse(seedText).value_or(Json());
    if (!seed.is_object())
        throw SeedError(QStringLiteral("The seed file of ") + tenant +
                        QStringLiteral(" is not a JSON object."));
    QString name;
    if (const auto it = seed.find("chama"); it != seed.end() && !it->is_null()) {
        if (!it->is_string())
            throw SeedError(QStringLiteral("The seed file of ") + tenant +
                            QStringLiteral(" gives the group's name as something other than a text."));
        name = QString::fromStdString(it->get<std::string>());
    }
    Exchange::records(seed); // format and version, before anything is written
    // Null means the seed named no group. The register's display name comes next, and the tenant
    // id itself when the register has no entry.
    if (name.isNull()) {
        const BuiltInChama* entry = BuiltInChamas::find(tenant);
        name = entry ? entry->displayName : tenant;
    }

    StoreTransaction transaction(store);
    store.setMeta(QStringLiteral("tenant"), tenant);
    store.setMeta(QStringLiteral("chama_name"), name);
    store.setMeta(QStringLiteral("currency"), QStringLiteral("KES"));
    store.setMeta(QStringLiteral("rules"), compact(rules(tenant)));
    store.setMeta(QStringLiteral("rates"), compact(rates()));
    store.setMeta(QStringLiteral("created_at"), Exchange::now(clock));
    store.setMeta(QStringLiteral("device_id"), LocalPasswords::salt());
    store.insertAll(QStringLiteral("params"), lookupRows());

    const ApplyResult applied = Exchange::apply(store, seed, clock);
    // Any problem stops the seeding before the logins are written and before the commit. The
    // message quotes three at most: of five problems, the first three.
    if (!applied.problems.isEmpty())
        throw SeedError(QStringLiteral("The seed file of ") + tenant + QStringLiteral(" has problems: ") +
                        applied.problems.mid(0, 3).join(QStringLiteral("; ")));

    store.insertAll(QStringLiteral("users"), logins(store, tenant));
    store.setMeta(QStringLiteral("setup_version"), kSetupVersion);
    transaction.commit();
}

void ChamaSeeder::upgradeChama(ChamaStore& store) {
    // A store without a setup_version compares as different, so it is upgraded as well.
    if (store.meta(QStringLiteral("setup_version")) == kSetupVersion)
        return;
    const QString tenant = store.tenant();
    const bool demo = BuiltInChamas::isDemo(tenant);
    StoreTransaction transaction(store);

    // Rates already stored are left alone. Otherwise they come from the rules: a
    // reducingBalanceRate of 0.05 with no initialPenaltyRate gives 0.05 and 0.1.
    if (!store.meta(QStringLiteral("rates"))) {
        // An unreadable rules text counts as no rules: the defaults apply.
        Json rulesJson =
            JsonParse::tryParse(store.meta(QStringLiteral("rules")).value_or(QString())).value_or(Json());
        if (!rulesJson.is_object())
            rulesJson = Json::object();
        const JsonRead r(rulesJson);
        store.setMeta(QStringLiteral("rates"),
                      compact(Json::array({rate(1, r.number("reducingBalanceRate", 0.07), true),
                                           rate(2, r.number("initialPenaltyRate", 0.1), false)})));
    }

    // Only a payout with no status at all is set to Paid; one that has a status keeps it.
    for (const Row& payout : store.rows(QStringLiteral("payouts")))
        if (payout.value(QStringLiteral("status")).isNull())
            store.update(QStringLiteral("payouts"), QStringLiteral("code"),
                         textOf(payout.value(QStringLiteral("code"))),
                         Row{{"status", QStringLiteral("Paid")}});

    const QString adminPassword = BuiltInChamas::adminPassword(tenant);
    for (const Row& user : store.rows(QStringLiteral("users"))) {
        const QString userName = textOf(user.value(QStringLiteral("userName")));
        const QStringList roles = LocalRoles::parse(textOf(user.value(QStringLiteral("role"))));
        const QString memberNumber = textOf(user.value(QStringLiteral("memberNumber"))).trimmed();
        const bool noPassword = hasNoPassword(user);
        // All four conditions must hold, so a treasurer login that belongs to a member, or that
        // has a password, stays.
        if (!demo && roles.contains(QStringLiteral("treasurer")) && memberNumber.isEmpty() && noPassword) {
            store.remove(QStringLiteral("users"), QStringLiteral("userName"), userName);
            continue;
        }
        // Changes to one login are gathered here and written in a single update; a login with none
        // is not touched.
        Row changes;
        const auto newPassword = [&](const QString& password) {
            // The hash is made with this salt, so the two must be replaced together or the
            // password no longer verifies.
            const QString salt = LocalPasswords::salt();
            changes.insert(QStringLiteral("passwordSalt"), salt);
            changes.insert(QStringLiteral("passwordHash"), LocalPasswords::hash(password, salt));
        };
        // An administrator who has a password keeps it, and a group for which the register gives
        // none is passed over.
        if (roles.contains(QStringLiteral("admin")) && noPassword && !adminPassword.isEmpty())
            newPassword(adminPassword);
        if (!memberNumber.isEmpty()) {
            if (!demo && user.value(QStringLiteral("mustChangePassword")).toBool())
                newPassword(QString());
            // The stored roles go in with the register's, so the text is rewritten without
            // dropping any. In the demo group, M001 stored as just "member" gains chairperson.
            changes.insert(QStringLiteral("role"), memberRole(tenant, memberNumber, roles));
        }
        if (!changes.isEmpty())
            store.update(QStringLiteral("users"), QStringLiteral("userName"), userName, changes);
    }

    // Written in the same transaction as the changes above, so the version is committed together
    // with the work it stands for.
    store.setMeta(QStringLiteral("setup_version"), kSetupVersion);
    transaction.commit();
}

} // namespace vorimo
