#include "ui/documents/OpenDocument.h"

#include "ui/documents/DocumentViewerScreen.h"
#include "ui/routing/RouterProvider.h"

namespace vorimo {

QCoro::Task<void> openDocument(QWidget* /*context*/, ProviderContainer& container, GroupDocument document) {
    std::shared_ptr<Router> router = container.read(routerProvider);
    // Without a transition: under X11 a page whose first frames are drawn through a graphics
    // effect keeps the picture of the page below in its scroll areas until it is resized.
    QCoro::Task<> pushed = router->pushPage(new DocumentViewerScreen(container, document), PageKind::Instant);
    co_await std::move(pushed);
}

} // namespace vorimo
