#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace vorimo {

// One group that a device may keep in a database of its own.
struct BuiltInChama {
    QString tenant;      // lower-case, as the server knows it
    QString displayName; // used when the seed file names none
    // Member number (upper-case) to the officer roles its login gets besides "member".
    QHash<QString, QStringList> memberRoles;
};

// The register of built-in groups, fixed when the program is built. It holds the demo group
// only: a compiled-in administrator password for a real group would open that group's local
// copy to anyone who reads the binary.
class BuiltInChamas final {
public:
    static inline const QString kDemoTenant = QStringLiteral("demo.chama");
    static inline const QString kDefaultDemoPassword = QStringLiteral("Zivko4713");

    static const QList<BuiltInChama>& all();
    // The entry of a tenant id in any letter case, or nullptr.
    static const BuiltInChama* find(const QString& tenant);
    static bool isDemo(const QString& tenant);

    // The password of the demo group's built-in logins and of the sign-in screen's demo buttons.
    // A setting: the session layer sets it from the preferences ("demo_password") when it reads
    // them; the default is built in. Seeding gives the demo group's logins the value of the day.
    static QString demoPassword();
    static void setDemoPassword(const QString& password);

    // The administrator password of a registered group; empty for any other tenant.
    static QString adminPassword(const QString& tenant);
    // The officer roles a member's login gets in a group (member number in any case).
    static QStringList memberRoles(const QString& tenant, const QString& memberNumber);
};

} // namespace vorimo
