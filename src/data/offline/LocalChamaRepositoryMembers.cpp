// Members, savings and officer roles of the offline repository.
#include "data/offline/LocalChamaRepository.h"

#include "data/errors/ApiException.h"
#include "data/exchange/Exchange.h"
#include "data/groups/LocalPasswords.h"
#include "data/groups/LocalRoles.h"
#include "data/offline/LocalFigures.h"
#include "data/offline/LocalInput.h"
#include "data/offline/LocalValue.h"
#include "data/store/EntityDef.h"

#include <algorithm>

namespace vorimo {

// Filters the snapshot's members by one search text, which is trimmed and lower-cased first. A
// missing or blank text matches everybody, and the members come out in the order the snapshot
// holds them. The figures of each match are worked out by LocalFigures::member, so rows that don't
// match cost no more than the comparison.
QCoro::Task<QList<Member>> LocalChamaRepository::members(std::optional<QString> search,
                                                         std::optional<QString> /*status*/) {
    const auto s = load();
    const QString text = search.value_or(QString()).trimmed().toLower();
    QList<Member> out;
    for (const MemberRow& m : s->members) {
        const bool match = text.isEmpty() || m.name.toLower().contains(text) ||
                           m.memberNumber.toLower().contains(text) ||
                           m.phone.value_or(QString()).contains(text);
        if (match)
            out << LocalFigures::member(*s, m);
    }
    co_return out;
}

QCoro::Task<QList<Contribution>> LocalChamaRepository::contributions() {
    const auto s = load();
    // Sorting pointers leaves the snapshot's rows in place and uncopied. They point into the
    // snapshot, so they must not be used once it is gone.
    QList<const ContributionRow*> rows;
    rows.reserve(s->contributions.size());
    for (const ContributionRow& c : s->contributions)
        rows << &c;
    // Highest month number first, then highest id. Rows of month 2 with id 12, month 5 with id 3
    // and month 5 with id 9 come out as 5/9, 5/3, 2/12. The id settles ties, so the order doesn't
    // depend on how std::sort treats equal rows.
    std::sort(rows.begin(), rows.end(), [](const ContributionRow* a, const ContributionRow* b) {
        return a->month != b->month ? a->month > b->month : a->id > b->id;
    });
    QList<Contribution> out;
    out.reserve(rows.size());
    for (const ContributionRow* c : rows)
        out << LocalFigures::contribution(*s, *c);
    co_return out;
}

// Marks a member's contribution for one month as paid. The write turn is awaited before the load,
// so the role check and the search for a pending row both read a snapshot loaded once this write's
// turn has come. The checks on the input come before any change to the store.
QCoro::Task<void> LocalChamaRepository::recordContribution(ContributionInput input) {
    WriteTurn::Awaiter turn = writeTurn();
    co_await turn;
    const auto s = load();
    s->requireTreasurer();
    LocalInput::requireAmount(input.amount);
    LocalInput::requireMonth(input.month);
    LocalInput::requireDay(input.paidOn, QStringLiteral("Enter the date it was paid."));
    const MemberRow& member = s->member(input.memberId);

    // An unpaid row for the same member and month is settled in place, so paying doesn't leave
    // both a pending and a paid row for that month. When several are pending, the first one found
    // is taken and the others stay.
    const ContributionRow* pending = nullptr;
    for (const ContributionRow* c : s->contributionsOf(member.id))
        if (c->month == input.month && !c->paidOn) {
            pending = c;
            break;
        }
    // The notes key is in the values even when no notes were given, so updating a pending row
    // passes an empty value for it instead of leaving the column out.
    const QVariant notes = input.notes ? QVariant(*input.notes) : QVariant();
    Row values{{QStringLiteral("amount"), input.amount},
               {QStringLiteral("paidOn"), LocalValue::day(input.paidOn)},
               {QStringLiteral("status"), QStringLiteral("Paid")},
               {QStringLiteral("notes"), notes},
               {QStringLiteral("updatedAt"), stamp()}};
    // An update keeps the pending row's own code, member number and month; the input's amount and
    // date replace what was stored.
    if (pending) {
        m_store->update(QStringLiteral("contributions"), QStringLiteral("code"), pending->code, values);
    } else {
        // A new row also needs its identity: a fresh app key as code, and the member number, which
        // is how the stored row names its member.
        values.insert(QStringLiteral("code"),
                      Exchange::newAppKey(entity(QStringLiteral("contributions")), *m_clock));
        values.insert(QStringLiteral("memberNumber"), member.memberNumber);
        values.insert(QStringLiteral("month"), input.month);
        m_store->insert(QStringLiteral("contributions"), values);
    }
    co_return;
}

// Replaces the three officer roles of a member's login and returns the message to show. A member
// without a login gets one here, so this can add a user as well as change one.
QCoro::Task<QString> LocalChamaRepository::setMemberRoles(qint64 memberId, MemberRolesInput roles) {
    WriteTurn::Awaiter turn = writeTurn();
    co_await turn;
    const auto s = load();
    s->requireAdmin();
    const MemberRow& member = s->member(memberId);
    // A member's login is named after the member number: without one there is none to give roles.
    if (member.memberNumber.isEmpty())
        throw ApiException(QStringLiteral("Give the member a member number before setting roles."), 422);
    const QString officerRoles[] = {QStringLiteral("chairperson"), QStringLiteral("treasurer"),
                                    QStringLiteral("secretary")};
    // Runs parallel to officerRoles: the loop below pairs them by index, so both lists must keep
    // the same order.
    const bool wanted[] = {roles.chairperson, roles.treasurer, roles.secretary};

    const Row* login = s->loginOf(member);
    // Starts from the roles already held, so those outside the officer three survive. With admin
    // and treasurer held and only secretary wanted, treasurer is removed, then member and
    // secretary are appended after admin.
    QStringList held =
        login ? LocalRoles::parse(login->value(QStringLiteral("role")).toString()) : QStringList();
    for (const QString& role : officerRoles)
        held.removeAll(role);
    held << QStringLiteral("member");
    for (int i = 0; i < 3; ++i)
        if (wanted[i])
            held << officerRoles[i];
    const QString roleText = LocalRoles::join(held);

    if (!login) {
        // A new login starts without a password and must choose one at its first sign-in.
        m_store->insert(
            QStringLiteral("users"),
            LocalPasswords::user(member.memberNumber, member.name, roleText, QString(), member.memberNumber));
        co_return QStringLiteral("Roles saved. ") + member.memberNumber + QLatin1Char('@') + s->tenant +
            QStringLiteral(" can sign in with no password and set one.");
    }
    // Keyed by the user name as stored in the login row, not by the member number; role is the one
    // column passed.
    m_store->update(QStringLiteral("users"), QStringLiteral("userName"),
                    LocalValue::text(login->value(QStringLiteral("userName"))),
                    {{QStringLiteral("role"), roleText}});
    co_return QStringLiteral("Roles saved.");
}

} // namespace vorimo
