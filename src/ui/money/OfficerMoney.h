#pragma once

#include "session/state/ProviderContainer.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <optional>

class QStackedWidget;

namespace vorimo {

class Button;
class PillTabs;
class Router;
class TabController;
class TopBar;
class ViewRef;

// The officer's money: the group's savings, loans, merry-go-round and loan applications in four
// tabs, with a floating button that belongs to the tab on screen ("Record savings" on Savings
// with "canRecordContributions", "Apply for a loan" on Applications for an officer who is also a
// member). The Savings and Loans pages are made anew each time they are shown, so their filters
// start again; the other two are kept. In the Tab order the button comes right after the tabs,
// before the page, however and whenever the page was built.
class OfficerMoney final : public QWidget {
    Q_OBJECT

public:
    enum class Fab { None, RecordSavings, ApplyForLoan };

    OfficerMoney(ProviderContainer& container, Router* router, const std::optional<QString>& tab,
                 QWidget* parent = nullptr);

    // The floating button of a tab for these rights.
    static Fab fabFor(int tab, bool canRecordContributions, bool isMember);

    TabController* tabs() const { return m_tabs; }
    PillTabs* tabBar() const { return m_tabBar; }
    TopBar* topBar() const { return m_topBar; }
    // The page of a tab; null until it was first shown.
    QWidget* page(int tab) const;
    // Null while the tab has none.
    Button* fab() const;
    Fab fabKind() const { return m_fabKind; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showTab(int index);
    QWidget* makePage(int index);
    void updateFab();
    void placeFab();
    void chainFab();
    void pressFab();
    QCoro::Task<void> openSheet(Fab kind);

    ProviderContainer& m_container;
    QPointer<Router> m_router;
    ViewRef* m_ref = nullptr;
    TabController* m_tabs = nullptr;
    QWidget* m_head = nullptr;
    TopBar* m_topBar = nullptr;
    PillTabs* m_tabBar = nullptr;
    QStackedWidget* m_stack = nullptr;
    std::array<QWidget*, 4> m_slots{};
    std::array<QPointer<QWidget>, 4> m_pages{};
    Button* m_fab = nullptr;
    Fab m_fabKind = Fab::None;
    bool m_opening = false;
};

} // namespace vorimo
