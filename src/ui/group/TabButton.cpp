/*
 * Keeps a floating button in step with the selected tab, the permissions and the signed-in user. A
 * change in one of the three goes through refresh, which works out label, icon and visibility anew
 * from the stored copies. A press starts a coroutine that opens the sheet for the tab selected at
 * that moment, and m_busy turns further presses away while it runs.
 */
#include "ui/group/TabButton.h"

#include "session/auth/SessionProviders.h"
#include "session/reporting/DetachedTask.h"
#include "ui/blocks/TabController.h"
#include "ui/group/GroupScreen.h"
#include "ui/sheets/DocumentSheet.h"
#include "ui/sheets/MeetingSheet.h"
#include "ui/sheets/WelfareSheet.h"
#include "ui/state/BusyGuard.h"
#include "ui/state/ViewRef.h"

namespace vorimo {
namespace {

// The context is tested before it is used, as the button may have been destroyed by then. A tab
// without a sheet falls through and the task simply completes.
QCoro::Task<void> openFor(int tab, QPointer<QWidget> context, ProviderContainer* container) {
    if (!context)
        co_return;
    if (tab == GroupScreen::Meetings) {
        QCoro::Task<void> shown = showMeetingSheet(context, *container);
        co_await std::move(shown);
    } else if (tab == GroupScreen::Welfare) {
        QCoro::Task<void> shown = showWelfareClaimSheet(context, *container);
        co_await std::move(shown);
    } else if (tab == GroupScreen::Documents) {
        QCoro::Task<void> shown = showDocumentSheet(context, *container);
        co_await std::move(shown);
    }
}

} // namespace

TabButton::Action TabButton::actionFor(int tab, const Permissions& permissions, const std::optional<Me>& me) {
    switch (tab) {
    case GroupScreen::Meetings:
        return {QStringLiteral("New meeting"), Icon::named("event"), permissions.canManageMeetings()};
    case GroupScreen::Welfare:
        return {QStringLiteral("New claim"), Icon::named("add"), me.has_value() && me->isMember};
    case GroupScreen::Documents:
        return {QStringLiteral("New document"), Icon::named("upload_file"), permissions.canManageDocuments()};
    // Another tab gets a default Action, whose shown is false.
    default:
        return {};
    }
}

TabButton::TabButton(ProviderContainer& container, TabController* tabs, QWidget* parent)
    : ExtendedFab(parent)
    , m_container(container)
    , m_tabs(tabs) {
    m_ref = new ViewRef(container, this);
    m_ref->watch(permissionsProvider, [this](const Permissions& p) {
        m_permissions = p;
        refresh(true);
    });
    m_ref->watch(meProvider, [this](const std::optional<Me>& me) {
        m_me = me;
        refresh(true);
    });
    if (m_tabs)
        connect(m_tabs, &TabController::currentChanged, this, [this] { refresh(true); });
    connect(this, &ExtendedFab::triggered, this, &TabButton::press);
    // The first state is set without animation; later changes animate.
    refresh(false);
}

void TabButton::refresh(bool animate) {
    // Without a controller the button acts as for tab 0.
    const int tab = m_tabs ? m_tabs->currentIndex() : 0;
    const Action action = actionFor(tab, m_permissions, m_me);
    setAction(action.label, action.icon, action.shown, animate);
}

void TabButton::press() {
    if (m_busy || !m_tabs)
        return;
    m_busy = true;
    // The lambda captures nothing, on purpose: its object dies when press returns, while a
    // coroutine's parameters are copied into its frame and last until it ends. The guard is a
    // local of that frame, so it stays alive for as long as the sheet's task is awaited.
    auto run = [](QPointer<TabButton> button, int tab, ProviderContainer* container) -> QCoro::Task<void> {
        const BusyGuard idle(button, [pressed = button.data()] { pressed->m_busy = false; });
        QCoro::Task<void> opened = openFor(tab, button.data(), container);
        co_await std::move(opened);
    };
    startDetached(run(QPointer<TabButton>(this), m_tabs->currentIndex(), &m_container));
}

} // namespace vorimo
