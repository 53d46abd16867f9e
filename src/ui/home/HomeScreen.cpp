#include "ui/home/HomeScreen.h"

#include "session/auth/SessionProviders.h"
#include "ui/home/MyHomeScreen.h"
#include "ui/home/OfficerDashboard.h"
#include "ui/state/ViewRef.h"

#include <QVBoxLayout>

namespace vorimo {

HomeScreen::HomeScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : QWidget(parent)
    , m_container(&container)
    , m_router(&router) {
    setObjectName(QStringLiteral("homeScreen"));
    // The page background of the theme: the pages above it are transparent.
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_current = new QWidget(this);
    layout->addWidget(m_current);

    const auto choose = [this] {
        showMode(!m_signedIn ? Mode::Nobody : m_officer ? Mode::Officer : Mode::Member);
    };
    m_ref = new ViewRef(container, this);
    // Both known before the first choice: an officer's home never builds the member home first.
    m_signedIn = m_ref->read(meProvider).has_value();
    m_officer = m_ref->read(isOfficerProvider);
    m_ref->watch(meProvider, [this, choose](const std::optional<Me>& me) {
        m_signedIn = me.has_value();
        choose();
    });
    m_ref->watch(isOfficerProvider, [this, choose](bool officer) {
        m_officer = officer;
        choose();
    });
}

OfficerDashboard* HomeScreen::dashboard() const {
    return qobject_cast<OfficerDashboard*>(m_current);
}

MyHomeScreen* HomeScreen::memberHome() const {
    return qobject_cast<MyHomeScreen*>(m_current);
}

void HomeScreen::showMode(Mode mode) {
    if (mode == m_mode)
        return;
    m_mode = mode;
    QWidget* next = nullptr;
    switch (mode) {
    case Mode::Nobody:
        next = new QWidget(this);
        break;
    case Mode::Officer:
        next = new OfficerDashboard(*m_container, *m_router, this);
        break;
    case Mode::Member:
        next = new MyHomeScreen(*m_container, *m_router, this);
        break;
    }
    layout()->replaceWidget(m_current, next);
    // Later, not now: the change may arrive while a control of the old page is handling a click.
    m_current->hide();
    m_current->deleteLater();
    m_current = next;
}

} // namespace vorimo
