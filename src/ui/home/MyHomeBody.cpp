/*
 * Composes a member's home from one stored MySummary and the signed-in user. HomePage calls
 * forget() and then buildPage(), which lays out the whole page from top to bottom; this class
 * changes nothing in place afterwards. MyHomeFacts picks the loans and savings to show and words
 * the sentences, while buildPage() decides which sections appear. Taps either go through the
 * router or open a sheet as a detached task.
 */
#include "ui/home/MyHomeBody.h"

#include "data/util/Fmt.h"
#include "session/providers/ClockProvider.h"
#include "session/reporting/DetachedTask.h"
#include "ui/blocks/Entrance.h"
#include "ui/home/DateBadge.h"
#include "ui/home/HomeHeader.h"
#include "ui/home/HomeLayout.h"
#include "ui/home/HomeNote.h"
#include "ui/home/MyHomeFacts.h"
#include "ui/home/TurnsCircle.h"
#include "ui/kit/Button.h"
#include "ui/kit/TextLabel.h"
#include "ui/routing/Router.h"
#include "ui/sheets/ApplyLoanSheet.h"
#include "ui/sheets/MpesaSheet.h"
#include "ui/sheets/WelfareSheet.h"
#include "ui/state/MoneyRef.h"
#include "ui/state/ViewRef.h"
#include "ui/theme/AppColors.h"
#include "ui/tiles/ContributionTile.h"
#include "ui/tiles/LoanTile.h"
#include "ui/tiles/SubtitleList.h"
#include "ui/views/AppCard.h"
#include "ui/views/SectionHeader.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vorimo {
namespace {

constexpr int kPaidShown = 4;

QString groupLine(const Me& me, const Member& member) {
    const std::optional<QString>& name = me.chama.name;
    QString line = name && !name->trimmed().isEmpty() ? *name : QStringLiteral("Your chama");
    if (member.memberNumber && !member.memberNumber->isEmpty())
        line += QStringLiteral(" \u00B7 ") + *member.memberNumber;
    return line;
}

} // namespace

MyHomeBody::MyHomeBody(ProviderContainer& container, Router& router, MySummary summary, QWidget* parent)
    : HomePage(container, parent)
    , m_router(&router)
    , m_summary(std::move(summary)) {
    setObjectName(QStringLiteral("myHomeBody"));
    // Comes last, because it builds the first page at once and buildPage() reads the router and
    // the summary.
    start();
}

// buildPage() sets the three notes only under conditions and appends to the loans, so without this
// a note the new page lacks would still point at the old page's widget, and old tiles would stay
// in the list.
void MyHomeBody::forget() {
    m_header = nullptr;
    m_deviceNote = nullptr;
    m_unpaid = nullptr;
    m_noLoan = nullptr;
    m_loans.clear();
}

QWidget* MyHomeBody::buildPage(const Me& me) {
    const MySummary& summary = m_summary;
    const Member& member = summary.profile.member;
    const ViewRef& ref = this->ref();
    Router* router = m_router;
    ProviderContainer* sheets = &container();
    // Makes a tap handler that holds its own copy of the location, since it runs long after
    // buildPage() has returned.
    const auto go = [router](const QString& location) {
        return [router, location] { router->go(location); };
    };
    const QString currency = me.chama.currency;
    // Two ways to write an amount: the compact one for the header's chips, the other for
    // sentences.
    const auto compact = [currency](double amount) { return Fmt::moneyCompact(amount, currency); };
    const auto inMoney = [&ref](double amount) { return money(ref, amount); };
    // This one flag decides the M-Pesa action, the device note and whether unpaid savings tap.
    const bool serverMember = MyHomeFacts::isServerMember(me);
    // Only read, not watched: the greeting and the time until the meeting are worked out at each
    // build and stay as they are until the next.
    const std::shared_ptr<const Clock> clock = container().read(clockProvider);

    auto* page = new QWidget();
    QVBoxLayout* pageColumn = plainColumn(page);

    const QString greeting = Fmt::greeting(*clock) + QStringLiteral(", ") + me.firstName();
    HomeHeader::Figure hero{tr("My savings"), money(ref, member.totalSaved),
                            tr("Net position ") + money(ref, member.netPosition)};
    // The second chip has an empty handler, so only the loan balance can be tapped.
    QList<HomeHeader::Chip> chips{
        {Icon::named("account_balance"), tr("Loan balance"), compact(member.loanBalance),
         go(QStringLiteral("/money?tab=loans"))},
        {Icon::named("bolt"), tr("You can borrow"), MyHomeFacts::borrowFigure(summary, compact), {}},
    };
    // The content is 760 - 32 = 728 wide at most, which lines the header up with the sections
    // inside their side margins.
    m_header = new HomeHeader(HomeLayout::contentWidth(HomeLayout::kMemberWidth), greeting,
                              groupLine(me, member), isDemo(), hero, chips);
    pageColumn->addWidget(m_header);

    QVBoxLayout* column = addSections(pageColumn, HomeLayout::kMemberWidth);

    // Without the group's server there is no M-Pesa here: say so before the actions.
    if (!serverMember) {
        m_deviceNote = new HomeNote(
            Icon::named("phonelink_lock"), QColor::fromRgba(AppColors::brand),
            tr("You are signed in to the chama on this device: apply for loans and claim welfare here. "
               "M-Pesa payments need the Vorimo server - or pay the treasurer."));
        column->addWidget(m_deviceNote);
        // The gap belongs to the note: outside the condition it would leave a hole above the
        // actions when there is no note.
        column->addSpacing(14);
    }

    auto* actions = new QHBoxLayout();
    actions->setSpacing(8);
    // Every action goes through addQuickAction(), which also records it for quickActions() and
    // gives it its focus key and its share of the row.
    const auto addAction = [this, actions](std::string_view icon, const QString& label, QRgb color,
                                           std::function<void()> onTap) {
        addQuickAction(actions, icon, label, QColor::fromRgba(color), std::move(onTap));
    };
    // Four actions share the row with M-Pesa, three without it.
    if (serverMember) {
        // Worked out at build time and copied into the handler, so the sheet opens with the
        // figures this page shows.
        const MpesaSheet::Start payment = MyHomeFacts::payment(summary);
        addAction("phone_android", tr("Pay with\nM-Pesa"), AppColors::green,
                  [this, sheets, payment] { startDetached(showMpesaSheet(this, *sheets, payment)); });
    }
    // The limit may be absent and is handed to the sheet as it is.
    const std::optional<double> limit = member.loanLimit;
    addAction("request_quote", tr("Apply for\na loan"), AppColors::indigo,
              [this, sheets, limit] { startDetached(showApplyLoanSheet(this, *sheets, limit)); });
    addAction("volunteer_activism", tr("Welfare\nclaim"), AppColors::orange,
              [this, sheets] { startDetached(showWelfareClaimSheet(this, *sheets)); });
    addAction("folder", tr("Minutes &\nreports"), AppColors::blue,
              go(QStringLiteral("/group?tab=documents")));
    column->addLayout(actions);

    // Savings still owed.
    if (!MyHomeFacts::pending(summary).isEmpty()) {
        // Stays empty for a member without the server, and HomeNote then shows no chevron and
        // takes no tap.
        std::function<void()> pay;
        if (serverMember) {
            // This payment comes from savingsPayment(), unlike the quick action's, which comes
            // from payment().
            const MpesaSheet::Start payment = MyHomeFacts::savingsPayment(summary);
            pay = [this, sheets, payment] { startDetached(showMpesaSheet(this, *sheets, payment)); };
        }
        column->addSpacing(16);
        m_unpaid = new HomeNote(Icon::named("hourglass_top"), QColor::fromRgba(AppColors::orange),
                                MyHomeFacts::unpaidSentence(summary), true, std::move(pay));
        column->addWidget(entrance(m_unpaid, 0));
    }

    // Loans.
    column->addSpacing(18);
    // Looks at all the loans of the profile, not only those openLoans() returns. If there are
    // loans but none is returned, the History link still stands above the note that no loan is
    // running.
    const bool anyLoan = !summary.profile.loans.isEmpty();
    column->addWidget(anyLoan ? new SectionHeader(tr("My loans"), QString(), tr("History"),
                                                  go(QStringLiteral("/money?tab=loans")))
                              : new SectionHeader(tr("My loans")));
    const QList<Loan> open = MyHomeFacts::openLoans(summary);
    int index = 0;
    for (const Loan& loan : open) {
        // A loan with the id 12 opens "/loan/12".
        const QString location = QStringLiteral("/loan/") + QString::number(loan.id);
        auto* tile = new LoanTile(
            ref, loan, [router, location] { router->push(location); }, false);
        m_loans << tile;
        // The index counts the tiles from 0, so each entrance gets its own place in the sequence.
        column->addWidget(entrance(tile, index++));
        column->addSpacing(10);
    }
    if (open.isEmpty()) {
        // Made without a handler, so this note cannot be tapped.
        m_noLoan = new HomeNote(Icon::named("celebration"), QColor::fromRgba(AppColors::green),
                                MyHomeFacts::noLoanSentence(summary, inMoney));
        column->addWidget(m_noLoan);
    }

    // The merry-go-round.
    column->addSpacing(14);
    // This section has no condition: it is shown even to a member with no turns.
    column->addWidget(new SectionHeader(tr("Merry-go-round")));
    auto* turns = new QWidget();
    auto* turnsRow = new QHBoxLayout(turns);
    turnsRow->setContentsMargins(0, 0, 0, 0);
    turnsRow->setSpacing(16);
    turnsRow->addWidget(new TurnsCircle(summary.myTurns, summary.isOwed), 0, Qt::AlignVCenter);
    auto* turnTexts = new QVBoxLayout();
    turnTexts->setSpacing(4);
    auto* cycle = new TextLabel(tr("Cycle ") + QString::number(summary.cycle), TextStyle::TitleSmall);
    cycle->setFontOverride(TypeScale::font(TextStyle::TitleSmall, 800));
    turnTexts->addWidget(cycle);
    auto* turnLine = new TextLabel(MyHomeFacts::turnsLine(summary, inMoney), TextStyle::BodyMedium);
    turnLine->setColorOf(TextLabel::onSurfaceVariant());
    turnLine->setWordWrap(true);
    turnTexts->addWidget(turnLine);
    turnsRow->addLayout(turnTexts, 1);
    column->addWidget(new AppCard(turns, QMargins(16, 16, 16, 16)));

    // The next meeting.
    if (const std::optional<Meeting>& next = summary.nextMeeting) {
        column->addSpacing(18);
        column->addWidget(new SectionHeader(tr("Next meeting")));
        auto* meeting = new QWidget();
        auto* meetingRow = new QHBoxLayout(meeting);
        meetingRow->setContentsMargins(0, 0, 0, 0);
        meetingRow->setSpacing(14);
        // Both stay none for a meeting without a date: the badge then shows "--", and the line
        // beside it is joined from the venue alone.
        std::optional<QDate> day;
        std::optional<QString> until;
        if (next->date) {
            // The badge needs only the calendar day; the wording of the time left is worked out
            // from the full date and the same clock as the greeting.
            day = next->date->date();
            until = Fmt::untilDay(*next->date, *clock);
        }
        meetingRow->addWidget(new DateBadge(day), 0, Qt::AlignVCenter);
        auto* meetingTexts = new QVBoxLayout();
        meetingTexts->setSpacing(4);
        auto* title = new TextLabel(next->title, TextStyle::TitleSmall);
        title->setFontOverride(TypeScale::font(TextStyle::TitleSmall, 800));
        title->setWordWrap(true);
        meetingTexts->addWidget(title);
        auto* when = new TextLabel(SubtitleList::join({until, next->venue}), TextStyle::BodySmall);
        when->setColorOf(TextLabel::onSurfaceVariant());
        when->setWordWrap(true);
        meetingTexts->addWidget(when);
        meetingRow->addLayout(meetingTexts, 1);
        // The handler sits on the card, so the tap surface is the whole meeting and not just its
        // title.
        column->addWidget(
            new AppCard(meeting, QMargins(16, 14, 16, 14), go(QStringLiteral("/group?tab=meetings"))));
    }

    // The latest paid savings.
    const QList<Contribution> paid = MyHomeFacts::paid(summary);
    // With nothing paid the whole section is left out, heading included, whereas the loans section
    // puts a note in place of its tiles.
    if (!paid.isEmpty()) {
        column->addSpacing(18);
        auto* savingsHeader = new SectionHeader(tr("My savings"), QString(), tr("All"),
                                                go(QStringLiteral("/money?tab=savings")));
        // Heard alone, the link would not say what it lists.
        savingsHeader->actionButton()->setAccessibleName(tr("All my savings"));
        column->addWidget(savingsHeader);
        auto* list = new QWidget();
        QVBoxLayout* listColumn = plainColumn(list);
        // Takes the first entries in the order paid() returns them: of six paid contributions four
        // are shown, of two both. The rest are behind the "All" link.
        for (qsizetype i = 0; i < paid.size() && i < kPaidShown; ++i)
            listColumn->addWidget(new ContributionTile(ref, paid[i], false, true));
        column->addWidget(new AppCard(list, QMargins(6, 6, 6, 6)));
    }
    // Still without a parent here; rebuild() puts it into the content slot.
    return page;
}

} // namespace vorimo
