/*
 * Checks what a member sees on the home tab and what its parts open, by running the real page
 * inside a HomeWorld and reading its widgets. The server tests fill a Summary, change the part
 * under test, and register it as the reply to GET /v1/me/summary before signing in, because the
 * page loads it on arrival. They then wait for MyHomeBody through memberHome(), compare its texts,
 * and click to see which sheet or route follows. The on-device test takes its figures from the
 * offline repository instead. Each test builds its own world, so nothing carries over from one to
 * the next.
 */
#include "HomeWorld.h"
#include "support/WaitLimit.h"

#include "data/util/Fmt.h"
#include "ui/blocks/HeroChip.h"
#include "ui/blocks/HeroFigure.h"
#include "ui/blocks/QuickAction.h"
#include "ui/home/DateBadge.h"
#include "ui/home/HomeHeader.h"
#include "ui/home/HomeNote.h"
#include "ui/home/MyHomeFacts.h"
#include "ui/home/TurnsCircle.h"
#include "ui/kit/Button.h"
#include "ui/kit/ElidedLabel.h"
#include "ui/kit/FitLabel.h"
#include "ui/kit/TextField.h"
#include "ui/kit/TextLabel.h"
#include "ui/sheets/AmountField.h"
#include "ui/sheets/ApplyLoanSheet.h"
#include "ui/sheets/MpesaSheet.h"
#include "ui/sheets/SheetFrame.h"
#include "ui/sheets/WelfareSheet.h"
#include "ui/tiles/ContributionTile.h"
#include "ui/tiles/LoanTile.h"
#include "ui/views/AppCard.h"
#include "ui/views/SectionHeader.h"

#include <QtTest>

using namespace vorimo;
using namespace vorimo::test;

namespace {

// Compared word for word by the on-device test; theServerMemberFlag checks just whether a note is
// there at all.
const QString kDeviceNote = QStringLiteral(
    "You are signed in to the chama on this device: apply for loans and claim welfare here. M-Pesa payments "
    "need the Vorimo server - or pay the treasurer.");

// The labels in the order the page gives its actions. An accessible name keeps the label's line
// break, so expected lists spell "Apply for\na loan", while the tap() calls in these tests write
// the same label with a space.
QStringList actionLabels(const MyHomeBody& body) {
    QStringList out;
    for (const QuickAction* action : body.quickActions())
        out << action->accessibleName();
    return out;
}

// Searches the whole widget tree under the body, so a header nested in another container counts
// too.
QStringList sectionTitles(const QWidget& body) {
    QStringList out;
    for (const SectionHeader* header : body.findChildren<SectionHeader*>())
        out << header->titleLabel()->text();
    return out;
}

// Gives the first header with exactly this title, or null when the page has no such section.
// Callers check that the section exists before they use its button.
SectionHeader* section(const QWidget& body, const QString& title) {
    for (SectionHeader* header : body.findChildren<SectionHeader*>())
        if (header->titleLabel()->text() == title)
            return header;
    return nullptr;
}

// The tables write a loan as a row [id, open, metMinimum, minimumOutstanding], in the order of
// these parameters. The balance and status follow from `open`, but the two minimum values are
// independent, so a row can describe a closed loan that still has an amount outstanding. The code
// comes from the id: 8 gives "L8", which theLoans looks for.
Json myHomeLoanJson(qint64 id, bool open, bool metMinimum, double minimumOutstanding) {
    return Json::object({{"id", id},
                         {"code", "L" + std::to_string(id)},
                         {"amount", 10000},
                         {"interestRate", 0.07},
                         {"balance", open ? 6000 : 0},
                         {"minimumDue", 2000},
                         {"minimumOutstanding", minimumOutstanding},
                         {"metMinimum", metMinimum},
                         {"isOpen", open},
                         {"dueDate", "2025-07-10"},
                         {"status", Json::object({{"name", open ? "Active" : "Fully Paid"}})}});
}

// `day` is added to 10 so that the date has two digits without padding: 0 gives 2025-05-10 and 4
// gives 2025-05-14. It must stay within 0 to 21 to remain a date in May. The month name is
// independent of that date.
Json paid(const std::string& month, int day) {
    return Json::object({{"amount", 1000},
                         {"month", month},
                         {"paidOn", "2025-05-" + std::to_string(10 + day)},
                         {"code", "C" + std::to_string(day)}});
}

// A saving still waiting to be paid. A null month leaves the key out of the object altogether,
// which is how the unpaid sentence is tested with a saving that has no month.
Json pending(const Json& month) {
    Json out = Json::object({{"amount", 1000}, {"status", Json::object({{"isPending", true}})}});
    if (!month.is_null())
        out["month"] = month;
    return out;
}

// A complete, valid reply that a test adjusts before it signs in. Several expected texts are tied
// to these defaults: loanLimit 25000 appears as "KES 25,000", chamaReceived 1500 as "KES 1,500
// received so far", and monthlyContribution 1000 as the suggested M-Pesa amount. Changing a
// default means changing those texts too.
struct Summary {
    Json member = Json::object({{"id", 5},
                                {"fullName", "Wanjiku Mwangi"},
                                {"memberNumber", "M005"},
                                {"phone", "0712345678"},
                                {"totalSaved", 42000.5},
                                {"loanBalance", 6000},
                                {"netPosition", 36000.5},
                                {"chamaReceived", 1500},
                                {"loanLimit", 25000}});
    Json contributions = Json::array();
    Json loans = Json::array();
    Json rotation = Json::object({{"cycle", 2}, {"myTurns", 1}, {"isOwed", false}});
    // Null stands for no meeting planned, and the page then leaves out the whole "Next meeting"
    // section.
    Json nextMeeting = nullptr;
    Json rules = Json::object({{"monthlyContribution", 1000}, {"contributionDueDay", 25}});

    // Builds a new object from the fields as they are now. signInMember calls it once, so a change
    // made to the Summary after that does not reach the server's reply.
    Json json() const {
        Json out = Json::object({{"member", member},
                                 {"contributions", contributions},
                                 {"loans", loans},
                                 {"rotation", rotation},
                                 {"nextMeeting", nextMeeting},
                                 {"rules", rules}});
        return out;
    }
};

// A member of the server group "Umoja" (or a signed-in user who is no member) with this summary.
bool signInMember(HomeWorld& w, const Summary& summary, bool isMember = true) {
    // The reply has to be in place first: signing in leads straight to the home tab, and its page
    // asks for the summary there.
    w.server().on("GET", "/v1/me/summary", FakeReply::success(summary.json()));
    // No officer standing and no permissions, so the home tab builds the member's page and not the
    // dashboard.
    Json me = serverMe(false, {}, QStringLiteral("Umoja"), QStringLiteral("Wanjiku Mwangi"));
    me["isMember"] = isMember;
    // True means that the home tab is up, not that the summary has arrived. That is why the tests
    // go on to call memberHome(), which waits for the body.
    return w.signInServer(me, QStringLiteral("wanjiku@umoja.chama"));
}

} // namespace

class TestMyHomeScreen final : public QObject {
    Q_OBJECT

private slots:
    // A member signed in on the device: the summary as the offline repository computes it, the
    // device note, three quick actions without M-Pesa and an unpaid card that does nothing.
    void aMemberOnTheDevice() {
        // The contribution is added by the setUp hook, before sign-in, so both the page and the
        // repository used for the expected values read the same stored data.
        HomeWorld w({Brightness::Light, QSize(420, 860),
                     [](GroupFixture& g) { g.contribution(QStringLiteral("M001"), 6, 10000); }});
        QVERIFY(w.signInLocal(QStringLiteral("M001")));
        MyHomeBody* body = w.memberHome();
        QVERIFY(body);
        // A second repository over the same store works out the expected summary, so the figures
        // below follow the fixture instead of being written out here.
        const MySummary expected = w.computed(QStringLiteral("M001"), &LocalChamaRepository::mySummary);
        const Member& member = expected.profile.member;
        // The greeting depends on the time of day, and the world's clock stands at 10:00, so it is
        // "Good morning" whenever the test runs.
        QCOMPARE(body->header()->titleLabel()->text(), QStringLiteral("Good morning, M001"));
        QCOMPARE(body->header()->subtitleLabel()->text(),
                 w.container().read(meProvider)->chama.name.value_or(QString()) +
                     QStringLiteral(" \u00B7 M001"));
        QCOMPARE(body->header()->figure()->valueLabel()->text(), Fmt::money(member.totalSaved));
        QCOMPARE(body->header()->figure()->noteLabel()->text(),
                 QStringLiteral("Net position ") + Fmt::money(member.netPosition));
        // The chip uses the compact form of money and the large figure above it the full form,
        // hence the two different formatters.
        QCOMPARE(body->header()->chips()[0]->valueLabel()->text(), Fmt::moneyCompact(member.loanBalance));
        QVERIFY(body->deviceNote());
        QCOMPARE(body->deviceNote()->textLabel()->text(), kDeviceNote);
        QCOMPARE(actionLabels(*body),
                 (QStringList{"Apply for\na loan", "Welfare\nclaim", "Minutes &\nreports"}));
        HomeNote* unpaid = body->unpaidCard();
        QVERIFY(unpaid);
        // Just the end of the sentence is compared, since the months in front of it depend on what
        // the busy group has unpaid.
        QVERIFY(
            unpaid->textLabel()->text().endsWith(QStringLiteral(" savings not yet paid - due on the 25th.")));
        QVERIFY(!unpaid->isTappable());
        QVERIFY(!unpaid->chevron());
        // The click is sent even though the card says it is not tappable, to prove that nothing
        // opens. There is no event to wait for when nothing should happen, so the test lets the
        // interface settle and then looks for overlays.
        QTest::mouseClick(unpaid->card(), Qt::LeftButton);
        ScreenHarness::settle(5);
        QVERIFY(w.h().overlays().isEmpty());
        QCOMPARE(body->loanTiles().size(), MyHomeFacts::openLoans(expected).size());
    }

    // One flag, a member signed in on the server, decides the M-Pesa action, the device note and
    // whether the unpaid card taps.
    void theServerMemberFlag_data() {
        QTest::addColumn<bool>("isMember");
        QTest::newRow("a member on the server") << true;
        QTest::newRow("a user who is no member") << false;
    }
    // Both rows sign in on the server with the same data; isMember alone differs. So a signed-in
    // user who is no member gets the device note and three actions, as on the device, and a member
    // gets four actions and no note.
    void theServerMemberFlag() {
        QFETCH(bool, isMember);
        Summary s;
        // One pending saving makes the unpaid card appear in both rows; without it there would be
        // no card to click.
        s.contributions = Json::array({pending("June")});
        HomeWorld w;
        QVERIFY(signInMember(w, s, isMember));
        MyHomeBody* body = w.memberHome();
        QVERIFY(body);
        QCOMPARE(body->deviceNote() != nullptr, !isMember);
        QCOMPARE(actionLabels(*body).contains(QStringLiteral("Pay with\nM-Pesa")), isMember);
        QCOMPARE(body->quickActions().size(), isMember ? 4 : 3);
        HomeNote* unpaid = body->unpaidCard();
        QVERIFY(unpaid);
        QCOMPARE(unpaid->isTappable(), isMember);
        QTest::mouseClick(unpaid->card(), Qt::LeftButton);
        if (!isMember) {
            ScreenHarness::settle(5);
            QVERIFY(w.h().overlays().isEmpty());
            return;
        }
        // The card asks for the monthly savings from the member's own phone.
        auto* sheet = w.sheet<MpesaSheet>();
        QVERIFY(sheet);
        QCOMPARE(sheet->phoneField()->text(), QStringLiteral("0712345678"));
        QCOMPARE(sheet->purpose(), PaymentPurpose::contribution());
        QCOMPARE(sheet->amountField()->text(), QStringLiteral("1000"));
        QCOMPARE(sheet->frame()->title(), QStringLiteral("Pay with M-Pesa"));
    }

    // The icons are those every other screen draws for the same things: the phone for paying
    // by M-Pesa (as the dashboard's M-Pesa request and the loan's "Repay with M-Pesa"), and the
    // account balance for what is owed on loans (as the member record's "Owes").
    void theIconsAreTheOthersScreens() {
        Summary s;
        HomeWorld w;
        QVERIFY(signInMember(w, s, true));
        MyHomeBody* body = w.memberHome();
        QVERIFY(body);
        const QuickAction* pay = nullptr;
        // The action is found by its name and not its position, so a change of order leaves this
        // test alone. If the name itself changes, `pay` stays null and the check below stops the
        // test.
        for (const QuickAction* action : body->quickActions())
            if (action->accessibleName() == QStringLiteral("Pay with\nM-Pesa"))
                pay = action;
        QVERIFY(pay);
        QCOMPARE(pay->icon(), Icon::named("phone_android"));
        HeroChip* balance = body->header()->chips()[0];
        // The label is checked first to make sure that the chip at index 0 is the loan balance
        // before its icon is judged.
        QCOMPARE(balance->labelLabel()->text(), QStringLiteral("Loan balance"));
        QCOMPARE(balance->icon(), Icon::named("account_balance"));
    }

    // The M-Pesa action looks at the first open loan alone.
    void theMpesaChoice_data() {
        // `loans` holds rows for myHomeLoanJson, and `repayment` says which purpose the sheet
        // should open with. In "first met, second short" loan 1 is open and has met its minimum,
        // so the sheet offers the 1000 of monthly savings and ignores the 900 short on loan 2. In
        // "a closed loan first" loan 1 is passed over in spite of its 300, and loan 2 gives a
        // repayment of 900.
        QTest::addColumn<QByteArray>("loans");
        QTest::addColumn<bool>("rules");
        QTest::addColumn<bool>("repayment");
        QTest::addColumn<QString>("amount");
        QTest::newRow("no loan") << QByteArray("[]") << true << false << "1000";
        QTest::newRow("first loan short")
            << QByteArray("[[1, true, false, 700], [2, true, true, 0]]") << true << true << "700";
        QTest::newRow("first met, second short")
            << QByteArray("[[1, true, true, 0], [2, true, false, 900]]") << true << false << "1000";
        QTest::newRow("a closed loan first, the open one short")
            << QByteArray("[[1, false, false, 300], [2, true, false, 900]]") << true << true << "900";
        // Without rules there is no monthly amount to suggest, so the field starts empty. A loan
        // that is short brings its own amount, so the next row still expects 450.
        QTest::newRow("no rules") << QByteArray("[]") << false << false << "";
        QTest::newRow("no rules, a loan short")
            << QByteArray("[[1, true, false, 450]]") << false << true << "450";
    }
    void theMpesaChoice() {
        QFETCH(QByteArray, loans);
        QFETCH(bool, rules);
        QFETCH(bool, repayment);
        QFETCH(QString, amount);
        Summary s;
        for (const Json& row : Json::parse(loans.toStdString()))
            s.loans.push_back(myHomeLoanJson(row[0], row[1], row[2], row[3]));
        // The key stays in the reply with a null value, which the page must treat as a group
        // without rules.
        if (!rules)
            s.rules = nullptr;
        HomeWorld w;
        QVERIFY(signInMember(w, s));
        QVERIFY(w.memberHome());
        QVERIFY(w.h().tap(QStringLiteral("Pay with M-Pesa")));
        auto* sheet = w.sheet<MpesaSheet>();
        QVERIFY(sheet);
        QCOMPARE(sheet->purpose(), repayment ? PaymentPurpose::repayment() : PaymentPurpose::contribution());
        QCOMPARE(sheet->amountField()->text(), amount);
        QCOMPARE(sheet->phoneField()->text(), QStringLiteral("0712345678"));
        // Always the signed-in member's own payment, never a request to another member.
        QCOMPARE(sheet->frame()->title(), QStringLiteral("Pay with M-Pesa"));
    }

    // The unpaid sentence: the months that have one, the due day as an ordinal with the rules.
    void theUnpaidSentence_data() {
        // Each row gives the months of the pending savings, the due day (-1 for no rules) and the
        // sentence expected. An empty sentence means that no card is shown.
        QTest::addColumn<QByteArray>("months");
        QTest::addColumn<int>("dueDay");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("two months") << QByteArray(R"(["May", "June"])") << 25
                                    << "May, June savings not yet paid - due on the 25th.";
        // Two savings are pending but neither names a month, so nothing comes before " savings"
        // and the leading space remains. The card is still expected, because the savings are
        // unpaid all the same.
        QTest::newRow("none with a month")
            << QByteArray("[null, null]") << 25 << " savings not yet paid - due on the 25th.";
        QTest::newRow("one without a month")
            << QByteArray(R"([null, "June"])") << 5 << "June savings not yet paid - due on the 5th.";
        QTest::newRow("day 1") << QByteArray(R"(["June"])") << 1
                               << "June savings not yet paid - due on the 1st.";
        QTest::newRow("day 2") << QByteArray(R"(["June"])") << 2
                               << "June savings not yet paid - due on the 2nd.";
        QTest::newRow("day 3") << QByteArray(R"(["June"])") << 3
                               << "June savings not yet paid - due on the 3rd.";
        // 11 ends in 1 but takes "th", unlike 1 and 31, so the suffix cannot be chosen from the
        // last digit alone.
        QTest::newRow("day 11") << QByteArray(R"(["June"])") << 11
                                << "June savings not yet paid - due on the 11th.";
        QTest::newRow("day 22") << QByteArray(R"(["June"])") << 22
                                << "June savings not yet paid - due on the 22nd.";
        QTest::newRow("day 31") << QByteArray(R"(["June"])") << 31
                                << "June savings not yet paid - due on the 31st.";
        QTest::newRow("no rules") << QByteArray(R"(["June"])") << -1 << "June savings not yet paid.";
        QTest::newRow("nothing pending") << QByteArray("[]") << 25 << "";
    }
    void theUnpaidSentence() {
        QFETCH(QByteArray, months);
        QFETCH(int, dueDay);
        QFETCH(QString, sentence);
        Summary s;
        // A paid saving beside the pending ones: April must stay out of the sentence, and it
        // supplies the single tile counted at the end.
        s.contributions.push_back(paid("April", 1));
        for (const Json& month : Json::parse(months.toStdString()))
            s.contributions.push_back(pending(month));
        if (dueDay < 0)
            s.rules = nullptr;
        else
            s.rules["contributionDueDay"] = dueDay;
        HomeWorld w;
        QVERIFY(signInMember(w, s));
        MyHomeBody* body = w.memberHome();
        QVERIFY(body);
        QCOMPARE(body->unpaidCard() != nullptr, !sentence.isEmpty());
        if (body->unpaidCard())
            QCOMPARE(body->unpaidCard()->textLabel()->text(), sentence);
        // Only the paid saving is listed under "My savings".
        QCOMPARE(body->findChildren<ContributionTile*>().size(), 1);
    }

    // The wording is singular for exactly one turn, so 0 and 2 both read "turns". The rows "0" and
    // "owed" have the same number of turns, which shows that isOwed alone picks the "still coming"
    // line.
    void theTurns_data() {
        QTest::addColumn<int>("turns");
        QTest::addColumn<bool>("owed");
        QTest::addColumn<QString>("line");
        QTest::newRow("0") << 0 << false << "You have had your turns this cycle - KES 1,500 received so far.";
        QTest::newRow("1") << 1 << false << "You have had your turn this cycle - KES 1,500 received so far.";
        QTest::newRow("2") << 2 << false << "You have had your turns this cycle - KES 1,500 received so far.";
        QTest::newRow("owed") << 0 << true << "Your turn is still coming this cycle.";
    }
    void theTurns() {
        QFETCH(int, turns);
        QFETCH(bool, owed);
        QFETCH(QString, line);
        Summary s;
        // Cycle 3 differs from the default 2 in Summary, so finding "Cycle 3" proves that the text
        // comes from this reply.
        s.rotation = Json::object({{"cycle", 3}, {"myTurns", turns}, {"isOwed", owed}});
        HomeWorld w;
        QVERIFY(signInMember(w, s));
        MyHomeBody* body = w.memberHome();
        QVERIFY(body);
        auto* circle = body->findChild<TurnsCircle*>();
        QVERIFY(circle);
        QCOMPARE(circle->turns(), turns);
        QCOMPARE(circle->isOwed(), owed);
        QCOMPARE(circle->size(), QSize(64, 64));
        QVERIFY(w.h().find(QStringLiteral("Cycle 3")));
        QVERIFY(w.h().find(line));
    }

    // Loans: none, closed only, open ones (each opening its detail above the shell).
    void theLoans_data() {
        // `history` is true as soon as there is any loan, closed ones included, and the section
        // then has its button. `tiles` counts the open loans alone, so "closed only" expects the
        // button together with the card that says no loan is running.
        QTest::addColumn<QByteArray>("loans");
        QTest::addColumn<bool>("history");
        QTest::addColumn<int>("tiles");
        QTest::newRow("none") << QByteArray("[]") << false << 0;
        QTest::newRow("closed only") << QByteArray("[[3, false, true, 0]]") << true << 0;
        QTest::newRow("one open, one closed")
            << QByteArray("[[3, false, true, 0], [8, true, false, 400]]") << true << 1;
        QTest::newRow("two open") << QByteArray("[[8, true, false, 400], [9, true, true, 0]]") << true << 2;
    }
    void theLoans() {
        QFETCH(QByteArray, loans);
        QFETCH(bool, history);
        QFETCH(int, tiles);
        Summary s;
        for (const Json& row : Json::parse(loans.toStdString()))
            s.loans.push_back(myHomeLoanJson(row[0], row[1], row[2], row[3]));
        HomeWorld w;
        QVERIFY(signInMember(w, s));
        MyHomeBody* body = w.memberHome();
        QVERIFY(body);
        SectionHeader* header = section(*body, QStringLiteral("My loans"));
        QVERIFY(header);
        QCOMPARE(header->actionButton() != nullptr, history);
        QCOMPARE(body->loanTiles().size(), tiles);
        QCOMPARE(body->noLoanCard() != nullptr, tiles == 0);
        if (tiles == 0) {
            QCOMPARE(body->noLoanCard()->textLabel()->text(),
                     QStringLiteral("No loan running. You can borrow up to KES 25,000."));
            return;
        }
        // The member's own loans show the code, not the member.
        QVERIFY(body->loanTiles().first()->card()->accessibleName().startsWith(QStringLiteral("L8")));
        // Loan 8 is the first open loan in both rows that reach this point. In "one open, one
        // closed" the closed loan 3 comes before it in the reply but gets no tile.
        QTest::mouseClick(body->loanTiles().first()->card(), Qt::LeftButton);
        QVERIFY(w.isAt(QStringLiteral("/loan/8")));
        w.router->pop();
        QVERIFY(w.isAt(QStringLiteral("/home")));
        // Relies on "My loans" being the first section header on the page. A section with a header
        // placed above it would take this click and lead elsewhere, or have no button to click.
        QTest::mouseClick(w.memberHome()->findChildren<SectionHeader*>().first()->actionButton(),
                          Qt::LeftButton);
        QVERIFY(w.isAt(QStringLiteral("/money?tab=loans")));
    }

    // Without a limit the group sets none: "No limit", and the application sheet gets none; a
    // limit of 0 is still KES 0.
    void theLoanLimit_data() {
        // The chip shortens the amount and the card does not: 250000 is "KES 250K" in one and "KES
        // 250,000" in the other. Zero must not be taken for a missing limit.
        QTest::addColumn<QByteArray>("limit");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("supporting");
        QTest::newRow("absent") << QByteArray("null") << "No limit"
                                << "No loan running. The group sets no limit on what you can borrow."
                                << "";
        QTest::newRow("zero") << QByteArray("0") << "KES 0"
                              << "No loan running. You can borrow up to KES 0."
                              << "You can borrow up to KES 0";
        QTest::newRow("compact") << QByteArray("250000") << "KES 250K"
                                 << "No loan running. You can borrow up to KES 250,000."
                                 << "You can borrow up to KES 250,000";
    }
    void theLoanLimit() {
        QFETCH(QByteArray, limit);
        QFETCH(QString, chip);
        QFETCH(QString, card);
        QFETCH(QString, supporting);
        Summary s;
        s.member["loanLimit"] = Json::parse(limit.toStdString());
        HomeWorld w;
        QVERIFY(signInMember(w, s));
        MyHomeBody* body = w.memberHome();
        QVERIFY(body);
        HeroChip* borrow = body->header()->chips()[1];
        QCOMPARE(borrow->labelLabel()->text(), QStringLiteral("You can borrow"));
        QCOMPARE(borrow->valueLabel()->text(), chip);
        QVERIFY(!borrow->isInteractive());
        QCOMPARE(body->noLoanCard()->textLabel()->text(), card);
        QVERIFY(w.h().tap(QStringLiteral("Apply for a loan")));
        auto* sheet = w.sheet<ApplyLoanSheet>();
        QVERIFY(sheet);
        // An empty expectation needs an exact comparison, because startsWith("") is true for any
        // text. With a limit just the beginning is compared, which leaves room for the sheet to
        // add more after it.
        if (supporting.isEmpty())
            QCOMPARE(sheet->amountField()->supportingText(), QString());
        else
            QVERIFY2(sheet->amountField()->supportingText().startsWith(supporting),
                     qPrintable(sheet->amountField()->supportingText()));
    }

    // The next meeting: the badge and the line, with and without a date and a venue. A meeting
    // without a date shows "--", not a made-up day.
    void theNextMeeting_data() {
        // Days are counted from the world's date, 15 June 2025. For 1 July that is 15 days to the
        // end of June plus 1, so 16. For 31 December it is 15 + 31 + 31 + 30 + 31 + 30 + 31 = 199.
        QTest::addColumn<QByteArray>("meeting");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("line");
        QTest::newRow("date and venue")
            << QByteArray(R"({"id": 4, "title": "July meeting", "date": "2025-07-01T14:00:00",
                                                          "venue": "Church hall"})")
            << "JUL"
            << "1"
            << "In 16 days \u00B7 Church hall";
        QTest::newRow("date only") << QByteArray(R"({"id": 4, "title": "AGM", "date": "2025-12-31"})")
                                   << "DEC"
                                   << "31"
                                   << "In 199 days";
        // With no date there is no day count, so the line is the venue by itself without the
        // separating dot.
        QTest::newRow("venue only") << QByteArray(R"({"id": 4, "title": "Special", "venue": "Hall"})") << "--"
                                    << ""
                                    << "Hall";
        QTest::newRow("neither") << QByteArray(R"({"id": 4, "title": "Special"})") << "--"
                                 << ""
                                 << "";
        // An empty month marks the row without a meeting; a meeting without a date expects "--"
        // instead.
        QTest::newRow("no meeting") << QByteArray("null") << ""
                                    << ""
                                    << "";
    }
    void theNextMeeting() {
        QFETCH(QByteArray, meeting);
        QFETCH(QString, month);
        QFETCH(QString, day);
        QFETCH(QString, line);
        Summary s;
        s.nextMeeting = Json::parse(meeting.toStdString());
        HomeWorld w;
        QVERIFY(signInMember(w, s));
        MyHomeBody* body = w.memberHome();
        QVERIFY(body);
        auto* badge = body->findChild<DateBadge*>();
        QCOMPARE(sectionTitles(*body).contains(QStringLiteral("Next meeting")), !month.isEmpty());
        if (month.isEmpty()) {
            QVERIFY(!badge);
            return;
        }
        QVERIFY(badge);
        QCOMPARE(badge->shownMonth(), month);
        QCOMPARE(badge->shownDay(), day);
        // The card is reached as the badge's grandparent. Another container between them would
        // make the cast null and stop the test at the next check.
        auto* card = qobject_cast<AppCard*>(badge->parentWidget()->parentWidget());
        QVERIFY(card);
        QStringList texts;
        for (const TextLabel* label : card->findChildren<TextLabel*>())
            texts << label->text();
        // The line must be the last label in the card. In the "neither" row it is expected to be
        // there with empty text, not left out, or the last label would be another one.
        QCOMPARE(texts.last(), line);
        QTest::mouseClick(card, Qt::LeftButton);
        QVERIFY(w.isAt(QStringLiteral("/group?tab=meetings")));
    }

    // The first four paid savings, in the profile's order; none paid, no section.
    void thePaidSavings_data() {
        QTest::addColumn<int>("paidCount");
        QTest::addColumn<int>("shown");
        QTest::newRow("five") << 5 << 4;
        QTest::newRow("three") << 3 << 3;
        QTest::newRow("only pending") << 0 << 0;
    }
    void thePaidSavings() {
        QFETCH(int, paidCount);
        QFETCH(int, shown);
        Summary s;
        const std::vector<std::string> months{"January", "February", "March", "April", "May"};
        // The pending saving comes first in the reply to show that it neither gets a tile nor uses
        // up one of the four places.
        s.contributions.push_back(pending("June"));
        // `months` has five names, so paidCount may not go above 5. With five paid, January to
        // April are shown and May is dropped.
        for (int i = 0; i < paidCount; ++i)
            s.contributions.push_back(paid(months[static_cast<size_t>(i)], i));
        HomeWorld w;
        QVERIFY(signInMember(w, s));
        MyHomeBody* body = w.memberHome();
        QVERIFY(body);
        const QList<ContributionTile*> tiles = body->findChildren<ContributionTile*>();
        QCOMPARE(tiles.size(), shown);
        // The paid dates rise with the index, so a page that sorted the newest first would turn
        // the titles round and fail here.
        for (int i = 0; i < shown; ++i)
            QCOMPARE(tiles[i]->title(), QString::fromStdString(months[static_cast<size_t>(i)]));
        // This check also protects the click below, since section() gives null when the title is
        // missing.
        QCOMPARE(sectionTitles(*body).contains(QStringLiteral("My savings")), shown > 0);
        if (shown > 0) {
            QTest::mouseClick(section(*body, QStringLiteral("My savings"))->actionButton(), Qt::LeftButton);
            QVERIFY(w.isAt(QStringLiteral("/money?tab=savings")));
        }
    }

    // The header and what its parts open.
    void theHeaderAndActions() {
        Summary s;
        HomeWorld w;
        QVERIFY(signInMember(w, s));
        MyHomeBody* body = w.memberHome();
        QVERIFY(body);
        // Of "Wanjiku Mwangi" the greeting uses the first name alone.
        QCOMPARE(body->header()->titleLabel()->text(), QStringLiteral("Good morning, Wanjiku"));
        QCOMPARE(body->header()->subtitleLabel()->text(), QStringLiteral("Umoja \u00B7 M005"));
        // Cents appear when there are some: 42000.5 becomes "KES 42,000.50", while the whole 6000
        // in the chip below stays "KES 6,000".
        QCOMPARE(body->header()->figure()->valueLabel()->text(), QStringLiteral("KES 42,000.50"));
        QCOMPARE(body->header()->figure()->noteLabel()->text(), QStringLiteral("Net position KES 36,000.50"));
        QCOMPARE(body->header()->chips()[0]->valueLabel()->text(), QStringLiteral("KES 6,000"));
        QVERIFY(!body->header()->demoPill());
        QCOMPARE(actionLabels(*body), (QStringList{"Pay with\nM-Pesa", "Apply for\na loan", "Welfare\nclaim",
                                                   "Minutes &\nreports"}));
        QVERIFY(w.h().tap(QStringLiteral("Welfare claim")));
        QVERIFY(w.sheet<WelfareSheet>());
        w.h().pressEscape();
        // The sheet lies over the page, so it has to be gone before the next action is tapped.
        QVERIFY(waitUntil([&w] { return w.h().overlays().isEmpty(); }));
        QVERIFY(w.h().tap(QStringLiteral("Minutes & reports")));
        QVERIFY(w.isAt(QStringLiteral("/group?tab=documents")));
        // The tap above left the home tab, so the test goes back and asks for memberHome() again,
        // which waits for the page, instead of using `body` from before.
        w.router->go(QStringLiteral("/home"));
        QTest::mouseClick(w.memberHome()->header()->chips()[0], Qt::LeftButton);
        QVERIFY(w.isAt(QStringLiteral("/money?tab=loans")));
    }

    // A group without a name and a member without a number.
    void theSubLineWithoutNameOrNumber() {
        Summary s;
        // The number is removed from the member, and the nullopt below removes the group's name.
        // signInMember is not used here because it names the group "Umoja". With both parts
        // missing the line is "Your chama" alone, without a separating dot.
        s.member.erase("memberNumber");
        HomeWorld w;
        w.server().on("GET", "/v1/me/summary", FakeReply::success(s.json()));
        QVERIFY(w.signInServer(serverMe(false, {}, std::nullopt, QStringLiteral("Wanjiku")),
                               QStringLiteral("wanjiku@umoja.chama")));
        MyHomeBody* body = w.memberHome();
        QVERIFY(body);
        QCOMPARE(body->header()->subtitleLabel()->text(), QStringLiteral("Your chama"));
    }

    // A failed load: the error view with a retry that loads again.
    void aFailedLoad() {
        HomeWorld w;
        w.server().on("GET", "/v1/me/summary", FakeReply::failure(QStringLiteral("No member is linked")));
        QVERIFY(w.signInServer(serverMe(false, {}, QStringLiteral("Umoja")),
                               QStringLiteral("wanjiku@umoja.chama")));
        // Takes the screen itself from home(). The world's memberHome() waits for a body, and a
        // failed load has none to give.
        MyHomeScreen* page = w.home()->memberHome();
        QVERIFY(page);
        QVERIFY(waitUntil([page] { return page->view()->showing() == AsyncViewBase::Showing::Error; }));
        QVERIFY(w.h().find(QStringLiteral("No member is linked")));
        // The good reply is registered before the tap, because the retry asks the server again
        // straight away. The body that memberHome() then finds can come from that second load
        // alone.
        w.server().on("GET", "/v1/me/summary", FakeReply::success(Summary().json()));
        QVERIFY(w.h().tap(QStringLiteral("Try again")));
        QVERIFY(w.memberHome());
    }
};

// Supplies main() with a QApplication, which the widgets need. The .moc include after it is
// required because the Q_OBJECT class is declared in a .cpp and not in a header.
QTEST_MAIN(TestMyHomeScreen)
#include "TestMyHomeScreen.moc"
