/*
 * Checks that the offline repository turns down writes with the right status and message and
 * leaves the stored data as it was. Two tables map a name to a call on the repository; a test row
 * picks a login and such a name and gives the expected answer. The test builds the group and its
 * rows in a fixture, runs the call as that login and compares the result. The calls hold fixed
 * ids, so each setup must insert its rows in the order those ids assume. A last test checks the
 * currency in messages that quote an amount.
 */
#include "data/offline/LocalChamaRepository.h"
#include "support/AwaitTask.h"
#include "support/ExpectApiError.h"
#include "support/GroupFixture.h"
#include "support/LocalRepoChecks.h"

#include <QTest>

using namespace vorimo;
using vorimo::test::errorOf;
using vorimo::test::expectApiError;
using vorimo::test::GroupFixture;
using vorimo::test::refusalColumns;
using vorimo::test::RepoOp;

namespace {

// The loans of the table: L1 (id 1) open, L2 (id 2) rolled over.
const QHash<QString, RepoOp>& operations() {
    // Built once, on the first call, and handed out by reference, so the test rows share one
    // table. That works because the entries hold no fixture or repository: the repository comes in
    // as the argument r.
    static const QHash<QString, RepoOp> ops{
        {"record",
         [](auto& r) {
             // The leading values are the member id, the month and the amount. The other record
             // entries change one or two of them and keep the rest valid.
             return errorOf(r.recordContribution({1, 6, 500, QDate(2025, 6, 1), std::nullopt}));
         }},
        {"record zero, no member",
         [](auto& r) {
             // Wrong in two ways, as member 99 does not exist and the amount is zero. The answer
             // shows which of the two is checked first.
             return errorOf(r.recordContribution({99, 6, 0, QDate(2025, 6, 1), std::nullopt}));
         }},
        {"record, no member",
         [](auto& r) {
             return errorOf(r.recordContribution({99, 6, 500, QDate(2025, 6, 1), std::nullopt}));
         }},
        {"repay",
         [](auto& r) {
             return errorOf(r.repay(1, {100, QDate(2025, 6, 1), std::nullopt}));
         }},
        {"repay closed, zero",
         [](auto& r) {
             // Loan 2 is already rolled over and the amount is zero, so two rules are broken at
             // once. It is run by a login without the right, which must be told about the right
             // and not about the loan.
             return errorOf(r.repay(2, {0, QDate(2025, 6, 1), std::nullopt}));
         }},
        {"repay, no loan",
         [](auto& r) {
             return errorOf(r.repay(99, {100, QDate(2025, 6, 1), std::nullopt}));
         }},
        {"roll over", [](auto& r) { return errorOf(r.rollOver(1)); }},
        {"roll over, no loan", [](auto& r) { return errorOf(r.rollOver(99)); }},
        {"roles",
         [](auto& r) {
             return errorOf(r.setMemberRoles(3, {true, false, false}));
         }},
        {"roles, no member",
         [](auto& r) {
             return errorOf(r.setMemberRoles(99, {true, false, false}));
         }},
        {"rate",
         [](auto& r) {
             return errorOf(r.saveInterestRate(std::nullopt, {0.05, true, true}));
         }},
        {"rules",
         [](auto& r) {
             return errorOf(r.updateRules(Json{{"lateFee", 50}}));
         }},
    };
    return ops;
}

// Every write that takes a date or a month, each given a bad one. The rows of the table: the loan
// L1, the payout of M001, the meeting MT1 and the document D1, each id 1.
const QHash<QString, RepoOp>& datedWrites() {
    // These helpers and the date below are static so that the lambdas in the table can use them
    // without a capture. With captured references to locals, the table would outlive what it
    // refers to.
    static const auto payout = [](const QDate& paidOn) {
        PayoutInput in;
        in.memberId = 1;
        in.amount = 5000;
        in.paidOn = paidOn;
        // The setup holds a paid payout of M001 and none of the others, so a new one would be out
        // of turn. Force keeps the 409 of the turn check away, and the date is the only thing left
        // to refuse.
        in.force = true;
        return in;
    };
    static const auto meeting = [](const QDateTime& date) {
        MeetingInput in;
        in.title = QStringLiteral("AGM");
        in.date = date;
        return in;
    };
    static const auto upload = [](const QDate& date) {
        DocumentUpload in;
        // Content and file name are filled in so that only the date is wrong.
        in.bytes = QByteArrayLiteral("PDF");
        in.fileName = QStringLiteral("minutes.pdf");
        in.date = date;
        return in;
    };
    static const auto edit = [](const QDate& date) {
        // Nothing but the date is set, so the refusal expected for a document edit must come from
        // the date.
        DocumentInput in;
        in.date = date;
        return in;
    };
    // QDate::isValid() is true for this date, so a check for validity alone would let it through,
    // and Qt's ISO format gives an empty text for it. The entries with QDate() cover the other
    // case, a date that is not there at all.
    static const QDate beyond(10000, 1, 1); // a valid QDate that "yyyy-MM-dd" cannot hold
    static const QHash<QString, RepoOp> ops{
        {"record, no date",
         [](auto& r) {
             return errorOf(r.recordContribution({1, 6, 500, QDate(), std::nullopt}));
         }},
        {"record, year 10000",
         [](auto& r) {
             return errorOf(r.recordContribution({1, 6, 500, beyond, std::nullopt}));
         }},
        {"record, month 0",
         [](auto& r) {
             // Month 0 and month 13 lie just outside the range 1 to 12, one at each end. The date
             // in both entries is fine, so the message has to be about the month.
             return errorOf(r.recordContribution({1, 0, 500, QDate(2025, 6, 1), std::nullopt}));
         }},
        {"record, month 13",
         [](auto& r) {
             return errorOf(r.recordContribution({1, 13, 500, QDate(2025, 6, 1), std::nullopt}));
         }},
        {"repay, no date",
         [](auto& r) {
             return errorOf(r.repay(1, {100, QDate(), std::nullopt}));
         }},
        {"repay, year 10000",
         [](auto& r) {
             return errorOf(r.repay(1, {100, beyond, std::nullopt}));
         }},
        {"new payout, year 10000",
         [](auto& r) { return errorOf(r.savePayout(std::nullopt, payout(beyond))); }},
        {"new meeting, year 10000",
         [](auto& r) {
             // A meeting has a date and a time. The time is valid here, so it is the day that must
             // be refused.
             return errorOf(r.saveMeeting(std::nullopt, meeting(QDateTime(beyond, QTime(9, 0)))));
         }},
        {"upload, year 10000", [](auto& r) { return errorOf(r.uploadDocument(upload(beyond))); }},
        {"document edit, year 10000", [](auto& r) { return errorOf(r.updateDocument(1, edit(beyond))); }},
        {"new payout, no date", [](auto& r) { return errorOf(r.savePayout(std::nullopt, payout(QDate()))); }},
        {"payout edit, no date", [](auto& r) { return errorOf(r.savePayout(1, payout(QDate()))); }},
        {"payout edit, year 10000", [](auto& r) { return errorOf(r.savePayout(1, payout(beyond))); }},
        {"new meeting, no date",
         [](auto& r) { return errorOf(r.saveMeeting(std::nullopt, meeting(QDateTime()))); }},
        {"meeting edit, no date", [](auto& r) { return errorOf(r.saveMeeting(1, meeting(QDateTime()))); }},
        {"meeting edit, year 10000",
         [](auto& r) { return errorOf(r.saveMeeting(1, meeting(QDateTime(beyond, QTime(9, 0))))); }},
        {"upload, no date", [](auto& r) { return errorOf(r.uploadDocument(upload(QDate()))); }},
        {"document edit, no date", [](auto& r) { return errorOf(r.updateDocument(1, edit(QDate()))); }},
    };
    return ops;
}

} // namespace

// Both larger tests use the columns of refusalColumns(): login, operation, status and message. The
// currency test declares its own, as its status is the same in each row.
class TestLocalRefusals : public QObject {
    Q_OBJECT

private slots:
    // Each right and rule with its status and message; a refusal writes nothing. Status 0: allowed.
    void refusals_data() {
        refusalColumns();
        const QString treasurer = QStringLiteral("Only the treasurer can do that.");
        const QString admin = QStringLiteral("Only the administrator can do that.");
        // Left empty because an allowed operation has no message to compare.
        const QString ok;
        QTest::newRow("chair records") << "chair"
                                       << "record" << 403 << treasurer;
        QTest::newRow("member records") << "M001"
                                        << "record" << 403 << treasurer;
        QTest::newRow("treasurer records") << "treasurer"
                                           << "record" << 0 << ok;
        // The administrator may do what is otherwise the treasurer's: record here and repay
        // further down. It does not hold the other way round, as the treasurer is refused roles
        // and rules.
        QTest::newRow("admin records") << "admin"
                                       << "record" << 0 << ok;
        // The member does not exist either, yet the answer is 422 and not 404, so the amount is
        // checked before the member is looked up.
        QTest::newRow("amount before member")
            << "treasurer"
            << "record zero, no member" << 422 << "Enter an amount above zero.";
        QTest::newRow("no member") << "treasurer"
                                   << "record, no member" << 404 << "Member not found.";
        QTest::newRow("chair repays") << "chair"
                                      << "repay" << 403 << treasurer;
        QTest::newRow("secretary repays") << "secretary"
                                          << "repay" << 403 << treasurer;
        // The loan is closed and the amount is zero, but the chair hears only of the missing
        // right. A login without the right thus learns nothing about the loan.
        QTest::newRow("right before rules") << "chair"
                                            << "repay closed, zero" << 403 << treasurer;
        QTest::newRow("admin repays") << "admin"
                                      << "repay" << 0 << ok;
        QTest::newRow("repay, no loan") << "treasurer"
                                        << "repay, no loan" << 404 << "Loan not found.";
        QTest::newRow("member rolls over") << "M001"
                                           << "roll over" << 403 << treasurer;
        QTest::newRow("roll over, no loan") << "treasurer"
                                            << "roll over, no loan" << 404 << "Loan not found.";
        QTest::newRow("treasurer sets roles") << "treasurer"
                                              << "roles" << 403 << admin;
        QTest::newRow("roles, no member") << "admin"
                                          << "roles, no member" << 404 << "Member not found.";
        QTest::newRow("chair adds a rate") << "chair"
                                           << "rate" << 403 << admin;
        QTest::newRow("treasurer edits rules") << "treasurer"
                                               << "rules" << 403 << admin;
        QTest::newRow("admin edits rules") << "admin"
                                           << "rules" << 0 << ok;
    }
    void refusals() {
        QFETCH(QString, login);
        QFETCH(QString, operation);
        QFETCH(int, status);
        QFETCH(QString, message);
        GroupFixture f;
        f.basicGroup();
        // L1 must be inserted first: the operations name the loans by id, 1 for the open one and 2
        // for the one rolled over.
        f.loan(QStringLiteral("L1"), QStringLiteral("M001"), 1000, 70);
        f.loan(QStringLiteral("L2"), QStringLiteral("M001"), 1000, 70,
               {{QStringLiteral("status"), QStringLiteral("Rolled Over")}});
        // Taken once the setup is complete, since the comparison at the end covers everything the
        // fixture reports, not just the table in question.
        const QVariantMap before = f.contents();
        LocalChamaRepository repo = test::repoFor(f, login);
        // For an unknown name QHash::value() returns a default-constructed RepoOp, so the
        // operation in a row must match its key in the table to the letter.
        const std::exception_ptr error = operations().value(operation)(repo);
        if (status == 0) {
            QVERIFY(!error);
            // An allowed operation must also change something. Without this, a call that did
            // nothing and raised no error would pass.
            QVERIFY(f.contents() != before);
            return;
        }
        QVERIFY(error);
        // The operation hands back a bare exception_ptr, which is wrapped in an Outcome because
        // that is the form expectApiError() takes.
        expectApiError(test::Outcome<void>{error}, status, message);
        QCOMPARE(f.contents(), before);
    }

    // A date that cannot be stored as a day, or a month that is none, is refused before anything
    // is written: stored as empty text it would read back as no date (a paid row as pending).
    void invalidDatesAndMonthsAreRefused_data() {
        // The administrator runs all of these rows. That login passes the check of rights, so a
        // 403 cannot take the place of the answer about the date or the month.
        refusalColumns();
        const QString paid = QStringLiteral("Enter the date it was paid.");
        const QString month = QStringLiteral("The month is a month of the year (1-12).");
        const QString payout = QStringLiteral("Enter the date of the payout.");
        const QString meeting = QStringLiteral("Enter the date of the meeting.");
        const QString document = QStringLiteral("Enter the date of the document.");
        // The name serves twice, as the tag of the row and as the key into datedWrites().
        for (const char* op :
             {"record, no date", "record, year 10000", "repay, no date", "repay, year 10000"})
            QTest::newRow(op) << "admin" << op << 422 << paid;
        for (const char* op : {"record, month 0", "record, month 13"})
            QTest::newRow(op) << "admin" << op << 422 << month;
        for (const char* op : {"new payout, no date", "new payout, year 10000", "payout edit, no date",
                               "payout edit, year 10000"})
            QTest::newRow(op) << "admin" << op << 422 << payout;
        for (const char* op : {"new meeting, no date", "new meeting, year 10000", "meeting edit, no date",
                               "meeting edit, year 10000"})
            QTest::newRow(op) << "admin" << op << 422 << meeting;
        for (const char* op :
             {"upload, no date", "upload, year 10000", "document edit, no date", "document edit, year 10000"})
            QTest::newRow(op) << "admin" << op << 422 << document;
    }
    void invalidDatesAndMonthsAreRefused() {
        GroupFixture f;
        f.basicGroup();
        f.loan(QStringLiteral("L1"), QStringLiteral("M001"), 1000, 70);
        f.payout(QStringLiteral("M001"), 5000);
        // Meeting and document are inserted straight into the store with valid dates. The edits
        // aim at id 1, so the rows have to be there, or a "not found" could come instead of the
        // refusal of the date.
        f.insert(QStringLiteral("meetings"),
                 {{QStringLiteral("code"), QStringLiteral("MT1")},
                  {QStringLiteral("title"), QStringLiteral("AGM")},
                  {QStringLiteral("date"), QStringLiteral("2025-07-01T14:30:00")}});
        f.insert(QStringLiteral("documents"), {{QStringLiteral("code"), QStringLiteral("D1")},
                                               {QStringLiteral("title"), QStringLiteral("Minutes")},
                                               {QStringLiteral("date"), QStringLiteral("2025-05-01")},
                                               {QStringLiteral("fileName"), QStringLiteral("D1.pdf")}});
        test::expectRefusalOfRow(f, datedWrites());
    }

    // Balance 9,700 and a claim limit of 5,000, in whatever the group keeps.
    void amountsInMessagesAreInTheGroupsCurrency_data() {
        QTest::addColumn<QString>("currency"); // empty: none stored
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("message");
        QTest::newRow("repay, UGX") << "UGX"
                                    << "treasurer"
                                    << "repay"
                                    << "That is more than the balance of UGX 9,700.";
        QTest::newRow("claim, UGX") << "UGX"
                                    << "M001"
                                    << "claim"
                                    << "The group pays up to UGX 5,000 a claim.";
        // With no currency in the store the messages fall back to KES; the amounts and the rest of
        // the text stay the same.
        QTest::newRow("repay, no currency stored") << ""
                                                   << "treasurer"
                                                   << "repay"
                                                   << "That is more than the balance of KES 9,700.";
        QTest::newRow("claim, no currency stored") << ""
                                                   << "M001"
                                                   << "claim"
                                                   << "The group pays up to KES 5,000 a claim.";
    }
    void amountsInMessagesAreInTheGroupsCurrency() {
        QFETCH(QString, currency);
        QFETCH(QString, login);
        QFETCH(QString, operation);
        QFETCH(QString, message);
        GroupFixture f;
        f.basicGroup();
        f.rules({{"minimumRepaymentRate", 0.2}, {"welfareClaimLimit", 5000}});
        // For the empty currency nothing is written at all, because an entry that is missing is
        // not the same as one that holds an empty text.
        if (!currency.isEmpty())
            f.store().setMeta(QStringLiteral("currency"), currency);
        // The balance in the message is 10,000 + 700 from the loan, less the 1,000 repaid on the
        // next line: 9,700.
        f.loan(QStringLiteral("L1"), QStringLiteral("M001"), 10000, 700);
        f.repayment(QStringLiteral("L1"), 1000);
        // Each lambda has a type of its own, so the two branches have no common type until both
        // are wrapped in RepoOp.
        const RepoOp op = operation == QLatin1String("repay")
                              ? RepoOp([](auto& r) {
                                    // 9,800 is 100 above the balance of 9,700, so this repayment
                                    // must be refused.
                                    return errorOf(r.repay(1, {9800, QDate(2025, 6, 1), {}}));
                                })
                              : RepoOp([](auto& r) {
                                    // One hundredth above the limit of 5,000 is already too much.
                                    // The message quotes the limit, not the amount claimed.
                                    return errorOf(r.claimWelfare({1, 5000.01, "Burial"}));
                                });
        // Login, status and message are passed one by one, since this table does not have the
        // columns of refusalColumns().
        test::expectRefusal(f, login, op, 422, message);
    }
};

// As the class with Q_OBJECT is defined in this .cpp file, its .moc file must be included after
// it.
QTEST_GUILESS_MAIN(TestLocalRefusals)
#include "TestLocalRefusals.moc"
