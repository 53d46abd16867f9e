/*
 * Collects one member's contribution and hands it to the repository as a single input. Member,
 * month and day are held in the sheet and updated by the fields' callbacks, while amount and notes
 * are read from their fields on sending. The pick lists supply the choices for member and month
 * and may arrive or change after the sheet is built, without altering what is already chosen.
 * check() has to pass before send(), which takes the member as given.
 */
#include "ui/sheets/ContributionSheet.h"

#include "data/repository/ChamaRepository.h"
#include "session/providers/ClockProvider.h"
#include "session/providers/CurrencyProvider.h"
#include "session/providers/DataProviders.h"
#include "session/providers/RepositoryProvider.h"
#include "ui/kit/SelectField.h"
#include "ui/kit/TextField.h"
#include "ui/platform/PickersProvider.h"
#include "ui/sheets/AmountField.h"
#include "ui/sheets/AmountText.h"
#include "ui/sheets/DateField.h"
#include "ui/sheets/MemberItems.h"
#include "ui/sheets/NoteText.h"
#include "ui/sheets/RecordActions.h"
#include "ui/sheets/SaveButton.h"
#include "ui/sheets/SheetFrame.h"
#include "ui/state/ViewRef.h"

#include <QHBoxLayout>

namespace vorimo {

ContributionSheet::ContributionSheet(ProviderContainer& container, std::optional<qint64> memberId,
                                     QWidget* parent)
    : RecordSheet(container, parent)
    , m_memberId(memberId) {
    const std::shared_ptr<const Clock> clock = ref().read(clockProvider);
    // The clock is read once for both values, so the day and the month agree even when the sheet
    // is built around midnight.
    m_dateValue = clock->now();
    m_monthValue = m_dateValue.date().month();

    setFrame(new SheetFrame(tr("Record savings"),
                            tr("A monthly contribution. It fills the member's pending row for that month."),
                            Icon::named("savings")));
    // Each field is made inside its place: one placed later is restyled, with all it holds,
    // under the app's style sheet.
    QWidget* column = frame()->column();
    m_member = new SelectField(tr("Member"), column);
    m_member->setLeadingIcon(Icon::named("person"));
    m_member->setValue(m_memberId ? QVariant(*m_memberId) : QVariant());
    // The check looks at m_memberId, not at the field's text, because that is the value send()
    // dereferences.
    m_member->setCheck([this] { return m_memberId ? QString() : tr("Choose the member"); });
    frame()->addChild(m_member);
    frame()->addGap(14);

    m_amount = new AmountField(tr("Amount"), ref().read(currencyProvider), column);
    // Pre-filled only from pick lists already loaded now; later ones leave the amount alone.
    if (const Lookups* lookups = lookupsOf(ref().read(lookupsProvider));
        lookups && lookups->rules && lookups->rules->monthlyContribution > 0)
        m_amount->setText(AmountText::plain(lookups->rules->monthlyContribution));
    frame()->addChild(m_amount);
    frame()->addGap(14);

    auto* row = new QWidget(column);
    auto* halves = new QHBoxLayout(row);
    halves->setContentsMargins(0, 0, 0, 0);
    halves->setSpacing(12);
    m_month = new SelectField(tr("For the month"), row);
    m_month->setValue(m_monthValue);
    halves->addWidget(m_month, 1, Qt::AlignTop);
    // The false rules out future days: savings can be dated up to today at the latest.
    m_date = new DateField(tr("Paid on"), false, ref().read(pickersProvider), clock, row);
    m_date->setValue(m_dateValue);
    halves->addWidget(m_date, 1, Qt::AlignTop);
    frame()->addChild(row);
    frame()->addGap(14);

    m_notes = new TextField(tr("Notes (optional)"), column);
    m_notes->setLeadingIcon(Icon::named("notes"));
    frame()->addChild(m_notes);
    setSaveButton(new SaveButton(tr("Save savings")));

    connect(m_member, &SelectField::chosen, this, [this](const QVariant& value) {
        m_memberId = value.isValid() ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
    });
    connect(m_month, &SelectField::chosen, this,
            [this](const QVariant& value) { m_monthValue = value.toInt(); });
    // The field does not take over the picked day itself, so it is given back with setValue();
    // otherwise it would keep the old value. The day is stored at midnight. The month is left
    // alone: picking 28 February while March is chosen still records the payment for March.
    m_date->setOnPicked([this](const QDate& day) {
        m_dateValue = QDateTime(day, QTime(0, 0));
        m_date->setValue(m_dateValue);
    });
    saveOnEnter(m_amount);
    saveOnEnter(m_notes);
    ref().watch(currencyProvider, [this](const QString& currency) { m_amount->setCurrency(currency); });
    ref().watch(lookupsProvider, [this](const AsyncValue<Lookups>& value) { showLookups(value); });
}

void ContributionSheet::showLookups(const AsyncValue<Lookups>& value) {
    const Lookups* lookups = lookupsOf(value);
    // The lookups may be null here, while nothing is loaded; the months then stay an empty list.
    QList<QPair<QString, QVariant>> members = MemberItems::of(lookups);
    QList<QPair<QString, QVariant>> months;
    if (lookups)
        for (const NamedItem& item : lookups->months)
            months.append({item.name, QVariant(static_cast<int>(item.id))});
    // The finished lists are moved into the callback rather than the lookups pointer, so the
    // callback does not depend on how long the lookups live.
    fillWhenShown([this, members = std::move(members), months = std::move(months)] {
        m_member->setItems(members);
        m_month->setItems(months);
    });
}

bool ContributionSheet::check() {
    // Both checks run before they are joined, so a missing member does not keep the amount from
    // being checked. Month and day need no check here, as both start from the clock.
    const bool member = m_member->validate();
    const bool amount = m_amount->validate();
    return member && amount;
}

QCoro::Task<void> ContributionSheet::send() {
    ContributionInput input;
    // Dereferencing an empty optional is undefined behaviour; the member check in check() is what
    // rules that out.
    input.memberId = *m_memberId;
    input.amount = m_amount->amount();
    // Only the calendar day is sent. The time of day, which m_dateValue still has from the clock
    // until a day is picked, is dropped.
    input.paidOn = m_dateValue.date();
    input.month = m_monthValue;
    input.notes = NoteText::optional(m_notes->text());
    std::shared_ptr<ChamaRepository> repository = ref().read(repositoryProvider);
    // Input and repository are captured by value, so the action can run without going back to the
    // fields.
    auto action = [repository, input] { return repository->recordContribution(input); };
    QCoro::Task<void> run = runAction(this, container(), std::move(action), tr("Savings recorded."));
    co_await std::move(run);
}

QCoro::Task<void> showRecordContributionSheet(QWidget* context, ProviderContainer& container,
                                              std::optional<qint64> memberId) {
    QCoro::Task<void> shown = openSheet(context, new ContributionSheet(container, memberId));
    co_await std::move(shown);
}

} // namespace vorimo
