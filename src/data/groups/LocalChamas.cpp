#include "data/groups/LocalChamas.h"

#include "data/errors/ApiException.h"
#include "data/groups/BuiltInChamas.h"
#include "data/groups/ChamaSeeder.h"
#include "data/groups/LocalPasswords.h"
#include "data/store/SqliteChamaStore.h"
#include "data/util/SharedResult.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace vorimo {
namespace {

// One opening of a group's store, shared by every caller that asks while it runs.
using Opening = SharedResult<std::shared_ptr<ChamaStore>>;

QHash<QString, std::shared_ptr<Opening>>& openings() {
    static QHash<QString, std::shared_ptr<Opening>> map;
    return map;
}

bool& teardownRegistered() {
    static bool registered = false;
    return registered;
}

// The stores are closed when the application is torn down, while everything they stand on still
// exists: a store left in the map until the static objects go would be destroyed in an order
// nobody chose, after globals it may use (a database layer's own table of connections once
// crashed the program that way on its way out).
void closeOpenStores() {
    teardownRegistered() = false; // the application's list of routines is spent once it runs
    openings().clear();
}

void closeStoresAtTeardown() {
    if (teardownRegistered())
        return;
    teardownRegistered() = true;
    qAddPostRoutine(closeOpenStores);
}

LocalChamas::SeedLoader& loaderSetting() {
    static LocalChamas::SeedLoader loader;
    return loader;
}

const LocalChamas::SeedLoader& defaultLoader() {
    static const LocalChamas::SeedLoader loader = [](QString tenant) {
        return LocalChamas::loadSeed(tenant);
    };
    return loader;
}

// Seeds a store that is in place but not seeded, unless another program seeds it first: the check
// and the seeding hold the file's write lock together.
void seedInPlace(ChamaStore& store, const QString& seed) {
    StoreTransaction transaction(store, StoreTransaction::Lock::AtOnce);
    if (!ChamaSeeder::isSeeded(store))
        ChamaSeeder::seedChama(store, seed);
    transaction.commit();
}

} // namespace

bool LocalChamas::isKnown(const QString& tenant) {
    return BuiltInChamas::find(tenant) != nullptr;
}

std::optional<QString> LocalChamas::groupPart(const QString& login) {
    const QString trimmed = login.trimmed();
    const qsizetype at = trimmed.lastIndexOf(QLatin1Char('@'));
    if (at <= 0)
        return std::nullopt;
    return trimmed.mid(at + 1).toLower();
}

std::optional<QString> LocalChamas::tenantOf(const QString& login) {
    const std::optional<QString> tenant = groupPart(login);
    if (!tenant || !isKnown(*tenant))
        return std::nullopt;
    return tenant;
}

QCoro::Task<std::shared_ptr<ChamaStore>> LocalChamas::open(QString tenant) {
    const QString key = tenant.toLower();
    if (!isKnown(key))
        throw ApiException(
            QStringLiteral("There is no chama \"%1\" on this device. Sign in with the email your "
                           "chama gave you, e.g. %2.")
                .arg(tenant, kExampleLogin),
            404);
    std::shared_ptr<Opening> opening = openings().value(key);
    if (!opening) {
        // Entered before the first suspension, so that every later caller finds it.
        opening = std::make_shared<Opening>();
        closeStoresAtTeardown();
        openings().insert(key, opening);
        try {
            const SeedLoader loader = seedLoader();
            // A new group's file is seeded while it is made, before it is moved into place: another
            // copy of the program started at the same time finds it whole, or waits for it.
            std::optional<QString> seed;
            if (!QFileInfo::exists(storeFilePath(key))) {
                const QString text = co_await loader(key);
                seed = text;
            }
            const StoreFill fill = [&seed](ChamaStore& making) {
                if (seed)
                    ChamaSeeder::seedChama(making, *seed);
            };
            const OpenedStore opened = openSqliteStore(key, fill);
            std::shared_ptr<ChamaStore> store = opened.store;
            if (!ChamaSeeder::isSeeded(*store)) {
                // A file put in place unseeded: by an older version, or in the moment between the
                // look above and the opening.
                if (!seed) {
                    const QString text = co_await loader(key);
                    seed = text;
                }
                seedInPlace(*store, *seed);
            } else if (!opened.created) {
                ChamaSeeder::upgradeChama(*store);
            }
            opening->succeed(std::move(store));
        } catch (...) {
            if (openings().value(key) == opening)
                openings().remove(key);
            opening->fail(std::current_exception());
        }
    }
    auto awaiter = Opening::wait(opening);
    std::shared_ptr<ChamaStore> store = co_await awaiter;
    co_return store;
}

std::optional<Row> LocalChamas::account(ChamaStore& store, const QString& login) {
    QString wanted = login.trimmed();
    const QString tenant = store.tenant().toLower();
    const qsizetype at = wanted.lastIndexOf(QLatin1Char('@'));
    if (at > 0 && wanted.mid(at + 1).toLower() == tenant)
        wanted = wanted.left(at);
    wanted = wanted.toLower();
    if (wanted.trimmed().isEmpty())
        return std::nullopt; // a blank login must not match a row without a member number
    const QString withTenant = wanted + QLatin1Char('@') + tenant;
    for (const Row& row : store.rows(QStringLiteral("users"))) {
        const QString userName = row.value(QStringLiteral("userName")).toString().toLower();
        const QVariant number = row.value(QStringLiteral("memberNumber"));
        if (userName == wanted || userName == withTenant ||
            (!number.isNull() && number.toString().toLower() == wanted))
            return row;
    }
    return std::nullopt;
}

QString LocalChamas::authenticate(ChamaStore& store, const QString& login, const QString& password) {
    if (const std::optional<Row> row = account(store, login)) {
        if (LocalPasswords::verify(password, row->value(QStringLiteral("passwordSalt")).toString(),
                                   row->value(QStringLiteral("passwordHash")).toString()))
            return row->value(QStringLiteral("userName")).toString();
    }
    throw ApiException(QStringLiteral("Incorrect user name or password."), 401);
}

void LocalChamas::setPassword(ChamaStore& store, const QString& userName, const QString& password) {
    const QString salt = LocalPasswords::salt();
    store.update(QStringLiteral("users"), QStringLiteral("userName"), userName,
                 Row{{"passwordSalt", salt},
                     {"passwordHash", LocalPasswords::hash(password, salt)},
                     {"mustChangePassword", false}});
}

QCoro::Task<QString> LocalChamas::loadSeed(QString tenant) {
    QFile file(QStringLiteral(":/assets/seed/%1.json").arg(tenant));
    if (!file.open(QIODevice::ReadOnly))
        throw SeedError(QStringLiteral("There is no seed file for ") + tenant + QLatin1Char('.'));
    co_return QString::fromUtf8(file.readAll());
}

const LocalChamas::SeedLoader& LocalChamas::seedLoader() {
    return loaderSetting() ? loaderSetting() : defaultLoader();
}

void LocalChamas::setSeedLoader(SeedLoader loader) {
    loaderSetting() = std::move(loader);
}

void LocalChamas::forgetOpenStores() {
    openings().clear();
}

} // namespace vorimo
