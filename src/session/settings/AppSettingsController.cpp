/*
 * Keeps the app's settings as observable state backed by the preference store. build() reads the
 * stored values and fills the gaps with defaults; each setter then writes the store first and
 * publishes a changed copy of the state second. rememberChama ends in setLocalTenant, so it can
 * publish twice.
 */
#include "session/settings/AppSettingsController.h"

#include "session/settings/PreferencesProvider.h"
#include "session/settings/ServerUrl.h"

#include "data/groups/BuiltInChamas.h"

namespace vorimo {

const NotifierProvider<AppSettingsController> appSettingsProvider;

namespace {
QString key(const char* name) {
    return QString::fromLatin1(name);
}
} // namespace

AppSettings AppSettingsController::build() {
    const auto prefs = ref().watch(preferencesProvider);
    AppSettings settings;
    // The server URL comes from the built-in default and not from the store, so a rebuild always
    // gives the same source.
    settings.serverUrl = normalizeServerUrl(defaultServerUrl());
    settings.themeMode = themeModeFromName(prefs->string(key(PreferenceKey::kThemeMode)).value_or(QString()));
    settings.lastUserName = prefs->string(key(PreferenceKey::kLastUserName));
    settings.localTenant =
        prefs->string(key(PreferenceKey::kLocalTenant)).value_or(QString::fromLatin1(kDefaultLocalTenant));
    settings.knownChamas = prefs->stringList(key(PreferenceKey::kKnownChamas)).value_or(QStringList());
    settings.autoSync = prefs->boolean(key(PreferenceKey::kAutoSync)).value_or(true);
    // The demo password is read where the rest of the preferences are, before any sign-in seeds
    // or opens the demo group.
    const QString demoPassword = prefs->string(key(PreferenceKey::kDemoPassword)).value_or(QString());
    // An empty stored password counts as none. This sets state outside the settings value, each
    // time build() runs.
    BuiltInChamas::setDemoPassword(demoPassword.isEmpty() ? BuiltInChamas::kDefaultDemoPassword
                                                          : demoPassword);
    return settings;
}

std::shared_ptr<PreferenceStore> AppSettingsController::store() const {
    return ref().read(preferencesProvider);
}

QCoro::Task<> AppSettingsController::setThemeMode(ThemeMode mode) {
    store()->setString(key(PreferenceKey::kThemeMode), themeModeName(mode));
    setState(state().copyWith({.themeMode = mode}));
    co_return;
}

QCoro::Task<> AppSettingsController::setLastUserName(QString userName) {
    // The store must get the name before the next line moves it away.
    store()->setString(key(PreferenceKey::kLastUserName), userName);
    setState(state().copyWith({.lastUserName = std::move(userName)}));
    co_return;
}

QCoro::Task<> AppSettingsController::setLocalTenant(QString tenant) {
    store()->setString(key(PreferenceKey::kLocalTenant), tenant);
    setState(state().copyWith({.localTenant = std::move(tenant)}));
    co_return;
}

QCoro::Task<> AppSettingsController::setAutoSync(bool value) {
    store()->setBool(key(PreferenceKey::kAutoSync), value);
    setState(state().copyWith({.autoSync = value}));
    co_return;
}

QCoro::Task<> AppSettingsController::rememberChama(QString tenant) {
    // Lower case keeps the list free of doubles: "Umoja" and "umoja" are one entry.
    const QString id = tenant.toLower();
    const QStringList known = state().knownChamas;
    if (!known.contains(id)) {
        QStringList next = known;
        next.append(id);
        store()->setStringList(key(PreferenceKey::kKnownChamas), next);
        setState(state().copyWith({.knownChamas = next}));
    }
    // Runs for a group already known too, so the group remembered last becomes the local tenant.
    co_await setLocalTenant(id);
}

} // namespace vorimo
