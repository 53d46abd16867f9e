/*
 * Hosts the officer's dashboard in an async view and runs the M-Pesa request started from its
 * body. A request loads the pick lists, asks for a member, then opens the payment sheet, as
 * coroutines that may still be suspended when the widget is gone. They are therefore static and
 * hold the dashboard through a QPointer, which is checked again after a wait before anything is
 * shown. One flag keeps a second request from starting meanwhile.
 */
#include "ui/home/OfficerDashboard.h"

#include "data/errors/DescribeError.h"
#include "session/providers/DataProviders.h"
#include "session/reporting/DetachedTask.h"
#include "session/reporting/ErrorReporter.h"
#include "ui/frame/ShowOverlay.h"
#include "ui/frame/ShowToast.h"
#include "ui/home/DashboardBody.h"
#include "ui/home/DashboardSkeleton.h"
#include "ui/home/MemberPickerSheet.h"
#include "ui/sheets/MpesaSheet.h"
#include "ui/state/BusyGuard.h"

#include <QVBoxLayout>

#include <exception>

namespace vorimo {
namespace {

// The dashboard is still there for the user: not gone, and not hidden behind another tab.
bool stillShown(const QPointer<OfficerDashboard>& self) {
    return self && self->isVisible();
}

// The pick lists did not load: the officer hears why, and the failure goes to the error log.
void reportPickFailure(const QPointer<OfficerDashboard>& self, const std::exception_ptr& failure) {
    ErrorReportOptions options;
    options.where = QStringLiteral("OfficerDashboard");
    // The report is started whether or not the dashboard is still shown; only the toast depends on
    // that.
    startDetached(ErrorReporter::report(failure, std::nullopt, options));
    if (stillShown(self))
        showToast(self, describeError(failure), true);
}

} // namespace

OfficerDashboard::OfficerDashboard(ProviderContainer& container, Router& router, QWidget* parent)
    : QWidget(parent)
    , m_container(&container)
    , m_router(&router) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new AsyncView<Dashboard>(
        container, dashboardProvider,
        [this](const Dashboard& dashboard) -> QWidget* {
            return new DashboardBody(*m_container, *m_router, dashboard, [this] { requestMpesa(); });
        },
        new DashboardSkeleton());
    layout->addWidget(m_view);
}

DashboardBody* OfficerDashboard::body() const {
    if (m_view->showing() != AsyncViewBase::Showing::Data)
        return nullptr;
    return qobject_cast<DashboardBody*>(m_view->content());
}

void OfficerDashboard::requestMpesa() {
    if (m_picking)
        return;
    // Set before the task starts, so a second press during any of its waits returns early.
    m_picking = true;
    startDetached(pickAndRequest(QPointer<OfficerDashboard>(this), m_container));
}

QCoro::Task<void> OfficerDashboard::pickAndRequest(QPointer<OfficerDashboard> self,
                                                   ProviderContainer* container) {
    // The guard lives in the coroutine's frame, so the busy state spans both the picker and the
    // request sheet. Its callback uses a raw pointer and may run only while the dashboard exists.
    const BusyGuard idle(self, [dashboard = self.data()] { dashboard->m_picking = false; });
    QCoro::Task<std::optional<MemberOption>> picking = pickMember(self, container);
    std::optional<MemberOption> chosen = co_await std::move(picking);
    // The user may have cancelled, switched tab or closed the page during the wait. Only the
    // member and phone are filled in; the other fields of the start values keep their defaults.
    if (chosen && stillShown(self)) {
        MpesaSheet::Start start;
        start.memberId = chosen->id;
        start.phone = chosen->phone;
        QCoro::Task<void> request = showMpesaSheet(self, *container, start);
        co_await std::move(request);
    }
}

QCoro::Task<std::optional<MemberOption>> OfficerDashboard::pickMember(QPointer<OfficerDashboard> self,
                                                                      ProviderContainer* container) {
    std::optional<MemberOption> chosen;
    std::optional<Lookups> lookups;
    std::exception_ptr failure;
    try {
        QCoro::Task<Lookups> loading = container->future(lookupsProvider);
        Lookups loaded = co_await std::move(loading);
        lookups = std::move(loaded);
    } catch (...) {
        // A failed load leaves the lookups empty, so after the report the picker is skipped and
        // the caller receives no member, just as after a cancel.
        failure = std::current_exception();
    }
    if (failure)
        reportPickFailure(self, failure);
    if (lookups && stillShown(self)) {
        auto* sheet = new MemberPickerSheet(lookups->members);
        QCoro::Task<std::optional<MemberOption>> asking = showSheet<MemberOption>(self, sheet);
        std::optional<MemberOption> answer = co_await std::move(asking);
        chosen = std::move(answer);
    }
    co_return chosen;
}

} // namespace vorimo
