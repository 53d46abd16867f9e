#include "ui/routing/PageContext.h"

#include <QObject>
#include <QWidget>

namespace vorimo {
namespace {

// Held as a direct child of the page, so it goes with it.
class PageCloseHook final : public QObject {
public:
    PageCloseHook(std::function<void()> close, QObject* parent)
        : QObject(parent)
        , m_close(std::move(close)) {}

    void run() const {
        if (m_close)
            m_close();
    }

private:
    std::function<void()> m_close;
};

} // namespace

void setPageCloser(QWidget* page, std::function<void()> close) {
    if (!page)
        return;
    delete page->findChild<PageCloseHook*>(QString(), Qt::FindDirectChildrenOnly);
    new PageCloseHook(std::move(close), page);
}

bool closeOwnPage(QWidget* context) {
    for (QWidget* w = context; w; w = w->parentWidget()) {
        if (const auto* hook = w->findChild<PageCloseHook*>(QString(), Qt::FindDirectChildrenOnly)) {
            hook->run();
            return true;
        }
    }
    return false;
}

} // namespace vorimo
