#pragma once

// A whole sign-in world for one test: a temporary data folder for the group stores, the fake
// group server, memory preference and secure stores, a register with two groups besides the demo
// group, and a provider container over all of it.

#include "data/errors/ApiException.h"
#include "data/groups/ChamaSeeder.h"
#include "data/groups/LocalChamas.h"
#include "data/store/SqliteChamaStore.h"
#include "session/auth/AuthController.h"
#include "session/auth/CoreConnectionController.h"
#include "session/auth/LocalGroups.h"
#include "session/providers/ServerUrlProvider.h"
#include "session/secrets/SecureStore.h"
#include "session/secrets/SecureStoreProvider.h"
#include "session/secrets/SessionStorage.h"
#include "session/settings/AppSettingsController.h"
#include "session/settings/MemoryPreferenceStore.h"
#include "session/settings/PreferencesProvider.h"
#include "support/AwaitTask.h"
#include "support/TempDataDir.h"
#include "support/WaitLimit.h"
#include "support/session/FakeApiServer.h"
#include "support/session/ToursDonePreferences.h"

#include <QCoreApplication>
#include <QHash>
#include <QTest>

#include <map>
#include <memory>

namespace vorimo::test {

inline const QString kUmoja = QStringLiteral("umoja.chama");
inline const QString kHarambee = QStringLiteral("harambee.chama");

// The seed of a small registered group: three members, M005 among them.
inline QString smallSeed(const QString& tenant) {
    return QStringLiteral(R"({"format": "lumeko-exchange", "version": 1, "tenant": "%1", "chama": "Test %1",
 "records": {"members": [
  {"memberNumber": "M001", "firstName": "Amina", "surname": "Oduya", "phone": "0711000001",
   "startDate": "2025-01-01", "status": "Active"},
  {"memberNumber": "M002", "firstName": "Baraka", "surname": "Kilonzo", "phone": "0711000002",
   "startDate": "2025-01-01", "status": "Active"},
  {"memberNumber": "M005", "firstName": "Esther", "surname": "Wanjiru", "phone": "0711000005",
   "startDate": "2025-01-01", "status": "Active"}]}})")
        .arg(tenant);
}

// The built-in register plus two groups kept on the device, seeded from smallSeed on first open.
class TestGroups final : public LocalGroups {
public:
    bool isKnown(const QString& tenant) const override {
        const QString id = tenant.toLower();
        return id == kUmoja || id == kHarambee || m_added.contains(id) || LocalChamas::isKnown(id);
    }
    QCoro::Task<std::shared_ptr<ChamaStore>> open(QString tenant) const override {
        const QString id = tenant.toLower();
        std::shared_ptr<ChamaStore> found = m_added.value(id);
        if (!found && id != kUmoja && id != kHarambee) {
            QCoro::Task<std::shared_ptr<ChamaStore>> opening = LocalChamas::open(tenant);
            found = co_await std::move(opening);
        }
        if (!found)
            found = store(id);
        co_return found;
    }
    // Registers a store made elsewhere (a GroupFixture's) under its tenant.
    void add(std::shared_ptr<ChamaStore> store) {
        m_added.insert(store->tenant().toLower(), std::move(store));
    }
    // The group's store, opened (and seeded) now when it is not yet.
    std::shared_ptr<ChamaStore> store(const QString& tenant) const {
        auto& kept = m_stores[tenant];
        if (!kept) {
            const OpenedStore opened = openSqliteStore(tenant);
            if (opened.created)
                ChamaSeeder::seedChama(*opened.store, smallSeed(tenant));
            kept = opened.store;
        }
        return kept;
    }

private:
    mutable QHash<QString, std::shared_ptr<ChamaStore>> m_stores;
    QHash<QString, std::shared_ptr<ChamaStore>> m_added;
};

// A secure store in memory that logs every call ("read lumeko_user", "remove lumeko_core_..."). Its
// own, because it hands out copies of what it holds: GCC 12 moves the operand of
// `co_return it->second;` out of the map, which MemorySecureStore does.
class RecordingSecureStore final : public SecureStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override {
        m_calls << QStringLiteral("read ") + key;
        std::optional<QString> value;
        if (const auto it = m_entries.find(key); it != m_entries.end())
            value = it->second;
        co_return value;
    }
    QCoro::Task<> write(QString key, QString value) override {
        m_calls << QStringLiteral("write ") + key;
        m_entries.insert_or_assign(key, value);
        co_return;
    }
    QCoro::Task<> remove(QString key) override {
        m_calls << QStringLiteral("remove ") + key;
        m_entries.erase(key);
        co_return;
    }

    const std::map<QString, QString>& entries() const { return m_entries; }
    const QStringList& calls() const { return m_calls; }

private:
    std::map<QString, QString> m_entries;
    QStringList m_calls;
};

// The server's description of a signed-in user.
inline Json meJson(const QString& userName, bool officer = false, bool platformAdmin = false) {
    Json me = Json::object();
    me["userName"] = userName.toStdString();
    me["displayName"] = "Server User";
    me["isOfficer"] = officer;
    me["isMember"] = true;
    me["isPlatformAdmin"] = platformAdmin;
    me["permissions"] = Json::object({{"canImportData", officer}});
    return me;
}

inline FakeReply loginReply(const QString& token, const QString& userName, bool officer = false,
                            bool platformAdmin = false) {
    return FakeReply::success(
        Json::object({{"token", token.toStdString()}, {"me", meJson(userName, officer, platformAdmin)}}));
}

class SessionFixture final {
public:
    // `extra` adds overrides of its own (platform doubles) to those of the world. Its users have
    // done the first-run tour unless `toursDone` is false (ToursDonePreferences).
    explicit SessionFixture(std::vector<Override> extra = {}, bool toursDone = true)
        : prefs(std::make_shared<MemoryPreferenceStore>())
        , secure(std::make_shared<RecordingSecureStore>())
        , groups(std::make_shared<TestGroups>()) {
        LocalChamas::forgetOpenStores();
        const QString url = server.baseUrl();
        std::vector<Override> overrides{
            preferencesProvider.overrideWithValue(
                toursDone ? std::shared_ptr<PreferenceStore>(std::make_shared<ToursDonePreferences>(prefs))
                          : std::shared_ptr<PreferenceStore>(prefs)),
            secureStoreProvider.overrideWithValue(secure),
            serverUrlProvider.overrideWithValue(url),
            localGroupsProvider.overrideWithValue(groups),
        };
        for (Override& o : extra)
            overrides.push_back(std::move(o));
        container = std::make_unique<ProviderContainer>(std::move(overrides));
    }
    ~SessionFixture() {
        container.reset();
        LocalChamas::forgetOpenStores();
    }

    AuthController& auth() { return container->notifier(authControllerProvider); }
    AuthState state() { return container->read(authControllerProvider); }
    const SignedIn* signedIn() {
        m_lastState = state();
        return m_lastState->signedIn();
    }
    std::optional<QString> signedOutMessage() {
        m_lastState = state();
        const SignedOut* out = m_lastState->signedOut();
        return out ? out->message : std::nullopt;
    }
    // Reads the controller and waits for its restore to end.
    bool restored() {
        state();
        return waitUntil([this] { return !state().isRestoring(); });
    }
    // Lets scheduled work (the core connection's load) run.
    static void settle() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    std::optional<QString> stored(const QString& key) const {
        const auto& entries = secure->entries();
        const auto it = entries.find(key);
        return it == entries.end() ? std::nullopt : std::optional<QString>(it->second);
    }
    std::optional<Session> storedSession() {
        return await(container->read(sessionStorageProvider)->read()).value.value_or(std::nullopt);
    }
    void storeSession(const Session& session) {
        await(container->read(sessionStorageProvider)->write(session));
    }
    AppSettings settings() { return container->read(appSettingsProvider); }
    std::optional<CoreConnection> connection() { return container->read(coreConnectionProvider); }

    // Gives a registered test group's login a password, as a earlier linking would have.
    void setLocalPassword(const QString& tenant, const QString& userName, const QString& password) {
        LocalChamas::setPassword(*groups->store(tenant), userName, password);
    }
    bool localPasswordIs(const QString& tenant, const QString& login, const QString& password) {
        try {
            LocalChamas::authenticate(*groups->store(tenant), login, password);
            return true;
        } catch (const ApiException&) {
            return false;
        }
    }

    TempDataDir dataDir;
    FakeApiServer server;
    std::shared_ptr<MemoryPreferenceStore> prefs;
    std::shared_ptr<RecordingSecureStore> secure;
    std::shared_ptr<TestGroups> groups;
    std::unique_ptr<ProviderContainer> container;

private:
    std::optional<AuthState> m_lastState;
};

} // namespace vorimo::test
