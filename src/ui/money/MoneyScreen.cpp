/*
 * Hosts one of two faces, picked by the officer role and opened at the route's tab. A change of
 * either goes through rebuild(), which replaces the face whole.
 */
#include "ui/money/MoneyScreen.h"

#include "session/auth/SessionProviders.h"
#include "ui/money/MyMoney.h"
#include "ui/money/OfficerMoney.h"
#include "ui/routing/Router.h"
#include "ui/state/ViewRef.h"

#include <QVBoxLayout>

namespace vorimo {

MoneyScreen::MoneyScreen(ProviderContainer& container, Router* router, const std::optional<QString>& tab,
                         QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(router)
    , m_tab(tab) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_ref = new ViewRef(container, this);
    // Set before rebuild(), which chooses the face by it.
    m_officer = m_ref->read(isOfficerProvider);
    rebuild();
    m_ref->listen(isOfficerProvider, [this](bool, bool officer) {
        if (officer == m_officer)
            return;
        m_officer = officer;
        rebuild();
    });
}

void MoneyScreen::setRouteTab(const std::optional<QString>& tab) {
    if (tab == m_tab)
        return;
    m_tab = tab;
    rebuild();
}

// Uses the last route tab, so after a role change the new face opens there and not at a tab the
// user picked since.
void MoneyScreen::rebuild() {
    if (m_face) {
        m_face->hide();
        m_face->deleteLater();
    }
    if (m_officer)
        m_face = new OfficerMoney(m_container, m_router, m_tab);
    else
        m_face = new MyMoney(m_container, m_router, m_tab);
    layout()->addWidget(m_face);
}

} // namespace vorimo
