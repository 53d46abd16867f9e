#pragma once

#include "session/settings/AppSettings.h"
#include "session/settings/PreferenceStore.h"
#include "session/state/ProviderContainer.h"

#include <QCoroTask>

#include <memory>

namespace vorimo {

// Serves the settings kept in the preference store (preferencesProvider) as one AppSettings.
// Each setter first writes the store, then replaces the state; a failed write reaches the
// caller and leaves the state as it was.
class AppSettingsController final : public Notifier<AppSettings> {
public:
    AppSettings build() override;

    QCoro::Task<> setThemeMode(ThemeMode mode);
    QCoro::Task<> setLastUserName(QString userName);
    QCoro::Task<> setLocalTenant(QString tenant); // stored as given
    QCoro::Task<> setAutoSync(bool value);
    // Adds the group (lower-cased) to the known groups once and makes it the local group.
    QCoro::Task<> rememberChama(QString tenant);

private:
    std::shared_ptr<PreferenceStore> store() const;
};

extern const NotifierProvider<AppSettingsController> appSettingsProvider;

// The preference keys of the settings.
namespace PreferenceKey {
inline constexpr char kThemeMode[] = "theme_mode";
inline constexpr char kLastUserName[] = "last_user_name";
inline constexpr char kLocalTenant[] = "local_tenant";
inline constexpr char kKnownChamas[] = "known_chamas";
inline constexpr char kAutoSync[] = "auto_sync";
// The demo group's password; absent or empty: the built-in default.
inline constexpr char kDemoPassword[] = "demo_password";
} // namespace PreferenceKey

// The group a local sign-in opens when none was chosen: the built-in demo group.
inline constexpr char kDefaultLocalTenant[] = "demo.chama";

} // namespace vorimo
