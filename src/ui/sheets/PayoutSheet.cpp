/*
 * Builds the payout form for paying now, scheduling or editing, and saves it with a way to insist
 * when the repository refuses. The chosen member and the date live in m_memberId and m_dateValue;
 * amount, fee and notes are read from their fields at sending. The currency and the pick lists are
 * watched, so the prefixes and the member list follow later changes. Saving needs check to pass
 * first, because send takes the member id without testing it. After each wait send must find out
 * whether the sheet is still there before using it.
 */
#include "ui/sheets/PayoutSheet.h"

#include "data/errors/ApiException.h"
#include "data/errors/DescribeError.h"
#include "data/repository/ChamaRepository.h"
#include "session/providers/ClockProvider.h"
#include "session/providers/CurrencyProvider.h"
#include "session/providers/DataProviders.h"
#include "session/providers/RepositoryProvider.h"
#include "ui/frame/ShowToast.h"
#include "ui/kit/SelectField.h"
#include "ui/kit/TextField.h"
#include "ui/platform/HapticsProvider.h"
#include "ui/platform/PickersProvider.h"
#include "ui/sheets/AmountField.h"
#include "ui/sheets/AmountSlip.h"
#include "ui/sheets/AmountText.h"
#include "ui/sheets/DateField.h"
#include "ui/sheets/MemberItems.h"
#include "ui/sheets/NoteText.h"
#include "ui/sheets/RecordActions.h"
#include "ui/sheets/SaveButton.h"
#include "ui/sheets/SheetFrame.h"
#include "ui/sheets/SheetStyle.h"
#include "ui/state/ViewRef.h"

#include <QHBoxLayout>
#include <QLineEdit>

#include <stdexcept>

namespace vorimo {

// m_scheduled is worked out from m_payout, which the class declares first and which is therefore
// already built; the parameter `payout` has been moved from by then. For an edit the argument
// `scheduled` has no effect.
PayoutSheet::PayoutSheet(ProviderContainer& container, std::optional<Payout> payout, bool scheduled,
                         QWidget* parent)
    : RecordSheet(container, parent)
    , m_payout(std::move(payout))
    , m_scheduled(m_payout ? m_payout->isScheduled : scheduled) {
    const std::shared_ptr<const Clock> clock = ref().read(clockProvider);
    m_memberId = m_payout ? m_payout->memberId : std::nullopt;
    // An edited payout without a date starts at the present moment, as a new one does.
    m_dateValue = m_payout && m_payout->paidOn ? *m_payout->paidOn : clock->now();

    const QString title = m_payout      ? tr("Edit ") + m_payout->code.value_or(tr("payout"))
                          : m_scheduled ? tr("Schedule a next winner")
                                        : tr("Pay out this round");
    const QString subtitle =
        m_scheduled ? tr("A planned turn. It is not money out, and not a turn, until you mark it paid.")
                    : tr("The net amount the member receives; the service fee stays with the group.");
    setFrame(new SheetFrame(title, subtitle, Icon::named(m_scheduled ? "event_repeat" : "change_circle"),
                            SheetStyle::kAmber));

    m_member = new SelectField(tr("Member"));
    m_member->setLeadingIcon(Icon::named("person"));
    m_member->setValue(m_memberId ? QVariant(*m_memberId) : QVariant());
    // The check goes by m_memberId and the items, since the id can be set from an edited payout
    // before the list holds that member. While the list is empty the loop finds nothing, so saving
    // is refused until the pick lists have arrived.
    m_member->setCheck([this] {
        // A member the pick lists lack is shown as none chosen, and counts as none.
        for (int i = 0; m_memberId && i < m_member->count(); ++i) {
            if (m_member->itemValue(i).toLongLong() == *m_memberId)
                return QString();
        }
        return tr("Choose the member");
    });
    frame()->addChild(m_member);
    frame()->addGap(14);

    const QString currency = ref().read(currencyProvider);
    m_amount = new AmountField(tr("Net amount"), currency);
    frame()->addChild(m_amount);
    frame()->addGap(14);

    auto* row = new QWidget;
    auto* halves = new QHBoxLayout(row);
    halves->setContentsMargins(0, 0, 0, 0);
    halves->setSpacing(12);
    m_fee = new TextField(tr("Service fee"));
    m_fee->setPrefixText(currency + QLatin1Char(' '));
    m_fee->setCheck([this](const QString& text) { return feeMessage(text); });
    AmountSlip::install(m_fee, feeDigitsMessage());
    halves->addWidget(m_fee, 1, Qt::AlignTop);
    m_date = new DateField(m_scheduled ? tr("Planned for") : tr("Paid on"), m_scheduled,
                           ref().read(pickersProvider), clock);
    m_date->setValue(m_dateValue);
    halves->addWidget(m_date, 1, Qt::AlignTop);
    frame()->addChild(row);
    frame()->addGap(14);

    m_notes = new TextField(tr("Notes (optional)"));
    m_notes->setLeadingIcon(Icon::named("notes"));
    frame()->addChild(m_notes);

    if (m_payout) {
        m_amount->setText(AmountText::plain(m_payout->amount));
        m_fee->setText(AmountText::plain(m_payout->serviceFee));
        m_notes->setText(m_payout->notes.value_or(QString()));
    } else {
        // The fee comes from the rules delivered by now (kept through a failed reload); later ones
        // leave it alone.
        const Lookups* lookups = lookupsOf(ref().read(lookupsProvider));
        const double fee = lookups && lookups->rules ? lookups->rules->serviceFee : 0.0;
        m_fee->setText(AmountText::plain(fee));
    }

    const QString button = m_payout ? tr("Save changes") : m_scheduled ? tr("Schedule") : tr("Record payout");
    setSaveButton(new SaveButton(button, Icon::named(m_scheduled ? "event_available" : "check")));

    // An invalid value clears the choice, so m_memberId is none rather than the 0 that toLongLong
    // would give.
    connect(m_member, &SelectField::chosen, this, [this](const QVariant& value) {
        m_memberId = value.isValid() ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
    });
    // The time is set to midnight because only the day counts: send passes on just the date part.
    m_date->setOnPicked([this](const QDate& day) {
        m_dateValue = QDateTime(day, QTime(0, 0));
        m_date->setValue(m_dateValue);
    });
    saveOnEnter(m_amount);
    saveOnEnter(m_fee);
    saveOnEnter(m_notes);
    ref().watch(currencyProvider, [this](const QString& currency) {
        m_amount->setCurrency(currency);
        m_fee->setPrefixText(currency + QLatin1Char(' '));
    });
    ref().watch(lookupsProvider, [this](const AsyncValue<Lookups>& value) { showLookups(value); });
}

void PayoutSheet::showLookups(const AsyncValue<Lookups>& value) {
    // The items are built at once and captured by value, so the filling step does not depend on
    // the lookups behind `value` staying alive.
    fillWhenShown([this, items = MemberItems::of(lookupsOf(value))] { m_member->setItems(items); });
}

QString PayoutSheet::feeDigitsMessage() {
    // The fee shares its row with the date: the amount fields' sentence, short enough for half
    // of a narrow sheet.
    return tr("Enter digits, like 250.50");
}

// Blank and unreadable text are kept apart: "  " gives 0, while text that is no amount gives none,
// which feeMessage turns into a refusal.
std::optional<double> PayoutSheet::feeOf(const QString& text) {
    if (text.trimmed().isEmpty())
        return 0.0;
    return AmountText::number(text);
}

QString PayoutSheet::feeMessage(const QString& text) const {
    // A fee that reads as no number is refused rather than sent as 0; one past the largest amount
    // would be stored as another number.
    const std::optional<double> fee = feeOf(text);
    // There are three outcomes: a number that fits passes with an empty message, a number that is
    // too large names the limit in the current currency, and text that is no number gets a hint
    // that depends on how it was written.
    if (fee && AmountText::fits(*fee))
        return {};
    if (fee)
        return AmountText::tooLarge(ref().read(currencyProvider));
    return AmountText::isMiswritten(text) ? feeDigitsMessage() : tr("Enter a number");
}

QString PayoutSheet::successText() const {
    if (m_payout)
        return tr("Payout updated.");
    return m_scheduled ? tr("Next winner scheduled.") : tr("Payout recorded.");
}

// All three fields are validated before the results are joined, so each can show its own message
// in the same attempt. A pass also guarantees that m_memberId is set.
bool PayoutSheet::check() {
    const bool member = m_member->validate();
    const bool amount = m_amount->validate();
    const bool fee = m_fee->validate();
    return member && amount && fee;
}

// Each turn of the loop is one attempt to save, built afresh from the fields. The loop goes round
// again only after a 409 that the user overrides and a form that still passes check; the other
// ways out end the coroutine.
QCoro::Task<void> PayoutSheet::send() {
    // The sheet can be destroyed while the coroutine waits. The guarded pointers become null then,
    // and the container is taken out beforehand so that it can be reached without going through
    // `this`.
    const QPointer<PayoutSheet> self(this);
    const QPointer<QWidget> context(this);
    ProviderContainer* container = &this->container();
    bool force = false;
    for (;;) {
        PayoutInput input;
        // Relies on check having passed: dereferencing an empty optional is undefined behaviour.
        input.memberId = *m_memberId;
        input.amount = m_amount->amount();
        input.serviceFee = feeOf(m_fee->text()).value_or(0.0);
        input.paidOn = m_dateValue.date();
        input.notes = NoteText::optional(m_notes->text());
        input.scheduled = m_scheduled;
        input.force = force;
        const std::optional<qint64> id = m_payout ? std::optional<qint64>(m_payout->id) : std::nullopt;
        const QString success = successText();
        std::shared_ptr<ChamaRepository> repository = ref().read(repositoryProvider);

        // C++ does not allow co_await inside a catch block, so the handlers only store the failure
        // and the question to the user is asked further down.
        std::optional<ApiException> refusal;
        std::exception_ptr failure;
        try {
            QCoro::Task<void> saving = repository->savePayout(id, input);
            co_await std::move(saving);
        } catch (const ApiException& e) {
            // The order of the handlers matters: logic_error derives from std::exception and would
            // be swallowed by the last one if it came later. It is passed on to the caller, while
            // other failures end in a toast.
            refusal = e;
        } catch (const std::logic_error&) {
            throw;
        } catch (const std::exception&) {
            failure = std::current_exception();
        }

        if (!refusal && !failure) {
            // The payout has landed: every screen reloads even when the sheet has gone.
            refreshChama(*container);
            if (!isStillShown(context))
                co_return;
            container->read(hapticsProvider)->lightImpact();
            showToast(context, success);
            closeOwnOverlay(context);
            co_return;
        }
        if (!isStillShown(context))
            co_return;
        if (failure) {
            showToast(context, describeError(failure), true);
            co_return;
        }
        // Only this status leads to the question. If the user declines, control falls through to
        // the toast with the refusal's message, as for any other status.
        if (refusal->statusCode() == 409) {
            QCoro::Task<bool> asked =
                confirm(this, tr("Not their turn yet"),
                        refusal->message() + tr("\n\nPay anyway? The chairperson should agree first."),
                        tr("Pay anyway"));
            const bool payAnyway = co_await std::move(asked);
            // The sheet may have closed while the question was open, and check below would then
            // run on a destroyed object.
            if (!self || !isStillShown(context))
                co_return;
            if (payAnyway) {
                // Saved again as a fresh save would be: checked first, then sent with force.
                if (!check())
                    co_return;
                // Stays set for the rest of this send, so a further 409 would ask again but the
                // next attempt would still be forced.
                force = true;
                continue;
            }
        }
        showToast(context, refusal->message(), true);
        co_return;
    }
}

QCoro::Task<void> showPayoutSheet(QWidget* context, ProviderContainer& container,
                                  std::optional<Payout> payout, bool scheduled) {
    QCoro::Task<void> shown = openSheet(context, new PayoutSheet(container, std::move(payout), scheduled));
    co_await std::move(shown);
}

} // namespace vorimo
