/*
 * Records a repayment against one loan, using a copy of the loan taken when the sheet is built.
 * The constructor lays out the note, amount, chips, date and notes, then watches the currency and
 * the group's rules, which rewrite the amount's currency and the note's text. Saving goes through
 * RecordSheet::save(), which calls check() and then send(). send() gathers the fields into a
 * RepaymentInput and hands the repository call to runAction(), whose toast gives the balance from
 * the answer where that can be relied on.
 */
#include "ui/sheets/RepaySheet.h"

#include "data/repository/ChamaRepository.h"
#include "data/util/AmountRange.h"
#include "data/util/Fmt.h"
#include "session/providers/ClockProvider.h"
#include "session/providers/CurrencyProvider.h"
#include "session/providers/DataProviders.h"
#include "session/providers/RepositoryProvider.h"
#include "ui/kit/ActionChip.h"
#include "ui/kit/TextField.h"
#include "ui/kit/TextLabel.h"
#include "ui/layout/FlowLayout.h"
#include "ui/platform/PickersProvider.h"
#include "ui/sheets/AmountField.h"
#include "ui/sheets/AmountText.h"
#include "ui/sheets/DateField.h"
#include "ui/sheets/NoteText.h"
#include "ui/sheets/RecordActions.h"
#include "ui/sheets/RuleText.h"
#include "ui/sheets/SaveButton.h"
#include "ui/sheets/SheetFrame.h"
#include "ui/sheets/SheetStyle.h"
#include "ui/sheets/TintedBox.h"
#include "ui/state/MoneyRef.h"
#include "ui/state/ViewRef.h"

#include <QVBoxLayout>

namespace vorimo {
namespace {

// What the user is told of a recorded repayment: the balance after it, from the loan the
// repository answered. An answer that is not this loan tells no figure; nor does a balance out of
// range or not given as a number (a write's answer is not refused for its figures, as a read's is).
QString repaymentRecordedText(const Loan& answered, qint64 id, const QString& currency) {
    if (answered.id != id || amounts::outOfRange(Json(answered.balance)))
        return RepaySheet::tr("Repayment recorded.");
    return RepaySheet::tr("Repayment recorded. Balance %1.").arg(Fmt::money(answered.balance, currency));
}

// The parameters are taken by value, so the coroutine holds the repository and the input itself
// until the answer arrives, even if the sheet has gone by then.
QCoro::Task<QString> repayAndTellTheBalance(std::shared_ptr<ChamaRepository> repository, qint64 id,
                                            RepaymentInput input, QString currency) {
    QCoro::Task<Loan> repaying = repository->repay(id, input);
    const Loan answered = co_await std::move(repaying);
    co_return repaymentRecordedText(answered, id, currency);
}

} // namespace

RepaySheet::RepaySheet(ProviderContainer& container, Loan loan, QWidget* parent)
    : RecordSheet(container, parent)
    , m_loan(std::move(loan)) {
    const std::shared_ptr<const Clock> clock = ref().read(clockProvider);
    // Saving without touching the date sends the clock's current day.
    m_dateValue = clock->now();
    const QString subtitle = m_loan.memberName + QStringLiteral(" · ") + m_loan.code +
                             QStringLiteral(" · balance ") + money(ref(), m_loan.balance);
    // The frame comes first: frame() is null until setFrame() has run, and everything below is
    // added to it.
    setFrame(new SheetFrame(tr("Record repayment"), subtitle, Icon::named("south_west"), SheetStyle::kGreen));

    // The tint is chosen once from the loan, while showRules() may rewrite the text inside the box
    // later.
    auto* box = new TintedBox(m_loan.metMinimum ? SheetStyle::kGreen : SheetStyle::kAmber);
    m_note = box->label();
    m_box = box;
    frame()->addChild(box);
    frame()->addGap(16);

    m_amount = new AmountField(tr("Amount"), ref().read(currencyProvider));
    // With 500 of the minimum outstanding and a balance of 2300, the field starts at 500; with
    // nothing outstanding it starts at 2300.
    m_amount->setText(
        AmountText::plain(m_loan.minimumOutstanding > 0 ? m_loan.minimumOutstanding : m_loan.balance));
    frame()->addChild(m_amount);
    frame()->addGap(10);

    auto* chipRow = new QWidget;
    auto* flow = new FlowLayout(chipRow, 8, 8);
    // Each chip keeps its own copy of the number, so a tap sets that figure without reading it
    // back from the formatted label.
    const auto addChip = [this, flow, chipRow](const QString& text, double amount) {
        auto* chip = new ActionChip(text, chipRow);
        flow->addWidget(chip);
        m_chips.append(chip);
        // An action, not a choice: the tap replaces the amount.
        connect(chip, &ActionChip::clicked, this,
                [this, amount] { m_amount->setText(AmountText::plain(amount)); });
    };
    if (m_loan.minimumOutstanding > 0)
        addChip(tr("Minimum ") + money(ref(), m_loan.minimumOutstanding), m_loan.minimumOutstanding);
    addChip(tr("Full ") + money(ref(), m_loan.balance), m_loan.balance);
    frame()->addChild(chipRow);
    frame()->addGap(14);

    m_date = new DateField(tr("Paid on"), false, ref().read(pickersProvider), clock);
    m_date->setValue(m_dateValue);
    // The picked day is stored for send() and set on the field as well, so what is shown and what
    // is sent stay the same. Midnight is only a filler, as send() takes just the date.
    m_date->setOnPicked([this](const QDate& day) {
        m_dateValue = QDateTime(day, QTime(0, 0));
        m_date->setValue(m_dateValue);
    });
    frame()->addChild(m_date);
    frame()->addGap(14);

    m_notes = new TextField(tr("Notes (optional)"));
    m_notes->setLeadingIcon(Icon::named("notes"));
    frame()->addChild(m_notes);
    setSaveButton(new SaveButton(tr("Save repayment")));
    saveOnEnter(m_amount);
    saveOnEnter(m_notes);

    // The watches are set up last, when m_amount and m_note, which their callbacks write to,
    // exist.
    ref().watch(currencyProvider, [this](const QString& currency) { m_amount->setCurrency(currency); });
    // Without lookups the rules are passed as none, and showRules() still writes a complete note.
    ref().watch(lookupsProvider, [this](const AsyncValue<Lookups>& value) {
        const Lookups* lookups = lookupsOf(value);
        showRules(lookups ? lookups->rules : std::nullopt);
    });
}

void RepaySheet::showRules(const std::optional<Rules>& rules) {
    const QString rate = RuleText::minimumRepayment(rules);
    if (m_loan.metMinimum) {
        m_note->setText(
            tr("The %1 minimum is met. Anything more reduces the balance carried into next month.")
                .arg(rate));
    } else {
        // The two-argument arg() fills both places in one pass, so nothing inside the amount's
        // text can be taken for a placeholder.
        m_note->setText(
            tr("Pay at least %1 more (%2 of principal + interest) to roll over at the reducing rate "
               "instead of the penalty rate.")
                .arg(money(ref(), m_loan.minimumOutstanding), rate));
    }
}

// Only the amount is validated here; save() then also looks for a message on the sheet's other
// fields.
bool RepaySheet::check() {
    return m_amount->validate();
}

QCoro::Task<void> RepaySheet::send() {
    RepaymentInput input;
    input.amount = m_amount->amount();
    input.paidOn = m_dateValue.date();
    input.notes = NoteText::optional(m_notes->text());
    // The id, repository and currency are copied into locals so that the action captures no
    // pointer to the sheet, which may be closed while the repayment is on its way.
    const qint64 id = m_loan.id;
    std::shared_ptr<ChamaRepository> repository = ref().read(repositoryProvider);
    const QString currency = ref().read(currencyProvider);
    auto action = [repository, id, input, currency] {
        return repayAndTellTheBalance(repository, id, input, currency);
    };
    // pop is left at its default of true, so a success closes the sheet, while a failure leaves it
    // open with the entries in place for another try.
    QCoro::Task<void> run = runAction(this, container(), std::move(action), tr("Repayment recorded."));
    co_await std::move(run);
}

// Completes when the sheet closes, whether or not a repayment was recorded, so the caller cannot
// tell the two apart from this task.
QCoro::Task<void> showRepaySheet(QWidget* context, ProviderContainer& container, Loan loan) {
    QCoro::Task<void> shown = openSheet(context, new RepaySheet(container, std::move(loan)));
    co_await std::move(shown);
}

} // namespace vorimo
