/*
 * Checks the two directions between a text of roles and a list of them. parse trims, lowers the
 * case and drops blanks and repeats, but keeps unknown names in the order found. join is stricter:
 * it writes only the names it knows, spelled in lower case, in one fixed order.
 */
#include "data/groups/LocalRoles.h"

#include <QTest>

using namespace vorimo;

class TestLocalRoles : public QObject {
    Q_OBJECT

private slots:
    void parse_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("null text") << QString() << QStringList{};
        QTest::newRow("empty text") << "" << QStringList{};
        QTest::newRow("blanks and commas") << " , ,, " << QStringList{};
        QTest::newRow("blanks, capitals, repeat")
            << " Admin , treasurer,admin" << QStringList{"admin", "treasurer"};
        QTest::newRow("unknown name kept") << "member,auditor" << QStringList{"member", "auditor"};
    }
    void parse() {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QCOMPARE(LocalRoles::parse(text), expected);
    }

    // The order of the input has no effect, so equal sets of roles give equal text. "Member" is
    // dropped because join does not lower the case itself.
    void join_data() {
        QTest::addColumn<QStringList>("roles");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty set") << QStringList{} << "";
        QTest::newRow("fixed order, unknown dropped")
            << QStringList{"treasurer", "member", "auditor"} << "member,treasurer";
        QTest::newRow("all five reversed")
            << QStringList{"secretary", "treasurer", "chairperson", "member", "admin"}
            << "admin,member,chairperson,treasurer,secretary";
        QTest::newRow("capitals are not role names") << QStringList{"Member"} << "";
    }
    void join() {
        QFETCH(QStringList, roles);
        QFETCH(QString, expected);
        QCOMPARE(LocalRoles::join(roles), expected);
    }

    void parseThenJoinPutsAnyTextInOrder() {
        // Parsing first supplies the lower case that join needs.
        QCOMPARE(LocalRoles::join(LocalRoles::parse("Secretary, MEMBER")), QString("member,secretary"));
    }
};

QTEST_GUILESS_MAIN(TestLocalRoles)
#include "TestLocalRoles.moc"
