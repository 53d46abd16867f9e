/*
 * Checks the wording that MemberFigures derives from a single Member, with no screen or repository
 * behind it. The tests come in pairs, as Qt Test expects: a slot ending in _data fills a table,
 * and the slot with the same name before that ending runs once per row. The rows cover missing,
 * empty and zero values as well as ordinary ones, since these lead to different texts.
 */
#include "support/main/TestMain.h"

#include "data/models/Member.h"
#include "data/models/Rules.h"
#include "ui/members/MemberFigures.h"

#include <QtTest>

#include <optional>

using namespace vorimo;

namespace {

// Only the name is set, so the other fields keep their defaults. Rows that expect "no limit" or an
// empty line rely on those defaults.
Member memberFiguresNamed(const QString& name) {
    Member m;
    m.fullName = name;
    return m;
}

} // namespace

class TestMemberFigures final : public QObject {
    Q_OBJECT

private slots:
    void subLines_data() {
        // Column names and types must match the QFETCH lines of the paired slot, or the fetch
        // fails when the test runs.
        QTest::addColumn<Member>("member");
        QTest::addColumn<QString>("line");
        Member everything = memberFiguresNamed(QStringLiteral("A"));
        everything.memberNumber = QStringLiteral("M001");
        everything.phone = QStringLiteral("254712345678");
        everything.hasLogin = true;
        // Treasurer is set first here, yet the expected line puts Chairperson first: the order of
        // roles is fixed by subLine.
        everything.roles.treasurer = true;
        everything.roles.chairperson = true;
        QTest::newRow("everything")
            << everything
            << "M001 \u00b7 +254 712 345 678 \u00b7 has app login \u00b7 Chairperson \u00b7 Treasurer";
        Member numberAndPhone = memberFiguresNamed(QStringLiteral("B"));
        numberAndPhone.memberNumber = QStringLiteral("M002");
        // A number starting with 0 is expected unchanged, whereas 254712345678 above gains a plus
        // sign and grouping.
        numberAndPhone.phone = QStringLiteral("0700000000");
        QTest::newRow("no role, no login") << numberAndPhone << "M002 \u00b7 0700000000";
        // The name is not part of the line, so a member with nothing else gives an empty text with
        // no stray separators.
        QTest::newRow("nothing at all") << memberFiguresNamed(QStringLiteral("C")) << "";
    }
    void subLines() {
        QFETCH(Member, member);
        QFETCH(QString, line);
        QCOMPARE(MemberFigures::subLine(member), line);
    }

    // The phone the call and the M-Pesa request use: none when it is blank after trimming; as
    // stored otherwise.
    void phones_data() {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<std::optional<QString>>("phone");
        // Streamed values must have exactly the column's type, hence the typed empty optional here
        // and the explicit wrapping in the rows below.
        const std::optional<QString> none;
        QTest::newRow("none stored") << none << none;
        // This optional holds a value, an empty string, and must still come out as no phone.
        QTest::newRow("empty") << std::optional<QString>(QString()) << none;
        QTest::newRow("blanks only") << std::optional<QString>(QStringLiteral("  \t ")) << none;
        QTest::newRow("as stored, blanks kept") << std::optional<QString>(QStringLiteral(" 0712 345 678"))
                                                << std::optional<QString>(QStringLiteral(" 0712 345 678"));
    }
    void phones() {
        QFETCH(std::optional<QString>, stored);
        QFETCH(std::optional<QString>, phone);
        Member m = memberFiguresNamed(QStringLiteral("Jane"));
        m.phone = stored;
        QCOMPARE(MemberFigures::phoneOf(m), phone);
    }

    void canBorrowLabels_data() {
        QTest::addColumn<std::optional<double>>("limit");
        QTest::addColumn<QString>("label");
        QTest::newRow("no limit") << std::optional<double>() << "Can borrow\nNo limit";
        // Zero is a real limit and must not read like the absent one in the row above.
        QTest::newRow("nothing") << std::optional<double>(0) << "Can borrow\nKES 0";
        QTest::newRow("compact") << std::optional<double>(150000) << "Can borrow\nKES 150K";
    }
    void canBorrowLabels() {
        QFETCH(std::optional<double>, limit);
        QFETCH(QString, label);
        Member m = memberFiguresNamed(QStringLiteral("Jane"));
        m.loanLimit = limit;
        QCOMPARE(MemberFigures::canBorrowLabel(m, QStringLiteral("KES")), label);
    }

    // The limit's sentence states the group's multiplier.
    void loanLimitMessages_data() {
        QTest::addColumn<double>("multiplier");
        QTest::addColumn<QString>("message");
        // A multiplier of 2 has its own word; others are written as a number, 3.0 as "3" and 1.5
        // with its fraction.
        QTest::newRow("twice") << 2.0 << "Loan limit: twice Jane's savings, less what they owe.";
        QTest::newRow("three times") << 3.0 << "Loan limit: 3 times Jane's savings, less what they owe.";
        QTest::newRow("a fraction") << 1.5 << "Loan limit: 1.5 times Jane's savings, less what they owe.";
    }
    void loanLimitMessages() {
        QFETCH(double, multiplier);
        QFETCH(QString, message);
        Member m = memberFiguresNamed(QStringLiteral("Jane"));
        // The amount appears in none of the expected messages. It is set because a member without
        // a limit gets the "sets no limit" sentence instead.
        m.loanLimit = 150000;
        Rules rules;
        rules.loanToSavingsMultiplier = multiplier;
        QCOMPARE(MemberFigures::loanLimitMessage(m, rules), message);
    }

    // The toast follows the button's rule: a member without a limit figure has no limit, whatever
    // the multiplier reads; without the group's multiplier (no rules, or 0) it states none.
    void theLimitToastFollowsTheButton_data() {
        QTest::addColumn<bool>("limited");
        QTest::addColumn<bool>("rulesKnown");
        QTest::addColumn<double>("multiplier");
        QTest::addColumn<QString>("toast");
        const QString none = QStringLiteral("The group sets no limit on what Jane can borrow.");
        const QString unstated =
            QStringLiteral("Loan limit: a multiple of Jane's savings, less what they owe.");
        QTest::newRow("no limit, multiplier 0") << false << true << 0.0 << none;
        QTest::newRow("no limit, multiplier 2") << false << true << 2.0 << none;
        // With rulesKnown false the multiplier is never applied; 0.0 only fills the column.
        QTest::newRow("no limit, no rules") << false << false << 0.0 << none;
        QTest::newRow("a limit, multiplier 0") << true << true << 0.0 << unstated;
        QTest::newRow("a limit, no rules") << true << false << 0.0 << unstated;
        QTest::newRow("a limit, multiplier 2")
            << true << true << 2.0 << QStringLiteral("Loan limit: twice Jane's savings, less what they owe.");
        QTest::newRow("a limit, multiplier 4")
            << true << true << 4.0
            << QStringLiteral("Loan limit: 4 times Jane's savings, less what they owe.");
    }
    void theLimitToastFollowsTheButton() {
        QFETCH(bool, limited);
        QFETCH(bool, rulesKnown);
        QFETCH(double, multiplier);
        QFETCH(QString, toast);
        Member m = memberFiguresNamed(QStringLiteral("Jane"));
        if (limited)
            m.loanLimit = 5000;
        // Stays empty when the rules are not known. It must be given a Rules before the multiplier
        // is written through it, as an empty optional may not be dereferenced.
        std::optional<Rules> rules;
        if (rulesKnown) {
            rules = Rules();
            rules->loanToSavingsMultiplier = multiplier;
        }
        QCOMPARE(MemberFigures::loanLimitMessage(m, rules), toast);
    }
};

// The class is declared in a source file, so its moc output has to be included below for the
// Q_OBJECT members to be defined.
QTEST_MAIN(TestMemberFigures)
#include "TestMemberFigures.moc"
