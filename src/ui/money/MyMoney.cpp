/*
 * Builds the member's money screen from one summary that three AsyncViews take separately, each
 * handing the loaded data to its own builder method. The TabController is the state they share:
 * the pill bar is built on it, and its `currentChanged` turns the stack. A builder may run again
 * with newer data, so `m_apply` points at the latest apply button, and a change of `meProvider`
 * sets its visibility without a rebuild. Pressing that button starts a detached coroutine, which
 * `m_opening` keeps to one at a time.
 */
#include "ui/money/MyMoney.h"

#include "data/util/Fmt.h"
#include "session/auth/SessionProviders.h"
#include "session/providers/CurrencyProvider.h"
#include "session/providers/DataProviders.h"
#include "session/reporting/DetachedTask.h"
#include "ui/blocks/AsyncView.h"
#include "ui/blocks/Entrance.h"
#include "ui/blocks/FigureTile.h"
#include "ui/blocks/PillTabs.h"
#include "ui/blocks/TabController.h"
#include "ui/kit/Button.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/TopBar.h"
#include "ui/layout/CenteredColumn.h"
#include "ui/layout/ScrollColumn.h"
#include "ui/money/ClampedText.h"
#include "ui/money/MoneyTabKeys.h"
#include "ui/money/MyList.h"
#include "ui/routing/Router.h"
#include "ui/sheets/ApplyLoanSheet.h"
#include "ui/state/BusyGuard.h"
#include "ui/state/MoneyRef.h"
#include "ui/state/ViewRef.h"
#include "ui/theme/AppColors.h"
#include "ui/theme/Icon.h"
#include "ui/theme/TypeScale.h"
#include "ui/tiles/ContributionTile.h"
#include "ui/tiles/FineTile.h"
#include "ui/tiles/LoanTile.h"
#include "ui/tiles/PayoutTile.h"
#include "ui/views/AppCard.h"
#include "ui/views/EmptyState.h"
#include "ui/views/IconBadge.h"
#include "ui/views/SectionHeader.h"
#include "ui/views/StatusPill.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vorimo {
namespace {

// One of the member's applications: amount, purpose and notes, status.
QWidget* applicationRow(const ViewRef& ref, const LoanApplication& a) {
    auto* row = new QWidget();
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(12, 10, 12, 10);
    line->setSpacing(12);
    line->addWidget(new IconBadge(Icon::named("request_quote"), QColor::fromRgba(AppColors::indigo), 40), 0,
                    Qt::AlignVCenter);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    auto* title = new TextLabel(Fmt::money(a.amount, ref.read(currencyProvider)), TextStyle::TitleSmall);
    title->setFontOverride(TypeScale::font(TextStyle::TitleSmall, 800));
    texts->addWidget(title);
    // Without notes the subtitle is the purpose alone; "School fees" with the notes "Agreed" gives
    // "School fees · Agreed".
    QString subtitle = a.purpose;
    if (a.decisionNotes)
        subtitle += QStringLiteral(" · ") + *a.decisionNotes;
    auto* sub = new ClampedText(subtitle, TextStyle::BodySmall, 2);
    sub->setColorOf(TextLabel::onSurfaceVariant());
    texts->addWidget(sub);
    // Only the texts stretch, so the badge and the status keep their own width at the two ends.
    line->addLayout(texts, 1);
    line->addWidget(StatusPill::status(a.statusName), 0, Qt::AlignVCenter);
    return row;
}

} // namespace

// `limitText` counts only when `limit` has a value, so a caller may pass an empty string
// otherwise. The test is for presence, not size: a limit of 0 still gives the "up to" label.
QString MyMoney::applyLabel(const std::optional<double>& limit, const QString& limitText) {
    // Without a limit nothing caps the loan, so no "up to" is claimed.
    if (!limit)
        return QStringLiteral("Apply for a loan");
    return QStringLiteral("Apply for a loan · up to ") + limitText;
}

// The number can be lower than the count of tiles below it: three entries with one pending give "2
// contributions". Exactly 1 takes the singular, and an empty list gives "0 contributions".
QString MyMoney::contributionNote(const QList<Contribution>& contributions) {
    const auto n = std::count_if(contributions.begin(), contributions.end(),
                                 [](const Contribution& c) { return !c.isPending; });
    return QString::number(n) + (n == 1 ? QStringLiteral(" contribution") : QStringLiteral(" contributions"));
}

QString MyMoney::turnsNote(qint64 turns) {
    return QString::number(turns) + (turns == 1 ? QStringLiteral(" turn") : QStringLiteral(" turns"));
}

MyMoney::MyMoney(ProviderContainer& container, Router* router, const std::optional<QString>& tab,
                 QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(router) {
    m_ref = new ViewRef(container, this);
    const QList<MoneyTab>& keys = MoneyTabKeys::member();
    // A missing or unknown key becomes index 0, so the controller starts on a tab that exists. Its
    // length comes from the same list as the labels of the pill bar.
    m_tabs = new TabController(static_cast<int>(keys.size()), this, MoneyTabKeys::indexOf(keys, tab));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Title and tabs line up with the column of the tabs' content.
    auto* head = new CenteredColumn(720);
    m_topBar = new TopBar(QStringLiteral("My money"));
    head->addWidget(m_topBar);
    m_tabBar = new PillTabs(MoneyTabKeys::labels(keys), m_tabs);
    head->addWidget(m_tabBar);
    layout->addWidget(head);

    m_stack = new QStackedWidget();
    using Builder = QWidget* (MyMoney::*)(const MySummary&);
    // The builders stand in the order of MoneyTabKeys::member(), because a page's place in the
    // stack is its tab index; a new tab needs an entry in both. The lambda copies `builder`, since
    // it can be called after the loop has ended.
    for (Builder builder : {&MyMoney::savings, &MyMoney::loans, &MyMoney::other}) {
        auto* page =
            new AsyncView<MySummary>(container, mySummaryProvider,
                                     [this, builder](const MySummary& s) { return (this->*builder)(s); });
        m_pages << page;
        m_stack->addWidget(page);
    }
    // The controller got its first index in its constructor, before the connection below, so the
    // stack is set by hand once. A key that gives index 2 thus opens straight on the page of
    // `other`.
    m_stack->setCurrentIndex(m_tabs->currentIndex());
    connect(m_tabs, &TabController::currentChanged, m_stack, &QStackedWidget::setCurrentIndex);
    layout->addWidget(m_stack, 1);
    // The apply button depends on `meProvider`, while the pages are built from the summary, so a
    // changed membership needs a listener of its own.
    m_ref->listen(meProvider,
                  [this](const std::optional<Me>&, const std::optional<Me>&) { followMembership(); });
}

// Does nothing while there is no apply button: the loans page may not be built yet, or the button
// went with an earlier page, which clears the QPointer. An absent `me` counts as not being a
// member and hides the button.
void MyMoney::followMembership() {
    if (!m_apply)
        return;
    const std::optional<Me> me = m_ref->read(meProvider);
    m_apply->setVisible(me && me->isMember);
}

QWidget* MyMoney::savings(const MySummary& s) {
    const MemberProfile& p = s.profile;
    auto* header = new FigureTile(QStringLiteral("Saved so far"), money(*m_ref, p.member.totalSaved),
                                  Icon::named("savings"), std::nullopt, contributionNote(p.contributions));
    QList<QWidget*> items;
    // Pending contributions get a tile too; only the note in the header leaves them out.
    for (const Contribution& c : p.contributions)
        items << new ContributionTile(*m_ref, c, false, true);
    return MyList::build(header, items, QStringLiteral("No savings yet"));
}

QWidget* MyMoney::loans(const MySummary& s) {
    const MemberProfile& p = s.profile;
    auto* list = new ScrollColumn(QMargins(16, 4, 16, 24));
    // Shown while the user is a member, which a refreshed access may change (followMembership).
    const std::optional<double> limit = p.member.loanLimit;
    auto* apply =
        new Button(Button::Kind::Tonal, applyLabel(limit, limit ? money(*m_ref, *limit) : QString()),
                   Icon::named("request_quote"));
    // The limit is captured by value, because `s` is only a reference for the time of this build
    // and the click comes later.
    connect(apply, &Button::clicked, this, [this, limit] { openApplication(limit); });
    list->addWidget(apply);
    // Replaces the pointer of an earlier build and applies the membership at once. No change of
    // `meProvider` need follow, so without the call a new button would stay visible to someone who
    // is not a member.
    m_apply = apply;
    followMembership();
    list->addSpacing(14);
    // With no applications the whole section is left out, heading included; the loans below keep
    // their heading and show an empty view instead.
    if (!p.applications.isEmpty()) {
        list->addWidget(new SectionHeader(QStringLiteral("My applications")));
        auto* rows = new QWidget();
        auto* column = new QVBoxLayout(rows);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        for (const LoanApplication& a : p.applications)
            column->addWidget(applicationRow(*m_ref, a));
        list->addWidget(new AppCard(rows, QMargins(4, 6, 4, 6)));
        list->addSpacing(8);
    }
    list->addWidget(new SectionHeader(QStringLiteral("My loans")));
    if (p.loans.isEmpty())
        list->addWidget(new EmptyState(Icon::named("account_balance"), QStringLiteral("No loans yet")));
    for (int i = 0; i < p.loans.size(); ++i) {
        // The callback holds the id and a guarded router pointer, not the loan, so it does not
        // depend on this summary living on and does nothing once the router is gone. Loan 12 opens
        // "/loan/12".
        const qint64 id = p.loans[i].id;
        const QPointer<Router> router = m_router;
        auto open = [router, id] {
            if (router)
                router->push(QStringLiteral("/loan/") + QString::number(id));
        };
        list->addWidget(entrance(new LoanTile(*m_ref, p.loans[i], open, false), i));
        list->addSpacing(10);
    }
    list->addStretch();
    return list;
}

void MyMoney::openApplication(std::optional<double> limit) {
    if (m_opening)
        return;
    // Set before the coroutine starts, so a second click returns above while the sheet is still
    // opening or open.
    m_opening = true;
    // Captures nothing and takes what it needs as parameters, which are copied into the
    // coroutine's frame. The closure itself dies when this method returns, so captures would
    // dangle after the first suspension.
    auto open = [](QPointer<MyMoney> self, ProviderContainer* container,
                   std::optional<double> limit) -> QCoro::Task<void> {
        // Lives as long as the coroutine's body, so the flag is cleared when the sheet has
        // finished, not when `openApplication` returns.
        const BusyGuard idle(self, [view = self.data()] { view->m_opening = false; });
        QCoro::Task<void> sheet = showApplyLoanSheet(self, *container, limit);
        co_await std::move(sheet);
    };
    startDetached(open(QPointer<MyMoney>(this), &m_container, limit));
}

QWidget* MyMoney::other(const MySummary& s) {
    const MemberProfile& p = s.profile;
    auto* header = new QWidget();
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // Both tiles have stretch 1 and so share the width evenly.
    row->addWidget(new FigureTile(QStringLiteral("Fines owed"), money(*m_ref, p.member.finesOutstanding),
                                  Icon::named("gavel"), QColor::fromRgba(AppColors::red)),
                   1);
    row->addWidget(new FigureTile(QStringLiteral("Merry-go-round"), money(*m_ref, p.member.chamaReceived),
                                  Icon::named("autorenew"), QColor::fromRgba(AppColors::indigo),
                                  turnsNote(s.myTurns)),
                   1);
    QList<QWidget*> items;
    // Fines come before payouts in one list, so the empty text needs both to be empty: no fines
    // and one payout still give a card with one row.
    for (const Fine& fine : p.fines)
        items << new FineTile(*m_ref, fine);
    for (const Payout& payout : p.payouts)
        items << new PayoutTile(*m_ref, payout);
    return MyList::build(header, items, QStringLiteral("No fines or payouts yet"));
}

} // namespace vorimo
