/*
 * Shows four tab pages, each built when first visited, with one floating button above them. A tab
 * change runs `showTab`, which makes or replaces the page in its fixed slot, turns the stack and
 * calls `updateFab`; changed permissions or a changed `meProvider` lead to `updateFab` as well. It
 * derives the button's kind from the tab and the rights, keeps it in `m_fabKind`, and sets the
 * button's place on screen and in the focus chain. A press opens the matching sheet in a detached
 * coroutine.
 */
#include "ui/money/OfficerMoney.h"

#include "session/auth/SessionProviders.h"
#include "session/reporting/DetachedTask.h"
#include "ui/blocks/PillTabs.h"
#include "ui/blocks/TabController.h"
#include "ui/blocks/TabSwipe.h"
#include "ui/kit/Button.h"
#include "ui/kit/Chip.h"
#include "ui/kit/PaintedShadow.h"
#include "ui/kit/TabChain.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/TopBar.h"
#include "ui/layout/CenteredColumn.h"
#include "ui/money/ApplicationsTab.h"
#include "ui/money/ChamaTab.h"
#include "ui/money/LoansTab.h"
#include "ui/money/MoneyTabKeys.h"
#include "ui/money/SavingsTab.h"
#include "ui/routing/Router.h"
#include "ui/sheets/ApplyLoanSheet.h"
#include "ui/sheets/ContributionSheet.h"
#include "ui/state/BusyGuard.h"
#include "ui/state/ViewRef.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/Icon.h"
#include "ui/theme/ThemeSignals.h"

#include <QStackedWidget>
#include <QVBoxLayout>

namespace vorimo {
namespace {

// These indexes must follow MoneyTabKeys::officer() and fit the four entries of `m_slots` and
// `m_pages`.
constexpr int kSavings = 0;
constexpr int kLoans = 1;
constexpr int kChama = 2;
constexpr int kApplications = 3;
constexpr int kFabMargin = 16;

} // namespace

// Each kind needs both its tab and its right: tab 0 with the right to record gives RecordSavings,
// tab 3 for a member gives ApplyForLoan. Tabs 1 and 2 give None whatever the rights.
OfficerMoney::Fab OfficerMoney::fabFor(int tab, bool canRecordContributions, bool isMember) {
    if (tab == kSavings && canRecordContributions)
        return Fab::RecordSavings;
    if (tab == kApplications && isMember)
        return Fab::ApplyForLoan;
    return Fab::None;
}

OfficerMoney::OfficerMoney(ProviderContainer& container, Router* router, const std::optional<QString>& tab,
                           QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(router) {
    m_ref = new ViewRef(container, this);
    const QList<MoneyTab>& keys = MoneyTabKeys::officer();
    m_tabs = new TabController(static_cast<int>(keys.size()), this, MoneyTabKeys::indexOf(keys, tab));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Title and tabs line up with the column of the tabs' content.
    auto* head = new CenteredColumn(720);
    m_head = head;
    m_topBar = new TopBar(QStringLiteral("Money"));
    head->addWidget(m_topBar);
    m_tabBar = new PillTabs(MoneyTabKeys::labels(keys), m_tabs);
    head->addWidget(m_tabBar);
    layout->addWidget(head);
    m_stack = new QStackedWidget();
    // The slots stay in the stack for good, so stack index and tab index remain equal while the
    // pages inside them come and go.
    for (size_t i = 0; i < m_slots.size(); ++i) {
        m_slots[i] = new QWidget();
        auto* slot = new QVBoxLayout(m_slots[i]);
        slot->setContentsMargins(0, 0, 0, 0);
        m_stack->addWidget(m_slots[i]);
    }
    layout->addWidget(m_stack, 1);
    TabSwipe::attach(m_stack, m_tabs);

    connect(m_tabs, &TabController::currentChanged, this, &OfficerMoney::showTab);
    m_ref->listen(permissionsProvider, [this](const Permissions&, const Permissions&) { updateFab(); });
    m_ref->listen(meProvider, [this](const std::optional<Me>&, const std::optional<Me>&) { updateFab(); });
    // The controller's first index did not pass through the connection above, so this call makes
    // the first page and settles the button. It needs the slots and the stack to exist.
    showTab(m_tabs->currentIndex());
}

QWidget* OfficerMoney::page(int tab) const {
    if (tab < 0 || tab >= static_cast<int>(m_pages.size()))
        return nullptr;
    return m_pages[static_cast<size_t>(tab)];
}

// The button stays allocated while hidden, so the kind decides here, not the pointer.
Button* OfficerMoney::fab() const {
    return m_fabKind == Fab::None ? nullptr : m_fab;
}

QWidget* OfficerMoney::makePage(int index) {
    switch (index) {
    case kSavings:
        return new SavingsTab(m_container);
    case kLoans:
        return new LoansTab(m_container, m_router);
    case kChama:
        return new ChamaTab(m_container);
    default:
        return new ApplicationsTab(m_container);
    }
}

void OfficerMoney::showTab(int index) {
    if (index < 0 || index >= static_cast<int>(m_pages.size()))
        return;
    const auto i = static_cast<size_t>(index);
    QPointer<QWidget>& current = m_pages[i];
    // Savings and Loans keep no state between visits: their filters start again.
    const bool fresh = index == kSavings || index == kLoans;
    // Drops the page only when coming back from another tab: Savings, Loans, Savings builds
    // Savings twice, while a call for the tab already on screen keeps its page. deleteLater leaves
    // the old page alive until control returns to the event loop, so it is hidden first.
    if (current && fresh && m_stack->currentIndex() != index) {
        current->hide();
        current->deleteLater();
        current = nullptr;
    }
    if (!current) {
        current = makePage(index);
        m_slots[i]->layout()->addWidget(current);
        // A page made after the others joined the focus chain at the window's end.
        TabChain::moveAfter(m_slots[i], current);
    }
    // Must stay after the check above, which compares with the index of the tab being left.
    m_stack->setCurrentIndex(index);
    updateFab();
}

void OfficerMoney::updateFab() {
    const Permissions permissions = m_ref->read(permissionsProvider);
    const std::optional<Me> me = m_ref->read(meProvider);
    const Fab kind = fabFor(m_tabs->currentIndex(), permissions.canRecordContributions(), me && me->isMember);
    m_fabKind = kind;
    if (kind == Fab::None) {
        if (m_fab)
            m_fab->hide();
        return;
    }
    // Made once, when a tab first needs it, and afterwards only relabelled. It is a child of the
    // screen but in no layout, so its position and stacking are set by hand.
    if (!m_fab) {
        m_fab = new Button(Button::Kind::Filled, QString(), this);
        // Painted, not a drop-shadow effect: the savings list scrolls under the button, and an
        // effect rendered the button again in every frame of the scroll.
        auto* shadow = new PaintedShadow(m_fab, 3, AppTheme::active().fab.radius);
        const auto style = [this, shadow] {
            const Theme& theme = AppTheme::active();
            m_fab->setColors(theme.fab.background, theme.fab.foreground);
            m_fab->setRadius(theme.fab.radius);
            shadow->setRadius(theme.fab.radius);
        };
        style();
        // With `m_fab` as the receiver the connection ends together with the button that `style`
        // works on.
        connect(&ThemeSignals::instance(), &ThemeSignals::changed, m_fab, style);
        connect(m_fab, &Button::clicked, this, &OfficerMoney::pressFab);
    }
    if (kind == Fab::RecordSavings) {
        m_fab->setText(QStringLiteral("Record savings"));
        m_fab->setIcon(Icon::named("add"));
    } else {
        m_fab->setText(QStringLiteral("Apply for a loan"));
        m_fab->setIcon(Icon::named("request_quote"));
    }
    m_fab->setAccessibleName(m_fab->text());
    m_fab->show();
    m_fab->raise();
    // Comes after the text and icon are set, since the position is computed from the size hint
    // they influence.
    placeFab();
    chainFab();
}

void OfficerMoney::chainFab() {
    // Right after the tab bar, whenever the button or the page was made: the tab's task is one Tab
    // from the tabs, however long the page's lists are.
    QWidget* last = m_head;
    // Follows the focus chain while it stays inside the head and stops at the first widget outside
    // it. If nothing of the head follows, `last` remains the head itself.
    for (QWidget* w = m_head->nextInFocusChain(); w && w != m_head && m_head->isAncestorOf(w);
         w = w->nextInFocusChain())
        last = w;
    TabChain::moveAfter(last, m_fab);
}

void OfficerMoney::placeFab() {
    if (!m_fab)
        return;
    // Sits `kFabMargin` from the right and bottom edges: in a screen of 800 by 600, a hint of 180
    // by 48 puts the button at x 604, y 536.
    const QSize size = m_fab->sizeHint();
    m_fab->setGeometry(width() - size.width() - kFabMargin, height() - size.height() - kFabMargin,
                       size.width(), size.height());
}

void OfficerMoney::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeFab();
}

void OfficerMoney::pressFab() {
    if (m_opening || m_fabKind == Fab::None)
        return;
    // The kind is passed by value, so a tab change while the sheet is open does not affect the
    // coroutine.
    startDetached(openSheet(m_fabKind));
}

QCoro::Task<void> OfficerMoney::openSheet(Fab kind) {
    // Set before the first suspension, so `pressFab` turns further presses away; the guard clears
    // it after either sheet.
    m_opening = true;
    const BusyGuard idle(this, [this] { m_opening = false; });
    if (kind == Fab::RecordSavings) {
        QCoro::Task<void> sheet = showRecordContributionSheet(this, m_container);
        co_await std::move(sheet);
    } else {
        QCoro::Task<void> sheet = showApplyLoanSheet(this, m_container);
        co_await std::move(sheet);
    }
}

} // namespace vorimo
