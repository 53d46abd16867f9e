#pragma once

#include "data/models/Member.h"
#include "data/models/Rules.h"
#include "session/state/ProviderContainer.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace vorimo {

// The quick actions under a member's header, in a row: "Record savings" for those who may record
// contributions, an M-Pesa request beside it on the group's server, and "Can borrow" with the
// member's limit, whose toast states the group's rule. refill() follows the user's rights.
class MemberQuickActions final : public QWidget {
    Q_OBJECT

public:
    // The group's rules now, for the limit's toast: the last ones delivered.
    using RulesNow = std::function<std::optional<Rules>()>;

    // The sheets open over `context` (the record's screen, which outlives a reload of the row).
    MemberQuickActions(ProviderContainer& container, const Member& member, QWidget* context, RulesNow rules,
                       QWidget* parent = nullptr);

    // Builds the actions anew for the rights of now.
    void refill();

private:
    ProviderContainer& m_container;
    Member m_member;
    QWidget* m_context;
    RulesNow m_rules;
};

} // namespace vorimo
