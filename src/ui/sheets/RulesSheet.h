#pragma once

#include "data/models/Rules.h"
#include "data/util/Json.h"
#include "ui/sheets/RecordSheet.h"

#include <QList>

namespace vorimo {

class TextField;

// "Edit group rules": the rule set's name and the eleven numbers the group runs on. One table
// of keys builds the fields, fills them and turns them back into the map sent to updateRules;
// every key is always sent, and the name only when it is not blank (so the stored one stays).
class RulesSheet final : public RecordSheet {
    Q_OBJECT

public:
    // How a key travels: as typed, an amount of money as typed (at most the largest amount a
    // field takes), rounded to a whole number, or typed as a percentage of it.
    enum class Kind { Decimal, Money, Whole, Percent };
    struct Key {
        const char* key;
        QString label;
        QString note; // empty: none
        Kind kind;
    };
    // The editable keys in the order of their fields.
    static const QList<Key>& keys();

    RulesSheet(ProviderContainer& container, Rules rules, QWidget* parent = nullptr);

    TextField* nameField() const { return m_name; }
    // The field of a key of keys(); nullptr for any other.
    TextField* field(const QString& key) const;

    // A stored value as its field shows it (a percentage for Percent).
    static QString textOf(Kind kind, double value);
    // A field's text as sent, commas dropped; none when it is no number (or, for money, past the
    // largest amount).
    static std::optional<Json> valueOf(Kind kind, const QString& text);
    // The map sent for the name and the fields' texts (in keys() order); none when a text is no
    // number.
    static std::optional<Json> mapOf(const QString& name, const QStringList& texts);

protected:
    bool check() override;
    QCoro::Task<void> send() override;

private:
    // The message of a key's field for `text`; empty when it is sent as it stands.
    QString messageOf(Kind kind, const QString& text) const;

    Rules m_rules;
    TextField* m_name = nullptr;
    QList<TextField*> m_fields;
};

// Opens the rules sheet over `rules` (the group's active rules) from `context`; completes when
// it has closed.
QCoro::Task<void> showRulesSheet(QWidget* context, ProviderContainer& container, Rules rules);

} // namespace vorimo
