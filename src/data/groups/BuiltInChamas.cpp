/*
 * Keeps a fixed register of groups and answers look-ups on it by tenant id in any letter case. The
 * demo password is the one value here that can change while the program runs: adminPassword reads
 * it at each call, so it gives out whatever was set last.
 */
#include "data/groups/BuiltInChamas.h"

namespace vorimo {
namespace {
QString& demoPasswordSetting() {
    static QString value = BuiltInChamas::kDefaultDemoPassword;
    return value;
}
} // namespace

const QList<BuiltInChama>& BuiltInChamas::all() {
    static const QList<BuiltInChama> chamas{
        {kDemoTenant,
         QStringLiteral("Dazida Rorider Odavi (demo)"),
         {{"M001", {"chairperson"}}, {"M003", {"secretary"}}}},
    };
    return chamas;
}

// The pointer leads into the static list, so callers may keep it. Only the wanted id is
// lower-cased, so a new entry must be registered in lower case to be found.
const BuiltInChama* BuiltInChamas::find(const QString& tenant) {
    const QString wanted = tenant.toLower();
    for (const BuiltInChama& chama : all())
        if (chama.tenant == wanted)
            return &chama;
    return nullptr;
}

bool BuiltInChamas::isDemo(const QString& tenant) {
    return tenant.toLower() == kDemoTenant;
}

QString BuiltInChamas::demoPassword() {
    return demoPasswordSetting();
}

void BuiltInChamas::setDemoPassword(const QString& password) {
    demoPasswordSetting() = password;
}

QString BuiltInChamas::adminPassword(const QString& tenant) {
    // Only the demo group is registered, and its administrator uses the demo password.
    return isDemo(tenant) ? demoPassword() : QString();
}

QStringList BuiltInChamas::memberRoles(const QString& tenant, const QString& memberNumber) {
    const BuiltInChama* chama = find(tenant);
    return chama ? chama->memberRoles.value(memberNumber.trimmed().toUpper()) : QStringList();
}

} // namespace vorimo
