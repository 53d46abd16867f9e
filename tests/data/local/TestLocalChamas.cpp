/*
 * Exercises the rules for groups built into the program: which tenant names are known, how a login
 * yields its tenant, and which administrator password and member roles apply. Table-driven tests
 * pair a _data method, which fills rows, with the method that QTest runs once for each row. The
 * demo password is state shared across the process, so the test that changes it also sets the
 * default again.
 */
#include "data/local/BuiltInChamas.h"
#include "data/local/LocalChamas.h"

#include <QTest>

using namespace vorimo;

class TestLocalChamas : public QObject {
    Q_OBJECT

private slots:
    void isKnown_data() {
        QTest::addColumn<QString>("tenant");
        QTest::addColumn<bool>("known");
        QTest::newRow("demo") << "demo.chama" << true;
        QTest::newRow("demo in capitals") << "DEMO.Chama" << true;
        QTest::newRow("unregistered") << "umoja.chama" << false;
        QTest::newRow("empty") << "" << false;
    }
    void isKnown() {
        QFETCH(QString, tenant);
        QFETCH(bool, known);
        QCOMPARE(LocalChamas::isKnown(tenant), known);
    }

    void tenantOf_data() {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("tenant"); // null: none
        QTest::newRow("member of demo") << "M005@demo.chama"
                                        << "demo.chama";
        QTest::newRow("any case, blanks around") << "  admin@Demo.CHAMA "
                                                 << "demo.chama";
        QTest::newRow("last @ counts") << "a@b@demo.chama"
                                       << "demo.chama";
        QTest::newRow("unregistered group") << "M005@umoja.chama" << QString();
        QTest::newRow("no @") << "M005" << QString();
        QTest::newRow("@ first") << "@demo.chama" << QString();
        QTest::newRow("@ last") << "M005@" << QString();
        QTest::newRow("demo before another @") << "M005@demo.chama@other" << QString();
    }
    void tenantOf() {
        QFETCH(QString, login);
        QFETCH(QString, tenant);
        const std::optional<QString> found = LocalChamas::tenantOf(login);
        // A null tenant in the table stands for no result, so presence is compared before the
        // value is dereferenced.
        QCOMPARE(found.has_value(), !tenant.isNull());
        if (found)
            QCOMPARE(*found, tenant);
    }

    void adminPasswordFollowsTheDemoSetting() {
        QCOMPARE(BuiltInChamas::demoPassword(), QString("Zivko4713"));
        QCOMPARE(BuiltInChamas::adminPassword("Demo.Chama"), QString("Zivko4713"));
        // The new password must show in the next adminPassword call, so the answer follows the
        // current setting.
        BuiltInChamas::setDemoPassword("Other123");
        QCOMPARE(BuiltInChamas::adminPassword("demo.chama"), QString("Other123"));
        BuiltInChamas::setDemoPassword(BuiltInChamas::kDefaultDemoPassword);
        QCOMPARE(BuiltInChamas::adminPassword("umoja.chama"), QString());
    }

    void registerHoldsTheDemoGroupOnly() {
        QCOMPARE(BuiltInChamas::all().size(), 1);
        const BuiltInChama* demo = BuiltInChamas::find("demo.chama");
        QVERIFY(demo);
        QCOMPARE(demo->displayName, QString("Dazida Rorider Odavi (demo)"));
        // The lower-case m001 must still find its role.
        QCOMPARE(BuiltInChamas::memberRoles("demo.chama", "m001"), QStringList{"chairperson"});
        QCOMPARE(BuiltInChamas::memberRoles("demo.chama", "M003"), QStringList{"secretary"});
        QCOMPARE(BuiltInChamas::memberRoles("demo.chama", "M005"), QStringList{});
    }
};

QTEST_GUILESS_MAIN(TestLocalChamas)
#include "TestLocalChamas.moc"
