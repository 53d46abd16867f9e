/*
 * Builds the widget tree for one loaded loan in the constructor, from its own copy of the detail,
 * so loan figures change only when a new body is built for a new value. What can change under a
 * standing body comes through m_ref: the rules rewrite the minimum's texts in showRules, while
 * role, permissions and sign-in run fillActions again. The screen's rollingChanged signal reaches
 * the buttons through followRolling. Clicks go the other way, to the screen, which opens the
 * sheets and runs the roll-over.
 */
#include "ui/loans/LoanDetailBody.h"

#include "data/util/Fmt.h"
#include "session/auth/SessionProviders.h"
#include "session/providers/ClockProvider.h"
#include "session/providers/DataProviders.h"
#include "ui/kit/Button.h"
#include "ui/kit/FocusKey.h"
#include "ui/kit/ReadingStop.h"
#include "ui/kit/TextLabel.h"
#include "ui/layout/ContentSlot.h"
#include "ui/layout/ScrollColumn.h"
#include "ui/loans/LoanDetailScreen.h"
#include "ui/loans/LoanFigures.h"
#include "ui/loans/LoanHeaderCard.h"
#include "ui/state/MoneyRef.h"
#include "ui/state/ViewRef.h"
#include "ui/theme/AppColors.h"
#include "ui/theme/Icon.h"
#include "ui/theme/TypeScale.h"
#include "ui/tiles/RepaymentTile.h"
#include "ui/views/AppCard.h"
#include "ui/views/EmptyState.h"
#include "ui/views/IconBadge.h"
#include "ui/views/InfoRow.h"
#include "ui/views/ProgressTrack.h"
#include "ui/views/SectionHeader.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vorimo {
namespace {

// A detail line as a Tab stop, read "<label>: <value>" and found again by its label on a reload.
ReadingStop* loanDetailStop(InfoRow* row) {
    // The reading is put together once from the row's two labels, so the row needs its final texts
    // before it comes here. The label also makes the key: "Principal" gives
    // "loan:detail:Principal". Two rows with the same label in one body would share a key.
    auto* stop = new ReadingStop(row);
    stop->setReading(row->labelLabel()->text() + QStringLiteral(": ") + row->valueLabel()->text());
    FocusKey::set(stop, QStringLiteral("loan:detail:") + row->labelLabel()->text());
    return stop;
}

} // namespace

// The order of the tests decides. A closed loan offers nothing to anyone, and the officer test
// comes before the member test: an officer without canManageLoans gets None, even when also a
// member who could otherwise pay by M-Pesa.
LoanDetailBody::Actions LoanDetailBody::actionsFor(bool isOpen, bool officer, bool canManageLoans,
                                                   bool isMember, bool isLocal) {
    if (!isOpen)
        return Actions::None;
    if (officer)
        return canManageLoans ? Actions::Officer : Actions::None;
    // M-Pesa payments exist on the group's server only.
    return isMember && !isLocal ? Actions::Mpesa : Actions::None;
}

// "My loan" stands in only for a rate name that is absent; one that is present is shown as it is.
QString LoanDetailBody::titleFor(const Loan& loan, bool officer) {
    return officer ? loan.memberName : loan.rateName.value_or(QStringLiteral("My loan"));
}

LoanDetailBody::LoanDetailBody(ProviderContainer& container, LoanDetailScreen* screen,
                               const LoanDetail& detail, QWidget* parent)
    : QWidget(parent)
    , m_screen(screen)
    , m_detail(detail) {
    // Made before anything else, since the currency formatter and the provider reads and listeners
    // below all go through it.
    m_ref = new ViewRef(container, this);
    const Loan& loan = m_detail.loan;
    const auto inCurrency = [this](double amount) { return money(*m_ref, amount); };

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* list = new ScrollColumn(QMargins(16, 8, 16, 24), 720);
    outer->addWidget(list);

    m_header = new LoanHeaderCard(loan, titleFor(loan, m_ref->read(isOfficerProvider)), inCurrency);
    list->addWidget(m_header);
    // The title follows a role that changes under the open screen.
    m_ref->listen(isOfficerProvider,
                  [this](bool, bool officer) { m_header->setTitle(titleFor(m_detail.loan, officer)); });

    // For a closed loan none of this is built: the minimum's widgets and the action area stay
    // null, m_actions stays None, and neither the rules nor the rights are followed.
    if (loan.isOpen) {
        list->addSpacing(14);
        const QColor tone = QColor::fromRgba(loan.metMinimum ? AppColors::green : AppColors::orange);
        auto* content = new QWidget();
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* row = new QHBoxLayout();
        row->setSpacing(12);
        row->addWidget(new IconBadge(Icon::named(loan.metMinimum ? "verified" : "flag"), tone, 38), 0,
                       Qt::AlignVCenter);
        // Title and note start empty and get their words from showRules. Both labels and their
        // stop have to exist before the rules are watched below, because showRules writes to all
        // three without a null check.
        m_minimumTitle = new TextLabel(QString(), TextStyle::TitleSmall);
        m_minimumTitle->setFontOverride(TypeScale::font(TextStyle::TitleSmall, 800));
        m_minimumTitle->setWordWrap(true);
        row->addWidget(m_minimumTitle, 1);
        column->addLayout(row);
        column->addSpacing(12);
        m_minimumTrack = new ProgressTrack(LoanFigures::toMinimum(loan), tone, 8);
        column->addWidget(m_minimumTrack);
        column->addSpacing(10);
        m_minimumNote = new TextLabel(QString(), TextStyle::BodySmall);
        m_minimumNote->setColorOf(TextLabel::onSurfaceVariant());
        m_minimumNote->setWordWrap(true);
        column->addWidget(m_minimumNote);
        // Title and sentence are one Tab stop, read as one: what is still due and this month's
        // minimum.
        m_minimumStop = new ReadingStop(content);
        FocusKey::set(m_minimumStop, QStringLiteral("loan:minimum"));
        m_minimumCard = new AppCard(m_minimumStop);
        list->addWidget(m_minimumCard);
        // The rules' defaults stand until the group's own rules arrive.
        m_ref->watch(lookupsProvider, [this](const AsyncValue<Lookups>& value) {
            // Pick lists without a value and pick lists that carry no rules end the same way, with
            // a default Rules().
            const Lookups* lookups = value.valueOrNull();
            showRules(lookups && lookups->rules ? *lookups->rules : Rules());
        });

        // The gap of 14 above the buttons is a margin inside this area, so it disappears with the
        // area when there is no action to offer.
        m_actionArea = new QWidget();
        auto* actions = new QVBoxLayout(m_actionArea);
        actions->setContentsMargins(0, 14, 0, 0);
        list->addWidget(m_actionArea);
        // The first fill is made here; the listeners below repeat it. They match the three
        // providers fillActions reads, so a further input to actionsFor needs a listener of its
        // own here.
        fillActions();
        m_ref->listen(isOfficerProvider, [this](bool, bool) { fillActions(); });
        m_ref->listen(permissionsProvider, [this](const Permissions&, const Permissions&) { fillActions(); });
        m_ref->listen(meProvider,
                      [this](const std::optional<Me>&, const std::optional<Me>&) { fillActions(); });
        // Connected once here and not in fillActions, where every refill would add another
        // connection. The body may be built without a screen; the buttons then do nothing when
        // pressed.
        if (screen)
            connect(screen, &LoanDetailScreen::rollingChanged, this, &LoanDetailBody::followRolling);
    }

    list->addSpacing(18);
    list->addWidget(new SectionHeader(QStringLiteral("Details")));
    addDetails(list);
    list->addSpacing(18);
    const qsizetype n = m_detail.repayments.size();
    // No repayments leave the count out, one reads "1 payment", three read "3 payments".
    list->addWidget(new SectionHeader(
        QStringLiteral("Repayments"),
        n == 0 ? QString()
               : QString::number(n) + (n == 1 ? QStringLiteral(" payment") : QStringLiteral(" payments"))));
    addRepayments(list);
    list->addStretch();
}

// Runs for open loans only, again with each change of the pick lists. The spoken text is joined
// last, from the labels just set, so what is read matches what is shown.
void LoanDetailBody::showRules(const Rules& rules) {
    const auto inCurrency = [this](double amount) { return money(*m_ref, amount); };
    m_minimumTitle->setText(LoanFigures::minimumTitle(loan(), inCurrency, rules));
    m_minimumNote->setText(LoanFigures::minimumNote(loan(), inCurrency, rules));
    m_minimumStop->setReading(m_minimumTitle->text() + QStringLiteral(". ") + m_minimumNote->text());
}

void LoanDetailBody::fillActions() {
    if (!m_actionArea)
        return;
    // A change of rights replaces the buttons under the focus.
    ContentSlot actions = ContentSlot::wholeOf(static_cast<QVBoxLayout*>(m_actionArea->layout()));
    ContentSlot::Swap swap(actions, this);
    QBoxLayout* layout = swap.clear();
    // Reset before the choice below, which sets only the buttons it makes. followRolling and the
    // getters rely on null meaning "not offered", and a pointer to a cleared button must not
    // outlive this call.
    m_repay = m_rollOver = m_mpesa = nullptr;
    const std::optional<Me> me = m_ref->read(meProvider);
    // Without a signed-in user both member flags are false, so someone who is not an officer gets
    // None.
    m_actions =
        actionsFor(loan().isOpen, m_ref->read(isOfficerProvider),
                   m_ref->read(permissionsProvider).canManageLoans(), me && me->isMember, me && me->isLocal);
    m_actionArea->setVisible(m_actions != Actions::None);
    // The click handlers capture these two by value: the QPointer turns null when the screen is
    // destroyed, and the loan is a copy that does not refer back into this body.
    const QPointer<LoanDetailScreen> screen = m_screen;
    const Loan current = loan();
    if (m_actions == Actions::Officer) {
        auto* row = new QWidget();
        auto* buttons = new QHBoxLayout(row);
        buttons->setContentsMargins(0, 0, 0, 0);
        buttons->setSpacing(10);
        m_repay = new Button(Button::Kind::Filled, QStringLiteral("Repayment"), Icon::named("south_west"));
        m_rollOver =
            new Button(Button::Kind::Outlined, QStringLiteral("Roll over"), Icon::named("autorenew"));
        // Named for the focus: a repayment's reload builds the body anew, and the focus goes back
        // to the new body's button.
        FocusKey::set(m_repay, QStringLiteral("loan:repay"));
        FocusKey::set(m_rollOver, QStringLiteral("loan:rollOver"));
        connect(m_repay, &Button::clicked, this, [screen, current] {
            // Tested here because a focused button stays enabled during a roll-over, so a press
            // can still arrive.
            if (screen && !screen->isRolling())
                screen->openRepayment(current);
        });
        // Needs no such test: startRollOver returns at once while its question is open or a
        // roll-over runs.
        connect(m_rollOver, &Button::clicked, this, [screen, current] {
            if (screen)
                screen->startRollOver(current);
        });
        buttons->addWidget(m_repay, 1);
        buttons->addWidget(m_rollOver, 1);
        layout->addWidget(row);
        // rollingChanged is emitted on a change only, so buttons made in the middle of a roll-over
        // would miss it; they take the present state here.
        followRolling(screen && screen->isRolling());
    } else if (m_actions == Actions::Mpesa) {
        m_mpesa = new Button(Button::Kind::Filled, QStringLiteral("Repay with M-Pesa"),
                             Icon::named("phone_android"));
        FocusKey::set(m_mpesa, QStringLiteral("loan:mpesa"));
        connect(m_mpesa, &Button::clicked, this, [screen, current] {
            if (screen)
                screen->openMpesa(current);
        });
        layout->addWidget(m_mpesa);
    }
}

// Safe to call with either button null, as after a refill that offers no officer actions. Focus is
// looked at only at this moment: if it leaves "Repayment" later during the roll-over, the button
// stays enabled and its click handler does the refusing. With rolling false the button is enabled
// whatever the focus.
void LoanDetailBody::followRolling(bool rolling) {
    // "Roll over" shows its work busy and stays enabled: disabled, it would hand the focus on to
    // the next control. Busy, it ignores a second press; the screen refuses one too.
    if (m_rollOver)
        m_rollOver->setBusy(rolling);
    // "Repayment" waits disabled, unless it holds the focus (its press is refused while rolling).
    if (m_repay)
        m_repay->setEnabled(!rolling || m_repay->hasFocus());
}

// The cards are placed before their rows are added, so each row is styled once, where it lives.
// Each line is a Tab stop of its own, in its order.
void LoanDetailBody::addDetails(ScrollColumn* list) {
    const Loan& l = loan();
    const auto inCurrency = [this](double amount) { return money(*m_ref, amount); };
    auto* rows = new QWidget();
    auto* column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    list->addWidget(new AppCard(rows, QMargins(8, 8, 8, 8)));
    column->addWidget(loanDetailStop(
        new InfoRow(Icon::named("payments"), QStringLiteral("Principal"), inCurrency(l.amount))));
    column->addWidget(loanDetailStop(
        new InfoRow(Icon::named("percent"), QStringLiteral("Interest"),
                    inCurrency(l.interest) + QStringLiteral(" (") + l.ratePercent() + QStringLiteral(")"))));
    // Principal and interest are always listed; from here on a line appears only when it has
    // something to say, an amount above zero or an optional that is set.
    if (l.freshDisbursement > 0)
        column->addWidget(loanDetailStop(new InfoRow(Icon::named("savings"), QStringLiteral("Fresh cash out"),
                                                     inCurrency(l.freshDisbursement))));
    if (l.rolledAmount > 0)
        column->addWidget(loanDetailStop(new InfoRow(
            Icon::named("autorenew"), QStringLiteral("Rolled into next loan"), inCurrency(l.rolledAmount))));
    if (l.dateIssued)
        column->addWidget(loanDetailStop(
            new InfoRow(Icon::named("event"), QStringLiteral("Issued"), Fmt::date(*l.dateIssued))));
    // The distance to the due day is worked out once, against the clock provider's time when the
    // body is built; it does not move on while the body stands.
    if (l.dueDate)
        column->addWidget(
            loanDetailStop(new InfoRow(Icon::named("calendar_today"), QStringLiteral("Due"),
                                       Fmt::date(*l.dueDate) + QStringLiteral(" · ") +
                                           Fmt::untilDay(*l.dueDate, *m_ref->read(clockProvider)))));
    if (l.rateName)
        column->addWidget(loanDetailStop(
            new InfoRow(Icon::named("category"), QStringLiteral("Interest type"), *l.rateName)));
    if (l.notes)
        column->addWidget(
            loanDetailStop(new InfoRow(Icon::named("notes"), QStringLiteral("Notes"), *l.notes)));
}

void LoanDetailBody::addRepayments(ScrollColumn* list) {
    // The empty state goes straight into the column, without the card that frames the tiles.
    if (m_detail.repayments.isEmpty()) {
        list->addWidget(new EmptyState(Icon::named("south_west"), QStringLiteral("No repayments yet")));
        return;
    }
    auto* rows = new QWidget();
    auto* column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    list->addWidget(new AppCard(rows, QMargins(4, 6, 4, 6)));
    // Tiles keep the order in which the detail holds the repayments; nothing is sorted here. They
    // all share this body's m_ref.
    for (const Repayment& r : m_detail.repayments)
        column->addWidget(new RepaymentTile(*m_ref, r));
}

} // namespace vorimo
