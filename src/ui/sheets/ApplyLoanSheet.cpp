/*
 * Lays out the loan form, copies the picked months and rate into the sheet as they change, and
 * turns them, with the amount and purpose, into one application for the repository. New pick lists
 * rebuild the rate choices but leave the picked rate as it was. The loan limit only reaches the
 * text under the amount; check() does not compare the amount with it. send() reads the fields
 * without checking them again, so it relies on check() having passed.
 */
#include "ui/sheets/ApplyLoanSheet.h"

#include "data/repository/ChamaRepository.h"
#include "session/providers/CurrencyProvider.h"
#include "session/providers/DataProviders.h"
#include "session/providers/RepositoryProvider.h"
#include "ui/kit/SelectField.h"
#include "ui/kit/TextArea.h"
#include "ui/kit/TextLabel.h"
#include "ui/sheets/AmountField.h"
#include "ui/sheets/RecordActions.h"
#include "ui/sheets/RuleText.h"
#include "ui/sheets/SaveButton.h"
#include "ui/sheets/SheetFrame.h"
#include "ui/sheets/SheetStyle.h"
#include "ui/state/MoneyRef.h"
#include "ui/state/ViewRef.h"
#include "ui/theme/ColorMath.h"
#include "ui/theme/ThemeSignals.h"
#include "ui/theme/TypeScale.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QSlider>
#include <QVBoxLayout>

namespace vorimo {

ApplyLoanSheet::ApplyLoanSheet(ProviderContainer& container, std::optional<double> loanLimit, QWidget* parent)
    : RecordSheet(container, parent)
    , m_loanLimit(loanLimit) {
    setFrame(new SheetFrame(tr("Apply for a loan"),
                            tr("The chairperson and treasurer review it; you get an SMS when it is decided."),
                            Icon::named("request_quote"), SheetStyle::kSlateBlue));
    m_amount = new AmountField(tr("Amount"), ref().read(currencyProvider));
    frame()->addChild(m_amount);
    frame()->addGap(18);

    m_period = new TextLabel(QString(), TextStyle::TitleSmall);
    frame()->addChild(m_period);
    m_slider = new QSlider(Qt::Horizontal);
    // The range also moves the slider from Qt's initial 0 to 1. Without a page step of 1, Qt's
    // default of 10 would take a click on the track from 1 straight to 11.
    m_slider->setRange(1, 12);
    m_slider->setSingleStep(1);
    m_slider->setPageStep(1);
    m_slider->setTickPosition(QSlider::NoTicks);
    m_slider->setValue(m_months);
    m_slider->setMinimumHeight(40);
    styleSlider();
    connect(&ThemeSignals::instance(), &ThemeSignals::changed, this, &ApplyLoanSheet::styleSlider);
    // The slider's value label: the months in digits, beside the thumb's track.
    m_monthsValue = new TextLabel(QString(), TextStyle::TitleSmall);
    m_monthsValue->setFontOverride(TypeScale::font(TextStyle::TitleSmall, 800));
    m_monthsValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Room for two digits is kept from the start, so the slider beside it does not shrink when 9
    // becomes 10.
    m_monthsValue->setMinimumWidth(
        QFontMetrics(m_monthsValue->font()).horizontalAdvance(QStringLiteral("00")));
    m_monthsValue->setAccessibleName(tr("Months"));
    auto* sliderRow = new QWidget;
    auto* sliderLine = new QHBoxLayout(sliderRow);
    sliderLine->setContentsMargins(0, 0, 0, 0);
    sliderLine->setSpacing(12);
    sliderLine->addWidget(m_slider, 1);
    sliderLine->addWidget(m_monthsValue);
    frame()->addChild(sliderRow);

    // With no rates to offer nothing stands between the slider and the purpose, not even a gap.
    m_rateBlock = new QWidget;
    auto* rateLayout = new QVBoxLayout(m_rateBlock);
    // The space above and below is the block's own margin, so hiding the block takes the 8 and 14
    // pixels away with the field.
    rateLayout->setContentsMargins(0, 8, 0, 14);
    m_rate = new SelectField(tr("Interest rate"));
    m_rate->setLeadingIcon(Icon::named("percent"));
    m_rate->setHelperText(tr("From your group cycle. New loans usually start on the initial rate."));
    rateLayout->addWidget(m_rate);
    // Stays hidden until showLookups() finds at least one rate.
    m_rateBlock->hide();
    frame()->addChild(m_rateBlock);

    m_purpose = new TextArea(tr("What is it for?"), 2, 4);
    m_purpose->setLeadingIcon(Icon::named("lightbulb"));
    // An empty string means the text passes. Blanks at the ends do not count: " ab " has two
    // characters and is refused, "fee" has three and passes.
    m_purpose->setCheck([this] {
        return m_purpose->text().trimmed().size() >= 3 ? QString()
                                                       : tr("Tell the officials what the loan is for");
    });
    frame()->addChild(m_purpose);
    setSaveButton(new SaveButton(tr("Send application"), Icon::named("send")));

    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        m_months = value;
        showMonths();
    });
    // The "Let the treasurer choose" item carries an invalid QVariant, which becomes an empty
    // m_rateId here: no rate is asked for.
    connect(m_rate, &SelectField::chosen, this, [this](const QVariant& value) {
        m_rateId = value.isValid() ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
    });
    saveOnEnter(m_amount);
    saveOnEnter(m_purpose);
    // The slider reached its first value before valueChanged was connected, so both labels are
    // still empty and have to be filled by hand once.
    showMonths();
    // The callbacks use the amount and rate fields, so they are registered only after those exist.
    ref().watch(currencyProvider, [this](const QString& currency) { m_amount->setCurrency(currency); });
    ref().watch(lookupsProvider, [this](const AsyncValue<Lookups>& value) { showLookups(value); });
}

void ApplyLoanSheet::styleSlider() {
    // A Material slider: a thick rounded track in the accent, the rest of it tinted, a round thumb.
    const QColor accent = SheetStyle::kSlateBlue;
    const QColor rest = withOpacity(accent, 0.22);
    // HexArgb keeps the alpha channel; the default name format would drop it and paint the tinted
    // colours at full strength.
    const auto css = [](const QColor& c) { return c.name(QColor::HexArgb); };
    // The thumb is 20 px on a 6 px track, so a margin of -(20 - 6) / 2 = -7 centres it. With focus
    // it shrinks to 14 px plus a 3 px border on both sides, again 20, so the ring does not change
    // its outer size.
    m_slider->setStyleSheet(
        QStringLiteral(
            "QSlider::groove:horizontal { height: 6px; border-radius: 3px; background: %2; }"
            "QSlider::sub-page:horizontal { height: 6px; border-radius: 3px; background: %1; }"
            "QSlider::add-page:horizontal { height: 6px; border-radius: 3px; background: %2; }"
            "QSlider::handle:horizontal { width: 20px; height: 20px; margin: -7px 0; border-radius: 10px;"
            " background: %1; }"
            "QSlider::handle:horizontal:focus { border: 3px solid %3; width: 14px; height: 14px; }")
            .arg(css(accent), css(rest), css(withOpacity(accent, 0.35))));
}

void ApplyLoanSheet::showMonths() {
    // The ending is left out for one month only: "Repay over 1 month", "Repay over 3 months".
    m_period->setText(
        tr("Repay over %1 month%2").arg(m_months).arg(m_months == 1 ? QString() : QStringLiteral("s")));
    // The slider is named by the same sentence, so its accessible name has to be renewed with each
    // change of the months.
    m_slider->setAccessibleName(m_period->text());
    m_monthsValue->setText(QString::number(m_months));
}

void ApplyLoanSheet::showLookups(const AsyncValue<Lookups>& value) {
    const Lookups* lookups = lookupsOf(value);
    // Without loaded pick lists the rules stay empty, and the code below has to cope with that.
    const std::optional<Rules> rules = lookups ? lookups->rules : std::nullopt;
    if (m_loanLimit) {
        m_amount->setSupportingText(tr("You can borrow up to %1 (%2 your savings, less what you owe).")
                                        .arg(money(ref(), *m_loanLimit), RuleText::savingsMultiple(rules)));
    }
    // An empty list of rates in the pick lists counts as no list, so the rules' active rates are
    // tried next; if there are no rules either, the list stays empty and the block is hidden
    // below.
    QList<InterestRate> rates;
    if (lookups && !lookups->interestRates.isEmpty())
        rates = lookups->interestRates;
    else if (rules)
        rates = rules->activeRates();
    QList<QPair<QString, QVariant>> items;
    items.append({tr("Let the treasurer choose"), QVariant()});
    for (const InterestRate& rate : rates)
        items.append({rate.name(), QVariant(rate.id)});
    m_rate->setItems(items);
    // The choice is put back from m_rateId after the items are replaced. m_rateId itself is not
    // touched, even when the new list lacks that rate or the block gets hidden.
    m_rate->setValue(m_rateId ? QVariant(*m_rateId) : QVariant());
    m_rateBlock->setVisible(!rates.isEmpty());
}

bool ApplyLoanSheet::check() {
    // Both fields are validated before the results are joined. Writing the calls directly around
    // && would skip the purpose whenever the amount fails, and the member would learn of the
    // second mistake only after mending the first.
    const bool amount = m_amount->validate();
    const bool purpose = m_purpose->validate();
    return amount && purpose;
}

QCoro::Task<void> ApplyLoanSheet::send() {
    LoanApplicationInput input;
    input.amount = m_amount->amount();
    input.months = m_months;
    input.purpose = m_purpose->text().trimmed();
    input.interestRateId = m_rateId;
    std::shared_ptr<ChamaRepository> repository = ref().read(repositoryProvider);
    // The action holds its own copies of the repository pointer and the input, so it does not read
    // the sheet's fields when it runs.
    auto action = [repository, input] { return repository->applyForLoan(input); };
    QCoro::Task<void> run = runAction(this, container(), std::move(action),
                                      tr("Your application has been sent to the officials."));
    co_await std::move(run);
}

QCoro::Task<void> showApplyLoanSheet(QWidget* context, ProviderContainer& container,
                                     std::optional<double> loanLimit) {
    QCoro::Task<void> shown = openSheet(context, new ApplyLoanSheet(container, loanLimit));
    co_await std::move(shown);
}

} // namespace vorimo
