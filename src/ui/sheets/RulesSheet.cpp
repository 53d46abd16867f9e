/*
 * Turns the group's rules into a column of text fields and back into one JSON map. The table from
 * keys() drives both ways: the constructor builds and fills a field for each entry through textOf,
 * and send gathers the texts in that same order for mapOf, which pairs texts and keys by position.
 * valueOf alone decides whether a text is acceptable, for the field checks as for the map, so
 * texts that passed check() also convert in send().
 */
#include "ui/sheets/RulesSheet.h"

#include "data/repository/ChamaRepository.h"
#include "data/util/Money.h"
#include "session/providers/CurrencyProvider.h"
#include "session/providers/RepositoryProvider.h"
#include "ui/kit/TextField.h"
#include "ui/sheets/AmountSlip.h"
#include "ui/sheets/AmountText.h"
#include "ui/sheets/NumberText.h"
#include "ui/sheets/RecordActions.h"
#include "ui/sheets/SaveButton.h"
#include "ui/sheets/SheetFrame.h"
#include "ui/state/ViewRef.h"

#include <QLineEdit>

#include <cmath>

namespace vorimo {
namespace {

// Whole numbers beyond this are no day, month or count a group would type; they would also
// overflow the integer they travel as.
constexpr double kLargestWhole = 1e15;

// A rate or a multiplier is never written with a comma: "7,5" means 7.5, and "0,100" read as
// grouped digits would be 100 %.
bool takesCommas(RulesSheet::Kind kind) {
    return kind == RulesSheet::Kind::Money || kind == RulesSheet::Kind::Whole;
}

} // namespace

const QList<RulesSheet::Key>& RulesSheet::keys() {
    // Built on the first call, so the translated labels keep the language of that moment. The key
    // strings must match those of Rules::toJson, or the field starts at 0.
    static const QList<Key> table{
        {"monthlyContribution", tr("Monthly contribution"), {}, Kind::Money},
        {"contributionDueDay", tr("Due on day of the month"), tr("1-31"), Kind::Whole},
        {"minimumRepaymentRate", tr("Minimum repayment (% of principal)"),
         tr("Plus the full interest, each cycle"), Kind::Percent},
        {"loanToSavingsMultiplier", tr("Loan limit (x savings)"), tr("0 = no limit"), Kind::Decimal},
        {"loanDurationMonths", tr("Loan duration (months)"), {}, Kind::Whole},
        {"serviceFee", tr("Merry-go-round service fee"), {}, Kind::Money},
        {"absentFine", tr("Absent fine"), {}, Kind::Money},
        {"lateArrivalFine", tr("Late arrival fine"), {}, Kind::Money},
        {"lateFee", tr("Late payment fee"), {}, Kind::Money},
        {"welfareClaimLimit", tr("Welfare limit per claim"), tr("0 = no limit"), Kind::Money},
        {"reminderDaysBeforeDue", tr("Reminder days before due"), {}, Kind::Whole},
    };
    return table;
}

QString RulesSheet::textOf(Kind kind, double value) {
    if (kind == Kind::Money)
        return AmountText::plainRounded(value);
    // A stored rate is a fraction: 0.2 is shown as 20, and valueOf divides it by 100 again.
    return NumberText::plain(kind == Kind::Percent ? value * 100 : value);
}

std::optional<Json> RulesSheet::valueOf(Kind kind, const QString& text) {
    if (!takesCommas(kind) && text.contains(QLatin1Char(',')))
        return std::nullopt;
    // Only money takes the amounts' two decimals; a multiplier of 1.125 is 1.125.
    const std::optional<double> number =
        kind == Kind::Money ? AmountText::number(text) : NumberText::number(text);
    if (!number)
        return std::nullopt;
    switch (kind) {
    case Kind::Whole: {
        // Rounded first, then measured, then cast: a double outside the range of qint64 has no
        // defined cast, and the bound of 1e15 lies well inside that range.
        const double whole = amounts::roundToUnits(*number);
        if (whole > kLargestWhole)
            return std::nullopt;
        // The cast makes it a JSON integer: 5 travels as 5, not as 5.0.
        return Json(static_cast<qint64>(whole));
    }
    case Kind::Percent:
        // Divided, not multiplied by 0.01: 17.5 / 100 is 0.175, 17.5 * 0.01 is not.
        return Json(*number / 100);
    case Kind::Money:
        // Past the largest amount the store would hold another number than the one typed.
        if (!AmountText::fits(*number))
            return std::nullopt;
        break;
    case Kind::Decimal:
        break;
    }
    return Json(*number);
}

std::optional<Json> RulesSheet::mapOf(const QString& name, const QStringList& texts) {
    Json map = Json::object();
    const QString description = name.trimmed();
    if (!description.isEmpty())
        map["description"] = description.toStdString();
    const QList<Key>& table = keys();
    for (qsizetype i = 0; i < table.size(); ++i) {
        // QStringList::value gives an empty text past the end, so a short list is judged as an
        // empty field would be instead of being read out of bounds.
        std::optional<Json> value = valueOf(table[i].kind, texts.value(i));
        // One refused text drops the whole map; a part of the rules is never returned.
        if (!value)
            return std::nullopt;
        map[table[i].key] = std::move(*value);
    }
    return map;
}

RulesSheet::RulesSheet(ProviderContainer& container, Rules rules, QWidget* parent)
    : RecordSheet(container, parent)
    , m_rules(std::move(rules)) {
    setFrame(new SheetFrame(tr("Edit group rules"),
                            tr("The active rules every member follows. Only one set is active at a time."),
                            Icon::named("rule")));
    m_name = new TextField(tr("Name"));
    m_name->setLeadingIcon(Icon::named("label"));
    m_name->setText(m_rules.description.value_or(QString()));
    frame()->addChild(m_name);
    saveOnEnter(m_name);

    // One snapshot as JSON lets the loop look each value up by the key it will be sent under.
    const Json stored = m_rules.toJson();
    for (const Key& key : keys()) {
        frame()->addGap(12);
        auto* field = new TextField(key.label);
        // field() finds the field again by this name.
        field->setObjectName(QString::fromLatin1(key.key));
        if (!key.note.isEmpty())
            field->setHelperText(key.note);
        const Kind kind = key.kind;
        field->setCheck([this, kind](const QString& text) { return messageOf(kind, text); });
        // Given the same comma rule that valueOf applies to this kind.
        AmountSlip* slip = AmountSlip::install(
            field, kind == Kind::Money ? AmountText::kDigits : tr("Enter a number"), takesCommas(kind));
        slip->setCommaMessage(NumberText::kDecimalPoint);
        // A key that is absent or not a number starts at 0; the type is tested first because
        // get<double>() throws on a null or a string.
        const auto found = stored.find(key.key);
        const double value = found != stored.end() && found->is_number() ? found->get<double>() : 0.0;
        field->setText(textOf(key.kind, value));
        saveOnEnter(field);
        frame()->addChild(field);
        // Appended in keys() order, on which send and mapOf rely.
        m_fields.append(field);
    }
    setSaveButton(new SaveButton(tr("Save rules")));
}

TextField* RulesSheet::field(const QString& key) const {
    for (TextField* field : m_fields)
        if (field->objectName() == key)
            return field;
    return nullptr;
}

QString RulesSheet::messageOf(Kind kind, const QString& text) const {
    // Asking valueOf keeps the message empty exactly when the text can be sent; the tests below
    // only pick the wording.
    if (valueOf(kind, text))
        return {};
    // A number refused as money is past the largest amount; money written with a slip gets the
    // way to write it; anything else is no number.
    const bool isMoney = kind == Kind::Money;
    if (isMoney && AmountText::number(text))
        return AmountText::tooLarge(ref().read(currencyProvider));
    if (isMoney && AmountText::isMiswritten(text))
        return AmountText::kDigits;
    if (!takesCommas(kind) && NumberText::commaForPoint(text))
        return NumberText::kDecimalPoint;
    return tr("Enter a number");
}

bool RulesSheet::check() {
    bool ok = true;
    // validate() stands before ok, so && cannot skip it and the later fields are validated even
    // after one has failed. The name has no check: it may be blank.
    for (TextField* field : std::as_const(m_fields))
        ok = field->validate() && ok;
    return ok;
}

QCoro::Task<void> RulesSheet::send() {
    QStringList texts;
    for (const TextField* field : m_fields)
        texts << field->text();
    // Expects check() to have passed: mapOf gives none when a text is refused, and the fallback is
    // then an empty map.
    Json map = mapOf(m_name->text(), texts).value_or(Json::object());
    std::shared_ptr<ChamaRepository> repository = ref().read(repositoryProvider);
    // The repository and the map are captured by value, so the action holds what it needs without
    // reaching back into the sheet.
    auto action = [repository, map] { return repository->updateRules(map); };
    QCoro::Task<void> run = runAction(this, container(), std::move(action), tr("Group rules saved."));
    co_await std::move(run);
}

QCoro::Task<void> showRulesSheet(QWidget* context, ProviderContainer& container, Rules rules) {
    QCoro::Task<void> shown = openSheet(context, new RulesSheet(container, std::move(rules)));
    co_await std::move(shown);
}

} // namespace vorimo
