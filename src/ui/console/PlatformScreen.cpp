/*
 * Builds the console's frame once and swaps the tab view inside it. A click in the bottom bar
 * calls showTab, which marks the chosen destination, makes a new tab and puts it in the layout
 * slot of the old one. The strip's text follows meProvider through updateStrip. The constructor
 * has to create the strip, the view and the destinations before it calls updateStrip and showTab,
 * which use them.
 */
#include "ui/console/PlatformScreen.h"

#include "session/auth/AuthController.h"
#include "session/auth/SessionProviders.h"
#include "session/reporting/DetachedTask.h"
#include "ui/blocks/NavDestination.h"
#include "ui/console/ConsoleGroupsTab.h"
#include "ui/console/ConsoleOverviewTab.h"
#include "ui/console/ConsoleSettingsTab.h"
#include "ui/kit/IconButton.h"
#include "ui/kit/TextLabel.h"
#include "ui/theme/AppTheme.h"
#include "ui/views/AppWordmark.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace vorimo {
namespace {

// A panel in the navigation bar's colour.
class BarPanel final : public QWidget {
public:
    explicit BarPanel(QWidget* parent)
        : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::active().navigationBar.background);
    }
};

// index must be from 0 to 2. The icons run parallel to kTabs, so index 1 takes "groups" and the
// label Groups; a further tab also needs an icon here and a branch in showTab.
NavTab tabOf(int index) {
    static const char* const icons[] = {"speed", "groups", "tune"};
    NavTab tab;
    tab.branch = index;
    tab.icon = Icon::outlined(icons[index]);
    tab.selectedIcon = Icon::named(icons[index]);
    tab.label = PlatformScreen::kTabs[index];
    return tab;
}

} // namespace

PlatformScreen::PlatformScreen(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container) {
    setObjectName(QStringLiteral("platformScreen"));
    setAutoFillBackground(true);
    m_page = new QVBoxLayout(this);
    m_page->setContentsMargins(0, 0, 0, 0);
    m_page->setSpacing(0);

    auto* top = new QWidget(this);
    auto* bar = new QHBoxLayout(top);
    bar->setContentsMargins(16, 8, 8, 0);
    bar->addWidget(new AppWordmark(30, false, top), 0, Qt::AlignVCenter);
    bar->addStretch(1);
    m_signOut = new IconButton(Icon::named("logout"), top);
    m_signOut->setAccessibleName(QStringLiteral("Sign out"));
    m_signOut->setToolTip(QStringLiteral("Sign out"));
    bar->addWidget(m_signOut, 0, Qt::AlignVCenter);
    m_page->addWidget(top);
    m_strip = new TextLabel(QString(), TextStyle::BodySmall, this);
    m_strip->setColorOf(TextLabel::onSurfaceVariant());
    m_strip->setFixedHeight(22);
    m_strip->setContentsMargins(18, 0, 18, 0);
    m_page->addWidget(m_strip);

    // An empty placeholder, so that the first showTab has a widget to replace.
    m_view = new QWidget(this);
    m_page->addWidget(m_view, 1);

    auto* nav = new BarPanel(this);
    nav->setObjectName(QStringLiteral("consoleBar"));
    nav->setFixedHeight(qRound(AppTheme::active().navigationBar.height));
    auto* items = new QHBoxLayout(nav);
    items->setContentsMargins(8, 0, 8, 0);
    for (int i = 0; i < kTabs.size(); ++i) {
        auto* destination = new NavDestination(tabOf(i), nav);
        destination->setAccessibleName(kTabs[i]);
        connect(destination, &NavDestination::clicked, this, [this, i] { showTab(i); });
        items->addWidget(destination, 1);
        m_destinations << destination;
    }
    m_page->addWidget(nav);

    connect(m_signOut, &IconButton::clicked, this,
            [this] { startDetached(m_container.notifier(authControllerProvider).signOut()); });
    // The callback uses this, so the subscription is kept as a member, tied to the screen. It
    // ignores the values passed, as updateStrip reads the provider itself.
    m_meSubscription = m_container.listen(
        meProvider, [this](const std::optional<Me>&, const std::optional<Me>&) { updateStrip(); });
    updateStrip();
    showTab(0);
}

void PlatformScreen::updateStrip() {
    const std::optional<Me> me = m_container.read(meProvider);
    m_strip->setText(QStringLiteral("Platform console \u00B7 ") + (me ? me->userName : QString()));
}

void PlatformScreen::showTab(int index) {
    // m_tab starts at -1, so showTab(0) from the constructor gets through; pressing the current
    // tab again does not rebuild it.
    if (index < 0 || index >= kTabs.size() || index == m_tab)
        return;
    m_tab = index;
    for (int i = 0; i < m_destinations.size(); ++i)
        m_destinations[i]->setSelected(i == index);
    // The tab left goes with its watch of its data, which the container then drops.
    QWidget* next = nullptr;
    if (index == 0)
        next = new ConsoleOverviewTab(m_container, this);
    else if (index == 1)
        next = new ConsoleGroupsTab(m_container, this);
    else
        next = new ConsoleSettingsTab(m_container, this);
    // Must come before the delete: the layout finds the slot by the old widget, and the new one
    // takes over its place and stretch.
    m_page->replaceWidget(m_view, next);
    // Deleted at once, so showTab must not be called from a handler running inside the tab being
    // left.
    delete m_view;
    m_view = next;
    m_view->show();
}

} // namespace vorimo
