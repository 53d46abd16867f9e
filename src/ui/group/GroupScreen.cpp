/*
 * Hosts three tabs in a stack and keeps the tab controller, the stacked page and the floating
 * button in step. Selecting a tab, by the bar or by a route, goes through the controller, whose
 * change signal leads to showTab and placeButton. Pages start as empty placeholders and are
 * swapped for real views by placeTab. The officer role is remembered separately, so it can arrive
 * before or after the welfare tab is built.
 */
#include "ui/group/GroupScreen.h"

#include "session/auth/SessionProviders.h"
#include "ui/blocks/PillTabs.h"
#include "ui/blocks/TabController.h"
#include "ui/blocks/TabSwipe.h"
#include "ui/group/DocumentsTab.h"
#include "ui/group/MeetingsTab.h"
#include "ui/group/TabButton.h"
#include "ui/group/WelfareTab.h"
#include "ui/kit/TopBar.h"
#include "ui/state/ViewRef.h"

#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vorimo {
namespace {

const QStringList& tabKeys() {
    // The position of a key is its tab number, so the order must match the Tab enum.
    static const QStringList keys{QStringLiteral("meetings"), QStringLiteral("welfare"),
                                  QStringLiteral("documents")};
    return keys;
}

constexpr int kButtonMargin = 18;

} // namespace

int GroupScreen::tabOf(const std::optional<QString>& tab) {
    // A text not in the list gives -1, which is raised to 0: "welfare" opens tab 1, "Welfare"
    // opens tab 0.
    const qsizetype found = tabKeys().indexOf(tab.value_or(QString()));
    return std::clamp(static_cast<int>(std::max<qsizetype>(found, 0)), 0, 2);
}

GroupScreen::GroupScreen(ProviderContainer& container, const std::optional<QString>& tab, QWidget* parent)
    : QWidget(parent)
    , m_container(container) {
    setObjectName(QStringLiteral("groupScreen"));
    m_ref = new ViewRef(container, this);
    m_tabs = new TabController(3, this, tabOf(tab));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_topBar = new TopBar(QStringLiteral("Group"), this);
    layout->addWidget(m_topBar);
    m_tabBar = new PillTabs(
        {QStringLiteral("Meetings"), QStringLiteral("Welfare"), QStringLiteral("Documents")}, m_tabs, this);
    layout->addWidget(m_tabBar);
    m_stack = new QStackedWidget(this);
    // One placeholder for each tab makes stack positions equal tab numbers from the start, which
    // placeTab and tabView depend on.
    for (int i = 0; i < 3; ++i)
        m_stack->addWidget(new QWidget());
    layout->addWidget(m_stack, 1);
    TabSwipe::attach(m_stack, m_tabs);

    m_ref->watch(isOfficerProvider, [this](bool officer) { setWelfareView(officer); });
    // Called directly for the first tab, since the connection below serves only later changes.
    showTab(m_tabs->currentIndex());
    connect(m_tabs, &TabController::currentChanged, this, &GroupScreen::showTab);

    m_button = new TabButton(container, m_tabs, this);
    // The button is in no layout; it floats over the stack and has to be kept on top.
    m_button->raise();
    // The label, and with it the width, follows the tab.
    connect(m_tabs, &TabController::currentChanged, this, [this] { placeButton(); });
    placeButton();
}

QWidget* GroupScreen::tabView(int tab) const {
    return m_stack->widget(tab);
}

void GroupScreen::setRouteTab(const std::optional<QString>& tab) {
    m_tabs->setCurrentIndex(tabOf(tab));
}

// Each tab loads and builds only once it is looked at: a visit to one tab does not pay for the
// lists of the other two.
void GroupScreen::showTab(int tab) {
    if (!m_built[tab]) {
        m_built[tab] = true;
        placeTab(tab, buildTab(tab));
    }
    m_stack->setCurrentIndex(tab);
}

QWidget* GroupScreen::buildTab(int tab) {
    switch (tab) {
    case Meetings:
        return new MeetingsTab(m_container);
    case Welfare: {
        // Until the role is known the user gets the member view; setWelfareView replaces it if
        // needed.
        auto* view = new WelfareTab(m_container, m_officerView.value_or(false));
        m_welfare = view;
        return view;
    }
    default:
        return new DocumentsTab(m_container);
    }
}

void GroupScreen::placeTab(int tab, QWidget* view) {
    // Fetched before the insertion, which pushes it one place on. Replacing tab 1 puts the new
    // view at 1, the old at 2 and documents at 3; removing the old one brings documents back to 2.
    QWidget* old = m_stack->widget(tab);
    m_stack->insertWidget(tab, view);
    m_stack->removeWidget(old);
    // removeWidget only takes the page out of the stack and does not delete it.
    old->deleteLater();
}

void GroupScreen::setWelfareView(bool officer) {
    // An unset role equals neither true nor false, so the first report always passes.
    if (m_officerView == officer)
        return;
    m_officerView = officer;
    // Nothing to replace yet: buildTab reads the stored role when the tab is first opened.
    if (!m_built[Welfare])
        return;
    placeTab(Welfare, buildTab(Welfare));
    // Swapping a page can move the stack's current index, so it is set again from the controller.
    m_stack->setCurrentIndex(m_tabs->currentIndex());
}

void GroupScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeButton();
}

void GroupScreen::placeButton() {
    // A null button means the constructor has not made it yet.
    if (!m_button)
        return;
    const QSize size = m_button->sizeHint();
    // With a width of 400 and a button 120 wide, the left edge is at 400 - 120 - 18 = 262.
    m_button->setGeometry(width() - size.width() - kButtonMargin, height() - size.height() - kButtonMargin,
                          size.width(), size.height());
    m_button->raise();
}

} // namespace vorimo
