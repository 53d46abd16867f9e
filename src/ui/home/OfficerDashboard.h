#pragma once

#include "data/models/Dashboard.h"
#include "data/models/Lookups.h"
#include "session/state/ProviderContainer.h"
#include "ui/blocks/AsyncView.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace vorimo {

class DashboardBody;
class Router;

// The officer's page of the home tab: the dashboard as it loads (its own placeholder first),
// kept on screen while it reloads, the error view with a retry when a load fails. It also runs
// the "M-Pesa\nrequest" action: the member picker, then the request sheet for that member.
class OfficerDashboard final : public QWidget {
    Q_OBJECT

public:
    OfficerDashboard(ProviderContainer& container, Router& router, QWidget* parent = nullptr);

    AsyncView<Dashboard>* view() const { return m_view; }
    // The page shown now; null while loading or failed.
    DashboardBody* body() const;

    // Asks which member the request goes to and opens the M-Pesa request sheet for them; a second
    // ask while one runs is ignored.
    void requestMpesa();
    bool isPicking() const { return m_picking; }

private:
    static QCoro::Task<void> pickAndRequest(QPointer<OfficerDashboard> self, ProviderContainer* container);
    static QCoro::Task<std::optional<MemberOption>> pickMember(QPointer<OfficerDashboard> self,
                                                               ProviderContainer* container);

    ProviderContainer* m_container;
    Router* m_router;
    AsyncView<Dashboard>* m_view = nullptr;
    bool m_picking = false;
};

} // namespace vorimo
