/*
 * Builds the officer-style dashboard page from one Dashboard snapshot: header, quick actions,
 * attention rows, book figures, cash flow charts, loans due, merry-go-round and latest savings.
 * The snapshot stays as it was given; the penalty rate is the one value followed live, through
 * lookupsProvider. buildPage writes the rate into the page and remembers the row that shows it, so
 * showPenaltyRate can reword that row without a rebuild. forget drops the remembered widgets.
 */
#include "ui/home/DashboardBody.h"

#include "data/util/Fmt.h"
#include "session/providers/ClockProvider.h"
#include "session/providers/DataProviders.h"
#include "session/reporting/DetachedTask.h"
#include "ui/blocks/Entrance.h"
#include "ui/blocks/FigureGrid.h"
#include "ui/blocks/FigureTile.h"
#include "ui/blocks/QuickAction.h"
#include "ui/charts/BarSeriesChart.h"
#include "ui/charts/TrendLineChart.h"
#include "ui/home/AttentionRow.h"
#include "ui/home/HomeHeader.h"
#include "ui/home/HomeLayout.h"
#include "ui/kit/Button.h"
#include "ui/kit/ListRow.h"
#include "ui/kit/TextLabel.h"
#include "ui/layout/CenteredColumn.h"
#include "ui/layout/LazyColumn.h"
#include "ui/routing/Router.h"
#include "ui/sheets/ContributionSheet.h"
#include "ui/state/MoneyRef.h"
#include "ui/state/ViewRef.h"
#include "ui/theme/AppColors.h"
#include "ui/tiles/ContributionTile.h"
#include "ui/tiles/LoanTile.h"
#include "ui/tiles/RotationWheel.h"
#include "ui/views/AppCard.h"
#include "ui/views/IconBadge.h"
#include "ui/views/SectionHeader.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vorimo {
namespace {

constexpr int kSectionGap = 22;
constexpr int kRecentShown = 6;
// Used for the wheel and for the height of the LazyColumn that holds it. The two must stay equal,
// or the space kept before the wheel is built would not fit it.
constexpr int kDashboardWheelSize = 250;

// Counts on the dashboard are plain digits, as in the workbook: no thousands separators.
QString plainCount(qint64 n) {
    return QString::number(n);
}

// Trimming serves only the test: a name of nothing but spaces gets the fallback, while a real name
// is returned just as it is stored.
QString groupName(const Me& me) {
    const std::optional<QString>& name = me.chama.name;
    if (name && !name->trimmed().isEmpty())
        return *name;
    return QStringLiteral("Vorimo: Group Savings");
}

} // namespace

// The penalty rate starts at the default, so a page built before the lookups arrive still has a
// rate to show.
DashboardBody::DashboardBody(ProviderContainer& container, Router& router, Dashboard dashboard,
                             RequestMpesa requestMpesa, QWidget* parent)
    : HomePage(container, parent)
    , m_router(&router)
    , m_dashboard(std::move(dashboard))
    , m_requestMpesa(std::move(requestMpesa))
    , m_penaltyRate(AttentionRow::kDefaultPenaltyRate) {
    setObjectName(QStringLiteral("dashboardBody"));
    ref().watch(lookupsProvider, [this](const AsyncValue<Lookups>& lookups) {
        const Lookups* known = lookups.valueOrNull();
        // A reload keeps the rate shown until the new lists arrive.
        if (!known)
            return;
        // Lookups that arrive without rules put the default back, so a rate from earlier rules
        // does not linger.
        m_penaltyRate = known->rules ? known->rules->initialPenaltyRate : AttentionRow::kDefaultPenaltyRate;
        showPenaltyRate();
    });
    // Comes last, once the snapshot, the router and the rate that buildPage reads are in place.
    start();
}

// Lets go of the page's widgets without deleting them. The list has to be emptied because
// buildPage appends to it, and the penalty row has to be reset because buildPage sets it only when
// such a row exists: a page without one would otherwise leave the old pointer standing.
void DashboardBody::forget() {
    m_header = nullptr;
    m_attention.clear();
    m_penaltyRow = nullptr;
    m_books = nullptr;
}

// Returns the page without a parent, so the caller has to take it over. A section that depends on
// data adds its gap and heading inside its own condition; without data it leaves no empty space
// behind.
QWidget* DashboardBody::buildPage(const Me& me) {
    const Figures& figures = m_dashboard.figures;
    const ViewRef& ref = this->ref();
    Router* router = m_router;
    // Does not navigate itself: it returns a handler that will. The handler holds the router
    // pointer and the location by value, since it is called long after this function's locals are
    // gone.
    const auto go = [router](const QString& location) {
        return [router, location] { router->go(location); };
    };
    const QString currency = me.chama.currency;
    // Short amounts for the header's chips, where the hero figure and the tiles use money(ref,
    // ...) instead.
    const auto compact = [currency](double amount) { return Fmt::moneyCompact(amount, currency); };

    auto* page = new QWidget();
    QVBoxLayout* pageColumn = plainColumn(page);

    // The header: the cash the group really has.
    const QString greeting =
        Fmt::greeting(*container().read(clockProvider)) + QStringLiteral(", ") + me.firstName();
    HomeHeader::Figure hero{tr("True cash available"), money(ref, figures.trueCashAvailable()),
                            tr("Group net worth ") + money(ref, figures.groupNetWorth())};
    QList<HomeHeader::Chip> chips{
        {Icon::named("savings"), tr("Total savings"), compact(figures.totalContributions()),
         go(QStringLiteral("/money?tab=savings"))},
        {Icon::named("account_balance"), tr("Loans out"), compact(figures.outstandingBalance()),
         go(QStringLiteral("/money?tab=loans"))},
    };
    // The header goes straight into the page's column and the sections into a column of their own.
    // Both are given kDashboardWidth, so a change of width has to reach both.
    m_header = new HomeHeader(HomeLayout::contentWidth(HomeLayout::kDashboardWidth), groupName(me), greeting,
                              isDemo(), hero, chips);
    pageColumn->addWidget(m_header);

    QVBoxLayout* column = addSections(pageColumn, HomeLayout::kDashboardWidth);

    // Quick actions. Recording savings and asking for an M-Pesa payment need the same right; a
    // session on the device cannot ask for payments at all.
    const bool records = me.permissions.can(QStringLiteral("canRecordContributions"));
    ProviderContainer* sheets = &container();
    auto* actions = new QHBoxLayout();
    actions->setSpacing(8);
    const auto addAction = [this, actions](std::string_view icon, const QString& label, QRgb color,
                                           std::function<void()> onTap) {
        addQuickAction(actions, icon, label, QColor::fromRgba(color), std::move(onTap));
    };
    // The tap handler cannot wait for the sheet, so the sheet's task is handed to startDetached.
    if (records)
        addAction("savings", tr("Record\nsavings"), AppColors::green,
                  [this, sheets] { startDetached(showRecordContributionSheet(this, *sheets)); });
    if (me.permissions.can(QStringLiteral("canManageLoans")))
        addAction("payments", tr("Loan\nrepayment"), AppColors::indigo,
                  go(QStringLiteral("/money?tab=loans")));
    // With both rights, a signed-in user gets four actions and one on a local session three. With
    // neither right only the merry-go-round is left, which has no condition, so the row is not
    // empty.
    if (records && !me.isLocal)
        addAction("phone_android", tr("M-Pesa\nrequest"), AppColors::teal, [this] {
            // The owner may have passed no handler; the tap then does nothing.
            if (m_requestMpesa)
                m_requestMpesa();
        });
    addAction("autorenew", tr("Merry-go-\nround"), AppColors::orange, go(QStringLiteral("/money?tab=chama")));
    column->addLayout(actions);

    // What waits for an officer.
    const QList<AttentionRow> rows = AttentionRow::listFor(
        figures, [&ref](double amount) { return money(ref, amount); }, m_penaltyRate);
    if (!rows.isEmpty()) {
        column->addSpacing(kSectionGap);
        column->addWidget(new SectionHeader(tr("Needs your attention")));
        auto* list = new QWidget();
        QVBoxLayout* listColumn = plainColumn(list, 2);
        for (const AttentionRow& item : rows) {
            auto* row = new ListRow(item.text);
            row->setLeading(new IconBadge(item.icon, QColor::fromRgba(item.color), 38));
            row->setChevron(true);
            row->setInteractive(true);
            // Copied for the click handler, because item belongs to a list that ends with this
            // function.
            const QString location = item.location;
            connect(row, &ListRow::clicked, this, [router, location] { router->go(location); });
            listColumn->addWidget(row);
            m_attention << row;
            // Remembered so that a rate arriving later can be written into this row.
            if (item.kind == AttentionRow::Kind::Penalty)
                m_penaltyRow = row;
        }
        column->addWidget(entrance(new AppCard(list, QMargins(6, 6, 6, 6)), 1));
    }

    // The books, as the treasurer keeps them.
    column->addSpacing(kSectionGap);
    column->addWidget(new SectionHeader(tr("The books"), tr("As in the treasurer's workbook")));
    const qint64 overdue = figures.overdueLoans();
    // The note and the icon's colour below turn on the same test: 0 gives "none overdue" in green,
    // 2 gives "2 overdue" in red.
    const QString overdueNote = overdue < 1 ? tr("none overdue") : plainCount(overdue) + tr(" overdue");
    QList<QWidget*> tiles{
        new FigureTile(tr("Repaid"), money(ref, figures.totalRepaid()), Icon::named("payments"),
                       QColor::fromRgba(AppColors::green)),
        new FigureTile(tr("Merry-go-round paid"), money(ref, figures.totalChama()), Icon::named("autorenew"),
                       QColor::fromRgba(AppColors::orange)),
        new FigureTile(tr("Fresh loans out"), money(ref, figures.freshPrincipalDisbursed()),
                       Icon::named("account_balance"), QColor::fromRgba(AppColors::indigo)),
        new FigureTile(tr("Interest earned"), money(ref, figures.interestPlusMonthlyFee()),
                       Icon::named("trending_up"), QColor::fromRgba(AppColors::teal)),
        new FigureTile(tr("Active members"), plainCount(figures.activeMembers()), Icon::named("groups"),
                       QColor::fromRgba(AppColors::blue), QString(), go(QStringLiteral("/members"))),
        new FigureTile(tr("Open loans"), plainCount(figures.openLoans()), Icon::named("receipt_long"),
                       QColor::fromRgba(overdue < 1 ? AppColors::green : AppColors::red), overdueNote),
    };
    m_books = new FigureGrid(tiles);
    column->addWidget(m_books);

    // The cash flow, month by month.
    if (!m_dashboard.cashFlow.isEmpty()) {
        // Both series come from the same pass over the months, so they have the same labels in the
        // same order and the two charts can be compared month by month.
        QList<ChartPoint> running;
        QList<ChartPoint> moneyIn;
        for (const CashFlowRow& month : m_dashboard.cashFlow) {
            running << ChartPoint{month.label, month.runningCash};
            moneyIn << ChartPoint{month.label, month.moneyIn};
        }
        column->addSpacing(kSectionGap);
        column->addWidget(
            new SectionHeader(tr("Cash in the box"), tr("Running cash at the end of each month")));
        auto* line = new TrendLineChart(running, QColor::fromRgba(AppColors::teal), 200);
        // Gives assistive technology the name that the section heading shows to the eye.
        line->setAccessibleName(tr("Cash in the box"));
        column->addWidget(entrance(new AppCard(line, QMargins(12, 18, 16, 12)), 2));
        // A smaller gap than between sections, as the second chart belongs under the same heading.
        column->addSpacing(12);
        auto* bars = new QWidget();
        QVBoxLayout* barsColumn = plainColumn(bars);
        auto* title = new TextLabel(tr("Money in per month"), TextStyle::TitleSmall);
        title->setFontOverride(TypeScale::font(TextStyle::TitleSmall, 700));
        barsColumn->addWidget(title);
        barsColumn->addSpacing(12);
        auto* barChart = new BarSeriesChart(moneyIn, QColor::fromRgba(AppColors::gold), 220, &Fmt::compact);
        barChart->setAccessibleName(tr("Money in per month"));
        barsColumn->addWidget(barChart);
        column->addWidget(entrance(new AppCard(bars, QMargins(16, 16, 16, 12)), 3));
    }

    // Loans falling due.
    if (!m_dashboard.dueSoon.isEmpty()) {
        column->addSpacing(kSectionGap);
        column->addWidget(new SectionHeader(tr("Loans due soon"), QString(), tr("All loans"),
                                            go(QStringLiteral("/money?tab=loans"))));
        int index = 0;
        for (const Loan& loan : m_dashboard.dueSoon) {
            // The gap stands between tiles only: three loans get two gaps of 10. The index also
            // goes to entrance, counting from 0 for the first tile.
            if (index > 0)
                column->addSpacing(10);
            // A loan with id 42 opens "/loan/42".
            const QString location = QStringLiteral("/loan/") + QString::number(loan.id);
            auto* tile = new LoanTile(
                ref, loan, [router, location] { router->push(location); }, true);
            column->addWidget(entrance(tile, index++));
        }
    }

    // The merry-go-round, always.
    column->addSpacing(kSectionGap);
    auto* rotationHeader = new SectionHeader(tr("Merry-go-round"), QString(), tr("Open"),
                                             go(QStringLiteral("/money?tab=chama")));
    // Heard alone, the link would not say what it opens.
    rotationHeader->actionButton()->setAccessibleName(tr("Open the merry-go-round"));
    column->addWidget(rotationHeader);
    auto* wheel = new QWidget();
    QVBoxLayout* wheelColumn = plainColumn(wheel);
    // The wheel's first paint draws every member's block into its kept pictures, hundreds in a
    // large group, and it usually lies below the fold: like the long lists, it is built once its
    // place comes near the view. Its height is fixed, so the page does not move when it arrives.
    wheelColumn->addWidget(new LazyColumn(
        1,
        [rotation = m_dashboard.rotation](int) -> QWidget* {
            auto* holder = new QWidget();
            auto* centred = new QHBoxLayout(holder);
            centred->setContentsMargins(0, 0, 0, 0);
            // The holder lets the wheel keep its size and sit in the middle of a wider row.
            centred->addWidget(new RotationWheel(rotation, kDashboardWheelSize), 0, Qt::AlignHCenter);
            return holder;
        },
        kDashboardWheelSize));
    // The text below stays outside the LazyColumn, so it is there before the wheel is built.
    wheelColumn->addSpacing(12);
    const QStringList& owed = m_dashboard.rotation.owed;
    // Nobody owed a turn gives the sentence about equal turns; Jane and Peter owed give "Next in
    // line: Jane, Peter", in the order of the list.
    auto* line = new TextLabel(owed.isEmpty() ? tr("Everyone has had the same number of turns.")
                                              : tr("Next in line: ") + owed.join(QStringLiteral(", ")),
                               TextStyle::BodyMedium);
    line->setColorOf(TextLabel::onSurfaceVariant());
    line->setAlignment(Qt::AlignHCenter);
    // Many names run on to further lines instead of widening the page.
    line->setWordWrap(true);
    wheelColumn->addWidget(line);
    column->addWidget(new AppCard(wheel));

    // The latest savings.
    if (!m_dashboard.recentContributions.isEmpty()) {
        column->addSpacing(kSectionGap);
        auto* savingsHeader = new SectionHeader(tr("Recent savings"), QString(), tr("All"),
                                                go(QStringLiteral("/money?tab=savings")));
        // "All" alone would not tell a screen reader user what the link lists.
        savingsHeader->actionButton()->setAccessibleName(tr("All savings"));
        column->addWidget(savingsHeader);
        auto* list = new QWidget();
        QVBoxLayout* listColumn = plainColumn(list);
        const QList<Contribution>& recent = m_dashboard.recentContributions;
        // Stops at whichever limit comes first: four contributions give four tiles, twenty give
        // six. They are taken from the front of the list, with no sorting here.
        for (qsizetype i = 0; i < recent.size() && i < kRecentShown; ++i)
            listColumn->addWidget(new ContributionTile(ref, recent[i], true, true));
        column->addWidget(new AppCard(list, QMargins(6, 6, 6, 6)));
    }
    return page;
}

// Rewords the one row in place. When the rate goes from 0.1 to 0.12, the names stay and only the
// percentage in the title changes. Before the page is built, or when no member pays the penalty
// rate, there is no row; the new rate then waits in m_penaltyRate for the next buildPage.
void DashboardBody::showPenaltyRate() {
    if (m_penaltyRow)
        m_penaltyRow->setTitle(
            AttentionRow::penaltyText(m_dashboard.figures.membersOnPenaltyRate(), m_penaltyRate));
}

} // namespace vorimo
