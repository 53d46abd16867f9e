/*
 * Wraps a text field and a supporting line into one money input. Edits pass through the slip watch
 * first and then updateSupport, so the line below gives way to an error as soon as one is shown.
 * The full check runs through validate(), while amount() only converts the current text and checks
 * nothing itself. The field holds the text and the error; this widget keeps just the currency.
 */
#include "ui/sheets/AmountField.h"

#include "ui/kit/TextField.h"
#include "ui/kit/TextLabel.h"
#include "ui/sheets/AmountSlip.h"
#include "ui/sheets/AmountText.h"
#include "ui/theme/ThemeSignals.h"
#include "ui/theme/TypeScale.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vorimo {

AmountField::AmountField(const QString& label, const QString& currency, QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    m_field = new TextField(label, this);
    // The check reads m_currency when it runs, so a later setCurrency also changes the currency
    // its messages name.
    m_field->setCheck(
        [this](const QString& text) { return AmountText::error(text, m_currency).value_or(QString()); });
    AmountSlip::install(m_field, AmountText::kDigits);
    layout->addWidget(m_field);
    m_support = new TextLabel(QString(), TextStyle::BodySmall, this);
    m_support->setColorOf(TextLabel::onSurfaceVariant());
    m_support->setWordWrap(true);
    m_support->setContentsMargins(16, 0, 16, 0);
    m_support->hide();
    layout->addWidget(m_support);
    setFocusProxy(m_field);
    setCurrency(currency);
    // Runs after setCurrency, since applyFont reads the prefix back from the field.
    applyFont();
    // The field sets its font on every theme change; the amount's face goes back on after it.
    connect(&ThemeSignals::instance(), &ThemeSignals::changed, this, &AmountField::applyFont);
    connect(m_field, &TextField::submitted, this, &AmountField::submitted);
    // Connected after the slip's watch: a message it shows takes the supporting text's place.
    connect(m_field, &TextField::textChanged, this, &AmountField::updateSupport);
}

void AmountField::applyFont() {
    m_field->editor()->setFont(TypeScale::font(20, 800));
    m_field->setPrefixText(m_field->prefixText());
}

QString AmountField::text() const {
    return m_field->text();
}

void AmountField::setText(const QString& text) {
    m_field->setText(text);
}

void AmountField::setCurrency(const QString& currency) {
    m_currency = currency;
    m_field->setPrefixText(currency + QLatin1Char(' '));
}

void AmountField::setSupportingText(const QString& text) {
    m_support->setText(text);
    // Two lines at most.
    const QFontMetricsF metrics(m_support->font());
    // Rounded up with a pixel to spare: a line spacing of 16.3 gives 32.6, then 33, then 34.
    m_support->setMaximumHeight(static_cast<int>(std::ceil(metrics.lineSpacing() * 2)) + 1);
    updateSupport();
}

QString AmountField::supportingText() const {
    return m_support->text();
}

void AmountField::updateSupport() {
    // The message takes the supporting text's place while it stands.
    m_support->setVisible(!m_support->text().isEmpty() && !m_field->hasError());
}

bool AmountField::validate() {
    const bool valid = m_field->validate();
    // A check can set or clear the error without any edit, so textChanged alone would leave the
    // supporting text out of step.
    updateSupport();
    return valid;
}

double AmountField::amount() const {
    return AmountText::amount(text());
}

QString AmountField::errorText() const {
    return m_field->errorText();
}

} // namespace vorimo
