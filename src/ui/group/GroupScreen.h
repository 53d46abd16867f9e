#pragma once

#include "session/state/ProviderContainer.h"
#include "ui/routing/RouteTabTarget.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QStackedWidget;

namespace vorimo {

class PillTabs;
class TabButton;
class TabController;
class TopBar;
class ViewRef;

// The screen of the "/group" branch: the group's meetings, welfare claims and documents in three
// tabs under a pill tab bar, with the button that adds a record of the selected tab's kind. The
// welfare tab shows every claim to officers and the user's own claims to everybody else,
// following isOfficerProvider. A tab's view is built when the tab is first selected.
class GroupScreen final : public QWidget, public RouteTabTarget {
    Q_OBJECT

public:
    enum Tab { Meetings = 0, Welfare = 1, Documents = 2 };

    GroupScreen(ProviderContainer& container, const std::optional<QString>& tab, QWidget* parent = nullptr);

    // The tab a "tab" value opens: "meetings", "welfare" or "documents", matched exactly;
    // anything else (none and "" included) opens Meetings.
    static int tabOf(const std::optional<QString>& tab);

    // A link with another "tab" value than the last one selects that value's tab.
    void setRouteTab(const std::optional<QString>& tab) override;

    TabController* tabs() const { return m_tabs; }
    TabButton* tabButton() const { return m_button; }
    // The tab's view; an empty placeholder until the tab is first selected.
    QWidget* tabView(int tab) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showTab(int tab);
    QWidget* buildTab(int tab);
    void placeTab(int tab, QWidget* view);
    void setWelfareView(bool officer);
    void placeButton();

    ProviderContainer& m_container;
    ViewRef* m_ref = nullptr;
    TopBar* m_topBar = nullptr;
    PillTabs* m_tabBar = nullptr;
    TabController* m_tabs = nullptr;
    QStackedWidget* m_stack = nullptr;
    QPointer<QWidget> m_welfare;
    bool m_built[3] = {false, false, false};
    std::optional<bool> m_officerView;
    TabButton* m_button = nullptr;
};

} // namespace vorimo
