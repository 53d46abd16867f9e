#include "ui/documents/OpenDocument.h"

#include "ui/documents/DocumentViewerScreen.h"
#include "ui/shell/RouterProvider.h"

namespace vorimo {

QCoro::Task<void> openDocument(QWidget* /*context*/, ProviderContainer& container, GroupDocument document) {
    std::shared_ptr<Router> router = container.read(routerProvider);
    QCoro::Task<> pushed = router->pushPage(new DocumentViewerScreen(container, document));
    co_await std::move(pushed);
}

} // namespace vorimo
