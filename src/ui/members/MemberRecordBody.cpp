#include "ui/members/MemberRecordBody.h"

#include "data/util/Fmt.h"
#include "session/auth/SessionProviders.h"
#include "session/providers/CurrencyProvider.h"
#include "session/reporting/DetachedTask.h"
#include "ui/blocks/CollapsingHeader.h"
#include "ui/blocks/Entrance.h"
#include "ui/blocks/GradientHeader.h"
#include "ui/blocks/HeroChip.h"
#include "ui/blocks/PillTab.h"
#include "ui/blocks/PillTabs.h"
#include "ui/blocks/TabController.h"
#include "ui/kit/ElidedLabel.h"
#include "ui/kit/FocusKey.h"
#include "ui/kit/IconButton.h"
#include "ui/kit/TabChain.h"
#include "ui/kit/TextLabel.h"
#include "ui/layout/ContentSlot.h"
#include "ui/layout/FocusKeeper.h"
#include "ui/layout/ScrollColumn.h"
#include "ui/members/MemberDetailScreen.h"
#include "ui/members/MemberFigures.h"
#include "ui/members/MemberHeaderIdentity.h"
#include "ui/members/MemberQuickActions.h"
#include "ui/members/MemberTabPages.h"
#include "ui/platform/LinkOpener.h"
#include "ui/platform/LinkOpenerProvider.h"
#include "ui/sheets/RolesSheet.h"
#include "ui/state/ViewRef.h"
#include "ui/theme/AppColors.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/ColorMath.h"
#include "ui/theme/TypeScale.h"
#include "ui/views/InitialsAvatar.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace vorimo {
namespace {

// Fills itself with the page background, so that the tab strip stays readable where it is
// pinned.
class MemberRecordStripBackdrop final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), AppTheme::active().pageBackground);
    }
};

QWidget* memberRecordStripOn(PillTabs* tabs) {
    auto* strip = new MemberRecordStripBackdrop;
    auto* layout = new QVBoxLayout(strip);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->addWidget(tabs);
    return strip;
}

} // namespace

MemberRecordBody::MemberRecordBody(ProviderContainer& container, MemberDetailScreen* screen,
                                   const MemberProfile& profile, const Place& place, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_screen(screen)
    , m_profile(profile)
    , m_entered(place.entered) {
    m_ref = new ViewRef(container, this);
    const Member& member = m_profile.member;
    const QString currency = m_ref->read(currencyProvider);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Made first, so that it comes first for the keyboard; it lies over the scrolling page.
    m_bar = new CollapsingHeader(member.fullName, MemberDetailScreen::kCollapsedHeight, this);
    m_bar->setObjectName(QStringLiteral("memberBar"));
    m_bar->setAccessibleName(member.fullName);
    m_bar->title()->setObjectName(QStringLiteral("memberTitle"));
    // Named, so that a rebuilt record gives the focus back to its own Back, in the bar, rather
    // than to a control of the scrolled page that would move the view to itself.
    FocusKey::set(m_bar->backButton(), QStringLiteral("member:back"));
    connect(m_bar, &CollapsingHeader::backRequested, this, [this] {
        if (m_screen)
            m_screen->goBack();
    });
    fillBarActions();

    auto* scroll = new ScrollColumn(QMargins(), ScrollColumn::kFullWidth, this);
    layout->addWidget(scroll, 1);
    m_scroll = scroll;
    QWidget* content = scroll->widget();
    QVBoxLayout* column = scroll->column();

    // The expanded header behind the bar: who the member is and the three figures.
    auto* header = new GradientHeader(headerContent(currency), &AppColors::brandGradient);
    header->setObjectName(QStringLiteral("memberHeader"));
    header->setMinimumHeight(MemberDetailScreen::kExpandedHeight);
    m_header = header;
    column->addWidget(header);

    const QPointer<MemberDetailScreen> rulesFrom = screen;
    m_quick = new MemberQuickActions(container, member, screen, [rulesFrom] {
        return rulesFrom ? rulesFrom->rules() : std::optional<Rules>();
    });
    column->addWidget(m_quick);

    // The tabs: one selection for the strip, its pinned copy and the pages. Only the selected
    // page is built now; the others when first selected.
    const QStringList labels = MemberTabPages::labels();
    m_tabs =
        new TabController(MemberTabPages::kCount, this, std::clamp(place.tab, 0, MemberTabPages::kCount - 1));
    m_strip = new PillTabs(labels, m_tabs);
    for (int i = 0; i < m_strip->tabs().size(); ++i)
        FocusKey::set(m_strip->tabs()[i], QStringLiteral("member-tab:%1").arg(i));
    column->addWidget(memberRecordStripOn(m_strip));
    m_pages = QList<QPointer<QWidget>>(MemberTabPages::kCount);
    m_column = column;
    ensureTabPage(m_tabs->currentIndex());
    column->addStretch(1);
    connect(m_tabs, &TabController::currentChanged, content, [this, content](int index) {
        ensureTabPage(index);
        for (int i = 0; i < m_pages.size(); ++i)
            if (m_pages[i])
                m_pages[i]->setVisible(i == index);
        content->adjustSize();
    });

    m_bar->follow(scroll, header);
    m_bar->pinBelow(m_strip->parentWidget(), [this] { return pinnedStrip(); });
    m_bar->raise();

    // "Refresh my access" may change what the user may do here while the record is open.
    m_ref->listen(permissionsProvider, [this](const Permissions&, const Permissions&) { followRights(); });
    m_ref->listen(isLocalProvider, [this](bool, bool) { followRights(); });
}

MemberRecordBody::Place MemberRecordBody::place() const {
    Place out;
    out.tab = m_tabs->currentIndex();
    out.entered = m_entered;
    return out;
}

QWidget* MemberRecordBody::headerContent(const QString& currency) {
    const Member& member = m_profile.member;
    auto* head = new QWidget;
    auto* headColumn = new QVBoxLayout(head);
    headColumn->setContentsMargins(0, MemberDetailScreen::kHeaderContentTop, 0, 0);
    headColumn->setSpacing(0);
    headColumn->addWidget(new MemberHeaderIdentity(member.fullName, MemberFigures::subLine(member), head));
    headColumn->addSpacing(18);
    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    chips->addWidget(new HeroChip(Icon::named("savings"), QStringLiteral("Saved"),
                                  Fmt::moneyCompact(member.totalSaved, currency)),
                     1);
    chips->addWidget(new HeroChip(Icon::named("account_balance"), QStringLiteral("Owes"),
                                  Fmt::moneyCompact(member.loanBalance, currency)),
                     1);
    chips->addWidget(
        new HeroChip(Icon::named("autorenew"), QStringLiteral("Turns"), QString::number(member.chamaTurns)),
        1);
    headColumn->addLayout(chips);
    headColumn->addStretch(1);
    return head;
}

void MemberRecordBody::fillBarActions() {
    QWidget* holder = m_bar->actions();
    ContentSlot actions = ContentSlot::wholeOf(qobject_cast<QBoxLayout*>(holder->layout()));
    ContentSlot::Swap swap(actions, this);
    swap.clear();
    const Member& member = m_profile.member;
    const QColor white(Qt::white);
    if (m_ref->read(permissionsProvider).canManageRoles()) {
        auto* roles = new IconButton(Icon::named("admin_panel_settings"), holder);
        roles->setIconColor(white);
        roles->setToolTip(QStringLiteral("Roles"));
        roles->setAccessibleName(QStringLiteral("Roles"));
        roles->setObjectName(QStringLiteral("rolesAction"));
        FocusKey::set(roles, QStringLiteral("member:roles"));
        const Member shown = member;
        ProviderContainer* container = &m_container;
        const QPointer<MemberDetailScreen> screen = m_screen;
        connect(roles, &IconButton::clicked, this, [screen, container, shown] {
            if (screen)
                startDetached(showRolesSheet(screen, *container, shown));
        });
        holder->layout()->addWidget(roles);
    }
    if (const std::optional<QString> phone = MemberFigures::phoneOf(member)) {
        auto* call = new IconButton(Icon::named("call"), holder);
        call->setIconColor(white);
        call->setToolTip(QStringLiteral("Call"));
        call->setAccessibleName(QStringLiteral("Call"));
        FocusKey::set(call, QStringLiteral("member:call"));
        const QString number = *phone;
        connect(call, &IconButton::clicked, this, [this, number] {
            // Whether a handler opened it changes nothing here.
            if (const std::optional<QUrl> link = telephoneLink(number))
                m_ref->read(linkOpenerProvider)->open(*link);
        });
        holder->layout()->addWidget(call);
    }
}

void MemberRecordBody::followRights() {
    FocusKeeper keep(this, this);
    fillBarActions();
    m_quick->refill();
}

QWidget* MemberRecordBody::ensureTabPage(int index) {
    if (index < 0 || index >= m_pages.size())
        return nullptr;
    if (m_pages[index])
        return m_pages[index];
    Router* router = m_screen ? &m_screen->router() : nullptr;
    QWidget* page = MemberTabPages::build(index, m_profile, m_ref, router);
    page->setObjectName(QStringLiteral("tabPage%1").arg(index));
    // A tab's cards enter the first time the tab is shown, not again when a reload rebuilds it;
    // the page body around the record settles once its first record is shown.
    if (m_entered.contains(index))
        settleEntrances(page);
    else
        enterAfresh(page);
    m_entered.insert(index);
    // After the strip and the pages built before it that come earlier, so the pages keep their order.
    int at = m_column->indexOf(m_strip->parentWidget()) + 1;
    for (int i = 0; i < index; ++i)
        if (m_pages[i])
            ++at;
    const bool late = m_column->parentWidget() && m_column->parentWidget()->isVisible();
    m_pages[index] = page;
    m_column->insertWidget(at, page);
    if (late && !m_strip->tabs().isEmpty()) {
        // After the pinned copy once there is one: it follows the strip for Tab, and the page
        // follows whichever of the two is on screen.
        auto* pinned = m_bar->pinnedCopy() ? m_bar->pinnedCopy()->findChild<PillTabs*>() : nullptr;
        TabChain::moveAfter(
            pinned && !pinned->tabs().isEmpty() ? pinned->tabs().last() : m_strip->tabs().last(), page);
    }
    return page;
}

QWidget* MemberRecordBody::pinnedStrip() {
    auto* pinnedTabs = new PillTabs(MemberTabPages::labels(), m_tabs);
    pinnedTabs->setAccessibleName(QStringLiteral("Pinned tabs"));
    pinnedTabs->setObjectName(QStringLiteral("pinnedTabs"));
    return memberRecordStripOn(pinnedTabs);
}

} // namespace vorimo
