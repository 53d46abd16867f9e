/*
 * Writes the sentences that tell a user how a record in doubt was settled. taken and sentAgain
 * each wrap describe, which names the kind of record, its keys and the facts that help a person
 * recognise it. The facts come from whichever columns the record has, so one routine serves the
 * different tables. The helpers above it answer an empty text for a missing value, and describe
 * leaves such facts out.
 */
#include "data/exchange/DoubtNotice.h"

#include "data/store/EntityDef.h"
#include "data/util/Fmt.h"
#include "data/util/JsonRead.h"

#include <QDate>
#include <QHash>
#include <QSet>

#include <utility>

namespace vorimo {
namespace {

// A kind of record as a person names one, and many.
std::pair<QString, QString> noticeNouns(const QString& table) {
    // The keys must match the store's table names exactly, including case.
    static const QHash<QString, std::pair<QString, QString>> nouns{
        {QStringLiteral("members"), {QStringLiteral("member"), QStringLiteral("members")}},
        {QStringLiteral("contributions"), {QStringLiteral("contribution"), QStringLiteral("contributions")}},
        {QStringLiteral("loans"), {QStringLiteral("loan"), QStringLiteral("loans")}},
        {QStringLiteral("repayments"), {QStringLiteral("repayment"), QStringLiteral("repayments")}},
        {QStringLiteral("payouts"), {QStringLiteral("payout"), QStringLiteral("payouts")}},
        {QStringLiteral("fines"), {QStringLiteral("fine"), QStringLiteral("fines")}},
        {QStringLiteral("expenses"), {QStringLiteral("expense"), QStringLiteral("expenses")}},
        {QStringLiteral("loanApplications"),
         {QStringLiteral("loan application"), QStringLiteral("loan applications")}},
        {QStringLiteral("welfareClaims"),
         {QStringLiteral("welfare claim"), QStringLiteral("welfare claims")}},
        {QStringLiteral("meetings"), {QStringLiteral("meeting"), QStringLiteral("meetings")}},
    };
    // A table not listed is named by its own table name, for one and for many.
    return nouns.value(table, {table, table});
}

// Missing and null columns both give an empty text, which callers treat as no fact; a number comes
// back as text.
QString noticeText(const Json& record, const char* column) {
    const auto it = record.find(column);
    if (it == record.end() || it->is_null())
        return {};
    return JsonRead::textForm(*it).trimmed();
}

// The record's day as the views write days; a text that is no day as it stands.
QString noticeDay(const Json& record) {
    // The first column with a text decides, so a payment day in paidOn goes before a plain date.
    for (const char* column : {"paidOn", "date", "dateIssued", "appliedOn", "submittedOn", "startDate"}) {
        const QString text = noticeText(record, column);
        if (text.isEmpty())
            continue;
        // Only the first ten characters are parsed, so "2025-06-01T09:30:00" is read as 1 June
        // 2025.
        const QDate day = QDate::fromString(text.left(10), Qt::ISODate);
        return day.isValid() ? Fmt::date(day) : text;
    }
    return {};
}

// Three keys C1, C2 and C3 become "C1, C2 and C3"; an empty list gives an empty text, as value(0)
// has a default.
QString joinedKeys(const QStringList& keys) {
    if (keys.size() <= 1)
        return keys.value(0);
    return QStringList(keys.mid(0, keys.size() - 1)).join(QStringLiteral(", ")) + QStringLiteral(" and ") +
           keys.last();
}

} // namespace

QString DoubtNotice::describe(const QString& table, const Json& record, const QStringList& keys,
                              const QString& currency) {
    const auto [one, many] = noticeNouns(table);
    QStringList facts;
    // Skips empty values, so a label such as "month" never stands alone.
    const auto add = [&](const QString& label, const QString& value) {
        if (!value.isEmpty())
            facts.append(label.isEmpty() ? value : label + QLatin1Char(' ') + value);
    };
    if (table == QLatin1String("members")) {
        // Trimming after the join removes the stray blank when the first name or the surname is
        // missing.
        add({}, QStringList{noticeText(record, "firstName"), noticeText(record, "surname")}
                    .join(QLatin1Char(' '))
                    .trimmed());
    } else {
        add(QStringLiteral("member"), noticeText(record, "memberNumber"));
        add({}, noticeText(record, "title"));
        add({}, noticeText(record, "description"));
    }
    add(QStringLiteral("month"), noticeText(record, "month"));
    add(QStringLiteral("loan"), noticeText(record, "loanCode"));
    // Only the first numeric column is shown; one that is absent or not a number lets the next be
    // tried.
    for (const char* column : {"amount", "totalCost", "amountRequested"}) {
        const auto it = record.find(column);
        if (it != record.end() && it->is_number()) {
            facts.append(Fmt::money(it->get<double>(), currency));
            break;
        }
    }
    add({}, noticeDay(record));
    // The noun follows the number of keys: one gives "loan L1", two give "loans L1 and L2".
    QString text = (keys.size() > 1 ? many : one) + QLatin1Char(' ') + joinedKeys(keys);
    // With no facts the brackets are left out altogether.
    if (!facts.isEmpty())
        text += QStringLiteral(" (") + facts.join(QStringLiteral(" \u00b7 ")) + QLatin1Char(')');
    return text;
}

QString DoubtNotice::taken(const QString& table, const Json& copy, const QString& currency) {
    // The column holding the key differs by table, so its name is taken from the entity's
    // definition.
    const QString key = noticeText(copy, entity(table).keyField().toLatin1().constData());
    // A payment is what most often comes twice; other kinds by their own name.
    static const QSet<QString> payments{QStringLiteral("contributions"), QStringLiteral("repayments"),
                                        QStringLiteral("fines"), QStringLiteral("payouts"),
                                        QStringLiteral("expenses")};
    // A fine or an expense is thus called a "payment" in the closing advice, while a loan stays a
    // "loan". The first part of the sentence still uses the exact noun, through describe.
    const QString second = payments.contains(table) ? QStringLiteral("payment") : noticeNouns(table).first;
    // The key is put in upper case, the form in which Exchange compares keys.
    return QStringLiteral("Taken as the copy of what this device sent before the connection broke: ") +
           describe(table, copy, {key.toUpper()}, currency) + QStringLiteral(". If it was a second ") +
           second + QStringLiteral(", record it again.");
}

// The facts come from the device's record but the keys from the server. The two fit together
// because the notice is about records that could not be told apart, and the keys show the user
// where to look for a double.
QString DoubtNotice::sentAgain(const QString& table, const Json& record, const QStringList& serverKeys,
                               const QString& currency) {
    return QStringLiteral("Sent again: this device could not tell it from ") +
           describe(table, record, serverKeys, currency) +
           QStringLiteral(" on the server. Check it is not there twice.");
}

} // namespace vorimo
