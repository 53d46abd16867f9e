#pragma once

#include "session/state/ProviderContainer.h"
#include "ui/shell/ShellTabs.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QBoxLayout;

namespace vorimo {

class NavDestination;
class NavigationShell;
class Router;

// The frame around the signed-in user's five main screens: the tabs the user may see (by role
// and permission, followed live), laid out as a bottom bar below 840 logical pixels of window
// width and as a side rail with the logo from there on. Switching layouts keeps the branches and
// their state. A tap gives a selection click, then goes to the tab's branch; a tap on the current
// tab returns it to its path without a query.
class AppShell final : public QWidget {
    Q_OBJECT

public:
    AppShell(ProviderContainer& container, Router& router, NavigationShell* shell, QWidget* parent = nullptr);

    const QList<NavTab>& tabs() const { return m_tabs; }
    int selectedPosition() const;
    bool isRail() const { return m_rail; }
    // The bottom bar: the tour's spotlight box ("nav-bar"). The rail carries no key.
    QWidget* navBar() const { return m_bar; }
    // One step per visible tab, keyed to the bar in the bar layout and to nothing in the rail.
    QList<TourStep> tourSteps() const;
    // The destinations of the layout in use, in tab order.
    QList<NavDestination*> destinations() const;

    void tapTab(int position);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void rebuildTabs();
    void updateSelection();
    void updateLayout();
    void fill(QBoxLayout* row, QList<NavDestination*>& into, QWidget* parent);
    int windowWidth() const;

    ProviderContainer& m_container;
    Router& m_router;
    QPointer<NavigationShell> m_shell;
    QList<NavTab> m_tabs;
    bool m_officer = false;
    bool m_rail = false;

    QWidget* m_railPanel = nullptr;
    QBoxLayout* m_railItems = nullptr;
    QWidget* m_divider = nullptr;
    QWidget* m_bar = nullptr;
    QBoxLayout* m_barItems = nullptr;
    QList<NavDestination*> m_barDestinations;
    QList<NavDestination*> m_railDestinations;

    Subscription m_officerSubscription;
    Subscription m_permissionsSubscription;
};

} // namespace vorimo
