#pragma once

#include "data/store/ChamaStore.h"
#include "data/store/SqliteChamaStore.h"
#include "data/util/Clock.h"
#include "data/util/Json.h"
#include "support/TempDataDir.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace vorimo::test {

// A small group in a fresh SQLite store under a temporary data folder, with a settable clock
// (15 June 2025, 10:00 unless set). The builders insert rows with sensible defaults and answer
// the row id; `extra` adds or overrides columns (a null QVariant stores NULL). Codes left empty
// are made up per table ("C1", "L2", ...).
class GroupFixture final {
public:
    explicit GroupFixture(const QString& tenant = QStringLiteral("fixture.chama"));

    ChamaStore& store() { return *m_store; }
    std::shared_ptr<ChamaStore> storePtr() const { return m_store; }
    SqliteChamaStore& sqlite() { return *m_store; }
    SettableClock& clock() { return *m_clock; }
    std::shared_ptr<SettableClock> clockPtr() const { return m_clock; }
    QString tenant() const { return m_store->tenant(); }

    // The usual cast: members M001 "Jane Wanjiku Doe" (phone 0712345678), M002 "Peter Otieno"
    // (+254722000111) and M003 "Amina Yusuf"; logins "admin" (admin), "treasurer" (M002),
    // "chair" (M003), "secretary" (no member) and "M001" (member only), all with the password
    // "Secret123"; an active reducing rate 0.07 (id 1) and an active penalty rate 0.1 (id 2);
    // rules with a monthly contribution of 1000 and a minimum repayment rate of 0.2.
    void basicGroup();

    // A local login; roles as names ("admin", "treasurer", ...), the password may be empty.
    qint64 login(const QString& userName, const QStringList& roles,
                 const std::optional<QString>& memberNumber = std::nullopt, const QString& password = {},
                 const Row& extra = {});
    // A member; name is "First [Middle] Surname" split at blanks.
    qint64 member(const QString& memberNumber, const QString& name, const Row& extra = {});
    // A contribution; without paidOn it is pending.
    qint64 contribution(const QString& memberNumber, int month, double amount,
                        const std::optional<QDate>& paidOn = std::nullopt, const Row& extra = {});
    // An active loan with a stored interest; reducing unless extra says otherwise.
    qint64 loan(const QString& code, const QString& memberNumber, double amount, double interest,
                const Row& extra = {});
    qint64 repayment(const QString& loanCode, double amount, const QDate& paidOn = QDate(2025, 6, 1),
                     const Row& extra = {});
    // A paid payout unless scheduled.
    qint64 payout(const QString& memberNumber, double amount, bool scheduled = false, const Row& extra = {});
    qint64 fine(const QString& memberNumber, double amount, double amountPaid = 0, const Row& extra = {});
    qint64 param(const QString& kind, const QString& name);
    // A row of any table with extra's columns added or overridden.
    qint64 insert(const QString& table, Row row, const Row& extra = {});

    // Meta "rates" from (id, rate, isReducing, isActive) entries.
    struct Rate {
        qint64 id;
        double rate;
        bool isReducing;
        bool isActive = true;
    };
    void rates(const QList<Rate>& rates);
    // Meta "rules" as given.
    void rules(const Json& rules);

    // The first row of a table whose column equals value (any case), or an empty row.
    Row find(const QString& table, const QString& column, const QString& value);
    QList<Row> rows(const QString& table) { return m_store->rows(table); }
    // Every row of every table and the meta values "rules" and "rates": compare two of them to
    // show that an operation wrote nothing.
    QVariantMap contents();

private:
    QString nextCode(const QString& table, const QString& prefix);

    TempDataDir m_dir;
    std::shared_ptr<SqliteChamaStore> m_store;
    std::shared_ptr<SettableClock> m_clock;
    QHash<QString, int> m_codes;
};

} // namespace vorimo::test
