#include "session/auth/LocalGroups.h"

#include "data/groups/LocalChamas.h"

namespace vorimo {

const Provider<std::shared_ptr<const LocalGroups>> localGroupsProvider(
    [](Ref&) -> std::shared_ptr<const LocalGroups> { return std::make_shared<const LocalGroups>(); });

bool LocalGroups::isKnown(const QString& tenant) const {
    return LocalChamas::isKnown(tenant);
}

std::optional<QString> LocalGroups::tenantOf(const QString& login) const {
    // Asks isKnown rather than LocalChamas, so a register put in place for tests is the one read.
    const std::optional<QString> tenant = LocalChamas::groupPart(login);
    if (!tenant || !isKnown(*tenant))
        return std::nullopt;
    return tenant;
}

QCoro::Task<std::shared_ptr<ChamaStore>> LocalGroups::open(QString tenant) const {
    co_return co_await LocalChamas::open(std::move(tenant));
}

} // namespace vorimo
