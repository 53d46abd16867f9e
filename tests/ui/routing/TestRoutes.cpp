/*
 * Checks where the app's routing sends each kind of user, and how a location string is taken
 * apart. Two table-driven tests and a plain one share the work: a `_data` slot fills the rows and
 * QtTest runs the slot of the same name once per row. For redirects, stateOf turns a Who into a
 * full AuthState, which goes with the row's location to redirectFor. For matching, no user is
 * involved: matchRoute alone turns the location into route, id, tab and branch. The last test
 * closes the circle between branch numbers and their paths. No state passes from row to row.
 */
#include "session/auth/AuthState.h"
#include "ui/routing/RouteMatch.h"
#include "ui/routing/RouteRedirect.h"

#include <QtTest>

using namespace vorimo;

namespace {

// The users the redirect tells apart.
enum class Who {
    // Restoring and SignedOut have no user record, so stateOf returns for them before it builds a
    // Me. The others all end as SignedIn.
    Restoring,
    SignedOut,
    MustChange,          // a member who must change the password
    MustChangePlatform,  // the platform operator who must change the password
    Platform,            // the platform operator
    Member,              // a server member
    LocalMember,         // a member of a group on the device
    Treasurer,           // a server officer with every permission
    LocalTreasurer,      // the same on the device
    OfficerNoMembers,    // an officer without "canViewMembers"
    AdministratorNoKeys, // an administrator (an officer by that flag) whose keys are locked
};

// Starts from a plain server member and lets each case add only the flags that set its user apart.
// Member has no case and takes the default, so a new enumerator without a case also becomes a
// plain member, silently.
AuthState stateOf(Who who) {
    if (who == Who::Restoring)
        return AuthState::restoring();
    if (who == Who::SignedOut)
        return AuthState(SignedOut{QStringLiteral("bye")});
    Me me;
    // Both values stay set for every signed-in user, the operator included. The operator rows
    // therefore also show that isPlatformAdmin outweighs isMember.
    me.userName = QStringLiteral("user@umoja.chama");
    me.isMember = true;
    switch (who) {
    case Who::MustChange:
        me.mustChangePassword = true;
        break;
    case Who::MustChangePlatform:
        me.mustChangePassword = true;
        me.isPlatformAdmin = true;
        break;
    case Who::Platform:
        me.isPlatformAdmin = true;
        break;
    case Who::LocalMember:
        me.isLocal = true;
        break;
    // Adds only the local flag and falls through for the officer flag and permissions, so this
    // case must stay directly before Treasurer.
    case Who::LocalTreasurer:
        me.isLocal = true;
        [[fallthrough]];
    case Who::Treasurer:
        me.isOfficer = true;
        me.permissions.values = {{QStringLiteral("canViewMembers"), true},
                                 {QStringLiteral("canManageUsers"), true}};
        break;
    // Grants no permission, so the rows for this user separate what being an officer allows from
    // what needs a key.
    case Who::OfficerNoMembers:
        me.isOfficer = true;
        break;
    // Leaves isOfficer unset and locks the same two keys the treasurer holds. The rows expect
    // /users and /members to be refused, so the administrator flag must not override a locked key.
    case Who::AdministratorNoKeys:
        me.isAdministrator = true;
        me.permissions.isAdministrator = true;
        me.permissions.locked = {QStringLiteral("canViewMembers"), QStringLiteral("canManageUsers")};
        break;
    default:
        break;
    }
    // Built after the switch because it depends on isLocal, which the cases set. Local users get a
    // session that names the group instead of the one with a token.
    Session session{QStringLiteral("t0k"), me.userName, std::nullopt};
    if (me.isLocal)
        session = Session{QString(), me.userName, QStringLiteral("umoja.chama")};
    return AuthState(SignedIn{session, me, nullptr});
}

} // namespace

// Test columns hold their values through Qt's meta-type system, which these macros make the types
// known to. They belong at global scope, hence below the closed anonymous namespace.
Q_DECLARE_METATYPE(Who)
Q_DECLARE_METATYPE(RouteId)
Q_DECLARE_METATYPE(std::optional<qint64>)

class TestRoutes final : public QObject {
    Q_OBJECT

private slots:
    // Rows that share a leading number test one rule, and the numbers follow the order in which
    // rules win. Where two rules fit the same user, the lower number decides.
    void redirect_data() {
        QTest::addColumn<Who>("who");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("expected"); // "" stands

        QTest::newRow("1 restoring on splash") << Who::Restoring << "/splash"
                                               << "";
        QTest::newRow("2 restoring on home") << Who::Restoring << "/home"
                                             << "/splash";
        QTest::newRow("2 restoring on login") << Who::Restoring << "/login"
                                              << "/splash";
        QTest::newRow("2 restoring on a member") << Who::Restoring << "/member/3"
                                                 << "/splash";
        // The target is the bare /splash: the query of the wanted location is not carried along.
        QTest::newRow("2 restoring with a query") << Who::Restoring << "/money?tab=loans"
                                                  << "/splash";
        QTest::newRow("3 signed out on login") << Who::SignedOut << "/login"
                                               << "";
        // A query must not hide the path: /login?x=1 has to count as /login, or a signed-out user
        // would be redirected from the login page to itself.
        QTest::newRow("3 signed out on login with a query") << Who::SignedOut << "/login?x=1"
                                                            << "";
        QTest::newRow("4 signed out on splash") << Who::SignedOut << "/splash"
                                                << "/login";
        QTest::newRow("4 signed out on a detail") << Who::SignedOut << "/loan/9"
                                                  << "/login";
        // Signed out, even an unknown path leads to /login. For a member the same path stands, and
        // matchRoute reports it as NotFound.
        QTest::newRow("4 signed out unknown") << Who::SignedOut << "/nowhere"
                                              << "/login";
        QTest::newRow("5 must change on it") << Who::MustChange << "/change-password"
                                             << "";
        QTest::newRow("6 must change on home") << Who::MustChange << "/home"
                                               << "/change-password";
        QTest::newRow("6 must change on login") << Who::MustChange << "/login"
                                                << "/change-password";
        // This user has both flags. Were the operator rule asked first, /change-password would
        // lead to /platform, as it does for the plain operator below, and the password could never
        // be changed.
        QTest::newRow("5 before 7: operator must change") << Who::MustChangePlatform << "/change-password"
                                                          << "";
        QTest::newRow("6 before 8: operator must change") << Who::MustChangePlatform << "/platform"
                                                          << "/change-password";
        QTest::newRow("7 operator on platform") << Who::Platform << "/platform"
                                                << "";
        QTest::newRow("8 operator on home") << Who::Platform << "/home"
                                            << "/platform";
        QTest::newRow("8 operator on change-password") << Who::Platform << "/change-password"
                                                       << "/platform";
        QTest::newRow("9 member on platform") << Who::Member << "/platform"
                                              << "/home";
        QTest::newRow("9 treasurer on platform") << Who::Treasurer << "/platform"
                                                 << "/home";
        // A refused /users leads to /profile, not to /home as a refused /members or /platform
        // does.
        QTest::newRow("10 member on users") << Who::Member << "/users"
                                            << "/profile";
        QTest::newRow("10 locked administrator on users") << Who::AdministratorNoKeys << "/users"
                                                          << "/profile";
        QTest::newRow("10 treasurer on users stands") << Who::Treasurer << "/users"
                                                      << "";
        QTest::newRow("11 splash") << Who::Treasurer << "/splash"
                                   << "/home";
        QTest::newRow("12 login") << Who::Member << "/login"
                                  << "/home";
        QTest::newRow("13 member on members") << Who::Member << "/members"
                                              << "/home";
        // The detail page asks for an officer, not for the key: a plain member is sent home, while
        // the officer without "canViewMembers" may stay on /member/12.
        QTest::newRow("14 member on a member") << Who::Member << "/member/12"
                                               << "/home";
        QTest::newRow("14 local member on a member") << Who::LocalMember << "/member/12"
                                                     << "/home";
        QTest::newRow("15 officer without the key on members") << Who::OfficerNoMembers << "/members"
                                                               << "/home";
        // The rule looks at how the path starts, so /membersX is caught too. /member/12 does not
        // start with /members and so escapes it, as the next row shows.
        QTest::newRow("15 by prefix") << Who::OfficerNoMembers << "/membersX"
                                      << "/home";
        QTest::newRow("15 leaves a member open") << Who::OfficerNoMembers << "/member/12"
                                                 << "";
        QTest::newRow("15 locked administrator") << Who::AdministratorNoKeys << "/members"
                                                 << "/home";
        QTest::newRow("treasurer on members stands") << Who::Treasurer << "/members"
                                                     << "";
        QTest::newRow("treasurer on a member stands") << Who::Treasurer << "/member/12"
                                                      << "";
        // /recon needs both an officer and a group on the device. The server treasurer fails the
        // second condition, the local member the first, and only the local treasurer stays.
        QTest::newRow("16 server officer on recon") << Who::Treasurer << "/recon"
                                                    << "/profile";
        QTest::newRow("16 local member on recon") << Who::LocalMember << "/recon"
                                                  << "/profile";
        QTest::newRow("16 local officer on recon stands") << Who::LocalTreasurer << "/recon"
                                                          << "";
        // With no change pending, a member may still open this page. Only the operator is sent
        // away from it.
        QTest::newRow("17 change-password") << Who::Member << "/change-password"
                                            << "";
        QTest::newRow("17 home") << Who::Member << "/home"
                                 << "";
        QTest::newRow("17 money with a tab") << Who::Member << "/money?tab=loans"
                                             << "";
        QTest::newRow("17 group") << Who::Member << "/group"
                                  << "";
        QTest::newRow("17 profile") << Who::Member << "/profile"
                                    << "";
        QTest::newRow("17 a loan") << Who::Member << "/loan/4"
                                   << "";
        QTest::newRow("17 unknown") << Who::Member << "/nowhere"
                                    << "";
    }

    void redirect() {
        QFETCH(Who, who);
        QFETCH(QString, location);
        QFETCH(QString, expected);
        const AuthState state = stateOf(who);
        const std::optional<QString> result = redirectFor(state, location);
        // Turns "no redirect" into an empty string so that it can be compared with the "" of the
        // table; QString's == treats null and empty as equal.
        QCOMPARE(result.value_or(QString()), expected);
        // A redirect's result stands when run again: no chain is longer than one step.
        if (result)
            QCOMPARE(redirectFor(state, *result), std::nullopt);
    }

    // Branches 0 to 4 are Home, Members, Money, Group and Profile. Every other route, the detail
    // pages and NotFound included, expects -1.
    void match_data() {
        QTest::addColumn<QString>("location");
        QTest::addColumn<RouteId>("route");
        QTest::addColumn<std::optional<qint64>>("id");
        QTest::addColumn<std::optional<QString>>("tab");
        QTest::addColumn<int>("branch");
        // Typed empties, because QtTest checks each streamed value against its column's type: a
        // bare std::nullopt or a plain 12 would not match an optional column.
        const std::optional<qint64> noId;
        const std::optional<QString> noTab;

        QTest::newRow("a member") << "/member/12" << RouteId::MemberDetail << std::optional<qint64>(12)
                                  << noTab << -1;
        QTest::newRow("a loan") << "/loan/7" << RouteId::LoanDetail << std::optional<qint64>(7) << noTab
                                << -1;
        // The id is read as a decimal number, so 007 gives 7, while the match still keeps the
        // location as written.
        QTest::newRow("leading zeros")
            << "/loan/007" << RouteId::LoanDetail << std::optional<qint64>(7) << noTab << -1;
        QTest::newRow("letters") << "/member/abc" << RouteId::NotFound << noId << noTab << -1;
        QTest::newRow("no id") << "/member/" << RouteId::NotFound << noId << noTab << -1;
        // -1 and +1 are readable numbers, yet both must fail: an id consists of digits only.
        QTest::newRow("negative") << "/member/-1" << RouteId::NotFound << noId << noTab << -1;
        QTest::newRow("plus sign") << "/member/+1" << RouteId::NotFound << noId << noTab << -1;
        // The largest qint64, 2^63 - 1, is still a valid id.
        QTest::newRow("largest") << "/member/9223372036854775807" << RouteId::MemberDetail
                                 << std::optional<qint64>(9223372036854775807LL) << noTab << -1;
        // One more no longer fits and must become NotFound, neither wrapping to a negative id nor
        // stopping at the largest.
        QTest::newRow("one past the largest")
            << "/member/9223372036854775808" << RouteId::NotFound << noId << noTab << -1;
        // This value would fit an unsigned 64-bit integer but not a signed one, so parsing it as
        // unsigned and casting would be caught here.
        QTest::newRow("20 digits") << "/member/12345678901234567890" << RouteId::NotFound << noId << noTab
                                   << -1;
        QTest::newRow("trailing slash") << "/member/12/" << RouteId::NotFound << noId << noTab << -1;
        QTest::newRow("not a path") << "abc" << RouteId::NotFound << noId << noTab << -1;
        QTest::newRow("empty") << "" << RouteId::NotFound << noId << noTab << -1;
        QTest::newRow("unknown") << "/nowhere" << RouteId::NotFound << noId << noTab << -1;
        QTest::newRow("money, no tab") << "/money" << RouteId::Money << noId << noTab << 2;
        QTest::newRow("money with a tab") << "/money?tab=loans" << RouteId::Money << noId
                                          << std::optional<QString>(QStringLiteral("loans")) << 2;
        // `tab=` gives a tab that is present but empty, which is distinct from the absent tab of
        // /money; the optionals compare unequal.
        QTest::newRow("empty tab") << "/money?tab=" << RouteId::Money << noId
                                   << std::optional<QString>(QString()) << 2;
        QTest::newRow("other query only") << "/group?x=1" << RouteId::Group << noId << noTab << 3;
        // The tab is percent-decoded: a%20b arrives as "a b".
        QTest::newRow("encoded tab") << "/group?tab=a%20b" << RouteId::Group << noId
                                     << std::optional<QString>(QStringLiteral("a b")) << 3;
        QTest::newRow("home") << "/home" << RouteId::Home << noId << noTab << 0;
        // A tab is reported for Money and Group only; here it is dropped without spoiling the
        // match.
        QTest::newRow("home ignores a tab") << "/home?tab=x" << RouteId::Home << noId << noTab << 0;
        QTest::newRow("members") << "/members" << RouteId::Members << noId << noTab << 1;
        QTest::newRow("profile") << "/profile" << RouteId::Profile << noId << noTab << 4;
        QTest::newRow("splash") << "/splash" << RouteId::Splash << noId << noTab << -1;
        QTest::newRow("login") << "/login" << RouteId::Login << noId << noTab << -1;
        QTest::newRow("change-password")
            << "/change-password" << RouteId::ChangePassword << noId << noTab << -1;
        QTest::newRow("recon") << "/recon" << RouteId::Recon << noId << noTab << -1;
        QTest::newRow("users") << "/users" << RouteId::Users << noId << noTab << -1;
        QTest::newRow("platform") << "/platform" << RouteId::Platform << noId << noTab << -1;
        QTest::newRow("case matters") << "/Home" << RouteId::NotFound << noId << noTab << -1;
    }

    void match() {
        QFETCH(QString, location);
        QFETCH(RouteId, route);
        QFETCH(std::optional<qint64>, id);
        QFETCH(std::optional<QString>, tab);
        QFETCH(int, branch);
        const RouteMatch m = matchRoute(location);
        QCOMPARE(m.route, route);
        QCOMPARE(m.id, id);
        QCOMPARE(m.tab, tab);
        QCOMPARE(m.branch(), branch);
        // The location comes back unchanged, with its query, and also when nothing matched.
        QCOMPARE(m.location, location);
    }

    // Checks that branchPath and matchRoute are inverse: the path of branch b must match a route
    // whose branch is b again. A branch added to one side only fails here.
    void branchPaths() {
        for (int b = 0; b < kBranchCount; ++b)
            QCOMPARE(matchRoute(branchPath(b)).branch(), b);
        // 5 is the first number past the last branch and must give an empty path. It is written
        // out, so a sixth branch means changing this line too.
        QCOMPARE(branchPath(5), QString());
    }
};

// Supplies main and runs the slots. The .moc include below is needed because the Q_OBJECT class is
// declared in a .cpp file; without it the class's meta-object code would be missing at link time.
QTEST_MAIN(TestRoutes)
#include "TestRoutes.moc"
