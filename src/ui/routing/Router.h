#pragma once

#include "session/state/ProviderContainer.h"
#include "ui/layout/FocusPlace.h"
#include "ui/routing/NavigationShell.h"
#include "ui/routing/PageKind.h"
#include "ui/routing/RouteMatch.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QStackedWidget;

namespace vorimo {

class PageCloser;

// The application's navigation: locations as text ("/home", "/member/12", "/money?tab=loans"),
// a root stack of pages shown one at a time, and the shell's five branches kept alive with their
// state. Every navigation passes redirectFor first, and each change of the authentication state
// runs it again for the top-most location. Screens register a builder per route; a location
// without one shows NotFoundPage (inside the shell for a branch). Each location shown is logged
// in the debug category "vorimo.router".
class Router final : public QObject {
    Q_OBJECT

public:
    using ScreenBuilder = std::function<QWidget*(const RouteMatch&)>;
    // Wraps the navigation shell in the frame around the branches (the bar or rail).
    using ShellBuilder = std::function<QWidget*(NavigationShell*)>;

    explicit Router(ProviderContainer& container, QObject* parent = nullptr);
    ~Router() override;

    // The widget that shows the root stack; it goes into the window's page area.
    QWidget* view() const;

    void setScreen(RouteId route, ScreenBuilder builder);
    bool hasScreen(RouteId route) const;
    void setShellBuilder(ShellBuilder builder);
    // What go() calls first: closing every sheet and dialog.
    void setOverlayCloser(std::function<void()> closer);

    // Shows the initial location "/splash" (through the redirect) and starts following the
    // authentication state.
    void start();

    // Replaces everything shown by the location; a branch location keeps the shell and switches
    // its branch.
    void go(const QString& location);
    // Opens the location above the current page, so that back returns. A push the redirect
    // changes becomes a go to where the redirect leads.
    void push(const QString& location);
    // Opens a page that has no location above the current one; completes when the page closes,
    // by pop() or because a go replaced it. The router owns the page.
    QCoro::Task<> pushPage(QWidget* page, PageKind kind = PageKind::Default);
    // Back: closes the top page when it was pushed. A page reached by go (the forced password
    // change among them) is never closed this way.
    bool canPop() const;
    void pop();
    // The back keys and the mouse's back button: pop() while a page is pushed, else back to the
    // branch the user came from by a go (Home's "Loan repayment" into Loans: back is Home).
    // False when there is nowhere to go back to.
    bool back();
    // Closes `page` (a pushed page) together with every page above it; nothing for another page.
    void closePage(QWidget* page);
    // Shows the branch at the location it had; with initialLocation at its path without query.
    void goBranch(int branch, bool initialLocation = false);

    // The top-most location (the current branch's for the shell); a page without one is skipped.
    QString location() const;
    // Every entry of the root stack from the bottom: locations, "(page)" for pushPage entries.
    QStringList stack() const;
    QWidget* currentPage() const;
    NavigationShell* navigationShell() const { return m_shell; }
    // -1 while the shell is not the bottom page.
    int currentBranch() const;

signals:
    void locationChanged(const QString& location);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        QString location; // empty for a pushPage entry
        QPointer<QWidget> page;
        std::shared_ptr<PageCloser> closer;
        bool shell = false;
        // Where the focus was when a page was pushed over this one (the row opened).
        FocusPlace opener;
    };

    void refresh();
    std::optional<QString> redirect(const QString& location);
    QWidget* buildScreen(const RouteMatch& match);
    void showEntry(Entry entry, PageKind kind);
    void closeEntriesFrom(size_t index);
    void landFocus();
    void announce();
    // Records where the shell was before a go leaves `fromBranch` for another branch.
    void remember(int fromBranch, const QString& fromLocation, FocusPlace place);

    ProviderContainer& m_container;
    QPointer<QStackedWidget> m_view;
    std::map<RouteId, ScreenBuilder> m_screens;
    ShellBuilder m_shellBuilder;
    std::function<void()> m_overlayCloser;
    std::vector<Entry> m_entries;
    QPointer<NavigationShell> m_shell;
    // The shell's earlier places, oldest first, that back returns to: each branch left by a go,
    // at its location then, with the control the focus was on.
    struct Trail {
        QString location;
        FocusPlace place;
    };
    std::vector<Trail> m_trail;
    bool m_goingBack = false;
    Subscription m_authSubscription;
    bool m_started = false;
};

} // namespace vorimo
