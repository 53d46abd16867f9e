/*
 * Checks who a login is to the local repository and what it may see or do. Each test fills a
 * GroupFixture with logins, members, rates or settings, opens a repository under a login name and
 * awaits its answer, mostly that of me(). The answer is then compared field by field, or its error
 * is examined: an ApiException carries a refusal meant for the user, while damaged settings must
 * surface as another kind of error. Tests that expect a refused write also compare the stored
 * rows, so a change made before the refusal would be noticed.
 */
#include "data/errors/ApiException.h"
#include "data/groups/LocalPasswords.h"
#include "data/offline/LocalChamaRepository.h"
#include "support/AwaitTask.h"
#include "support/DeepJson.h"
#include "support/ExpectApiError.h"
#include "support/GroupFixture.h"
#include "support/LocalRepoChecks.h"

#include <QTest>

using namespace vorimo;
using vorimo::test::await;
using vorimo::test::errorAs;
using vorimo::test::expectApiError;
using vorimo::test::GroupFixture;
using vorimo::test::repoFor;

namespace {

// The permission keys that depend on an officer's role. The three keys canManageRoles,
// canManageSettings and canCreateLogins are left out because the tests expect only an
// administrator to hold them. A key added to the permission map must be added here too, or the
// size check in grantsByRole fails.
const QStringList kMapKeys{"canViewFinance",        "canViewMembers",          "canViewLoans",
                           "canViewMeetings",       "canViewWelfare",          "canViewApplications",
                           "canViewReports",        "canRecordContributions",  "canEditMembers",
                           "canManageLoans",        "canDisburseLoans",        "canManagePayouts",
                           "canPayWelfare",         "canManageFines",          "canImportData",
                           "canApproveLoans",       "canApproveWelfare",       "canManageMeetings",
                           "canKeepMeetingRecords", "canApplyAttendanceFines", "canManageDocuments"};

// The viewing keys that treasurer, chairperson and secretary share. A plain member is expected to
// hold none of them.
const QStringList kViews{"canViewFinance", "canViewMembers",      "canViewLoans",  "canViewMeetings",
                         "canViewWelfare", "canViewApplications", "canViewReports"};

} // namespace

// Each test, and each data row, starts from a new GroupFixture, so logins and settings changed in
// one cannot affect another.
class TestLocalIdentity : public QObject {
    Q_OBJECT

private slots:
    // The login is found by its stored name, or that name with "@" and the tenant, in any case.
    void findsTheLogin_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("signedInAs");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("userName");
        QTest::newRow("same name") << "M005"
                                   << "M005" << true << "M005@fixture.chama";
        QTest::newRow("other case") << "M005"
                                    << "m005" << true << "M005@fixture.chama";
        // A stored name that already has its tenant comes back in its stored spelling, with
        // neither a second tenant added nor the case changed.
        QTest::newRow("stored with tenant") << "m005@Fixture.Chama"
                                            << "M005" << true << "m005@Fixture.Chama";
        QTest::newRow("stored with tenant, asked with it")
            << "M005@fixture.chama"
            << "m005@FIXTURE.chama" << true << "M005@fixture.chama";
        QTest::newRow("stored without, asked with tenant") << "M005"
                                                           << "M005@fixture.chama" << false << "";
        QTest::newRow("another login") << "M005"
                                       << "M006" << false << "";
    }
    void findsTheLogin() {
        QFETCH(QString, stored);
        QFETCH(QString, signedInAs);
        QFETCH(bool, found);
        QFETCH(QString, userName);
        GroupFixture f;
        f.login(stored, {QStringLiteral("member")});
        // A repository can be made for a name that has no login; the refusal comes only when an
        // operation is awaited.
        const auto me = await(repoFor(f, signedInAs).me());
        if (found) {
            QVERIFY(me.ok());
            QCOMPARE(me.value->userName, userName);
            return;
        }
        // errorAs yields a null pointer when the error is of another type, so the check on the
        // next line must come before the fields are read.
        const auto* e = errorAs<ApiException>(me);
        QVERIFY(e);
        QCOMPARE(e->statusCode(), std::optional<int>(401));
        QCOMPARE(e->unauthorized(), true);
        QCOMPARE(e->message(), QStringLiteral("Your account is no longer on this device. Sign in again."));
    }

    // The same repository object is used before and after the removal, so this fails if the login
    // is looked up once and then remembered.
    void aDeletedLoginEndsEveryOperation() {
        GroupFixture f;
        f.basicGroup();
        auto repo = repoFor(f, QStringLiteral("treasurer"));
        QVERIFY(await(repo.me()).ok());
        // The name is given in capitals on purpose: the removal has to match the stored login
        // without regard to case, or the refusals below would not come.
        f.store().remove(QStringLiteral("users"), QStringLiteral("userName"), QStringLiteral("TREASURER"));
        const test::Outcome<QList<Loan>> loans = await(repo.loans(std::nullopt));
        // One read and one write are tried, since both have to check the login. Their outcomes
        // differ in type, but errorAs turns each into a pointer to the same exception type, so one
        // loop can check both.
        const test::Outcome<void> contribution =
            await(repo.recordContribution({1, 1, 100, QDate(2025, 6, 1), std::nullopt}));
        for (const auto* e : {errorAs<ApiException>(loans), errorAs<ApiException>(contribution)}) {
            QVERIFY(e);
            QCOMPARE(e->statusCode(), std::optional<int>(401));
            QVERIFY(e->unauthorized());
        }
        // The refusal must come before anything is stored, so no contribution row may be left
        // behind.
        QCOMPARE(f.rows(QStringLiteral("contributions")).size(), 0);
    }

    void describesTheLogin_data() {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QStringList>("roles");
        QTest::addColumn<bool>("isAdministrator");
        QTest::addColumn<bool>("isOfficer");
        QTest::addColumn<bool>("isMember");
        QTest::addColumn<QString>("displayName");
        QTest::newRow("member only") << "M001" << QStringList{"Member"} << false << false << true << "M001";
        // The role names are shown capitalised, with the officer's role ahead of Member. The order
        // matters because the lists are compared as they stand.
        QTest::newRow("treasurer") << "treasurer" << QStringList{"Treasurer", "Member"} << false << true
                                   << true << "Peter";
        // An administrator counts as an officer too, but not as a member unless the login has a
        // member number.
        QTest::newRow("admin, no member")
            << "admin" << QStringList{"Administrator"} << true << true << false << "admin";
        QTest::newRow("secretary, no member")
            << "secretary" << QStringList{"Secretary"} << false << true << false << "secretary";
        // Being a member depends on the member number and not on the stored role: this login has
        // the role "member" but is shown with no role at all.
        QTest::newRow("role member without a member number")
            << "loner" << QStringList{} << false << false << false << "loner";
    }
    void describesTheLogin() {
        QFETCH(QString, login);
        QFETCH(QStringList, roles);
        QFETCH(bool, isAdministrator);
        QFETCH(bool, isOfficer);
        QFETCH(bool, isMember);
        QFETCH(QString, displayName);
        GroupFixture f;
        f.basicGroup();
        f.login(QStringLiteral("loner"), {QStringLiteral("member")});
        // Only the treasurer gets a display name of its own. The loop below sets it to null for
        // the other logins, whose answer must then fall back on the login name.
        f.store().update(QStringLiteral("users"), QStringLiteral("userName"), QStringLiteral("treasurer"),
                         {{QStringLiteral("displayName"), QStringLiteral("Peter")}});
        for (const QString& name : {QStringLiteral("M001"), QStringLiteral("admin"),
                                    QStringLiteral("secretary"), QStringLiteral("loner")})
            f.store().update(QStringLiteral("users"), QStringLiteral("userName"), name,
                             {{QStringLiteral("displayName"), QVariant()}});
        const auto me = await(repoFor(f, login).me());
        QVERIFY(me.ok());
        QCOMPARE(me.value->roles, roles);
        QCOMPARE(me.value->isAdministrator, isAdministrator);
        QCOMPARE(me.value->isOfficer, isOfficer);
        QCOMPARE(me.value->isMember, isMember);
        QCOMPARE(me.value->displayName, displayName);
        QCOMPARE(me.value->isLocal, true);
        QCOMPARE(me.value->isPlatformAdmin, false);
        QCOMPARE(me.value->tenant, std::optional<QString>(QStringLiteral("fixture.chama")));
    }

    // A login whose member number is stored as empty text belongs to no member: it is not told it
    // is one, and shows no member number.
    void anEmptyMemberNumberIsNoMembership() {
        GroupFixture f;
        f.basicGroup();
        f.store().update(QStringLiteral("users"), QStringLiteral("userName"), QStringLiteral("admin"),
                         {{QStringLiteral("memberNumber"), QStringLiteral("")}});
        // A member whose number is also empty makes the test strict: a plain comparison of the two
        // numbers would match and wrongly make the administrator a member.
        f.member(QStringLiteral(""), QStringLiteral("Nameless Member"));
        const auto me = await(repoFor(f, QStringLiteral("admin")).me());
        QVERIFY(me.ok());
        QCOMPARE(me.value->roles, QStringList{QStringLiteral("Administrator")});
        QCOMPARE(me.value->isMember, false);
        QCOMPARE(me.value->memberNumber, std::nullopt);
    }

    void grantsByRole_data() {
        QTest::addColumn<QStringList>("roles");
        QTest::addColumn<QStringList>("granted");
        // Eighteen of the 21 keys: the seven views and eleven more. The three left out concern
        // running meetings, keeping their records and applying attendance fines.
        const QStringList treasurer =
            kViews + QStringList{"canRecordContributions", "canEditMembers",    "canManageLoans",
                                 "canDisburseLoans",       "canManagePayouts",  "canPayWelfare",
                                 "canManageFines",         "canImportData",     "canApproveLoans",
                                 "canApproveWelfare",      "canManageDocuments"};
        QTest::newRow("member") << QStringList{"member"} << QStringList{};
        QTest::newRow("treasurer") << QStringList{"member", "treasurer"} << treasurer;
        // The role stands alone here, without "member" beside it, so the grants must come from the
        // officer's role itself.
        QTest::newRow("chairperson") << QStringList{"chairperson"}
                                     << kViews + QStringList{"canApproveLoans", "canApproveWelfare",
                                                             "canManageMeetings", "canManageDocuments"};
        QTest::newRow("secretary") << QStringList{"secretary"}
                                   << kViews + QStringList{"canManageMeetings", "canKeepMeetingRecords",
                                                           "canApplyAttendanceFines", "canManageDocuments"};
        // The stored text has blanks around it and a capital letter, and must still give the
        // treasurer's full set.
        QTest::newRow("roles in any case and blanks") << QStringList{" Treasurer "} << treasurer;
    }
    void grantsByRole() {
        QFETCH(QStringList, roles);
        QFETCH(QStringList, granted);
        GroupFixture f;
        // The role column is written directly as comma-separated text, for example
        // "member,treasurer", so blanks and capitals reach the repository just as the row spells
        // them.
        f.login(QStringLiteral("u"), {}, std::nullopt, {},
                {{QStringLiteral("role"), roles.join(QLatin1Char(','))}});
        const auto me = await(repoFor(f, QStringLiteral("u")).me());
        QVERIFY(me.ok());
        const Permissions& p = me.value->permissions;
        QCOMPARE(p.isAdministrator, false);
        // The map must hold 24 entries, the 21 keys above and the three for administrators. The
        // loop alone would not notice a key that is in the map but not in the list.
        QCOMPARE(p.values.size(), kMapKeys.size() + 3);
        for (const QString& key : kMapKeys)
            QVERIFY2(p.can(key) == granted.contains(key), qPrintable(key));
        for (const char* key : {"canManageRoles", "canManageSettings", "canCreateLogins"})
            QVERIFY(!p.can(QLatin1String(key)));
    }

    // An administrator's rights come from the isAdministrator flag that can() takes into account,
    // not from the role keys in the map. Code that reads the map directly would see false for
    // those 21 keys.
    void anAdministratorPassesEveryKey() {
        GroupFixture f;
        f.login(QStringLiteral("boss"), {QStringLiteral("admin")});
        const auto me = await(repoFor(f, QStringLiteral("boss")).me());
        QVERIFY(me.ok());
        const Permissions& p = me.value->permissions;
        QVERIFY(p.isAdministrator);
        QVERIFY(p.locked.isEmpty());
        for (const QString& key : kMapKeys) {
            QCOMPARE(p.values.value(key), false); // the map itself grants an administrator nothing
            QVERIFY(p.can(key));
        }
        // These three differ from the rest: the map itself must hold them as true for an
        // administrator.
        for (const char* key : {"canManageRoles", "canManageSettings", "canCreateLogins"})
            QCOMPARE(p.values.value(QLatin1String(key)), true);
    }

    // With no group name or currency stored, the header shows the tenant as the name and KES as
    // the currency, while a missing telephone stays absent. Values stored later must take the
    // place of both defaults.
    void groupHeaderFallsBackOnTheTenant() {
        GroupFixture f;
        f.login(QStringLiteral("u"), {QStringLiteral("member")}, std::nullopt, {},
                {{QStringLiteral("mustChangePassword"), true}});
        auto me = await(repoFor(f, QStringLiteral("u")).me());
        QVERIFY(me.ok());
        QCOMPARE(me.value->chama.name, std::optional<QString>(QStringLiteral("fixture.chama")));
        QCOMPARE(me.value->chama.currency, QStringLiteral("KES"));
        QCOMPARE(me.value->chama.telephone, std::nullopt);
        QCOMPARE(me.value->mustChangePassword, true);
        f.store().setMeta(QStringLiteral("chama_name"), QStringLiteral("Umoja Women Group"));
        f.store().setMeta(QStringLiteral("currency"), QStringLiteral("UGX"));
        me = await(repoFor(f, QStringLiteral("u")).me());
        QCOMPARE(me.value->chama.name, std::optional<QString>(QStringLiteral("Umoja Women Group")));
        QCOMPARE(me.value->chama.currency, QStringLiteral("UGX"));
    }

    void changePasswordRefusals_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("fresh");
        QTest::addColumn<QString>("message");
        const QString weak = QStringLiteral("Use at least 8 characters with letters and numbers.");
        // Both passwords are wrong in this row, so the message shows which check runs first. The
        // current password has to be judged before the strength of the new one.
        QTest::newRow("wrong current and too short: current first") << "Wrong123"
                                                                    << "ab1"
                                                                    << "The current password is not right.";
        // Letters and digits are both present, so only the length, one short of eight, can cause
        // the refusal.
        QTest::newRow("seven characters") << "Secret123"
                                          << "abcde12" << weak;
        QTest::newRow("no digit") << "Secret123"
                                  << "abcdefgh" << weak;
        QTest::newRow("no letter") << "Secret123"
                                   << "12345678" << weak;
        // Seven accented letters and a digit make eight characters, so length and digit are in
        // order. The refusal shows that only letters from A to Z count as letters.
        QTest::newRow("letters outside A to Z") << "Secret123"
                                                << "\u00e4\u00f6\u00fc\u00df\u00e9\u00e8\u00ea1" << weak;
    }
    void changePasswordRefusals() {
        QFETCH(QString, current);
        QFETCH(QString, fresh);
        QFETCH(QString, message);
        GroupFixture f;
        f.login(QStringLiteral("u"), {QStringLiteral("member")}, std::nullopt, QStringLiteral("Secret123"));
        // The whole content is captured before the attempt, so the comparison at the end catches
        // any write and not just a changed password.
        const QVariantMap before = f.contents();
        const auto outcome = await(repoFor(f, QStringLiteral("u")).changePassword(current, fresh));
        expectApiError(outcome, 422, message);
        QCOMPARE(f.contents(), before);
    }

    void changePasswordClearsTheMustChangeFlag() {
        GroupFixture f;
        f.login(QStringLiteral("u"), {QStringLiteral("member")}); // no password: must change it
        // The repository is opened as "U" while the login is stored as "u", so the password change
        // must find its row without regard to case, as signing in does.
        auto repo = repoFor(f, QStringLiteral("U"));
        QCOMPARE(await(repo.me()).value->mustChangePassword, true);
        // The login has no password yet, so an empty current password is accepted. The new one has
        // exactly eight characters, the shortest length allowed.
        const auto me = await(repo.changePassword(QString(), QStringLiteral("abcdefg1")));
        QVERIFY(me.ok());
        QCOMPARE(me.value->mustChangePassword, false);
        // The row is read back from the store, because the answer shows only the flag and not
        // whether the new password was saved.
        const Row row = f.find(QStringLiteral("users"), QStringLiteral("userName"), QStringLiteral("u"));
        QVERIFY(LocalPasswords::verify(QStringLiteral("abcdefg1"),
                                       row.value(QStringLiteral("passwordSalt")).toString(),
                                       row.value(QStringLiteral("passwordHash")).toString()));
        // The empty password accepted a moment ago must no longer match once a real one is stored.
        QVERIFY(!LocalPasswords::verify(QString(), row.value(QStringLiteral("passwordSalt")).toString(),
                                        row.value(QStringLiteral("passwordHash")).toString()));
    }

    void lookups_data() {
        QTest::addColumn<QString>("login");
        QTest::addColumn<int>("members");
        // An officer receives the three members of the group, while a plain member gets an empty
        // list and no error.
        QTest::newRow("officer") << "chair" << 3;
        QTest::newRow("member") << "M001" << 0;
    }
    void lookups() {
        QFETCH(QString, login);
        QFETCH(int, members);
        GroupFixture f;
        f.basicGroup();
        // The values are id, rate, whether it is reducing, and whether it is active, which is true
        // if left out. Rate 3 is the only inactive one, and its 0.1 must not be taken as the
        // penalty rate.
        f.rates({{1, 0.05, true}, {2, 0.06, true}, {3, 0.1, false, false}, {4, 0.12, false}});
        // The two kinds are stored in turn to show how ids are given: they count within a kind.
        // Medical is the third entry stored but has id 2, and Minutes is the second but has id 1.
        f.param(QStringLiteral("WelfareClaimType"), QStringLiteral("Bereavement"));
        f.param(QStringLiteral("DocumentCategory"), QStringLiteral("Minutes"));
        f.param(QStringLiteral("WelfareClaimType"), QStringLiteral("Medical"));
        f.param(QStringLiteral("welfareclaimtype"), QStringLiteral("Not this one: the kind is exact"));
        const auto lookups = await(repoFor(f, login).lookups());
        QVERIFY(lookups.ok());
        const Lookups& l = *lookups.value;
        QCOMPARE(l.months.size(), 12);
        QCOMPARE(l.months.first().id, 1);
        QCOMPARE(l.months.last().name, QStringLiteral("December"));
        QCOMPARE(l.welfareClaimTypes.size(), 2);
        QCOMPARE(l.welfareClaimTypes[1].id, 2);
        QCOMPARE(l.welfareClaimTypes[1].name, QStringLiteral("Medical"));
        QCOMPARE(l.documentCategories.size(), 1);
        QCOMPARE(l.documentCategories[0].id, 1);
        QCOMPARE(l.members.size(), members);
        // The first member is read only when the list has entries, since indexing an empty list is
        // invalid.
        if (members) {
            QCOMPARE(l.members[0].name, QStringLiteral("Jane Wanjiku Doe"));
            QCOMPARE(l.members[0].memberNumber, std::optional<QString>(QStringLiteral("M001")));
            QCOMPARE(l.members[0].phone, std::optional<QString>(QStringLiteral("0712345678")));
        }
        // Only active rates are offered; the rules still list every rate, named.
        QCOMPARE(l.interestRates.size(), 3);
        // An offered rate keeps its own id: leaving out rate 3 does not renumber rate 4.
        QCOMPARE(l.interestRates.last().id, 4);
        QVERIFY(l.rules);
        QCOMPARE(l.rules->interestRates.size(), 4);
        // No name was given for this rate, so it is built from the figures: 0.1 that is not
        // reducing becomes "10% Initial / Penalty". The inactive rate is named as well.
        QCOMPARE(l.rules->interestRates[2].customName,
                 std::optional<QString>(QStringLiteral("10% Initial / Penalty")));
        QCOMPARE(l.rules->reducingBalanceRate, 0.06); // the last active reducing rate
        // Rate 4 supplies the penalty rate, being the only one that is both active and not
        // reducing.
        QCOMPARE(l.rules->initialPenaltyRate, 0.12);
        QCOMPARE(l.rules->monthlyContribution, 1000.0);
    }

    void rulesRatesFallBack_data() {
        QTest::addColumn<QString>("rules");
        QTest::addColumn<double>("reducing");
        QTest::addColumn<double>("penalty");
        // With neither an active rate nor a stored figure, the built-in 7 % and 10 % apply.
        QTest::newRow("nothing stored") << "{}" << 0.07 << 0.1;
        QTest::newRow("stored rates")
            << R"({"reducingBalanceRate":0.04,"initialPenaltyRate":0.2})" << 0.04 << 0.2;
    }
    void rulesRatesFallBack() {
        QFETCH(QString, rules);
        QFETCH(double, reducing);
        QFETCH(double, penalty);
        GroupFixture f;
        f.login(QStringLiteral("u"), {QStringLiteral("member")});
        f.rules(Json::parse(rules.toStdString()));
        // Both rates are 0.5, a figure that no row expects, so using an inactive rate by mistake
        // would show at once.
        f.rates({{1, 0.5, true, false}, {2, 0.5, false, false}}); // none active
        const auto lookups = await(repoFor(f, QStringLiteral("u")).lookups());
        QVERIFY(lookups.ok());
        QCOMPARE(lookups.value->rules->reducingBalanceRate, reducing);
        QCOMPARE(lookups.value->rules->initialPenaltyRate, penalty);
        QVERIFY(lookups.value->interestRates.isEmpty());
    }

    void brokenSettingsFailEveryOperation_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("rules not JSON") << "rules"
                                        << "{oops";
        // This is valid JSON of the wrong kind: the rules must be an object, just as the rates
        // must be a list in the rows below.
        QTest::newRow("rules a list") << "rules"
                                      << "[]";
        // The outer value is an object, as the rules should be, so only the depth of the lists
        // inside is at fault. It has to end as an ordinary failed outcome and not exhaust the
        // stack.
        QTest::newRow("rules nested a hundred thousand deep")
            << "rules" << QString::fromStdString("{\"x\":" + test::nestedLists(100000) + "}");
        QTest::newRow("rates an object") << "rates"
                                         << "{}";
        // The list itself is of the right kind, but an entry must be an object, so the check has
        // to reach the items.
        QTest::newRow("rates with a number") << "rates"
                                             << "[1]";
    }
    void brokenSettingsFailEveryOperation() {
        QFETCH(QString, key);
        QFETCH(QString, value);
        GroupFixture f;
        f.login(QStringLiteral("u"), {QStringLiteral("member")});
        // The text is stored as it is, because the fixture's own helpers take values that are
        // already well formed. The login is valid, so the failure can come only from this setting.
        f.store().setMeta(key, value);
        const auto me = await(repoFor(f, QStringLiteral("u")).me());
        QVERIFY(!me.ok());
        QVERIFY(!errorAs<ApiException>(me)); // a broken setting is no refusal for the user to read
    }
};

// No GUI is needed, so the tests run on a core application and work without a display.
QTEST_GUILESS_MAIN(TestLocalIdentity)
#include "TestLocalIdentity.moc"
