/*
 * Adds or edits a monthly loan rate and converts between the percentage in the field and the
 * stored fraction. rateOf() alone decides what counts as a rate: the field's check reaches it
 * through messageOf(), and send() calls it again for the value. The kind button and the switch
 * write to m_reducing and m_active as they change, and the save reads those members.
 */
#include "ui/sheets/InterestRateSheet.h"

#include "data/repository/ChamaRepository.h"
#include "session/providers/RepositoryProvider.h"
#include "ui/kit/SegmentedButton.h"
#include "ui/kit/TextField.h"
#include "ui/kit/ToggleRow.h"
#include "ui/sheets/AmountSlip.h"
#include "ui/sheets/AmountText.h"
#include "ui/sheets/NumberText.h"
#include "ui/sheets/RecordActions.h"
#include "ui/sheets/SaveButton.h"
#include "ui/sheets/SheetFrame.h"
#include "ui/state/ViewRef.h"
#include "ui/theme/ThemeSignals.h"
#include "ui/theme/TypeScale.h"

#include <QLineEdit>

namespace vorimo {
namespace {

QString rateRangeMessage() {
    return InterestRateSheet::tr("Enter a rate between 0 and 100");
}

} // namespace

QString InterestRateSheet::percentOf(double rate) {
    // The product is seldom exact: 0.07 * 100 comes out slightly above 7 in a double, and the
    // formatting turns it back into the digits of a rate.
    return NumberText::plain(rate * 100);
}

std::optional<double> InterestRateSheet::rateOf(const QString& text) {
    // No rate is written with a comma: "7,5" means 7.5, and "0,100" read as grouped digits would
    // be 100 %.
    if (text.contains(QLatin1Char(',')))
        return std::nullopt;
    // A percentage, not money: as many decimals as typed (7.125 % is taken).
    const std::optional<double> percent = NumberText::number(text);
    // The negated comparison refuses a NaN too, which a plain "<= 0" would let through. 100 is
    // taken and becomes 1.0; 0 and 100.01 are refused.
    if (!percent || !(*percent > 0) || *percent > 100)
        return std::nullopt;
    // Divided, not multiplied by 0.01: 7 / 100 is 0.07 exactly as typed.
    return *percent / 100;
}

QString InterestRateSheet::messageOf(const QString& text) {
    if (rateOf(text))
        return {};
    // Asked only about a text already refused, to choose between the two messages. It has no say
    // in whether a rate is taken.
    if (NumberText::commaForPoint(text))
        return NumberText::kDecimalPoint;
    return rateRangeMessage();
}

// m_rate is declared before the two flags and so is initialised first; they read it, not the
// parameter, which has been moved from by then.
InterestRateSheet::InterestRateSheet(ProviderContainer& container, std::optional<InterestRate> rate,
                                     QWidget* parent)
    : RecordSheet(container, parent)
    , m_rate(std::move(rate))
    , m_reducing(m_rate ? m_rate->isReducing : true)
    , m_active(m_rate ? m_rate->isActive : true) {
    setFrame(new SheetFrame(m_rate ? tr("Edit ") + m_rate->name() : tr("Add an interest rate"),
                            tr("A monthly rate. The reducing-balance rate applies when the minimum is met; "
                               "the initial / penalty rate otherwise."),
                            Icon::named("percent")));
    m_percent = new TextField(tr("Rate"));
    m_percent->setSuffixText(tr("% a month"));
    m_percent->setCheck([](const QString& text) { return messageOf(text); });
    AmountSlip* slip = AmountSlip::install(m_percent, rateRangeMessage(), false);
    slip->setCommaMessage(NumberText::kDecimalPoint);
    // Large bold digits; the field sets its own face on every theme change, this one goes after.
    const auto bold = [this] { m_percent->editor()->setFont(TypeScale::font(20, 800)); };
    bold();
    // With this as the context object the connection ends with the sheet, so the captured pointer
    // is not used after it.
    connect(&ThemeSignals::instance(), &ThemeSignals::changed, this, bold);
    if (m_rate)
        m_percent->setText(percentOf(m_rate->rate));
    frame()->addChild(m_percent);
    frame()->addGap(14);
    saveOnEnter(m_percent);

    // Only one of the two controls is made and the other pointer stays null. The flag without a
    // control keeps its value from the constructor and is sent with it.
    if (!m_rate) {
        // The order of the labels fixes what the index means: 0 is reducing, here, in
        // setCurrentIndex() and in the handler below.
        m_kind = new SegmentedButton({tr("Reducing balance"), tr("Initial / penalty")});
        m_kind->setCurrentIndex(m_reducing ? 0 : 1);
        m_kind->setAccessibleName(tr("Kind of rate"));
        connect(m_kind, &SegmentedButton::chosen, this, [this](int index) { m_reducing = index == 0; });
        frame()->addChild(m_kind);
    } else {
        m_activeRow =
            new ToggleRow(ToggleRow::Kind::Switch, tr("Active"), tr("Members and new loans can use it"));
        m_activeRow->setChecked(m_active);
        connect(m_activeRow, &ToggleRow::toggled, this, [this](bool on) { m_active = on; });
        frame()->addChild(m_activeRow);
    }
    setSaveButton(new SaveButton(tr("Save rate")));
}

bool InterestRateSheet::check() {
    return m_percent->validate();
}

QCoro::Task<void> InterestRateSheet::send() {
    // Empty for a new rate, so one repository call serves both adding and editing.
    const std::optional<qint64> id = m_rate ? std::optional<qint64>(m_rate->id) : std::nullopt;
    InterestRateInput input;
    // check() refuses a text without a rate, so the 0.0 is not sent once it has passed. A typed
    // 7.5 goes out as 0.075.
    input.rate = rateOf(m_percent->text()).value_or(0.0);
    input.isReducing = m_reducing;
    input.isActive = m_active;
    std::shared_ptr<ChamaRepository> repository = ref().read(repositoryProvider);
    auto action = [repository, id, input] { return repository->saveInterestRate(id, input); };
    QCoro::Task<void> run = runAction(this, container(), std::move(action), tr("Interest rate saved."));
    co_await std::move(run);
}

QCoro::Task<void> showInterestRateSheet(QWidget* context, ProviderContainer& container,
                                        std::optional<InterestRate> rate) {
    // Noted before rate is moved into the sheet, after which the parameter should not be asked.
    const bool adding = !rate;
    auto* sheet = new InterestRateSheet(container, std::move(rate));
    QWidget* focus = adding ? static_cast<QWidget*>(sheet->rateField()->editor()) : nullptr;
    QCoro::Task<void> shown = openSheet(context, sheet, focus);
    co_await std::move(shown);
}

} // namespace vorimo
