#include "ui/meetings/OpenMeeting.h"

#include "ui/meetings/MeetingDetailScreen.h"
#include "ui/routing/RouterProvider.h"

namespace vorimo {

QCoro::Task<void> openMeeting(QWidget* /*context*/, ProviderContainer& container, qint64 meetingId) {
    std::shared_ptr<Router> router = container.read(routerProvider);
    // Without a transition: under X11 a page whose first frames are drawn through a graphics
    // effect keeps the picture of the page below in its scroll areas until it is resized.
    QCoro::Task<> pushed = router->pushPage(new MeetingDetailScreen(container, meetingId), PageKind::Instant);
    co_await std::move(pushed);
}

} // namespace vorimo
