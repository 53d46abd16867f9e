/*
 * Puts welfare claims through the local repository and checks both outcomes: which calls are
 * refused, with what status and message, and what an accepted call leaves in the store. A test
 * builds its own group in a GroupFixture, inserts existing claims directly as rows where it needs
 * them, and opens a repository for one user. It then waits for the call and looks at the stored
 * welfareClaims rows or the returned list. Several users can act on one fixture in turn, as when
 * the chair and the treasurer decide different claims. Claims are addressed by id, and ids follow
 * the order of the claim() calls.
 */
#include "data/offline/LocalChamaRepository.h"
#include "support/AwaitTask.h"
#include "support/GroupFixture.h"
#include "support/LocalRepoChecks.h"

#include <QTest>

#include <limits>

using namespace vorimo;
using vorimo::test::await;
using vorimo::test::errorOf;
using vorimo::test::expectRefusalOfRow;
using vorimo::test::GroupFixture;
using vorimo::test::refusalColumns;
using vorimo::test::repoFor;
using vorimo::test::RepoOp;

namespace {

// Acts as the chairperson, one of the two roles that may decide a claim; deciding() opens the
// treasurer's repository separately to cover the other.
LocalChamaRepository welfareRepo(GroupFixture& f) {
    return test::repoFor(f, QStringLiteral("chair"));
}

// A claim of M001 for 3,000.
qint64 claim(GroupFixture& f, const QString& code, const QString& status, const Row& extra = {}) {
    // These are defaults that values in extra replace: listing() passes a memberNumber of m002 and
    // expects the claim to belong to that member instead of M001. amountApproved starts at 0, so
    // an approval has to change it to be noticed.
    Row row{{QStringLiteral("code"), code},
            {QStringLiteral("memberNumber"), QStringLiteral("M001")},
            {QStringLiteral("type"), QStringLiteral("Medical")},
            {QStringLiteral("description"), QStringLiteral("Hospital bill")},
            {QStringLiteral("amountRequested"), 3000.0},
            {QStringLiteral("amountApproved"), 0.0},
            {QStringLiteral("status"), status},
            {QStringLiteral("submittedOn"), QStringLiteral("2025-06-02")}};
    return f.insert(QStringLiteral("welfareClaims"), row, extra);
}

// The usual group with the welfare types "Medical" and "Bereavement" and a limit of 5,000.
void welfareGroup(GroupFixture& f) {
    f.basicGroup();
    f.param(QStringLiteral("WelfareClaimType"), QStringLiteral("Medical"));
    // Placed between the two welfare types on purpose: a type id counts welfare types only, so id
    // 2 must give Bereavement and id 3 must already be past the list. Counting all parameters
    // together would give other answers.
    f.param(QStringLiteral("DocumentCategory"), QStringLiteral("Minutes"));
    f.param(QStringLiteral("WelfareClaimType"), QStringLiteral("Bereavement"));
    f.rules({{"welfareClaimLimit", 5000}});
}

// With the defaults the input is valid apart from the amount, so a refusal test that passes only
// an amount fails for that amount alone. Type id 1 is Medical in welfareGroup().
WelfareClaimInput claiming(double amount, qint64 typeId = 1,
                           const QString& description = QStringLiteral("Bill")) {
    WelfareClaimInput in;
    in.typeId = typeId;
    in.amount = amount;
    in.description = description;
    return in;
}

} // namespace

class TestLocalWelfare : public QObject {
    Q_OBJECT

private slots:
    // Claims: WC1 (id 1) submitted, WC2 (id 2) paid, WC3 (id 3) "SUBMITTED".
    void refusals_data() {
        // A row holds the acting user, the name of an operation, the expected status and the
        // expected message. The operation name has to match a key of the table in refusals()
        // exactly.
        refusalColumns();
        const QString approvers = QStringLiteral("Only the chairperson or the treasurer can do that.");
        QTest::newRow("member decides") << "M001"
                                        << "approve" << 403 << approvers;
        QTest::newRow("secretary decides") << "secretary"
                                           << "approve" << 403 << approvers;
        QTest::newRow("decide, no claim") << "chair"
                                          << "approve, no claim" << 404 << "Claim not found.";
        QTest::newRow("decide paid") << "treasurer"
                                     << "approve paid" << 422 << "WC2 has already been decided.";
        // Only the exact spelling "Submitted" counts as open. WC3 differs in case alone and is
        // treated as decided, even though the chair may decide claims.
        QTest::newRow("status in another case")
            << "chair"
            << "approve upper case" << 422 << "WC3 has already been decided.";
        QTest::newRow("reject without reason")
            << "chair"
            << "reject, no reason" << 422 << "Give a reason for rejecting.";
        QTest::newRow("reject with blanks") << "chair"
                                            << "reject, blanks" << 422 << "Give a reason for rejecting.";
        // The amount is zero here as well, yet the answer is 403: the link to a member is checked
        // before the amount.
        QTest::newRow("claim without member")
            << "secretary"
            << "claim zero" << 403 << "Your account is not linked to a member.";
        QTest::newRow("claim zero") << "M001"
                                    << "claim zero" << 422 << "Enter an amount above zero.";
        // NaN compares false with every number, so a test such as "amount <= 0" would let it
        // through. It must get the same answer as zero.
        QTest::newRow("amount not a number") << "M001"
                                             << "claim NaN" << 422 << "Enter an amount above zero.";
        QTest::newRow("one cent above the limit")
            << "M001"
            << "claim above limit" << 422 << "The group pays up to KES 5,000 a claim.";
    }
    void refusals() {
        // Built once and shared by the data rows. The entries hold no state of their own; each
        // gets the repository as its argument.
        static const QHash<QString, RepoOp> ops{
            {"approve", [](auto& r) { return errorOf(r.decideWelfare(1, true, std::nullopt)); }},
            {"approve, no claim", [](auto& r) { return errorOf(r.decideWelfare(99, true, std::nullopt)); }},
            {"approve paid", [](auto& r) { return errorOf(r.decideWelfare(2, true, std::nullopt)); }},
            {"approve upper case", [](auto& r) { return errorOf(r.decideWelfare(3, true, std::nullopt)); }},
            {"reject, no reason", [](auto& r) { return errorOf(r.decideWelfare(1, false, std::nullopt)); }},
            {"reject, blanks",
             [](auto& r) { return errorOf(r.decideWelfare(1, false, QStringLiteral("  "))); }},
            {"claim zero", [](auto& r) { return errorOf(r.claimWelfare(claiming(0))); }},
            {"claim NaN",
             [](auto& r) {
                 return errorOf(r.claimWelfare(claiming(std::numeric_limits<double>::quiet_NaN())));
             }},
            {"claim above limit", [](auto& r) { return errorOf(r.claimWelfare(claiming(5000.01))); }},
        };
        // The function runs once per data row, so each refusal starts from a new group and no row
        // sees another's changes.
        GroupFixture f;
        welfareGroup(f);
        claim(f, QStringLiteral("WC1"), QStringLiteral("Submitted"));
        claim(f, QStringLiteral("WC2"), QStringLiteral("Paid"));
        claim(f, QStringLiteral("WC3"), QStringLiteral("SUBMITTED"));
        expectRefusalOfRow(f, ops);
    }

    // Approves one claim as chair and rejects another as treasurer, then reads both rows back to
    // check the columns a decision writes.
    void deciding() {
        GroupFixture f;
        welfareGroup(f);
        claim(f, QStringLiteral("WC1"), QStringLiteral("Submitted"));
        claim(f, QStringLiteral("WC2"), QStringLiteral("Submitted"));
        // The temporary repository lives until the end of the full expression, so it is still
        // there while await waits for the result.
        QVERIFY(await(welfareRepo(f).decideWelfare(1, true, std::nullopt)).ok());
        QVERIFY(await(repoFor(f, QStringLiteral("treasurer"))
                          .decideWelfare(2, false, QStringLiteral("Not covered")))
                    .ok());

        const Row approved =
            f.find(QStringLiteral("welfareClaims"), QStringLiteral("code"), QStringLiteral("WC1"));
        QCOMPARE(approved.value(QStringLiteral("status")).toString(), QStringLiteral("Approved"));
        // The decision takes no amount: approving grants the whole amount requested, so 0 becomes
        // 3,000.
        QCOMPARE(approved.value(QStringLiteral("amountApproved")).toDouble(), 3000.0);
        // Approving without a note leaves NULL, not an empty text.
        QVERIFY(approved.value(QStringLiteral("decisionNotes")).isNull());
        // The fixture's clock stands still at this moment, which is why an exact time can be
        // compared.
        QCOMPARE(approved.value(QStringLiteral("updatedAt")).toString(),
                 QStringLiteral("2025-06-15T10:00:00"));
        const Row rejected =
            f.find(QStringLiteral("welfareClaims"), QStringLiteral("code"), QStringLiteral("WC2"));
        QCOMPARE(rejected.value(QStringLiteral("status")).toString(), QStringLiteral("Rejected"));
        // A rejection leaves the approved amount at 0 and keeps the reason in decisionNotes.
        QCOMPARE(rejected.value(QStringLiteral("amountApproved")).toDouble(), 0.0);
        QCOMPARE(rejected.value(QStringLiteral("decisionNotes")).toString(), QStringLiteral("Not covered"));
    }

    void claimingWelfare_data() {
        QTest::addColumn<double>("limit");
        QTest::addColumn<double>("amount");
        QTest::addColumn<qint64>("typeId");
        QTest::addColumn<QString>("type");
        // The limit is inclusive: 5,000 passes here, while refusals() has 5,000.01 turned down.
        QTest::newRow("first type, at the limit") << 5000.0 << 5000.0 << qint64(1) << "Medical";
        QTest::newRow("second type") << 5000.0 << 10.0 << qint64(2) << "Bereavement";
        // Type ids start at 1. Ids outside the list, 0 below it and 3 above its two entries, are
        // accepted and stored as "Other" instead of being refused.
        QTest::newRow("type 0") << 5000.0 << 10.0 << qint64(0) << "Other";
        QTest::newRow("past the type list") << 5000.0 << 10.0 << qint64(3) << "Other";
        // A limit of 0 means no limit, not that nothing may be claimed, so 1,000,000 goes through.
        QTest::newRow("no limit") << 0.0 << 1e6 << qint64(1) << "Medical";
    }
    void claimingWelfare() {
        QFETCH(double, limit);
        QFETCH(double, amount);
        QFETCH(qint64, typeId);
        QFETCH(QString, type);
        GroupFixture f;
        welfareGroup(f);
        // Replaces the 5,000 set by welfareGroup(), so it has to come after that call and before
        // the claim.
        f.rules({{"welfareClaimLimit", limit}});
        // The blanks around the description are there to be trimmed; the stored text is expected
        // to be "Ward fees".
        QVERIFY(
            await(repoFor(f, QStringLiteral("M001")).claimWelfare(claiming(amount, typeId, "  Ward fees ")))
                .ok());

        const QList<Row> rows = f.rows(QStringLiteral("welfareClaims"));
        QCOMPARE(rows.size(), 1);
        const Row& row = rows.first();
        QVERIFY(row.value(QStringLiteral("code")).toString().startsWith(QStringLiteral("APP-WC-")));
        QCOMPARE(row.value(QStringLiteral("memberNumber")).toString(), QStringLiteral("M001"));
        QCOMPARE(row.value(QStringLiteral("type")).toString(), type);
        QCOMPARE(row.value(QStringLiteral("description")).toString(), QStringLiteral("Ward fees"));
        QCOMPARE(row.value(QStringLiteral("amountRequested")).toDouble(), amount);
        // A new claim starts undecided, with nothing approved, whatever amount was asked for.
        QCOMPARE(row.value(QStringLiteral("amountApproved")).toDouble(), 0.0);
        QCOMPARE(row.value(QStringLiteral("status")).toString(), QStringLiteral("Submitted"));
        QCOMPARE(row.value(QStringLiteral("submittedOn")).toString(), QStringLiteral("2025-06-15"));
    }

    // A description of blanks is trimmed to nothing but still accepted, and is stored as an empty
    // text, not as NULL.
    void emptyDescriptionIsKept() {
        GroupFixture f;
        welfareGroup(f);
        QVERIFY(await(repoFor(f, QStringLiteral("M001")).claimWelfare(claiming(100, 1, "   "))).ok());
        const QVariant description =
            f.rows(QStringLiteral("welfareClaims")).first().value(QStringLiteral("description"));
        // This check makes the difference: a NULL would also turn into an empty string in the
        // comparison below.
        QVERIFY(!description.isNull());
        QCOMPARE(description.toString(), QString());
    }

    // A plain member lists the claims and also sees the one of another member, each with the
    // member's name filled in.
    void listing() {
        GroupFixture f;
        welfareGroup(f);
        claim(f, QStringLiteral("WC1"), QStringLiteral("Submitted"));
        claim(f, QStringLiteral("WC2"), QStringLiteral("Approved"),
              {{QStringLiteral("memberNumber"), QStringLiteral("m002")},
               {QStringLiteral("amountApproved"), 3000.0},
               {QStringLiteral("decisionNotes"), QStringLiteral("Get well")}});
        claim(f, QStringLiteral("WC3"), QStringLiteral("Submitted"),
              {{QStringLiteral("memberNumber"), QVariant()}});

        const auto listed = await(repoFor(f, QStringLiteral("M001")).welfare());
        // Leaves the test on failure, before the value is dereferenced. The list below is a
        // reference into `listed`, not a copy.
        QVERIFY(listed.ok());
        const QList<WelfareClaim>& c = *listed.value;
        QCOMPARE(c.size(), 2); // a claim without a member is left out
        // Both claims carry the same date, 2025-06-02, and the one inserted later comes first.
        QCOMPARE(c[0].code, std::optional<QString>(QStringLiteral("WC2")));
        // The claim was stored with "m002", so its member is found without regard to case.
        QCOMPARE(c[0].memberName, QStringLiteral("Peter Otieno"));
        QCOMPARE(c[0].amountApproved, 3000.0);
        QCOMPARE(c[0].statusName, std::optional<QString>(QStringLiteral("Approved")));
        QCOMPARE(c[0].decisionNotes, std::optional<QString>(QStringLiteral("Get well")));
        QCOMPARE(c[0].isSubmitted, false);
        QCOMPARE(c[1].memberName, QStringLiteral("Jane Wanjiku Doe"));
        QCOMPARE(c[1].type, std::optional<QString>(QStringLiteral("Medical")));
        QCOMPARE(c[1].description, std::optional<QString>(QStringLiteral("Hospital bill")));
        QCOMPARE(c[1].amountRequested, 3000.0);
        // The stored text is a date alone; it is read as midnight of that day.
        QCOMPARE(c[1].submittedOn, std::optional<QDateTime>(QDateTime(QDate(2025, 6, 2), QTime(0, 0))));
        QCOMPARE(c[1].isSubmitted, true);
    }
};

// The guiless main needs no display. The moc file is included after it because the Q_OBJECT class
// is defined in this source file.
QTEST_GUILESS_MAIN(TestLocalWelfare)
#include "TestLocalWelfare.moc"
