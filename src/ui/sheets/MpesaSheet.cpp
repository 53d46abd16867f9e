/*
 * Collects a purpose, a phone number and an amount and sends them as one PaymentRequest through
 * runAction. The Start value prefills the form, and its member id is carried unchanged from there
 * into the request. The purpose is kept in m_purpose as segments are chosen, while phone and
 * amount are read from their fields at sending, after check has judged both.
 */
#include "ui/sheets/MpesaSheet.h"

#include "data/repository/ChamaRepository.h"
#include "session/providers/CurrencyProvider.h"
#include "session/providers/RepositoryProvider.h"
#include "ui/kit/SegmentedButton.h"
#include "ui/kit/TextField.h"
#include "ui/sheets/AmountField.h"
#include "ui/sheets/AmountText.h"
#include "ui/sheets/RecordActions.h"
#include "ui/sheets/SaveButton.h"
#include "ui/sheets/SheetFrame.h"
#include "ui/sheets/SheetStyle.h"
#include "ui/state/ViewRef.h"

#include <QLineEdit>

namespace vorimo {

// m_purpose is copied from m_start, not from the moved-from parameter. This works because the
// class declares m_start first; members are built in the order of their declaration, so swapping
// the two would read a Start not yet built.
MpesaSheet::MpesaSheet(ProviderContainer& container, Start start, QWidget* parent)
    : RecordSheet(container, parent)
    , m_start(std::move(start))
    , m_purpose(m_start.purpose) {
    const bool request = m_start.memberId.has_value();
    setFrame(new SheetFrame(request ? tr("Send M-Pesa request") : tr("Pay with M-Pesa"),
                            request
                                ? tr("The member gets a prompt on their phone to approve the payment.")
                                : tr("You will get a prompt on your phone - enter your M-Pesa PIN to pay."),
                            Icon::named("smartphone"), SheetStyle::kGreen));
    // The labels are added in the order of PaymentPurpose::all(), so the index of a segment is
    // also the index of its purpose when one is chosen below.
    QStringList labels;
    int selected = 0;
    const QList<PaymentPurpose>& purposes = PaymentPurpose::all();
    for (qsizetype i = 0; i < purposes.size(); ++i) {
        labels << purposes[i].label;
        if (purposes[i].value == m_purpose.value)
            selected = static_cast<int>(i);
    }
    m_purposes = new SegmentedButton(labels);
    m_purposes->setCurrentIndex(selected);
    frame()->addChild(m_purposes);
    frame()->addGap(16);

    m_phone = new TextField(tr("M-Pesa phone number"));
    m_phone->setHint(tr("0712 345 678"));
    m_phone->setLeadingIcon(Icon::named("phone"));
    m_phone->editor()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_phone->setText(m_start.phone.value_or(QString()));
    m_phone->setCheck(
        [](const QString& text) { return isPhoneNumber(text) ? QString() : tr("Enter the M-Pesa number"); });
    frame()->addChild(m_phone);
    frame()->addGap(14);

    m_amount = new AmountField(tr("Amount"), ref().read(currencyProvider));
    // A missing, zero or negative starting amount leaves the field empty for the user to fill.
    if (m_start.amount && *m_start.amount > 0)
        m_amount->setText(AmountText::plain(*m_start.amount));
    frame()->addChild(m_amount);
    setSaveButton(new SaveButton(tr("Send payment prompt"), Icon::named("send_to_mobile")));

    connect(m_purposes, &SegmentedButton::chosen, this,
            [this](int index) { m_purpose = PaymentPurpose::all().value(index, m_purpose); });
    saveOnEnter(m_phone);
    saveOnEnter(m_amount);
    ref().watch(currencyProvider, [this](const QString& currency) { m_amount->setCurrency(currency); });
}

// Counts the digits 0 to 9 and skips all other characters, so spacing and a leading plus do not
// matter: "0712 345 678" has 10 and passes, "712 345 678" has 9 and passes, "0712 345" has 7 and
// fails. There is no upper limit.
bool MpesaSheet::isPhoneNumber(const QString& text) {
    int digits = 0;
    for (const QChar c : text)
        digits += c >= QLatin1Char('0') && c <= QLatin1Char('9') ? 1 : 0;
    return digits >= 9;
}

bool MpesaSheet::check() {
    // Both fields are validated before the results are joined; calling them inside the && would
    // skip the amount whenever the phone fails, and its message would wait for another try.
    const bool phone = m_phone->validate();
    const bool amount = m_amount->validate();
    return phone && amount;
}

QCoro::Task<void> MpesaSheet::send() {
    PaymentRequest request;
    request.memberId = m_start.memberId;
    // Trimmed at the ends; blanks inside stay as typed.
    request.phone = m_phone->text().trimmed();
    request.purpose = m_purpose;
    request.amount = m_amount->amount();
    std::shared_ptr<ChamaRepository> repository = ref().read(repositoryProvider);
    auto action = [repository, request] { return repository->requestPayment(request); };
    QCoro::Task<void> run =
        runAction(this, container(), std::move(action), tr("Check the phone for the M-Pesa prompt."));
    co_await std::move(run);
}

QCoro::Task<void> showMpesaSheet(QWidget* context, ProviderContainer& container, MpesaSheet::Start start) {
    QCoro::Task<void> shown = openSheet(context, new MpesaSheet(container, std::move(start)));
    co_await std::move(shown);
}

} // namespace vorimo
