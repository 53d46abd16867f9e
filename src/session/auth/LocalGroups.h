#pragma once

#include "data/store/ChamaStore.h"
#include "session/state/ProviderContainer.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace vorimo {

// The groups the device may keep, as sign-in sees them: which groups are registered and how a
// group's store is opened. The program uses LocalChamas and its built-in register; tests put a
// register with a further group in its place, since the built-in one holds only the demo group.
class LocalGroups {
public:
    virtual ~LocalGroups() = default;

    // The tenant, in any letter case, is a registered group.
    virtual bool isKnown(const QString& tenant) const;
    // The registered group named after a login's last "@" (lower-cased), or none: also for a
    // login without "@" or one that begins with it.
    std::optional<QString> tenantOf(const QString& login) const;
    // The group's store, opened once per process; a group outside the register fails with
    // ApiException 404.
    virtual QCoro::Task<std::shared_ptr<ChamaStore>> open(QString tenant) const;
};

extern const Provider<std::shared_ptr<const LocalGroups>> localGroupsProvider;

} // namespace vorimo
