#pragma once

#include "session/state/ProviderContainer.h"

#include <QWidget>

namespace vorimo {

class MyHomeScreen;
class OfficerDashboard;
class Router;
class ViewRef;

// The shell's first tab, "/home": the group's dashboard for an officer, the member's own home
// for anyone else, switching the moment the user's officer standing changes. With nobody signed
// in (the moment after a sign-out) it shows nothing.
class HomeScreen final : public QWidget {
    Q_OBJECT

public:
    HomeScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);

    // Null unless shown.
    OfficerDashboard* dashboard() const;
    MyHomeScreen* memberHome() const;
    QWidget* current() const { return m_current; }

private:
    enum class Mode { Nobody, Officer, Member };

    void showMode(Mode mode);

    ProviderContainer* m_container;
    Router* m_router;
    ViewRef* m_ref = nullptr;
    QWidget* m_current = nullptr;
    Mode m_mode = Mode::Nobody;
    bool m_officer = false;
    bool m_signedIn = false;
};

} // namespace vorimo
