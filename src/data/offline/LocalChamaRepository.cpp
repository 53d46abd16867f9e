/*
 * Keeps the offline group's snapshot and uses it to describe the signed-in login, change its
 * password and fill the lookup lists. Each of these operations starts from load(), which reuses
 * the kept rows while the store's change count and the time zone hold, and otherwise rereads some
 * or all of them. The given store is wrapped in an OwnWritesStore, whose record of this
 * repository's writes makes the partial reread possible. A password change waits for the write
 * turn, loads, checks, writes, and loads again for its answer.
 */
#include "data/offline/LocalChamaRepository.h"

#include "data/errors/ApiException.h"
#include "data/exchange/Exchange.h"
#include "data/groups/LocalPasswords.h"
#include "data/offline/LocalDateMemo.h"
#include "data/offline/LocalFigures.h"
#include "data/offline/LocalValue.h"

namespace vorimo {
namespace {

// At least 8 characters with an ASCII letter and a digit.
bool strongEnough(const QString& password) {
    // The ranges cover ASCII only, so an accented letter adds to the length but does not count as
    // the letter. "secret12" passes with 8 characters, "secret1" is one short, and "12345678" has
    // no letter.
    bool letter = false;
    bool digit = false;
    for (const QChar c : password) {
        const char16_t u = c.unicode();
        letter = letter || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
        digit = digit || (u >= '0' && u <= '9');
    }
    return password.size() >= 8 && letter && digit;
}

} // namespace

LocalChamaRepository::LocalChamaRepository(std::shared_ptr<ChamaStore> store, QString userName,
                                           std::shared_ptr<const Clock> clock)
    : m_store(std::make_shared<OwnWritesStore>(std::move(store)))
    , m_userName(std::move(userName))
    , m_clock(std::move(clock)) {}

std::shared_ptr<const LocalSnapshot> LocalChamaRepository::load() const {
    const QDateTime now = m_clock->now();
    // Asked before the load: a commit from outside that lands during it shows at the next call.
    const std::optional<quint64> changes = m_store->changeCount();
    QByteArray zone = LocalDateMemo::systemZone();
    // With the rows unchanged, only the time may differ. asOf gives a snapshot for the new time,
    // while m_loaded stays as it was, so m_loadedAt still fits it.
    if (m_loaded && changes && *changes == m_loadedAt && zone == m_loadedZone)
        return m_loaded->now == now ? m_loaded : m_loaded->asOf(now);
    // Changed by this repository's own writes alone (several saves one after another, as when
    // the saves that waited for an import go on together): only the rows they wrote are read.
    if (m_loaded && changes && zone == m_loadedZone)
        if (const std::optional<QList<OwnChange>> own = m_store->changesBetween(m_loadedAt, *changes))
            if (auto reread = m_loaded->withRowsReread(*m_store, *own, now)) {
                // The zone needs no update here, since this branch is entered only when it equals
                // m_loadedZone.
                m_loaded = reread;
                m_loadedAt = *changes;
                return reread;
            }
    m_loaded.reset(); // a failed load keeps nothing
    auto loaded = LocalSnapshot::load(*m_store, m_userName, now);
    // Without a change count there is no way to tell later whether the rows still hold, so nothing
    // is kept and the next call loads afresh.
    if (changes) {
        m_loaded = loaded;
        m_loadedAt = *changes;
        m_loadedZone = std::move(zone);
    }
    return loaded;
}

QString LocalChamaRepository::stamp() const {
    return Exchange::now(*m_clock);
}

Me LocalChamaRepository::describeMe(const LocalSnapshot& s) const {
    const Row& row = s.user;
    // An empty member number links the login to no member (see LocalSnapshot::myId), so it makes
    // no membership either.
    std::optional<QString> memberNumber = LocalValue::textOrNull(row.value(QStringLiteral("memberNumber")));
    if (memberNumber && memberNumber->isEmpty())
        memberNumber.reset();
    const QString storedName = LocalValue::text(row.value(QStringLiteral("userName")));

    Me me;
    // A stored "user1" in the tenant "group1" becomes "user1@group1"; a name that already has an
    // "@" stays as stored.
    me.userName =
        storedName.contains(QLatin1Char('@')) ? storedName : storedName + QLatin1Char('@') + s.tenant;
    const QVariant displayName = row.value(QStringLiteral("displayName"));
    // Only a null display name falls back to the login name, and then to the stored form without
    // the added tenant.
    me.displayName = displayName.isNull() ? storedName : LocalValue::text(displayName);
    const std::pair<const char*, const char*> titles[] = {{"admin", "Administrator"},
                                                          {"chairperson", "Chairperson"},
                                                          {"treasurer", "Treasurer"},
                                                          {"secretary", "Secretary"}};
    // Walks the table and not s.roles, so the titles keep the table's order, with "Member" after
    // them.
    for (const auto& [role, title] : titles)
        if (s.roles.contains(QLatin1String(role)))
            me.roles << QLatin1String(title);
    if (memberNumber)
        me.roles << QStringLiteral("Member");
    me.isAdministrator = s.isAdmin();
    me.isOfficer = s.isOfficer();
    me.isMember = memberNumber.has_value();
    me.permissions.values = s.permissions();
    // These three depend on the administrator role alone; insert replaces whatever s.permissions()
    // held for them.
    for (const char* key : {"canManageRoles", "canManageSettings", "canCreateLogins"})
        me.permissions.values.insert(QLatin1String(key), s.isAdmin());
    me.permissions.isAdministrator = s.isAdmin();
    me.chama.name = s.chamaName;
    me.chama.currency = s.currency;
    me.memberNumber = memberNumber;
    const QVariant mustChange = row.value(QStringLiteral("mustChangePassword"));
    // The type is tested first because toBool would also accept a number 1 or the text "true";
    // here only a stored boolean true counts.
    me.mustChangePassword = mustChange.typeId() == QMetaType::Bool && mustChange.toBool();
    me.tenant = s.tenant;
    me.isLocal = true;
    me.isPlatformAdmin = false;
    return me;
}

QCoro::Task<Me> LocalChamaRepository::me() {
    const auto s = load();
    co_return describeMe(*s);
}

QCoro::Task<Me> LocalChamaRepository::changePassword(QString currentPassword, QString newPassword) {
    WriteTurn::Awaiter turn = writeTurn();
    // Comes before load(), so the password is checked against the row as it stands once the turn
    // is granted.
    co_await turn;
    const auto s = load();
    const QString salt = LocalValue::text(s->user.value(QStringLiteral("passwordSalt")));
    const QString hash = LocalValue::text(s->user.value(QStringLiteral("passwordHash")));
    // Checked before the new password's strength, so when both are wrong the message is about the
    // current one. Both refusals come before the write.
    if (!LocalPasswords::verify(currentPassword, salt, hash))
        throw ApiException(QStringLiteral("The current password is not right."), 422);
    if (!strongEnough(newPassword))
        throw ApiException(QStringLiteral("Use at least 8 characters with letters and numbers."), 422);

    const QString newSalt = LocalPasswords::salt();
    // The salt and hash go in together, since a hash can be verified only with the salt it was
    // made with. The row is found by its stored userName, because m_userName may be written with
    // or without the tenant.
    m_store->update(QStringLiteral("users"), QStringLiteral("userName"),
                    LocalValue::text(s->user.value(QStringLiteral("userName"))),
                    {{QStringLiteral("passwordSalt"), newSalt},
                     {QStringLiteral("passwordHash"), LocalPasswords::hash(newPassword, newSalt)},
                     {QStringLiteral("mustChangePassword"), false}});
    // Loads again because s was taken before the update and would still show the old
    // mustChangePassword.
    co_return describeMe(*load());
}

QCoro::Task<Lookups> LocalChamaRepository::lookups() {
    const auto s = load();
    Lookups out;
    for (qint64 month = 1; month <= 12; ++month)
        out.months << NamedItem{month, LocalFigures::monthName(month)};
    // The id is the position counted from 1, so the first type gets 1 and reordering the stored
    // list changes the ids. Document categories below are numbered the same way.
    for (qsizetype i = 0; i < s->welfareTypes.size(); ++i)
        out.welfareClaimTypes << NamedItem{i + 1, s->welfareTypes.at(i)};
    // Names and phone numbers go to officers only; for anyone else the member list stays empty and
    // no error is raised.
    if (s->isOfficer())
        for (const MemberRow& m : s->members)
            out.members << MemberOption{m.id, m.name, m.memberNumber, m.phone};
    for (qsizetype i = 0; i < s->documentCategories.size(); ++i)
        out.documentCategories << NamedItem{i + 1, s->documentCategories.at(i)};
    for (const InterestRate& r : s->rates)
        if (r.isActive)
            out.interestRates << r;
    out.rules = s->rules;
    co_return out;
}

} // namespace vorimo
