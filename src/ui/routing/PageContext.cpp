#include "ui/routing/PageContext.h"

#include <QObject>
#include <QWidget>

namespace vorimo {
namespace {

const QString kHookName = QStringLiteral("vorimo-page-closer");

// Held as a direct child of the page, so it goes with it; found by its name (it has no meta
// object of its own for findChild to tell it apart by type).
class PageCloseHook final : public QObject {
public:
    PageCloseHook(std::function<void()> close, QObject* parent)
        : QObject(parent)
        , m_close(std::move(close)) {
        setObjectName(kHookName);
    }

    void run() const {
        if (m_close)
            m_close();
    }

private:
    std::function<void()> m_close;
};

PageCloseHook* hookOf(const QWidget* page) {
    return dynamic_cast<PageCloseHook*>(page->findChild<QObject*>(kHookName, Qt::FindDirectChildrenOnly));
}

} // namespace

void setPageCloser(QWidget* page, std::function<void()> close) {
    if (!page)
        return;
    delete hookOf(page);
    new PageCloseHook(std::move(close), page);
}

bool closeOwnPage(QWidget* context) {
    for (QWidget* w = context; w; w = w->parentWidget()) {
        if (const PageCloseHook* hook = hookOf(w)) {
            hook->run();
            return true;
        }
    }
    return false;
}

} // namespace vorimo
