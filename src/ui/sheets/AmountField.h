#pragma once

#include <QWidget>

namespace vorimo {

class TextField;
class TextLabel;

// The money field of the record sheets: the currency before the amount, digits in a large bold
// face, and an optional supporting text of up to two lines below. It keeps every key typed or
// pasted; one that no amount is written with shows the digits message at once (AmountSlip).
// validate() reads the whole text and shows AmountText::error's message (in the field's
// currency) unless it is an amount above zero and within the bound; the edit that puts the text
// right takes the message away.
class AmountField final : public QWidget {
    Q_OBJECT

public:
    AmountField(const QString& label, const QString& currency, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    void setCurrency(const QString& currency);
    // Empty: none.
    void setSupportingText(const QString& text);
    QString supportingText() const;

    // Shows or clears the field's message; true when the amount is valid.
    bool validate();
    // The amount typed, commas dropped; meaningful once validate() passed.
    double amount() const;
    QString errorText() const;

    TextField* field() const { return m_field; }

signals:
    void submitted();

private:
    void applyFont();
    void updateSupport();

    TextField* m_field = nullptr;
    TextLabel* m_support = nullptr;
    QString m_currency;
};

} // namespace vorimo
