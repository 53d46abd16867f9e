#pragma once

#include "data/models/MySummary.h"
#include "session/state/ProviderContainer.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QStackedWidget;

namespace vorimo {

class Button;
class PillTabs;
class Router;
class TabController;
class TopBar;
class ViewRef;
template <class T> class AsyncView;

// The member's own money in three tabs: savings, loans with applications, and fines with
// merry-go-round turns. The tab bar stays while the summary loads or fails; each tab shows the
// summary's loading, error and data on its own.
class MyMoney final : public QWidget {
    Q_OBJECT

public:
    MyMoney(ProviderContainer& container, Router* router, const std::optional<QString>& tab,
            QWidget* parent = nullptr);

    // "Apply for a loan · up to KES 5,000"; "Apply for a loan" alone without a limit.
    static QString applyLabel(const std::optional<double>& limit, const QString& limitText);
    // "2 contributions": the paid entries only.
    static QString contributionNote(const QList<Contribution>& contributions);
    // "1 turn", "0 turns".
    static QString turnsNote(qint64 turns);

    TabController* tabs() const { return m_tabs; }
    PillTabs* tabBar() const { return m_tabBar; }
    TopBar* topBar() const { return m_topBar; }
    // The three tab pages, each over the member's summary.
    QList<AsyncView<MySummary>*> pages() const { return m_pages; }

    // The loan application sheet with the member's limit; one at a time.
    void openApplication(std::optional<double> limit);
    void followMembership();

private:
    QWidget* savings(const MySummary& summary);
    QWidget* loans(const MySummary& summary);
    QWidget* other(const MySummary& summary);

    ProviderContainer& m_container;
    QPointer<Router> m_router;
    ViewRef* m_ref = nullptr;
    TabController* m_tabs = nullptr;
    TopBar* m_topBar = nullptr;
    PillTabs* m_tabBar = nullptr;
    QStackedWidget* m_stack = nullptr;
    QList<AsyncView<MySummary>*> m_pages;
    bool m_opening = false;
    QPointer<Button> m_apply; // on the loans page
};

} // namespace vorimo
