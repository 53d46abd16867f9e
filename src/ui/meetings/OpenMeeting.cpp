#include "ui/meetings/OpenMeeting.h"

#include "ui/meetings/MeetingDetailScreen.h"
#include "ui/shell/RouterProvider.h"

namespace vorimo {

QCoro::Task<void> openMeeting(QWidget* /*context*/, ProviderContainer& container, qint64 meetingId) {
    std::shared_ptr<Router> router = container.read(routerProvider);
    QCoro::Task<> pushed = router->pushPage(new MeetingDetailScreen(container, meetingId));
    co_await std::move(pushed);
}

} // namespace vorimo
