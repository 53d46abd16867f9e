/*
 * Builds the navigation frame and keeps it in step with role, permissions, branch and window
 * width. A change of role or permissions goes through rebuildTabs, which works out m_tabs again
 * and refills both bar and rail; a branch change only moves the selection, and a width change only
 * swaps which of the two is visible. Taps run the other way, from a destination through tapTab to
 * the router.
 */
#include "ui/shell/AppShell.h"

#include "session/auth/SessionProviders.h"
#include "ui/blocks/NavDestination.h"
#include "ui/kit/KitAccessibility.h"
#include "ui/kit/Shadow.h"
#include "ui/platform/HapticsProvider.h"
#include "ui/routing/NavigationShell.h"
#include "ui/routing/Router.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/ThemeSignals.h"
#include "ui/views/AppLogo.h"

#include <QBoxLayout>
#include <QEvent>
#include <QPainter>

namespace vorimo {
namespace {

// A panel filled with the navigation bar's colour.
class NavPanel final : public QWidget {
public:
    explicit NavPanel(QWidget* parent)
        : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::active().navigationBar.background);
    }
};

class VerticalDivider final : public QWidget {
public:
    explicit VerticalDivider(QWidget* parent)
        : QWidget(parent) {
        setFixedWidth(1);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::active().divider.color);
    }
};

// The offset is negative because the bar sits at the bottom and casts its shadow upwards over the
// page. A light theme gives alpha 15 of 255 (0.06 * 255 = 15.3).
void applyBarShadow(QWidget* bar) {
    const bool dark = AppTheme::active().isDark();
    Shadow::apply(bar, QColor(0, 0, 0, qRound(255 * (dark ? 0.30 : 0.06))), QPointF(0, -4), 24);
}

} // namespace

AppShell::AppShell(ProviderContainer& container, Router& router, NavigationShell* shell, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(router)
    , m_shell(shell) {
    setObjectName(QStringLiteral("appShell"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    m_railPanel = new NavPanel(this);
    m_railPanel->setObjectName(QStringLiteral("navRail"));
    m_railPanel->setFixedWidth(96);
    auto* railColumn = new QVBoxLayout(m_railPanel);
    railColumn->setContentsMargins(8, 8, 8, 8);
    railColumn->setSpacing(0);
    railColumn->addWidget(new AppLogo(44, false, m_railPanel), 0, Qt::AlignHCenter);
    railColumn->addSpacing(20);
    // The destinations sit near the top: alignment -0.85 leaves 7.5 % of the free height above.
    railColumn->addStretch(3);
    // The destinations stand in a page-tab list, as a screen's own tabs do: a reader says which
    // is selected and "2 of 5".
    KitAccessibility::markTabList(m_railPanel);
    m_railItems = new QVBoxLayout();
    m_railItems->setSpacing(4);
    railColumn->addLayout(m_railItems);
    // With 400 pixels free, the 3 + 37 = 40 shares put 30 above the destinations and 370 below.
    railColumn->addStretch(37);
    row->addWidget(m_railPanel);

    m_divider = new VerticalDivider(this);
    row->addWidget(m_divider);

    auto* column = new QVBoxLayout();
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The frame owns the shell from here on; m_shell is a QPointer and is tested for null before
    // each use.
    shell->setParent(this);
    column->addWidget(shell, 1);
    m_bar = new NavPanel(this);
    m_bar->setObjectName(QStringLiteral("nav-bar"));
    m_bar->setFixedHeight(qRound(AppTheme::active().navigationBar.height));
    KitAccessibility::markTabList(m_bar);
    m_barItems = new QHBoxLayout(m_bar);
    m_barItems->setContentsMargins(8, 4, 8, 4);
    m_barItems->setSpacing(0);
    column->addWidget(m_bar);
    row->addLayout(column, 1);
    applyBarShadow(m_bar);

    connect(shell, &NavigationShell::branchChanged, this, [this] { updateSelection(); });
    // The shadow's colour is worked out when it is applied, so a new theme needs it applied again;
    // the panels read the theme at each paint.
    connect(&ThemeSignals::instance(), &ThemeSignals::changed, this, [this] {
        applyBarShadow(m_bar);
        update();
    });
    // Both callbacks ignore the values passed in: rebuildTabs reads the two providers itself, so
    // role and permissions are combined afresh whichever one changed.
    m_officerSubscription = m_container.listen(isOfficerProvider, [this](bool, bool) { rebuildTabs(); });
    m_permissionsSubscription = m_container.listen(
        permissionsProvider, [this](const Permissions&, const Permissions&) { rebuildTabs(); });
    rebuildTabs();
    updateLayout();
}

int AppShell::selectedPosition() const {
    return selectedTabPosition(m_tabs, m_shell ? m_shell->currentBranch() : 0);
}

QList<TourStep> AppShell::tourSteps() const {
    return shellTour(m_tabs, m_officer, m_rail ? nullptr : m_bar);
}

QList<NavDestination*> AppShell::destinations() const {
    return m_rail ? m_railDestinations : m_barDestinations;
}

// A position is not a branch: without the Members tab the branches are 0, 2, 3 and 4, so position
// 1 opens branch 2.
void AppShell::tapTab(int position) {
    if (position < 0 || position >= m_tabs.size())
        return;
    const int branch = m_tabs[position].branch;
    m_container.read(hapticsProvider)->selectionClick();
    // No tab has branch -1, so once the shell has gone a tap cannot count as one on the current
    // tab.
    const int current = m_shell ? m_shell->currentBranch() : -1;
    m_router.goBranch(branch, branch == current);
}

void AppShell::fill(QBoxLayout* row, QList<NavDestination*>& into, QWidget* parent) {
    // deleteLater keeps the old destinations alive until control returns to the event loop, so a
    // rebuild set off by a click does not delete the sender during its own signal.
    for (NavDestination* old : into)
        old->deleteLater();
    into.clear();
    for (int i = 0; i < m_tabs.size(); ++i) {
        auto* destination = new NavDestination(m_tabs[i], parent);
        connect(destination, &NavDestination::clicked, this, [this, i] { tapTab(i); });
        row->addWidget(destination, 1);
        into << destination;
    }
}

void AppShell::rebuildTabs() {
    m_officer = m_container.read(isOfficerProvider);
    m_tabs = shellTabs(m_officer, m_container.read(permissionsProvider));
    fill(m_barItems, m_barDestinations, m_bar);
    fill(m_railItems, m_railDestinations, m_railPanel);
    for (NavDestination* d : m_railDestinations)
        d->setFixedHeight(72);
    // The selection was held by the replaced widgets, so it has to be set on the new ones.
    updateSelection();
}

void AppShell::updateSelection() {
    const int selected = selectedPosition();
    for (int i = 0; i < m_barDestinations.size(); ++i)
        m_barDestinations[i]->setSelected(i == selected);
    for (int i = 0; i < m_railDestinations.size(); ++i)
        m_railDestinations[i]->setSelected(i == selected);
}

int AppShell::windowWidth() const {
    return window() ? window()->width() : width();
}

void AppShell::updateLayout() {
    // A width of 839 keeps the bar and 840 brings the rail. Both are already filled, so only
    // visibility changes.
    const bool rail = windowWidth() >= kRailMinWidth;
    m_rail = rail;
    m_railPanel->setVisible(rail);
    m_divider->setVisible(rail);
    m_bar->setVisible(!rail);
}

void AppShell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateLayout();
}

// The filter is installed here because the frame may not yet be in its window while it is
// constructed. Repeated shows do not stack filters: Qt keeps one per object.
void AppShell::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The window's width decides, also when the shell is narrower than the window.
    if (window() && window() != this)
        window()->installEventFilter(this);
    updateLayout();
}

bool AppShell::eventFilter(QObject* watched, QEvent* event) {
    // Comparing with the present window leaves out a former one that still has this filter. The
    // resize is only observed, not consumed.
    if (watched == window() && event->type() == QEvent::Resize)
        updateLayout();
    return QWidget::eventFilter(watched, event);
}

} // namespace vorimo
