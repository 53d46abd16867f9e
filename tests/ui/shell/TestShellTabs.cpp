/*
 * Checks the shell's navigation tabs and its guided tour as plain data, with no window shown. A
 * data row names a role, which becomes an officer flag and a permission set; shellTabs turns these
 * into a tab list, and shellTour turns that list into steps. A tab has a fixed branch number, but
 * its position in the list shifts when the members tab is left out, so the tests check the two
 * separately.
 */
#include "ui/shell/ShellTabs.h"

#include <QtTest>

using namespace vorimo;

namespace {

// The two NoMembers roles lose the members tab for different reasons: one was never granted the
// key, the other has it locked.
enum class Role { Treasurer, OfficerNoMembers, AdministratorNoMembers, Member };

// The two inputs of shellTabs. The defaults describe a member with no key granted.
struct Viewer {
    bool officer = false;
    Permissions permissions;
};

Viewer viewerOf(Role role) {
    Viewer v;
    switch (role) {
    case Role::Treasurer:
        v.officer = true;
        v.permissions.values = {{QStringLiteral("canViewMembers"), true}};
        break;
    // The key is absent rather than set to false, and absence alone must hide the tab.
    case Role::OfficerNoMembers:
        v.officer = true;
        break;
    case Role::AdministratorNoMembers:
        v.officer = true;
        // The lock has to win over the administrator flag: the row for this role expects no
        // members tab.
        v.permissions.isAdministrator = true;
        v.permissions.locked = {QStringLiteral("canViewMembers")};
        break;
    case Role::Member:
        // A member granted the key still has no members tab.
        v.permissions.values = {{QStringLiteral("canViewMembers"), true}};
        break;
    }
    return v;
}

QStringList labels(const QList<NavTab>& tabs) {
    QStringList out;
    for (const NavTab& t : tabs)
        out << t.label;
    return out;
}

QList<int> branches(const QList<NavTab>& tabs) {
    QList<int> out;
    for (const NavTab& t : tabs)
        out << t.branch;
    return out;
}

} // namespace

// Lets a Role be stored in a test data column and fetched back. The macro specialises a Qt
// template, so it stands outside the anonymous namespace.
Q_DECLARE_METATYPE(Role)

class TestShellTabs final : public QObject {
    Q_OBJECT

private slots:
    void tabs_data() {
        QTest::addColumn<Role>("role");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QList<int>>("branches");
        // Where branch 2 sits among the visible tabs: in {0, 1, 2, 3, 4} it is at 2, in {0, 2, 3,
        // 4} at 1.
        QTest::addColumn<int>("moneyPosition");
        QTest::newRow("treasurer") << Role::Treasurer
                                   << QStringList{"Home", "Members", "Money", "Group", "Profile"}
                                   << QList<int>{0, 1, 2, 3, 4} << 2;
        QTest::newRow("officer without canViewMembers")
            << Role::OfficerNoMembers << QStringList{"Home", "Money", "Group", "Profile"}
            << QList<int>{0, 2, 3, 4} << 1;
        QTest::newRow("administrator, key locked")
            << Role::AdministratorNoMembers << QStringList{"Home", "Money", "Group", "Profile"}
            << QList<int>{0, 2, 3, 4} << 1;
        QTest::newRow("member") << Role::Member << QStringList{"My chama", "My money", "Group", "Profile"}
                                << QList<int>{0, 2, 3, 4} << 1;
    }

    void tabs() {
        QFETCH(Role, role);
        QFETCH(QStringList, labels);
        QFETCH(QList<int>, branches);
        QFETCH(int, moneyPosition);
        const Viewer v = viewerOf(role);
        const QList<NavTab> tabs = shellTabs(v.officer, v.permissions);
        // The fetched variables hide the helper functions of the same names, so the leading :: is
        // needed to reach them.
        QCOMPARE(::labels(tabs), labels);
        QCOMPARE(::branches(tabs), branches);
        QCOMPARE(selectedTabPosition(tabs, 2), moneyPosition);
        // The members branch without a visible tab selects the first tab.
        if (!branches.contains(1))
            QCOMPARE(selectedTabPosition(tabs, 1), 0);
        // Branch 4 closes every list, at position 4 of five tabs or 3 of four. The cast gives both
        // sides of QCOMPARE the same type.
        QCOMPARE(selectedTabPosition(tabs, 4), static_cast<int>(tabs.size()) - 1);
        // A number that belongs to no branch falls back to the first tab.
        QCOMPARE(selectedTabPosition(tabs, 17), 0);
        for (const NavTab& t : tabs) {
            QVERIFY(!t.icon.isNull());
            QVERIFY(!t.selectedIcon.isNull());
        }
    }

    void profileIconsAndStyles() {
        const QList<NavTab> tabs = shellTabs(false, {});
        QCOMPARE(tabs.last().icon, Icon::named("person_outline", IconStyle::Round));
        QCOMPARE(tabs.last().selectedIcon, Icon::named("person", IconStyle::Round));
        QCOMPARE(tabs.first().icon, Icon::outlined("space_dashboard"));
        QCOMPARE(tabs.first().selectedIcon, Icon::named("space_dashboard", IconStyle::Round));
    }

    // The two roles differ in their home and money texts; the group and profile texts are the same
    // for both.
    void tour_data() {
        QTest::addColumn<Role>("role");
        QTest::addColumn<QStringList>("bodies");
        QTest::newRow("treasurer")
            << Role::Treasurer
            << QStringList{
                   "The chama at a glance: savings, loans, fines and what is due this month.",
                   "Every member with their savings, loans and contacts. Add members and invite them to the "
                   "app "
                   "here.",
                   QString::fromUtf8("Contributions, loans, fines, payouts and M-Pesa: record and review the "
                                     "chama\u2019s money."),
                   QString::fromUtf8("Meetings, welfare, documents, investments and the group\u2019s rules."),
                   "Your account, password, fingerprint unlock and settings. You can replay this tour from "
                   "here."};
        QTest::newRow("member")
            << Role::Member
            << QStringList{
                   QString::fromUtf8("Your savings, loans and what you owe, with the chama\u2019s news."),
                   "Your contributions, loans and payments. Pay with M-Pesa from here.",
                   QString::fromUtf8("Meetings, welfare, documents, investments and the group\u2019s rules."),
                   "Your account, password, fingerprint unlock and settings. You can replay this tour from "
                   "here."};
    }

    void tour() {
        QFETCH(Role, role);
        QFETCH(QStringList, bodies);
        const Viewer v = viewerOf(role);
        const QList<NavTab> tabs = shellTabs(v.officer, v.permissions);
        // Stays empty, since only its address is compared. It is declared before the steps so that
        // it outlives them.
        QWidget bar;
        const QList<TourStep> steps = shellTour(tabs, v.officer, &bar);
        // A mismatch ends the test here, so the loop can index the tabs by step without running
        // past their end.
        QCOMPARE(steps.size(), tabs.size());
        QStringList got;
        for (int i = 0; i < steps.size(); ++i) {
            got << steps[i].body;
            QCOMPARE(steps[i].title, tabs[i].label);
            QCOMPARE(steps[i].icon, tabs[i].selectedIcon);
            // Every step shares the one bar as its key, so the slot and the slot count tell the
            // steps apart: 0 to 3 of 4 for a member.
            QCOMPARE(steps[i].slot, i);
            QCOMPARE(steps[i].slotCount, static_cast<int>(tabs.size()));
            QCOMPARE(steps[i].key.data(), &bar);
        }
        QCOMPARE(got, bodies);
        // The typographic apostrophe, never the ASCII one.
        QVERIFY(!got.join(QString()).contains(u'\''));
    }

    // With no widget to point at, the steps are still made but their keys stay null. An officer
    // without canViewMembers has four tabs, hence four steps.
    void railTourHasNoKey() {
        const QList<TourStep> steps = shellTour(shellTabs(true, {}), true, nullptr);
        QCOMPARE(steps.size(), 4);
        for (const TourStep& s : steps)
            QVERIFY(s.key.isNull());
    }
};

// Supplies a main that creates the application object, which must exist before tour() can make its
// QWidget.
QTEST_MAIN(TestShellTabs)
#include "TestShellTabs.moc"
