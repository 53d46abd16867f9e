#include "data/exchange/Exchange.h"

#include "data/groups/SecureRandom.h"
#include "data/util/JsonRead.h"
#include "data/util/Money.h"

#include <QMetaType>

#include <QHash>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace vorimo {
namespace {

QString text(const Json& v) {
    return QString::fromStdString(v.get<std::string>());
}

// The value of a column of a typed record; null when absent.
const Json& field(const Json& record, std::string_view column) {
    static const Json null;
    if (!record.is_object())
        return null;
    // A walk over the few fields, comparing lengths first: the object's own find measures the
    // wanted name again against every key.
    for (const auto& [key, value] : record.get_ref<const Json::object_t&>())
        if (key == column)
            return value;
    return null;
}

double amountOf(const Json& v) {
    return v.is_number() ? v.get<double>() : 0.0;
}

// The record's status as lower-case UTF-8; a null status is the empty text. An ASCII status (every
// status the group uses) is lowered without a detour through QString.
std::string statusOf(const Json& record) {
    const Json& status = field(record, "status");
    if (status.is_null())
        return {};
    if (status.is_string()) {
        std::string s = status.get<std::string>();
        if (std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
            for (char& c : s)
                if (c >= 'A' && c <= 'Z')
                    c = char(c - 'A' + 'a');
            return s;
        }
    }
    return JsonRead::textForm(status).toLower().toStdString();
}

Json fromVariant(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return nullptr;
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
        return v.toLongLong();
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return v.toULongLong();
    case QMetaType::Double:
    case QMetaType::Float:
        return v.toDouble();
    case QMetaType::QByteArray:
        return v.toByteArray().toStdString();
    default:
        return v.toString().toStdString();
    }
}

// UTF-8 of a text; ASCII (nearly every stored value) without the detour through a QByteArray.
std::string utf8(QStringView text) {
    std::string out;
    out.reserve(std::size_t(text.size()));
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return text.toUtf8().toStdString();
        out.push_back(char(c.unicode()));
    }
    return out;
}

// A kind's columns as its records hold them: each column's JSON key and its name in the store,
// worked out once rather than for every record.
struct RecordLayout {
    std::vector<std::string> keys;
    QStringList names;
};

RecordLayout layoutFor(const EntityDef& entity) {
    RecordLayout layout;
    for (const EntityColumn& c : entity.columns) {
        layout.keys.push_back(utf8(c.name));
        layout.names.push_back(c.name);
    }
    return layout;
}

// The layout of one of the ten kinds (every EntityDef is one of them). Asked for every record, so
// a kind of entities() itself is found by its place in the list, and only a copy by its name.
const RecordLayout& layoutOf(const EntityDef& entity) {
    static const std::vector<RecordLayout> byPlace = [] {
        std::vector<RecordLayout> out;
        for (const EntityDef& e : entities())
            out.push_back(layoutFor(e));
        return out;
    }();
    const QList<EntityDef>& all = entities();
    const std::less<const EntityDef*> before;
    if (!before(&entity, all.data()) && before(&entity, all.data() + all.size()))
        return byPlace[std::size_t(&entity - all.data())];
    for (qsizetype i = 0; i < all.size(); ++i)
        if (all[i].table == entity.table)
            return byPlace[std::size_t(i)];
    throw StateError("No element");
}

// Appends a field to an object known not to hold its key yet (a record's keys are its kind's
// distinct columns): no search through the fields already there.
void appendField(Json& object, const std::string& key, Json value) {
    object.get_ref<Json::object_t&>().Container::emplace_back(key, std::move(value));
}

Json emptyRecord(std::size_t fields) {
    Json out = Json::object();
    out.get_ref<Json::object_t&>().reserve(fields);
    return out;
}

bool isAsciiBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r'); // what QChar::isSpace answers below 0x80
}

bool isAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The text without the blanks QString::trimmed drops, for ASCII text.
std::string_view asciiTrimmed(std::string_view s) {
    std::size_t begin = 0;
    std::size_t end = s.size();
    while (begin < end && isAsciiBlank(s[begin]))
        ++begin;
    while (end > begin && isAsciiBlank(s[end - 1]))
        --end;
    return s.substr(begin, end - begin);
}

// A TEXT column's value from UTF-8 text: trimmed, null when empty. ASCII (nearly every value) is
// trimmed in place; anything else takes the QString path, which trims Unicode blanks and mends
// broken UTF-8.
Json textTyped(std::string_view s) {
    if (!isAscii(s)) {
        const QString t = QString::fromUtf8(s.data(), qsizetype(s.size())).trimmed();
        return t.isEmpty() ? Json(nullptr) : Json(t.toStdString());
    }
    const std::string_view t = asciiTrimmed(s);
    return t.empty() ? Json(nullptr) : Json(std::string(t));
}

Json integerTyped(const Json& v) {
    std::optional<qint64> n;
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()))
            n = static_cast<qint64>(u);
    } else if (v.is_number_integer()) {
        n = v.get<std::int64_t>();
    } else if (v.is_number_float()) {
        const double d = std::trunc(v.get<double>());
        // Outside the int64 range (or not finite) the cast is undefined: treat as unparsable.
        if (std::isfinite(d) && d >= -9223372036854775808.0 && d < 9223372036854775808.0)
            n = static_cast<qint64>(d);
    } else {
        n = JsonRead::parseInteger(JsonRead::textForm(v));
    }
    return n ? Json(*n) : Json(nullptr);
}

Json realTyped(const Json& v) {
    if (v.is_number()) {
        const double d = v.get<double>();
        return std::isfinite(d) ? d : 0.0;
    }
    return JsonRead::parseNumber(JsonRead::textForm(v)).value_or(0.0);
}

bool flagTyped(const Json& v) {
    if (v.is_boolean())
        return v.get<bool>();
    if (v.is_number())
        return v.get<double>() == 1.0;
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        return s == "1" || s == "true";
    }
    return false;
}

// typed(kind, fromVariant(v)) without the detour through JSON for the stored types of each kind.
Json variantTyped(ColumnKind kind, const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return nullptr;
    switch (v.typeId()) {
    case QMetaType::QString:
        if (kind == ColumnKind::Text) {
            const QString s = v.toString();
            const QStringView t = QStringView(s).trimmed();
            return t.isEmpty() ? Json(nullptr) : Json(utf8(t));
        }
        break;
    case QMetaType::LongLong:
        if (kind == ColumnKind::Integer)
            return Json(static_cast<std::int64_t>(v.toLongLong()));
        if (kind == ColumnKind::Real)
            return static_cast<double>(v.toLongLong());
        break;
    case QMetaType::Double:
        if (kind == ColumnKind::Real) {
            const double d = v.toDouble();
            return std::isfinite(d) ? d : 0.0;
        }
        break;
    case QMetaType::Bool:
        if (kind == ColumnKind::Flag)
            return v.toBool();
        break;
    default:
        break;
    }
    return Exchange::typed(kind, fromVariant(v));
}

// variantTyped of the cursor's value, taking a stored text from its UTF-8 bytes.
Json cursorTyped(ColumnKind kind, const RowCursor& row, int column) {
    if (kind == ColumnKind::Text)
        if (const std::optional<QByteArrayView> bytes = row.utf8(column))
            return textTyped(std::string_view(bytes->data(), std::size_t(bytes->size())));
    return variantTyped(kind, row.value(column));
}

// Whether the value is already what typed(kind, value) makes of it, so that a copy would equal it
// (as JSON values compare).
// Text outside ASCII is not taken as typed: its typed form goes through QString.
bool isTypedValue(ColumnKind kind, const Json& v) {
    switch (v.type()) {
    case Json::value_t::null:
        return true;
    case Json::value_t::string: {
        if (kind != ColumnKind::Text)
            return false;
        const std::string& s = v.get_ref<const std::string&>();
        return !s.empty() && isAscii(s) && asciiTrimmed(s).size() == s.size();
    }
    case Json::value_t::number_float:
        return kind == ColumnKind::Real && std::isfinite(v.get<double>());
    case Json::value_t::number_integer:
        return kind == ColumnKind::Integer;
    case Json::value_t::number_unsigned: // as a parsed file holds whole numbers; typed, it is equal
        return kind == ColumnKind::Integer &&
               v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<qint64>::max());
    case Json::value_t::boolean:
        return kind == ColumnKind::Flag;
    default:
        return false;
    }
}

// The amount difference of one column, when the two sides differ by more than half a cent.
std::optional<QString> amountDifference(const char* column, const Json& here, const Json& there) {
    const double a = amountOf(field(here, column));
    const double b = amountOf(field(there, column));
    if (std::fabs(a - b) <= amounts::kTolerance)
        return std::nullopt;
    return QStringLiteral("%1 phone %2, server %3")
        .arg(QLatin1String(column), Exchange::amountText(a), Exchange::amountText(b));
}

// Fills a record the last visit left with the row's values, where it still holds the layout's keys
// in order: a record is then neither made nor torn down for every row, which for a JSON object
// costs more than reading the row.
bool refill(Json& record, const RecordLayout& layout, const EntityDef& entity, const RowCursor& row) {
    if (!record.is_object() || record.size() != layout.keys.size())
        return false;
    // A key out of place leaves a half-filled record, which the caller then makes anew.
    std::size_t i = 0;
    for (auto& [key, value] : record.get_ref<Json::object_t&>()) {
        if (key != layout.keys[i])
            return false;
        value = cursorTyped(entity.columns[qsizetype(i)].kind, row, int(i));
        ++i;
    }
    return true;
}

QString memberStatusText(const Json& v) {
    return v.is_null() ? QStringLiteral("(none)") : JsonRead::textForm(v);
}

} // namespace

const Json& Exchange::checkedRecords(const Json& document) {
    // Exact keys only: the document's own keys are part of the format.
    const Json* format = document.is_object() && document.contains("format") ? &document["format"] : nullptr;
    const Json* records =
        document.is_object() && document.contains("records") ? &document["records"] : nullptr;
    if (!format || !format->is_string() || text(*format) != kFormat || !records || !records->is_object())
        throw ExchangeFormatError(kNotExchangeMessage);
    const Json version = document.contains("version") ? document["version"] : Json(nullptr);
    if (JsonRead::textForm(version) != QLatin1String("1"))
        throw ExchangeFormatError(kVersionMessage);
    for (const EntityDef& e : entities()) {
        const auto it = records->find(e.table.toStdString());
        // Not even null passes: a kind the file names but does not list is no empty kind, and the
        // file is no exchange file of this format.
        if (it != records->end() && !it->is_array())
            throw ExchangeFormatError(kNotExchangeMessage);
    }
    return *records;
}

QList<Json> Exchange::recordsOf(const Json& checked, const EntityDef& entity) {
    QList<Json> list;
    const auto it = checked.find(entity.table.toStdString());
    if (it == checked.end() || !it->is_array())
        return list;
    list.reserve(qsizetype(it->size()));
    for (const Json& element : *it)
        if (element.is_object())
            list.append(record(entity, element));
    return list;
}

ExchangeRecords Exchange::records(const Json& document) {
    const Json& checked = checkedRecords(document);
    ExchangeRecords out;
    for (const EntityDef& e : entities())
        out.insert(e.table, recordsOf(checked, e));
    return out;
}

Json Exchange::record(const EntityDef& entity, const Json& row) {
    const RecordLayout& layout = layoutOf(entity);
    Json out = emptyRecord(layout.keys.size());
    for (qsizetype i = 0; i < entity.columns.size(); ++i) {
        const std::string& name = layout.keys[std::size_t(i)];
        const auto it = row.is_object() ? row.find(name) : row.end();
        appendField(out, name, it == row.end() ? Json(nullptr) : typed(entity.columns[i].kind, *it));
    }
    return out;
}

Json Exchange::record(const EntityDef& entity, const Row& row) {
    const RecordLayout& layout = layoutOf(entity);
    Json out = emptyRecord(layout.keys.size());
    for (qsizetype i = 0; i < entity.columns.size(); ++i) {
        const EntityColumn& c = entity.columns[i];
        const auto it = row.constFind(c.name);
        appendField(out, layout.keys[std::size_t(i)],
                    it == row.cend() ? Json(nullptr) : variantTyped(c.kind, *it));
    }
    return out;
}

void Exchange::scanRecords(ChamaStore& store, const EntityDef& entity,
                           const std::function<void(Json& record, const RowCursor& row)>& visit) {
    const RecordLayout& layout = layoutOf(entity);
    Json out;
    store.scan(entity.table, layout.names, [&](const RowCursor& row) {
        if (!refill(out, layout, entity, row)) {
            out = emptyRecord(layout.keys.size());
            for (qsizetype i = 0; i < entity.columns.size(); ++i)
                appendField(out, layout.keys[std::size_t(i)],
                            cursorTyped(entity.columns[i].kind, row, int(i)));
        }
        visit(out, row);
    });
}

Json Exchange::typed(ColumnKind kind, const Json& value) {
    if (value.is_null())
        return nullptr;
    switch (kind) {
    case ColumnKind::Real:
        return realTyped(value);
    case ColumnKind::Integer:
        return integerTyped(value);
    case ColumnKind::Flag:
        return flagTyped(value);
    case ColumnKind::Text:
        break;
    }
    if (value.is_string())
        return textTyped(std::string_view(value.get_ref<const std::string&>()));
    const QString t = JsonRead::textForm(value).trimmed();
    return t.isEmpty() ? Json(nullptr) : Json(t.toStdString());
}

bool Exchange::isRecord(const EntityDef& entity, const Json& value) {
    if (!value.is_object() || value.size() != std::size_t(entity.columns.size()))
        return false;
    const RecordLayout& layout = layoutOf(entity);
    // Over the fields as they lie, without the JSON iterator's checks at every step.
    std::size_t i = 0;
    for (const auto& [key, field] : value.get_ref<const Json::object_t&>()) {
        if (key != layout.keys[i] || !isTypedValue(entity.columns[qsizetype(i)].kind, field))
            return false;
        ++i;
    }
    return true;
}

std::optional<std::string> Exchange::keyText(const EntityDef& entity, const Json& record) {
    const Json& value = field(record, layoutOf(entity).keys.front());
    if (!value.is_string())
        return std::nullopt;
    const std::string& s = value.get_ref<const std::string&>();
    if (!isAscii(s)) {
        const std::optional<QString> key = normalizedKey(value);
        return key ? std::optional(key->toStdString()) : std::nullopt;
    }
    std::string key(asciiTrimmed(s));
    if (key.empty())
        return std::nullopt;
    for (char& c : key)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return key;
}

std::optional<QString> Exchange::keyOf(const EntityDef& entity, const Json& record) {
    return normalizedKey(field(record, layoutOf(entity).keys.front()));
}

std::optional<QString> Exchange::normalizedKey(const Json& value) {
    if (!value.is_string())
        return std::nullopt;
    const QString t = text(value).trimmed();
    if (t.isEmpty())
        return std::nullopt;
    return t.toUpper();
}

QString Exchange::newAppKey(const EntityDef& entity, const Clock& clock) {
    const QString random = QString::fromLatin1(SecureRandom::bytes(4).toHex());
    const QString time = QString::number(clock.now().toMSecsSinceEpoch(), 36);
    return (QStringLiteral("APP-") + entity.prefix + QLatin1Char('-') + time + random).toUpper();
}

bool Exchange::isAppKey(const QString& key) {
    return !key.isNull() && key.toUpper().startsWith(QLatin1String("APP-"));
}

QString Exchange::now(const Clock& clock) {
    return clock.now().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
}

double Exchange::rank(const QString& table, const Json& record) {
    const std::string status = statusOf(record);
    if (table == QLatin1String("contributions"))
        return !field(record, "paidOn").is_null() && status != "pending" ? 1 : 0;
    if (table == QLatin1String("loans")) {
        if (status == "fully paid" || status == "rolled over" || status == "defaulted")
            return 2;
        return amountOf(field(record, "rolledAmount")) > 0 ? 1 : 0;
    }
    if (table == QLatin1String("fines"))
        // The cents paid: 1000.005 is 100001, though its binary product with 100 is 100000.4999...
        return amounts::roundToUnits(amounts::roundToCents(amountOf(field(record, "amountPaid"))) * 100);
    if (table == QLatin1String("loanApplications")) {
        if (status == "disbursed")
            return 2;
        return status == "approved" || status == "rejected" ? 1 : 0;
    }
    if (table == QLatin1String("welfareClaims")) {
        if (status == "paid")
            return 2;
        return status == "approved" || status == "rejected" ? 1 : 0;
    }
    if (table == QLatin1String("meetings"))
        return status == "held" || status == "cancelled" ? 1 : 0;
    if (table == QLatin1String("payouts"))
        return status == "scheduled" ? 0 : 1;
    return 0;
}

Json Exchange::forwardValues(const QString& table, const Json& record) {
    static const QMap<QString, QList<const char*>> columns{
        {"contributions", {"amount", "paidOn", "status"}},
        {"loans", {"status", "rolledAmount"}},
        {"fines", {"amountPaid", "paidOn"}},
        {"loanApplications", {"status", "decisionNotes", "loanCode"}},
        {"welfareClaims", {"status", "amountApproved", "decisionNotes", "paidOn"}},
        {"meetings", {"status", "minutes"}},
        {"payouts", {"status", "paidOn"}},
    };
    Json out = Json::object();
    for (const char* column : columns.value(table))
        out[column] = field(record, column);
    // A paid record that names no status is a paid one.
    if ((table == QLatin1String("contributions") || table == QLatin1String("payouts")) &&
        out["status"].is_null())
        out["status"] = "Paid";
    return out;
}

QString Exchange::describe(const QString& table, const Json& record) {
    QStringList parts;
    const auto add = [&](const Json& v) {
        if (v.is_null())
            return;
        const QString t = JsonRead::textForm(v);
        if (!t.isEmpty())
            parts.append(t);
    };
    const auto addAmount = [&](const char* column) {
        const Json& v = field(record, column);
        if (v.is_number())
            parts.append(amountText(v.get<double>()));
        else
            add(v);
    };
    const auto addField = [&](const char* column) { add(field(record, column)); };

    if (table == QLatin1String("members")) {
        addField("memberNumber");
        QStringList name;
        for (const char* column : {"firstName", "surname"})
            if (field(record, column).is_string())
                name.append(text(field(record, column)));
        add(name.join(QLatin1Char(' ')).toStdString());
        addField("phone");
    } else if (table == QLatin1String("contributions")) {
        addField("code");
        addField("memberNumber");
        if (!field(record, "month").is_null())
            add(("month " + JsonRead::textForm(field(record, "month"))).toStdString());
        addAmount("amount");
        addField("status");
    } else if (table == QLatin1String("loans") || table == QLatin1String("loanApplications")) {
        addField("code");
        addField("memberNumber");
        addAmount("amount");
        addField("status");
    } else if (table == QLatin1String("repayments")) {
        addField("code");
        addField("loanCode");
        addAmount("amount");
        addField("paidOn");
    } else if (table == QLatin1String("payouts")) {
        addField("code");
        addField("memberNumber");
        addAmount("amount");
        addField("paidOn");
        if (statusOf(record) == "scheduled")
            parts.append(QStringLiteral("Scheduled"));
    } else if (table == QLatin1String("fines")) {
        addField("code");
        addField("memberNumber");
        addAmount("amount");
        addField("reason");
    } else if (table == QLatin1String("expenses")) {
        addField("code");
        addField("description");
        addAmount("totalCost");
    } else if (table == QLatin1String("welfareClaims")) {
        addField("code");
        addField("memberNumber");
        addField("type");
        addAmount("amountRequested");
        addField("status");
    } else if (table == QLatin1String("meetings")) {
        addField("code");
        addField("title");
        addField("date");
        addField("status");
    }
    return parts.join(QStringLiteral(" \u00B7 "));
}

std::optional<QString> Exchange::difference(const QString& table, const Json& here, const Json& there) {
    if (table == QLatin1String("contributions")) {
        if (rank(table, here) != 1 || rank(table, there) != 1)
            return std::nullopt;
        return amountDifference("amount", here, there);
    }
    if (table == QLatin1String("loans")) {
        if (auto d = amountDifference("amount", here, there))
            return d;
        return amountDifference("interest", here, there);
    }
    if (table == QLatin1String("repayments") || table == QLatin1String("payouts") ||
        table == QLatin1String("fines"))
        return amountDifference("amount", here, there);
    if (table == QLatin1String("expenses"))
        return amountDifference("totalCost", here, there);
    if (table == QLatin1String("members")) {
        const Json& a = field(here, "status");
        const Json& b = field(there, "status");
        if (a.is_null() && b.is_null())
            return std::nullopt;
        if (!a.is_null() && !b.is_null() &&
            JsonRead::textForm(a).compare(JsonRead::textForm(b), Qt::CaseInsensitive) == 0)
            return std::nullopt;
        return QStringLiteral("status phone %1, server %2").arg(memberStatusText(a), memberStatusText(b));
    }
    return std::nullopt;
}

QString Exchange::amountText(double amount) {
    double whole = std::isfinite(amount) ? amounts::roundToUnits(amount) : 0.0;
    if (whole == 0)
        whole = 0; // no "-0"
    QString digits = QString::number(std::fabs(whole), 'f', 0);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return whole < 0 ? QLatin1Char('-') + digits : digits;
}

} // namespace vorimo
