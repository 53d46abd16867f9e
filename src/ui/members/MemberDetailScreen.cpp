#include "ui/members/MemberDetailScreen.h"

#include "data/errors/DescribeError.h"
#include "data/util/Fmt.h"
#include "session/auth/SessionProviders.h"
#include "session/providers/CurrencyProvider.h"
#include "session/providers/DataProviders.h"
#include "session/reporting/DetachedTask.h"
#include "ui/blocks/Entrance.h"
#include "ui/blocks/GradientHeader.h"
#include "ui/blocks/HeroChip.h"
#include "ui/blocks/PillTab.h"
#include "ui/blocks/PillTabs.h"
#include "ui/blocks/QuickAction.h"
#include "ui/blocks/TabController.h"
#include "ui/frame/ShowToast.h"
#include "ui/kit/ElidedLabel.h"
#include "ui/kit/FocusKey.h"
#include "ui/kit/IconButton.h"
#include "ui/kit/ListRow.h"
#include "ui/kit/TabStop.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/TopBar.h"
#include "ui/layout/FocusKeeper.h"
#include "ui/layout/LazyColumn.h"
#include "ui/layout/ScrollColumn.h"
#include "ui/platform/LinkOpenerProvider.h"
#include "ui/profile/ProfileRules.h"
#include "ui/routing/Router.h"
#include "ui/sheets/ContributionSheet.h"
#include "ui/sheets/MpesaSheet.h"
#include "ui/sheets/RolesSheet.h"
#include "ui/sheets/RuleText.h"
#include "ui/state/ViewRef.h"
#include "ui/theme/AppColors.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/ColorMath.h"
#include "ui/theme/TypeScale.h"
#include "ui/tiles/ContributionTile.h"
#include "ui/tiles/FineTile.h"
#include "ui/tiles/LoanTile.h"
#include "ui/tiles/PayoutTile.h"
#include "ui/tiles/RepaymentTile.h"
#include "ui/views/AppCard.h"
#include "ui/views/EmptyState.h"
#include "ui/views/ErrorState.h"
#include "ui/views/InitialsAvatar.h"
#include "ui/views/ListSkeleton.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollBar>
#include <QShowEvent>
#include <QVBoxLayout>

#include <cmath>

namespace vorimo {
namespace {

// Deletes what a layout holds, widgets and inner layouts alike.
void clearLayout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        } else if (QLayout* inner = item->layout()) {
            clearLayout(inner);
        }
        delete item;
    }
}

const QStringList kTabLabels{QStringLiteral("Savings"), QStringLiteral("Loans"), QStringLiteral("Repayments"),
                             QStringLiteral("Fines"), QStringLiteral("Turns")};

// Fills itself with a fixed colour, or the page background when none is given.
class Backdrop final : public QWidget {
public:
    explicit Backdrop(std::optional<QColor> color = std::nullopt, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_color(color) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), m_color.value_or(AppTheme::active().pageBackground));
    }

private:
    std::optional<QColor> m_color;
};

// The top bar over the gradient header: see-through while the header is out, navy once it has
// collapsed. The navy comes in over the last part of the collapse, as the header's colours go.
class CollapsingBar final : public QWidget {
public:
    explicit CollapsingBar(QWidget* parent = nullptr)
        : QWidget(parent) {}

    qreal opacity() const { return m_opacity; }
    void setOpacity(qreal opacity) {
        if (qFuzzyCompare(opacity + 1, m_opacity + 1))
            return;
        m_opacity = opacity;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (m_opacity <= 0)
            return;
        QPainter painter(this);
        painter.fillRect(rect(), withOpacity(QColor::fromRgba(AppColors::navy), m_opacity));
    }

private:
    qreal m_opacity = 0;
};

// The tab strip on the page background, so that it stays readable where it is pinned.
QWidget* stripOn(PillTabs* tabs) {
    auto* strip = new Backdrop;
    auto* layout = new QVBoxLayout(strip);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->addWidget(tabs);
    return strip;
}

QWidget* emptyPage(const Icon& icon, const QString& title) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(16, 24, 16, 24);
    layout->addWidget(new EmptyState(icon, title));
    return page;
}

// Puts the tab stops of `block`, built after the page around it, right behind `anchor` in the
// focus chain: a widget built late joins the chain at the window's end, and would be reached
// last by Tab whatever its place on screen.
void memberRecordTabStopsAfter(QWidget* anchor, QWidget* block) {
    QList<QWidget*> stops;
    for (QWidget* w = block->nextInFocusChain(); w != block && block->isAncestorOf(w);
         w = w->nextInFocusChain())
        if (TabStop::takesTab(w))
            stops << w;
    QWidget* previous = anchor;
    for (QWidget* stop : stops) {
        QWidget::setTabOrder(previous, stop);
        previous = stop;
    }
}

// A record row's height before the first one is measured.
constexpr int kMemberRecordTileHeight = 64;

// One card holding every item's tile, in the profile's order; a member's years of records are
// built as they come into view. Records without actions: the list is one Tab stop, read row by
// row with the arrow keys, each row named by `keyOf` so a reload finds it again.
template <class T, class Build, class Key>
QWidget* listPage(const QList<T>& items, Build build, Key keyOf, const QString& emptyText, const Icon& icon) {
    if (items.isEmpty())
        return emptyPage(icon, emptyText);
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(16, 8, 16, 24);
    auto* rows = new LazyColumn(
        static_cast<int>(items.size()),
        [items, build](int i) -> QWidget* {
            RecordRow* tile = build(items[i]);
            tile->setFocusProxy(tile->row());
            return tile;
        },
        kMemberRecordTileHeight);
    rows->setReadByRow(true);
    rows->setRowKeys([items, keyOf](int i) { return keyOf(items[i]); });
    layout->addWidget(new AppCard(rows, QMargins(12, 4, 12, 4)));
    return page;
}

QString memberRecordAmount(double amount) {
    return QString::number(amount, 'f', 2);
}

QString memberRecordDay(const std::optional<QDateTime>& day) {
    return day ? day->toString(Qt::ISODate) : QString();
}

} // namespace

MemberDetailScreen::MemberDetailScreen(ProviderContainer& container, Router& router, qint64 memberId,
                                       QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(router)
    , m_memberId(memberId) {
    setAccessibleName(QStringLiteral("Member"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_ref = new ViewRef(container, this);
    // The rules the limit toast states: the last ones delivered, kept through a reload or failure.
    m_ref->watch(lookupsProvider, [this](const AsyncValue<Lookups>& value) {
        if (const Lookups* lookups = value.valueOrNull())
            m_rules = lookups->rules;
    });
    m_ref->watch(memberProfileProvider(memberId),
                 [this](const AsyncValue<MemberProfile>& value) { showValue(value); });
    // "Refresh my access" may change what the user may do here while the record is open.
    m_ref->listen(permissionsProvider, [this](const Permissions&, const Permissions&) { followRights(); });
    m_ref->listen(isLocalProvider, [this](bool, bool) { followRights(); });
}

std::optional<QString> MemberDetailScreen::phoneOf(const Member& member) {
    if (!member.phone || member.phone->trimmed().isEmpty())
        return std::nullopt;
    return member.phone;
}

QString MemberDetailScreen::subLine(const Member& member) {
    QStringList parts;
    if (member.memberNumber && !member.memberNumber->isEmpty())
        parts << *member.memberNumber;
    if (const std::optional<QString> phone = phoneOf(member))
        parts << Fmt::phone(phone);
    if (member.hasLogin)
        parts << QStringLiteral("has app login");
    parts << member.roles.names();
    return parts.join(QStringLiteral(" \u00b7 "));
}

QString MemberDetailScreen::canBorrowLabel(const Member& member, const QString& currency) {
    if (!member.loanLimit)
        return QStringLiteral("Can borrow\nNo limit");
    return QStringLiteral("Can borrow\n") + Fmt::moneyCompact(*member.loanLimit, currency);
}

QString MemberDetailScreen::loanLimitMessage(const Member& member, const std::optional<Rules>& rules) {
    // The same rule as the button: no limit figure, no limit.
    if (!member.loanLimit)
        return QStringLiteral("The group sets no limit on what ") + member.fullName +
               QStringLiteral(" can borrow.");
    const QString times = RuleText::savingsMultiple(rules);
    return QStringLiteral("Loan limit: ") + times + QLatin1Char(' ') + member.fullName +
           QStringLiteral("\u2019s savings, less what they owe.").replace(QChar(0x2019), QLatin1Char('\''));
}

bool MemberDetailScreen::isStripPinned() const {
    return m_pinnedStrip && !m_pinnedStrip->parentWidget()->isHidden();
}

void MemberDetailScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_placed)
        return;
    m_placed = true;
    showValue(m_container.read(memberProfileProvider(m_memberId)));
}

void MemberDetailScreen::showValue(const AsyncValue<MemberProfile>& value) {
    // Nothing is built before the record first shows: a page built before it is in its window
    // is styled again, widget by widget, once it gets there.
    if (!m_placed)
        return;
    if (value.hasError()) {
        m_profile.reset();
        keepPlace();
        auto* retry = new ErrorState(describeError(value.error()),
                                     [this] { m_ref->invalidate(memberProfileProvider(m_memberId)); });
        setBody(plainPage(retry), Shown::Error);
        return;
    }
    const MemberProfile* profile = value.valueOrNull();
    if (!profile) {
        if (m_shown != Shown::Loading || !m_body) {
            keepPlace();
            setBody(plainPage(new ListSkeleton(8)), Shown::Loading);
        }
        return;
    }
    // A reload keeps what is shown; the same profile again changes nothing.
    if (m_shown == Shown::Profile && (value.isLoading() || (m_profile && *m_profile == *profile)))
        return;
    m_profile = *profile;
    keepPlace();
    setBody(profilePage(*profile), Shown::Profile);
}

void MemberDetailScreen::keepPlace() {
    if (!m_tabs || !m_scroll)
        return;
    m_savedTab = m_tabs->currentIndex();
    m_savedScroll = m_scroll->verticalScrollBar()->value();
}

void MemberDetailScreen::setBody(QWidget* body, Shown shown) {
    // The control in focus (the quick action a sheet returned it to, the roles button) goes with
    // the old body: its counterpart in the new one takes the focus.
    FocusKeeper keep(m_body, this);
    if (m_body)
        delete m_body.data();
    m_body = body;
    m_shown = shown;
    m_layout->addWidget(body);
    body->show();
    // Laid out at once only to scroll back to where a rebuilt record was; the first layout
    // comes with the first paint anyway.
    if (m_scroll && m_savedScroll > 0) {
        m_scroll->widget()->adjustSize();
        m_scroll->verticalScrollBar()->setValue(m_savedScroll);
    }
}

QWidget* MemberDetailScreen::plainPage(QWidget* content) {
    m_tabs = nullptr;
    m_scroll = nullptr;
    m_column = nullptr;
    m_pages.clear();
    m_bar = nullptr;
    m_header = nullptr;
    m_quick = nullptr;
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new TopBar(QString(), page);
    bar->setBackVisible(true);
    connect(bar, &TopBar::backRequested, this, [this] { goBack(); });
    layout->addWidget(bar);
    layout->addWidget(content, 1);
    return page;
}

QWidget* MemberDetailScreen::collapsingBar(const Member& member, QWidget* page) {
    const QColor white(Qt::white);
    auto* bar = new CollapsingBar(page);
    bar->setObjectName(QStringLiteral("memberBar"));
    bar->setAccessibleName(member.fullName);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 0, 8, 0);
    row->setSpacing(4);
    auto* back = new IconButton(Icon::named("arrow_back"), bar);
    back->setIconColor(white);
    back->setToolTip(QStringLiteral("Back"));
    back->setAccessibleName(QStringLiteral("Back"));
    connect(back, &IconButton::clicked, this, [this] { goBack(); });
    row->addWidget(back);
    // The name shows in the bar only once the header that carries it has collapsed.
    m_title = new ElidedLabel(member.fullName, TypeScale::font(TextStyle::TitleLarge, 700),
                              TextLabel::fixed(withOpacity(white, 0)), bar);
    m_title->setObjectName(QStringLiteral("memberTitle"));
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_title, 1);
    m_barActions = new QWidget(bar);
    auto* actions = new QHBoxLayout(m_barActions);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(4);
    row->addWidget(m_barActions);
    fillBarActions(member);
    return bar;
}

void MemberDetailScreen::fillBarActions(const Member& member) {
    if (!m_barActions)
        return;
    clearLayout(m_barActions->layout());
    const QColor white(Qt::white);
    if (m_container.read(permissionsProvider).canManageRoles()) {
        auto* roles = new IconButton(Icon::named("admin_panel_settings"), m_barActions);
        roles->setIconColor(white);
        roles->setToolTip(QStringLiteral("Roles"));
        roles->setAccessibleName(QStringLiteral("Roles"));
        roles->setObjectName(QStringLiteral("rolesAction"));
        FocusKey::set(roles, QStringLiteral("member:roles"));
        const Member shown = member;
        connect(roles, &IconButton::clicked, this,
                [this, shown] { startDetached(showRolesSheet(this, m_container, shown)); });
        m_barActions->layout()->addWidget(roles);
    }
    if (const std::optional<QString> phone = phoneOf(member)) {
        auto* call = new IconButton(Icon::named("call"), m_barActions);
        call->setIconColor(white);
        call->setToolTip(QStringLiteral("Call"));
        call->setAccessibleName(QStringLiteral("Call"));
        FocusKey::set(call, QStringLiteral("member:call"));
        const QString number = *phone;
        connect(call, &IconButton::clicked, this, [this, number] { this->call(number); });
        m_barActions->layout()->addWidget(call);
    }
}

void MemberDetailScreen::goBack() {
    // Reached by a link rather than from the list, there is nothing to go back to but the list.
    if (m_router.canPop())
        m_router.pop();
    else
        m_router.go(QStringLiteral("/members"));
}

void MemberDetailScreen::call(const QString& phone) {
    // Whether a handler opened it changes nothing here.
    if (const std::optional<QUrl> link = telephoneLink(phone))
        m_container.read(linkOpenerProvider)->open(*link);
}

void MemberDetailScreen::fillQuickActions(const Member& member) {
    if (!m_quick)
        return;
    auto* row = static_cast<QHBoxLayout*>(m_quick->layout());
    clearLayout(row);
    const Permissions permissions = m_container.read(permissionsProvider);
    const bool local = m_container.read(isLocalProvider);
    const QString currency = m_container.read(currencyProvider);
    const qint64 id = member.id;
    ProviderContainer* container = &m_container;
    if (permissions.canRecordContributions()) {
        auto* record = new QuickAction(
            Icon::named("savings"), QStringLiteral("Record\nsavings"), QColor(0xD9, 0x74, 0x0A),
            [this, container, id] { startDetached(showRecordContributionSheet(this, *container, id)); });
        FocusKey::set(record, QStringLiteral("member:record"));
        row->addWidget(record, 1);
        if (!local) {
            MpesaSheet::Start start;
            start.memberId = id;
            start.phone = phoneOf(member);
            auto* mpesa = new QuickAction(
                Icon::named("phone_android"), QStringLiteral("M-Pesa\nrequest"), QColor(0x06, 0xA7, 0x7D),
                [this, container, start] { startDetached(showMpesaSheet(this, *container, start)); });
            FocusKey::set(mpesa, QStringLiteral("member:mpesa"));
            row->addWidget(mpesa, 1);
        }
    }
    const Member shown = member;
    auto* borrow =
        new QuickAction(Icon::named("bolt"), canBorrowLabel(member, currency), QColor(0x3D, 0x5A, 0x99),
                        [this, shown] { showToast(this, loanLimitMessage(shown, m_rules)); });
    FocusKey::set(borrow, QStringLiteral("member:borrow"));
    row->addWidget(borrow, 1);
}

void MemberDetailScreen::followRights() {
    if (m_shown != Shown::Profile || !m_profile)
        return;
    FocusKeeper keep(m_body, this);
    fillBarActions(m_profile->member);
    fillQuickActions(m_profile->member);
}

QWidget* MemberDetailScreen::tabPage(int index, const MemberProfile& profile) {
    const ViewRef& ref = *m_ref;
    // The list pages build their rows later: they hold the reference by pointer.
    const ViewRef* refp = m_ref;
    switch (index) {
    case 0:
        return listPage(
            profile.contributions,
            [refp](const Contribution& c) { return new ContributionTile(*refp, c, false, true); },
            [](const Contribution& c) {
                return c.code ? QStringLiteral("contribution:") + *c.code
                              : QStringLiteral("contribution:%1|%2|%3")
                                    .arg(c.month.value_or(QString()), memberRecordDay(c.paidOn),
                                         memberRecordAmount(c.amount));
            },
            QStringLiteral("No savings yet"), Icon::named("savings"));
    case 1: {
        if (profile.loans.isEmpty())
            return emptyPage(Icon::named("account_balance"), QStringLiteral("No loans"));
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(16, 8, 16, 24);
        layout->setSpacing(10);
        Router* router = &m_router;
        for (int i = 0; i < profile.loans.size(); ++i) {
            const qint64 loanId = profile.loans[i].id;
            auto* tile = new LoanTile(ref, profile.loans[i], [router, loanId] {
                router->push(QStringLiteral("/loan/") + QString::number(loanId));
            });
            FocusKey::set(tile, QStringLiteral("loan:") + QString::number(loanId));
            layout->addWidget(entrance(tile, i));
        }
        return page;
    }
    case 2:
        return listPage(
            profile.repayments, [refp](const Repayment& r) { return new RepaymentTile(*refp, r); },
            [](const Repayment& r) {
                return r.code ? QStringLiteral("repayment:") + *r.code
                              : QStringLiteral("repayment:%1|%2|%3")
                                    .arg(r.loanCode.value_or(QString()), memberRecordDay(r.paidOn),
                                         memberRecordAmount(r.amount));
            },
            QStringLiteral("No repayments"), Icon::named("south_west"));
    case 3:
        return listPage(
            profile.fines, [refp](const Fine& f) { return new FineTile(*refp, f); },
            [](const Fine& f) {
                return QStringLiteral("fine:%1|%2|%3")
                    .arg(memberRecordDay(f.date), memberRecordAmount(f.amount), f.reason.value_or(QString()));
            },
            QStringLiteral("No fines - well done"), Icon::named("gavel"));
    default:
        return listPage(
            profile.payouts, [refp](const Payout& p) { return new PayoutTile(*refp, p); },
            [](const Payout& p) { return QStringLiteral("payout:%1").arg(p.id); },
            QStringLiteral("No merry-go-round turn yet"), Icon::named("autorenew"));
    }
}

QWidget* MemberDetailScreen::profilePage(const MemberProfile& profile) {
    const Member& member = profile.member;
    const QString currency = m_container.read(currencyProvider);
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Made first, so that it comes first for the keyboard; it lies over the scrolling page.
    m_bar = collapsingBar(member, page);

    auto* scroll = new ScrollColumn(QMargins(), ScrollColumn::kFullWidth, page);
    layout->addWidget(scroll, 1);
    QWidget* content = scroll->widget();
    QVBoxLayout* column = scroll->column();

    // The expanded header behind the bar: who the member is and the three figures.
    auto* head = new QWidget;
    auto* headColumn = new QVBoxLayout(head);
    headColumn->setContentsMargins(0, kHeaderContentTop, 0, 0);
    headColumn->setSpacing(0);
    auto* who = new QHBoxLayout;
    who->setSpacing(14);
    who->addWidget(new InitialsAvatar(member.fullName, 56, head), 0, Qt::AlignVCenter);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    auto* name = new TextLabel(member.fullName, TextStyle::TitleLarge, head);
    name->setObjectName(QStringLiteral("memberName"));
    name->setHeading(true);
    name->setFontOverride(TypeScale::font(22, 800));
    name->setColorOf(TextLabel::fixed(Qt::white));
    name->setWordWrap(true);
    auto* sub = new TextLabel(subLine(member), TextStyle::BodyMedium, head);
    sub->setObjectName(QStringLiteral("memberSubLine"));
    sub->setFontOverride(TypeScale::font(13, 400));
    sub->setColorOf(TextLabel::fixed(withOpacity(Qt::white, 0.8)));
    sub->setWordWrap(true);
    names->addWidget(name);
    names->addWidget(sub);
    who->addLayout(names, 1);
    headColumn->addLayout(who);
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
    auto* header = new GradientHeader(head, &AppColors::brandGradient);
    header->setObjectName(QStringLiteral("memberHeader"));
    header->setMinimumHeight(kExpandedHeight);
    m_header = header;
    column->addWidget(header);

    m_quick = new QWidget;
    auto* quick = new QHBoxLayout(m_quick);
    quick->setContentsMargins(16, 14, 16, 4);
    quick->setSpacing(12);
    fillQuickActions(member);
    column->addWidget(m_quick);

    // The tabs: one selection for the strip, its pinned copy and the pages. Only the selected
    // page is built now; the others when first selected.
    auto* tabs = new TabController(static_cast<int>(kTabLabels.size()), page, std::clamp(m_savedTab, 0, 4));
    m_tabs = tabs;
    auto* stripTabs = new PillTabs(kTabLabels, tabs);
    for (int i = 0; i < stripTabs->tabs().size(); ++i)
        FocusKey::set(stripTabs->tabs()[i], QStringLiteral("member-tab:%1").arg(i));
    m_strip = stripTabs;
    column->addWidget(stripOn(stripTabs));
    m_pages = QList<QPointer<QWidget>>(kTabLabels.size());
    m_column = column;
    ensureTabPage(tabs->currentIndex());
    column->addStretch(1);
    connect(tabs, &TabController::currentChanged, content, [this, content](int index) {
        ensureTabPage(index);
        for (int i = 0; i < m_pages.size(); ++i)
            if (m_pages[i])
                m_pages[i]->setVisible(i == index);
        content->adjustSize();
    });
    m_scroll = scroll;

    connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeOverlays(); });
    scroll->viewport()->installEventFilter(this);
    // The strip moves as the page is laid out, before any scroll.
    stripTabs->parentWidget()->installEventFilter(this);
    m_bar->raise();
    return page;
}

QWidget* MemberDetailScreen::ensureTabPage(int index) {
    if (index < 0 || index >= m_pages.size() || !m_profile || !m_column || !m_strip)
        return nullptr;
    if (m_pages[index])
        return m_pages[index];
    QWidget* page = tabPage(index, *m_profile);
    page->setObjectName(QStringLiteral("tabPage%1").arg(index));
    // A tab's cards enter the first time the tab is shown, not again when a reload rebuilds it.
    if (m_enteredTabs.contains(index))
        settleEntrances(page);
    m_enteredTabs.insert(index);
    // After the strip and the pages built before it that come earlier, so the pages keep their order.
    int at = m_column->indexOf(m_strip->parentWidget()) + 1;
    for (int i = 0; i < index; ++i)
        if (m_pages[i])
            ++at;
    const bool late = m_column->parentWidget() && m_column->parentWidget()->isVisible();
    m_pages[index] = page;
    m_column->insertWidget(at, page);
    if (late && !m_strip->tabs().isEmpty())
        memberRecordTabStopsAfter(m_strip->tabs().last(), page);
    return page;
}

PillTabs* MemberDetailScreen::pinnedStrip() {
    if (m_pinnedStrip || !m_scroll || !m_tabs)
        return m_pinnedStrip;
    auto* pinnedTabs = new PillTabs(kTabLabels, m_tabs);
    pinnedTabs->setAccessibleName(QStringLiteral("Pinned tabs"));
    pinnedTabs->setObjectName(QStringLiteral("pinnedTabs"));
    m_pinnedStrip = pinnedTabs;
    QWidget* pinned = stripOn(pinnedTabs);
    pinned->setParent(m_scroll->viewport());
    pinned->hide();
    return pinnedTabs;
}

int MemberDetailScreen::headerExtent() const {
    if (!m_scroll || !m_header)
        return 0;
    const int bottom = m_header->mapTo(m_scroll->viewport(), QPoint(0, m_header->height())).y();
    return std::max(kCollapsedHeight, bottom);
}

qreal MemberDetailScreen::barOpacity() const {
    auto* bar = static_cast<CollapsingBar*>(m_bar.data());
    return bar ? bar->opacity() : 0;
}

void MemberDetailScreen::placeOverlays() {
    if (!m_scroll || !m_strip || !m_bar)
        return;
    QWidget* viewport = m_scroll->viewport();
    m_bar->setGeometry(QRect(viewport->mapTo(m_bar->parentWidget(), QPoint(0, 0)),
                             QSize(viewport->width(), kCollapsedHeight)));
    // As the header collapses, its colours give way to the navy bar over the last stretch, and
    // the name moves from the header into the bar.
    const int travel = std::max(1, m_header->height() - kCollapsedHeight);
    const qreal collapsed = std::clamp(qreal(m_header->height() - headerExtent()) / travel, 0.0, 1.0);
    const qreal fadeStart = std::max(0.0, 1.0 - qreal(kCollapsedHeight) / travel);
    const qreal opacity = std::clamp((collapsed - fadeStart) / (1.0 - fadeStart), 0.0, 1.0);
    static_cast<CollapsingBar*>(m_bar.data())->setOpacity(opacity);
    m_title->setColorOf(TextLabel::fixed(withOpacity(Qt::white, opacity)));
    m_bar->raise();

    QWidget* inContent = m_strip->parentWidget();
    const int top = inContent->mapTo(viewport, QPoint(0, 0)).y();
    // Before the first layout the strip has no place yet: unscrolled, it lies below the header.
    const bool pin = m_scroll->verticalScrollBar()->value() > 0 && top < kCollapsedHeight;
    // The pinned copy is made the first time the strip goes by.
    if (!pin && !m_pinnedStrip)
        return;
    QWidget* holder = pinnedStrip()->parentWidget();
    holder->setGeometry(0, kCollapsedHeight, viewport->width(), inContent->height());
    holder->setVisible(pin);
    // Only one strip is there for the keyboard and for readers at a time.
    if (pin)
        holder->raise();
}

bool MemberDetailScreen::eventFilter(QObject* watched, QEvent* event) {
    const bool placed =
        (m_scroll && watched == m_scroll->viewport()) || (m_strip && watched == m_strip->parentWidget());
    if (placed && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        placeOverlays();
    return QWidget::eventFilter(watched, event);
}

} // namespace vorimo
