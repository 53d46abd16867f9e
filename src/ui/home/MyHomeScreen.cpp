/*
 * Shows the signed-in member's summary through an async view that fills the whole widget and
 * builds a new page from the data.
 */
#include "ui/home/MyHomeScreen.h"

#include "session/providers/DataProviders.h"
#include "ui/home/MyHomeBody.h"

#include <QVBoxLayout>

namespace vorimo {

MyHomeScreen::MyHomeScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The builder copies these pointers, so the container and the router must outlive its last
    // call.
    ProviderContainer* c = &container;
    Router* r = &router;
    m_view =
        new AsyncView<MySummary>(container, mySummaryProvider, [c, r](const MySummary& summary) -> QWidget* {
            return new MyHomeBody(*c, *r, summary);
        });
    layout->addWidget(m_view);
}

MyHomeBody* MyHomeScreen::body() const {
    if (m_view->showing() != AsyncViewBase::Showing::Data)
        return nullptr;
    return qobject_cast<MyHomeBody*>(m_view->content());
}

} // namespace vorimo
