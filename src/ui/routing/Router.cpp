#include "ui/routing/Router.h"

#include "session/auth/AuthController.h"
#include "ui/kit/FocusLanding.h"
#include "ui/layout/FocusKeeper.h"
#include "ui/layout/FocusPlace.h"
#include "ui/routing/NavigationShell.h"
#include "ui/routing/NotFoundPage.h"
#include "ui/routing/PageCloser.h"
#include "ui/routing/PageContext.h"
#include "ui/routing/RouteRedirect.h"
#include "ui/routing/RouterLog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QWindow>

#include <qcorosignal.h>

#include <utility>

namespace vorimo {

Router::Router(ProviderContainer& container, QObject* parent)
    : QObject(parent)
    , m_container(container) {
    m_view = new QStackedWidget();
    m_view->setObjectName(QStringLiteral("routerView"));
    // Back keys and the mouse's back button reach the router from anywhere inside its view.
    qApp->installEventFilter(this);
}

Router::~Router() {
    qApp->removeEventFilter(this);
    for (Entry& entry : m_entries)
        if (entry.closer)
            entry.closer->close();
    // The view belongs to the window once placed there; otherwise it is ours.
    if (m_view && !m_view->parent())
        delete m_view;
}

QWidget* Router::view() const {
    return m_view;
}

void Router::setScreen(RouteId route, ScreenBuilder builder) {
    m_screens[route] = std::move(builder);
}

bool Router::hasScreen(RouteId route) const {
    return m_screens.count(route) > 0;
}

void Router::setShellBuilder(ShellBuilder builder) {
    m_shellBuilder = std::move(builder);
}

void Router::setOverlayCloser(std::function<void()> closer) {
    m_overlayCloser = std::move(closer);
}

void Router::start() {
    if (m_started)
        return;
    m_started = true;
    m_authSubscription =
        m_container.listen(authControllerProvider, [this](const AuthState&, const AuthState&) { refresh(); });
    go(QStringLiteral("/splash"));
}

std::optional<QString> Router::redirect(const QString& location) {
    return redirectFor(m_container.read(authControllerProvider), location);
}

void Router::refresh() {
    const QString current = location();
    if (const std::optional<QString> target = redirect(current))
        go(*target);
}

QWidget* Router::buildScreen(const RouteMatch& match) {
    const auto it = m_screens.find(match.route);
    if (it == m_screens.end() || !it->second)
        return new NotFoundPage(match.location);
    QWidget* page = it->second(match);
    return page ? page : new NotFoundPage(match.location);
}

void Router::go(const QString& requested) {
    if (m_overlayCloser)
        m_overlayCloser();
    const QString target = redirect(requested).value_or(requested);
    const RouteMatch match = matchRoute(target);

    if (match.isBranch()) {
        if (m_entries.empty() || !m_entries.front().shell) {
            m_trail.clear();
            closeEntriesFrom(0);
            auto* shell = new NavigationShell([this](const RouteMatch& m) { return buildScreen(m); });
            m_shell = shell;
            Entry entry;
            entry.shell = true;
            entry.page = m_shellBuilder ? m_shellBuilder(shell) : shell;
            // The branch is chosen before the frame first shows, so it never shows an empty shell.
            shell->showLocation(match);
            showEntry(std::move(entry), PageKind::Instant);
        } else {
            const int fromBranch = m_shell->currentBranch();
            const QString fromLocation = m_shell->currentLocation();
            QWidget* fromPage = m_shell->branchPage(fromBranch);
            // Only a move to another branch is a place to come back to; within a branch the
            // screen's own tabs and lists keep the user's place.
            if (!m_goingBack && match.branch() != fromBranch)
                remember(fromBranch, fromLocation, fromPage ? FocusPlace::capture(fromPage) : FocusPlace());
            closeEntriesFrom(1);
            m_shell->showLocation(match);
            m_view->setCurrentWidget(m_entries.front().page);
            landFocus();
        }
        announce();
        return;
    }

    m_trail.clear();
    // The same page again, alone on the stack, stays as it is.
    if (m_entries.size() == 1 && !m_entries.front().shell && m_entries.front().location == target) {
        announce();
        return;
    }
    closeEntriesFrom(0);
    Entry entry;
    entry.location = target;
    entry.page = buildScreen(match);
    showEntry(std::move(entry), pageKindOf(match.route));
    announce();
}

void Router::push(const QString& requested) {
    if (const std::optional<QString> target = redirect(requested)) {
        go(*target);
        return;
    }
    const RouteMatch match = matchRoute(requested);
    if (match.isBranch()) {
        // A branch lives in the shell: pushing one is going there.
        go(requested);
        return;
    }
    Entry entry;
    entry.location = requested;
    entry.page = buildScreen(match);
    showEntry(std::move(entry), pageKindOf(match.route));
    announce();
}

QCoro::Task<> Router::pushPage(QWidget* page, PageKind kind) {
    auto closer = std::make_shared<PageCloser>();
    Entry entry;
    entry.page = page;
    entry.closer = closer;
    // Views inside the page close it through closeOwnPage (a delete that landed, a back arrow).
    QPointer<Router> self(this);
    QPointer<QWidget> own(page);
    setPageCloser(page, [self, own] {
        if (self && own)
            self->closePage(own);
    });
    showEntry(std::move(entry), kind);
    announce();
    co_await qCoro(closer.get(), &PageCloser::closed);
}

bool Router::canPop() const {
    return m_entries.size() > 1;
}

void Router::pop() {
    if (!canPop())
        return;
    // The page closing lets go of the focus without handing it to its neighbours on the way.
    FocusKeeper parked(m_entries.back().page, nullptr);
    closeEntriesFrom(m_entries.size() - 1);
    if (!m_entries.empty() && m_entries.back().page) {
        m_view->setCurrentWidget(m_entries.back().page);
        // Back on a page: the place it was left from, else where a page lands.
        if (!std::exchange(m_entries.back().opener, {}).restore(m_entries.back().page))
            landFocus();
    }
    announce();
}

bool Router::back() {
    if (canPop()) {
        pop();
        return true;
    }
    if (m_trail.empty() || !m_shell || m_entries.empty() || !m_entries.front().shell)
        return false;
    const Trail last = std::move(m_trail.back());
    m_trail.pop_back();
    m_goingBack = true;
    go(last.location);
    m_goingBack = false;
    // Back on the control the user left the branch from (the quick action), when it is there.
    if (m_shell && currentBranch() >= 0)
        last.place.restore(m_shell->branchPage(currentBranch()));
    return true;
}

void Router::remember(int fromBranch, const QString& fromLocation, FocusPlace place) {
    if (fromBranch < 0 || fromLocation.isEmpty())
        return;
    if (!m_trail.empty() && m_trail.back().location == fromLocation)
        m_trail.back().place = std::move(place);
    else
        m_trail.push_back({fromLocation, std::move(place)});
    // A long wander keeps its latest steps only.
    constexpr size_t kLongestTrail = 32;
    if (m_trail.size() > kLongestTrail)
        m_trail.erase(m_trail.begin());
}

void Router::closePage(QWidget* page) {
    for (size_t i = 1; i < m_entries.size(); ++i) {
        if (m_entries[i].page != page)
            continue;
        FocusKeeper parked(page, nullptr);
        closeEntriesFrom(i);
        if (m_entries.back().page) {
            m_view->setCurrentWidget(m_entries.back().page);
            // Back on a page: the place it was left from, else where a page lands.
            if (!std::exchange(m_entries.back().opener, {}).restore(m_entries.back().page))
                landFocus();
        }
        announce();
        return;
    }
}

void Router::goBranch(int branch, bool initialLocation) {
    if (branch < 0 || branch >= kBranchCount)
        return;
    const QString target = initialLocation || !m_shell ? branchPath(branch) : m_shell->location(branch);
    go(target);
}

QString Router::location() const {
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        if (it->shell && m_shell)
            return m_shell->currentLocation();
        if (!it->location.isEmpty())
            return it->location;
    }
    return {};
}

QStringList Router::stack() const {
    QStringList out;
    for (const Entry& entry : m_entries)
        out << (entry.shell && m_shell     ? m_shell->currentLocation()
                : entry.location.isEmpty() ? QStringLiteral("(page)")
                                           : entry.location);
    return out;
}

QWidget* Router::currentPage() const {
    return m_entries.empty() ? nullptr : m_entries.back().page.data();
}

int Router::currentBranch() const {
    return !m_entries.empty() && m_entries.front().shell && m_shell ? m_shell->currentBranch() : -1;
}

void Router::showEntry(Entry entry, PageKind kind) {
    QWidget* page = entry.page;
    // Back comes to the control the page was opened from (the member, the loan), or its
    // counterpart once the page below has reloaded.
    if (!m_entries.empty() && m_entries.back().page)
        m_entries.back().opener = FocusPlace::capture(m_entries.back().page);
    m_entries.push_back(std::move(entry));
    if (!page)
        return;
    m_view->addWidget(page);
    m_view->setCurrentWidget(page);
    // A window that has not been on screen yet has drawn nothing for a page to fade or slide
    // from: the page is its first picture, as the first location's is (at start, when the stored
    // session's check ends before the window first shows, the sign-in page is).
    const QWindow* window = m_view->window()->windowHandle();
    if (!window || !window->isExposed())
        kind = PageKind::Instant;
    playPageEntrance(page, kind);
    landFocus();
}

// Focus moves with the user to the screen shown (its selected tab, else its title, else its first
// control; in the shell, within the current branch), so a screen reader tells where they are.
void Router::landFocus() {
    if (m_entries.empty() || !m_entries.back().page)
        return;
    const Entry& top = m_entries.back();
    QWidget* screen = top.page;
    if (top.shell && m_shell && m_shell->branchPage(m_shell->currentBranch()))
        screen = m_shell->branchPage(m_shell->currentBranch());
    // A screen that names its own first field (its focus proxy) starts there.
    if (screen->focusProxy() || top.page->focusProxy()) {
        top.page->setFocus();
        return;
    }
    // A pushed page shows one record: its heading says whose it is, before any of its tabs.
    if (!top.shell) {
        if (QWidget* heading = FocusLanding::headingIn(screen)) {
            heading->setFocus();
            return;
        }
    }
    if (!FocusLanding::focusIn(screen))
        top.page->setFocus();
}

void Router::closeEntriesFrom(size_t index) {
    while (m_entries.size() > index) {
        Entry entry = std::move(m_entries.back());
        m_entries.pop_back();
        if (entry.shell)
            m_shell.clear();
        if (entry.page) {
            m_view->removeWidget(entry.page);
            entry.page->hide();
            entry.page->deleteLater();
        }
        if (entry.closer)
            entry.closer->close();
    }
}

void Router::announce() {
    const QString current = location();
    qCDebug(lcRouter).noquote() << current;
    emit locationChanged(current);
}

bool Router::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::MouseButtonPress)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !m_view || !(widget == m_view || m_view->isAncestorOf(widget)))
        return false;
    bool backKey = false;
    if (type == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        backKey =
            key->key() == Qt::Key_Back || (key->key() == Qt::Key_Left && key->modifiers() == Qt::AltModifier);
    } else {
        backKey = static_cast<QMouseEvent*>(event)->button() == Qt::BackButton;
    }
    return backKey && back();
}

} // namespace vorimo
