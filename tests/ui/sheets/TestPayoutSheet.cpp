/*
 * Takes the payout sheet from opening to the stored or sent payout: new, planned and edited
 * payouts, the service fee, the question asked when it is not a member's turn, and the pick lists
 * behind the member field. Tests on the device's group seed it through a GroupFixture and read the
 * payouts rows back. Tests against the server sign in with signInForPayouts and inspect the
 * recorded requests. The sheet takes its members and the rules' fee from lookupsProvider, so the
 * lists are loaded before it opens, except where late lists are the point. Each test builds its
 * own SheetWorld.
 */
#include "SheetWorld.h"

#include "data/repository/ChamaRepository.h"
#include "session/providers/RepositoryProvider.h"
#include "session/reporting/ErrorReporter.h"
#include "support/WaitLimit.h"
#include "support/session/SessionFixture.h"
#include "support/ui/ChooseByKeys.h"
#include "ui/kit/SelectField.h"
#include "ui/kit/TextField.h"
#include "ui/sheets/AmountField.h"
#include "ui/sheets/ConfirmDialog.h"
#include "ui/sheets/DateField.h"
#include "ui/sheets/PayoutSheet.h"
#include "ui/sheets/SaveButton.h"
#include "ui/sheets/SheetFrame.h"

#include "support/ui/Gate.h"
#include "support/ui/TypeInto.h"
#include <QComboBox>
#include <QCoroSignal>
#include <QLineEdit>
#include <QtTest>

using namespace vorimo;
using namespace vorimo::test;

namespace {

// The refusal as the repository words it for the group of janeHadHerTurn. The dialog shows it with
// a question added, the toast after Cancel shows it alone, so both are built from this text.
const QString kRotation =
    QStringLiteral("Jane Wanjiku Doe has already had more turns than others. Still owed a "
                   "turn: Peter Otieno, Amina Yusuf.");

// Reads the payout through the repository, the way the app would get it, and searches the paid
// list and then the planned one, so one helper serves both edit modes. Needs a signed-in world.
Payout payoutCoded(SheetWorld& w, const QString& code) {
    std::shared_ptr<ChamaRepository> repository = w.container().read(repositoryProvider);
    const Outcome<ChamaPage> page = await(repository->chama());
    for (const QList<Payout>* list : {&page.value->payouts, &page.value->scheduled})
        for (const Payout& payout : *list)
            if (payout.code == code)
                return payout;
    // An unknown code gives a default Payout and no failure here; it shows up in the caller's
    // checks of the sheet.
    return {};
}

// A paid payout already went to Jane (M001); Peter and Amina are still owed a turn.
SheetWorldOptions janeHadHerTurn() {
    // One paid turn against none for the others is enough to make a second payout to Jane out of
    // turn.
    return SheetWorldOptions::with([](GroupFixture& g) { g.payout(QStringLiteral("M001"), 5000); });
}

// Signs in on the fake server as an officer of a group the device does not keep; its pick lists
// hold Jane (id 7) and a fee of 300.
bool signInForPayouts(SheetWorld& w) {
    // The reply for the pick lists is registered before signing in, so it is ready whenever they
    // are first asked for.
    FakeApiServer& server = w.h().server();
    server.on(
        "GET", QStringLiteral("/v1/settings/lookups"),
        FakeReply::success(Json::object(
            {{"members", Json::array({Json::object({{"id", 7}, {"name", "Jane"}, {"memberNumber", "M7"}})})},
             {"rules", Json::object({{"serviceFee", 300}})}})));
    if (!w.signInOnServer())
        return false;
    // Waits for the lists, so that a sheet opened next has its member and its fee of 300 from the
    // start. Returns false if they fail to load.
    return await(w.container().future(lookupsProvider)).ok();
}

// The question comes up only after the save was refused, so the top overlay is still the sheet for
// a while. Waits until its content is a ConfirmDialog and returns null if that never happens in
// time. Some overlay must be open when this is called.
ConfirmDialog* dialogOn(SheetWorld& w) {
    if (!waitUntil([&w] { return qobject_cast<ConfirmDialog*>(w.h().topOverlay()->content()); }))
        return nullptr;
    return qobject_cast<ConfirmDialog*>(w.h().topOverlay()->content());
}

// Fills a payout to Jane of 4,000 and presses the button.
void payJane(SheetWorld& w, PayoutSheet* sheet) {
    // Row 0 is Jane, the first member of the list. The comma in the amount is on purpose:
    // notTheirTurn checks that "4,000" is still there, as typed, after Cancel.
    auto* combo = sheet->memberField()->comboBox();
    combo->setFocus();
    QVERIFY(test::chooseRowByKeys(combo, 0));
    typeInto(sheet->amountField()->field()->editor(), QStringLiteral("4,000"), Typing::AfterClearing);
    QVERIFY(w.h().tap(QStringLiteral("Record payout")));
}

// Counts stored rows and not toasts. With janeHadHerTurn the count for M001 starts at 1, so 1
// means nothing was added and 2 means the payout was saved.
int payoutsOf(SheetWorld& w, const QString& memberNumber) {
    int n = 0;
    for (const Row& row : w.group.rows(QStringLiteral("payouts")))
        n += row.value(QStringLiteral("memberNumber")).toString() == memberNumber ? 1 : 0;
    return n;
}

} // namespace

// Has no fields: all state lives in the world a test builds, so tests and rows can run in any
// order.
class TestPayoutSheet final : public QObject {
    Q_OBJECT

private slots:
    // Each mode by its texts, the days its date offers, its toast and what lands in the store.
    void modes_data() {
        // Decides three things in the test: what the fixture seeds, whether a payout is handed to
        // the sheet, and whether the sheet opens for planning.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("dateLabel");
        // The last day the picker may offer. A paid date ends at 10 March 2026, the same day a new
        // payout gets when no date is picked; a planned one may lie ahead, up to the end of 2028.
        QTest::addColumn<QDate>("lastDay");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("status");
        QTest::newRow("pay out") << "new"
                                 << "Pay out this round"
                                 << "Paid on" << QDate(2026, 3, 10) << "Record payout"
                                 << "Payout recorded."
                                 << "Paid";
        QTest::newRow("next winner") << "scheduled"
                                     << "Schedule a next winner"
                                     << "Planned for" << QDate(2028, 12, 31) << "Schedule"
                                     << "Next winner scheduled."
                                     << "Scheduled";
        // Editing keeps the kind of the payout: a planned one still reads "Planned for" and stays
        // Scheduled after the save.
        QTest::newRow("edit planned") << "edit planned"
                                      << "Edit CH1"
                                      << "Planned for" << QDate(2028, 12, 31) << "Save changes"
                                      << "Payout updated."
                                      << "Scheduled";
        QTest::newRow("edit paid") << "edit paid"
                                   << "Edit CH1"
                                   << "Paid on" << QDate(2026, 3, 10) << "Save changes"
                                   << "Payout updated."
                                   << "Paid";
    }
    // Runs one path for the four modes and makes them all end with the same member, amount and
    // date, so a single set of checks on the stored row serves them all.
    void modes() {
        QFETCH(QString, mode);
        QFETCH(QString, title);
        QFETCH(QString, dateLabel);
        QFETCH(QDate, lastDay);
        QFETCH(QString, button);
        QFETCH(QString, toast);
        QFETCH(QString, status);
        const bool editing = mode.startsWith(QLatin1String("edit"));
        // Only the edit modes seed a payout. The other two start with none, so exactly one row is
        // expected at the end either way.
        SheetWorld w(SheetWorldOptions::with([mode](GroupFixture& g) {
            if (mode == QLatin1String("edit planned"))
                g.payout(QStringLiteral("M003"), 6000, true,
                         {{QStringLiteral("paidOn"), QStringLiteral("2026-04-30")},
                          {QStringLiteral("serviceFee"), 250.5},
                          {QStringLiteral("notes"), QStringLiteral("April")}});
            else if (mode == QLatin1String("edit paid"))
                g.payout(QStringLiteral("M003"), 6000, false, {{QStringLiteral("serviceFee"), 250.5}});
        }));
        QVERIFY(w.signInLoaded(QStringLiteral("treasurer")));
        std::optional<Payout> payout;
        // The payout seeded above is the group's only one and carries the code CH1, which the
        // title shows as well.
        if (editing)
            payout = payoutCoded(w, QStringLiteral("CH1"));
        auto* sheet = w.open<PayoutSheet>(
            showPayoutSheet(w.page, w.container(), payout, mode == QLatin1String("scheduled")));
        QVERIFY(sheet);
        QCOMPARE(sheet->frame()->title(), title);
        QCOMPARE(sheet->dateField()->label(), dateLabel);
        QVERIFY(w.h().find(button));
        // An edited payout must open filled in. A whole amount shows no decimals, a broken one
        // shows two: 6000 reads "6000" and 250.5 reads "250.50".
        if (editing) {
            QCOMPARE(sheet->memberField()->currentText(), QStringLiteral("Amina Yusuf  ·  M003"));
            QCOMPARE(sheet->amountField()->text(), QStringLiteral("6000"));
            QCOMPARE(sheet->feeField()->text(), QStringLiteral("250.50"));
        } else {
            QCOMPARE(sheet->memberField()->currentText(), QString());
            sheet->memberField()->comboBox()->setFocus();
            // The third row is Amina, M003, the same member the edit modes start with.
            QVERIFY(test::chooseRowByKeys(sheet->memberField()->comboBox(), 2));
            typeInto(sheet->amountField()->field()->editor(), QStringLiteral("6000"), Typing::AfterClearing);
        }
        // The fake picker answers with this day, so it has to be set before the tap that opens it.
        w.pickers->nextDate = QDate(2026, 3, 9);
        QVERIFY(w.h().tap(dateLabel));
        // The picked day arrives after the tap returns, so the field is polled before the range
        // that was asked for is checked.
        VORIMO_TRY_COMPARE(sheet->dateField()->valueText(), QStringLiteral("9 Mar 2026"));
        QCOMPARE(w.pickers->dateRequests().last().last, lastDay);
        QCOMPARE(w.pickers->dateRequests().last().first, QDate(2020, 1, 1));
        // Notes of blanks only count as none. In the planned edit they replace "April", and the
        // stored value must be null, not three spaces.
        typeInto(sheet->notesField()->editor(), QStringLiteral("   "), Typing::AfterClearing);

        const qsizetype toasts = w.h().toastLog().size();
        QVERIFY(w.h().tap(button));
        QVERIFY(w.toasted(toasts));
        QCOMPARE(w.h().lastToast()->message, toast);
        QVERIFY(!w.h().lastToast()->error);
        QVERIFY(w.closed());
        QCOMPARE(w.haptics->count(HapticKind::LightImpact), 1);
        const QList<Row> rows = w.group.rows(QStringLiteral("payouts"));
        // Still one row after an edit: the payout is updated in place and not added a second time.
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].value(QStringLiteral("memberNumber")).toString(), QStringLiteral("M003"));
        QCOMPARE(rows[0].value(QStringLiteral("amount")).toDouble(), 6000.0);
        QCOMPARE(rows[0].value(QStringLiteral("status")).toString(), status);
        QCOMPARE(rows[0].value(QStringLiteral("paidOn")).toString(), QStringLiteral("2026-03-09"));
        QVERIFY(rows[0].value(QStringLiteral("notes")).isNull());
        // An edit must leave the fee of 250.5 alone although the test never touches that field.
        // The new payouts were given no fee here and read as 0.
        QCOMPARE(rows[0].value(QStringLiteral("serviceFee")).toDouble(), editing ? 250.5 : 0.0);
    }

    // The fee: the rules' fee at first show, "0" before the pick lists; what is sent, or refused.
    void fee_data() {
        QTest::addColumn<double>("rulesFee");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QString>("shown");
        // A null text leaves the fee as the sheet filled it. Any other text, even an empty one, is
        // typed after the field was cleared.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("stored");
        QTest::addColumn<QString>("refusal"); // "" saves
        const QString digits = QStringLiteral("Enter digits, like 250.50");
        QTest::newRow("300") << 300.0 << true << "300" << QString() << 300.0 << QString();
        QTest::newRow("250.50") << 250.5 << true << "250.50" << QString() << 250.5 << QString();
        // The rules say 300, but the sheet opens before they are known, shows "0" and must also
        // save 0, even though the lists arrive before the save.
        QTest::newRow("before the pick lists") << 300.0 << false << "0" << QString() << 0.0 << QString();
        QTest::newRow("cleared") << 300.0 << true << "300"
                                 << "" << 0.0 << QString();
        QTest::newRow("commas") << 300.0 << true << "300"
                                << "1,500" << 1500.0 << QString();
        // A comma is accepted only where it groups thousands: "1,500" is 1500, while "2,5" is
        // refused instead of being read as 25 or 2.5.
        QTest::newRow("a misplaced comma") << 300.0 << true << "300"
                                           << "2,5" << 0.0 << digits;
        QTest::newRow("two points") << 300.0 << true << "300"
                                    << "1.2.3" << 0.0 << digits;
        // A lone point gets a message of its own, different from the one for misplaced commas and
        // points.
        QTest::newRow("lone point") << 300.0 << true << "300"
                                    << "." << 0.0 << QStringLiteral("Enter a number");
    }
    // Opens the sheet, lets any late lists arrive, changes the fee if the row says so, and sends
    // with Return from the fee field. It ends in a refusal or a stored payout.
    void fee() {
        QFETCH(double, rulesFee);
        QFETCH(bool, loaded);
        QFETCH(QString, shown);
        QFETCH(QString, typed);
        QFETCH(double, stored);
        QFETCH(QString, refusal);
        SheetWorldOptions options = SheetWorldOptions::with([rulesFee](GroupFixture& g) {
            g.rules({{"monthlyContribution", 1000}, {"serviceFee", rulesFee}});
        });
        // Unless loaded first, the pick lists wait until the gate opens.
        auto gate = std::make_shared<test::Gate>();
        // Replaces the provider for the unloaded row only. Once the gate opens, the replacement
        // loads the real lists from the repository, so the sheet ends up with the same members as
        // in the other rows.
        if (!loaded)
            options.overrides.push_back(lookupsProvider.overrideWith([gate](Ref ref) -> QCoro::Task<Lookups> {
                auto opened = qCoro(gate.get(), &test::Gate::opened);
                co_await opened;
                std::shared_ptr<ChamaRepository> repository = ref.read(repositoryProvider);
                QCoro::Task<Lookups> loading = repository->lookups();
                Lookups lookups = co_await std::move(loading);
                co_return lookups;
            }));
        SheetWorld w(std::move(options));
        // The gated lists cannot arrive before the gate opens, so that row signs in without
        // waiting for them.
        QVERIFY(loaded ? w.signInLoaded(QStringLiteral("treasurer")) : w.signIn(QStringLiteral("treasurer")));
        auto* sheet = w.open<PayoutSheet>(showPayoutSheet(w.page, w.container()));
        QVERIFY(sheet);
        QCOMPARE(sheet->feeField()->text(), shown);
        // Pick lists that arrive later leave the fee alone.
        gate->open();
        // Three members in the field prove that the lists have arrived, so the check of the fee on
        // the next line really runs after them.
        VORIMO_TRY_COMPARE(sheet->memberField()->count(), 3);
        QCOMPARE(sheet->feeField()->text(), shown);
        if (!typed.isNull())
            typeInto(sheet->feeField()->editor(), typed, Typing::AfterClearing);
        sheet->memberField()->comboBox()->setFocus();
        // Row 1 is M002, which the stored row is compared with at the end.
        QVERIFY(test::chooseRowByKeys(sheet->memberField()->comboBox(), 1));
        typeInto(sheet->amountField()->field()->editor(), QStringLiteral("2000"), Typing::AfterClearing);
        const qsizetype toasts = w.h().toastLog().size();
        QTest::keyClick(sheet->feeField()->editor(), Qt::Key_Return);
        // A refused fee leaves nothing to wait for, so the test lets the event loop run for a
        // moment and then checks that no toast came and no payout was stored.
        if (!refusal.isEmpty()) {
            ScreenHarness::settle(5);
            QCOMPARE(sheet->feeField()->errorText(), refusal);
            QVERIFY(!sheet->isBusy());
            QCOMPARE(w.h().toastLog().size(), toasts);
            QVERIFY(w.group.rows(QStringLiteral("payouts")).isEmpty());
            return;
        }
        QVERIFY(w.toasted(toasts));
        QCOMPARE(w.h().lastToast()->message, QStringLiteral("Payout recorded."));
        const QList<Row> rows = w.group.rows(QStringLiteral("payouts"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].value(QStringLiteral("serviceFee")).toDouble(), stored);
        QCOMPARE(rows[0].value(QStringLiteral("memberNumber")).toString(), QStringLiteral("M002"));
    }

    // Not Jane's turn: the officer is asked; Cancel tells why, Pay anyway pays, leaving says nothing.
    void notTheirTurn_data() {
        QTest::addColumn<QString>("answer");
        QTest::newRow("cancel") << "cancel";
        QTest::newRow("pay anyway") << "pay";
        QTest::newRow("sheet dismissed") << "dismiss";
    }
    // The three rows share everything up to the open question and differ only in how it is
    // answered.
    void notTheirTurn() {
        QFETCH(QString, answer);
        SheetWorld w(janeHadHerTurn());
        QVERIFY(w.signInLoaded(QStringLiteral("treasurer")));
        auto* sheet = w.open<PayoutSheet>(showPayoutSheet(w.page, w.container()));
        QVERIFY(sheet);
        // Turns null when the sheet is destroyed, which the dismissed row checks at the end.
        const QPointer<PayoutSheet> alive(sheet);
        payJane(w, sheet);
        QCOMPARE(sheet->memberId(), std::optional<qint64>(w.memberId(QStringLiteral("M001"))));
        ConfirmDialog* dialog = dialogOn(w);
        QVERIFY(dialog);
        QVERIFY(w.h().find(QStringLiteral("Not their turn yet")));
        QVERIFY(w.h().find(kRotation + QStringLiteral(" Pay anyway? The chairperson should agree first.")));
        // Asking must not save anything yet: the one payout is the seeded one.
        QCOMPARE(payoutsOf(w, QStringLiteral("M001")), 1);
        // Counted with the question already open, so only toasts that follow the answer are new.
        const qsizetype toasts = w.h().toastLog().size();
        if (answer == QLatin1String("cancel")) {
            QVERIFY(w.h().tap(QStringLiteral("Cancel")));
            QVERIFY(w.toasted(toasts));
            QCOMPARE(w.h().lastToast()->message, kRotation);
            QVERIFY(w.h().lastToast()->error);
            // Cancel takes away the question but not the sheet, which stays idle with its amount
            // so that the officer can choose somebody else.
            QCOMPARE(w.h().overlays().size(), 1);
            QVERIFY(!sheet->isBusy());
            QCOMPARE(sheet->amountField()->text(), QStringLiteral("4,000"));
            QCOMPARE(payoutsOf(w, QStringLiteral("M001")), 1);
        } else if (answer == QLatin1String("pay")) {
            QVERIFY(w.h().tap(QStringLiteral("Pay anyway")));
            QVERIFY(w.toasted(toasts));
            QCOMPARE(w.h().lastToast()->message, QStringLiteral("Payout recorded."));
            QVERIFY(w.closed());
            // The seeded payout and the new one.
            QCOMPARE(payoutsOf(w, QStringLiteral("M001")), 2);
        } else {
            // Closes the question and the sheet together while the save still waits for an answer.
            // That must count neither as Cancel, which would show the reason, nor as a yes, which
            // would pay.
            w.h().modals().dismissAll();
            QVERIFY(w.closed());
            // Gives a late toast or save the time to appear before the test claims there was none.
            ScreenHarness::settle(10);
            QCOMPARE(w.h().toastLog().size(), toasts);
            QCOMPARE(payoutsOf(w, QStringLiteral("M001")), 1);
            // The unanswered question must not keep the closed sheet alive.
            VORIMO_TRY_VERIFY(!alive);
        }
    }

    // Against the server: Cancel sends once; Pay anyway a second time with force, checked again.
    void notTheirTurnOnTheServer_data() {
        QTest::addColumn<bool>("pay");
        QTest::newRow("cancel") << false;
        QTest::newRow("pay anyway") << true;
    }
    // The same question as in notTheirTurn, but raised by the server's reply. Here the requests
    // can be seen, so the test compares the first try with the forced one.
    void notTheirTurnOnTheServer() {
        QFETCH(bool, pay);
        SheetWorld w;
        QVERIFY(signInForPayouts(w));
        FakeApiServer& server = w.h().server();
        // Answers by what was sent: without force it refuses with status 409, which makes the
        // sheet ask; with force it accepts.
        server.on("POST", QStringLiteral("/v1/chama"), [](const RecordedRequest& request) {
            if (request.json.value("force", false))
                return FakeReply::success(Json::object());
            return FakeReply::failure(QStringLiteral("Jane has had more turns."), 409);
        });
        auto* sheet = w.open<PayoutSheet>(showPayoutSheet(w.page, w.container()));
        QVERIFY(sheet);
        QCOMPARE(sheet->memberField()->itemText(0), QStringLiteral("Jane  ·  M7"));
        sheet->memberField()->comboBox()->setFocus();
        QVERIFY(test::chooseRowByKeys(sheet->memberField()->comboBox(), 0));
        typeInto(sheet->amountField()->field()->editor(), QStringLiteral("4000"), Typing::AfterClearing);
        typeInto(sheet->notesField()->editor(), QStringLiteral("  turn swap "), Typing::AfterClearing);
        QVERIFY(w.h().tap(QStringLiteral("Record payout")));
        QVERIFY(dialogOn(w));
        QVERIFY(w.h().find(
            QStringLiteral("Jane has had more turns. Pay anyway? The chairperson should agree first.")));
        // The first refusal is shown as a question, so the toast counted from here on belongs to
        // the answer.
        const qsizetype toasts = w.h().toastLog().size();
        QVERIFY(w.h().tap(pay ? QStringLiteral("Pay anyway") : QStringLiteral("Cancel")));
        QVERIFY(w.toasted(toasts));
        const QList<RecordedRequest> sent = server.requestsTo(QStringLiteral("/v1/chama"));
        QCOMPARE(sent.size(), pay ? 2 : 1);
        // The fallback is true, so a body without the key fails: the first try has to say force
        // false outright.
        QCOMPARE(sent[0].json.value("force", true), false);
        QCOMPARE(sent[0].json.value("memberId", 0), 7);
        QCOMPARE(sent[0].json.value("amount", 0.0), 4000.0);
        // Neither the fee nor the date was touched: 300 comes from the rules in the pick lists,
        // and 2026-03-10 is the date the sheet starts with.
        QCOMPARE(sent[0].json.value("serviceFee", 0.0), 300.0);
        QCOMPARE(sent[0].json.value("paidOn", std::string()), std::string("2026-03-10"));
        // The blanks around "  turn swap " are trimmed before sending.
        QCOMPARE(sent[0].json.value("notes", std::string()), std::string("turn swap"));
        if (pay) {
            QCOMPARE(sent[1].json.value("force", false), true);
            // Puts force back to false in a copy and compares the whole text of both bodies, so
            // any other field that changed between the two tries is found, including one added
            // later.
            Json same = sent[1].json;
            same["force"] = false;
            QCOMPARE(same.dump(), sent[0].json.dump());
            QCOMPARE(w.h().lastToast()->message, QStringLiteral("Payout recorded."));
            QVERIFY(w.closed());
        } else {
            QCOMPARE(w.h().lastToast()->message, QStringLiteral("Jane has had more turns."));
            QVERIFY(w.h().lastToast()->error);
            QVERIFY(!sheet->isBusy());
        }
    }

    // A reload of the pick lists that fails (the group's server gone offline after a write) keeps
    // the lists last delivered: the open sheet keeps its members and the choice, and a sheet opened
    // then still offers the members and fills the rules' fee. The failure is told and reported.
    void aFailedReloadKeepsTheLists() {
        SheetWorld w;
        QVERIFY(signInForPayouts(w));
        FakeApiServer& server = w.h().server();
        // The reporter is set through static calls and keeps its settings beyond one test, so it
        // is reset here and again at the end.
        ErrorReporter::resetForTests();
        ErrorReporter::setServerUrl(server.baseUrl());
        ErrorReporter::setToken(QStringLiteral("tok-1"));
        // The failure report needs a path to land on; it is looked up there further down.
        server.on("POST", QStringLiteral("/v1/logs"), FakeReply::success());
        auto* open = w.open<PayoutSheet>(showPayoutSheet(w.page, w.container()));
        QVERIFY(open);
        open->memberField()->comboBox()->setFocus();
        QVERIFY(test::chooseRowByKeys(open->memberField()->comboBox(), 0));
        QCOMPARE(open->memberField()->currentText(), QStringLiteral("Jane  ·  M7"));

        // From here on the same path fails, while the lists delivered at sign-in are still held by
        // the app.
        server.on("GET", QStringLiteral("/v1/settings/lookups"),
                  FakeReply::failure(QStringLiteral("The group's server is resting.")));
        const qsizetype toasts = w.h().toastLog().size();
        refreshChama(w.container());
        // Makes sure the reload really failed; otherwise the checks that the lists are kept would
        // prove nothing.
        QVERIFY(!await(w.container().future(lookupsProvider)).ok());
        QVERIFY(w.toasted(toasts));
        QCOMPARE(w.h().lastToast()->message, QStringLiteral("The group's server is resting."));
        QVERIFY(w.h().lastToast()->error);
        QCOMPARE(open->memberField()->count(), 1);
        QCOMPARE(open->memberField()->currentText(), QStringLiteral("Jane  ·  M7"));
        // The report is sent on its own and may arrive after the toast, so it is waited for.
        QVERIFY(vorimo::test::waitUntil(
            [&] { return !server.requestsTo(QStringLiteral("/v1/logs")).isEmpty(); }));
        QVERIFY(QString::fromStdString(server.requestsTo(QStringLiteral("/v1/logs")).first().json.dump())
                    .contains(QStringLiteral("The group's server is resting.")));

        // Closes the first sheet, so that the next one has to fill itself while the last reload
        // stands as failed.
        w.h().pressEscape();
        QVERIFY(w.closed());
        auto* later = w.open<PayoutSheet>(showPayoutSheet(w.page, w.container()));
        QVERIFY(later);
        QCOMPARE(later->memberField()->count(), 1);
        QCOMPARE(later->memberField()->itemText(0), QStringLiteral("Jane  ·  M7"));
        QCOMPARE(later->feeField()->text(), QStringLiteral("300"));
        ErrorReporter::resetForTests();
    }

    // A member the pick lists lack shows nothing and stops the save; so does a missing amount.
    void checksStopTheSave() {
        SheetWorld w(
            SheetWorldOptions::with([](GroupFixture& g) { g.payout(QStringLiteral("M003"), 6000); }));
        QVERIFY(w.signInLoaded(QStringLiteral("treasurer")));
        Payout payout = payoutCoded(w, QStringLiteral("CH1"));
        // An id that no member in the pick lists has, as if the payout's member were missing from
        // them.
        payout.memberId = 999;
        auto* sheet = w.open<PayoutSheet>(showPayoutSheet(w.page, w.container(), payout));
        QVERIFY(sheet);
        QCOMPARE(sheet->memberField()->currentText(), QString());
        // A reload of the pick lists keeps the id the list lacks.
        w.container().invalidate(lookupsProvider);
        // Checking the id before the reload has ended would only show the state from before it.
        VORIMO_TRY_VERIFY(!w.container().read(lookupsProvider).isLoading());
        ScreenHarness::settle(3);
        // The id stays although the field has nothing to show for it. The save below must still
        // refuse, so holding an id is not enough: it has to be one the lists offer.
        QCOMPARE(sheet->memberId(), std::optional<qint64>(999));
        // Emptied as well, so that one press must mark both fields and not stop at the first
        // error.
        sheet->amountField()->setText(QString());
        // A snapshot of the whole group and not only of its payouts, so a change written anywhere
        // in it is noticed.
        const QVariantMap before = w.group.contents();
        QVERIFY(w.h().tap(QStringLiteral("Save changes")));
        ScreenHarness::settle(3);
        QCOMPARE(sheet->memberField()->errorText(), QStringLiteral("Choose the member"));
        QCOMPARE(sheet->amountField()->errorText(), QStringLiteral("Enter an amount above zero"));
        QVERIFY(!sheet->isBusy());
        QCOMPARE(w.group.contents(), before);
    }

    // While the server holds the reply, a second press and Enter send nothing more.
    void busyIgnoresASecondPressAndEnter() {
        SheetWorld w;
        QVERIFY(signInForPayouts(w));
        FakeApiServer& server = w.h().server();
        // With the reply held, the sheet stays busy for as long as the test needs.
        server.defer("POST", QStringLiteral("/v1/chama"));
        auto* sheet = w.open<PayoutSheet>(showPayoutSheet(w.page, w.container()));
        QVERIFY(sheet);
        sheet->memberField()->comboBox()->setFocus();
        QVERIFY(test::chooseRowByKeys(sheet->memberField()->comboBox(), 0));
        typeInto(sheet->amountField()->field()->editor(), QStringLiteral("4000"), Typing::AfterClearing);
        QTest::keyClick(sheet->amountField()->field()->editor(), Qt::Key_Return);
        // Wait until the first request has arrived; earlier presses would not be second ones.
        VORIMO_TRY_COMPARE(server.pendingCount(), 1);
        QVERIFY(sheet->isBusy());
        // Tries the button and then the amount, fee and notes fields, with Return as well as the
        // keypad's Enter. None of them may add a request.
        QTest::mouseClick(sheet->saveButton()->button(), Qt::LeftButton);
        QTest::keyClick(sheet->amountField()->field()->editor(), Qt::Key_Return);
        QTest::keyClick(sheet->feeField()->editor(), Qt::Key_Enter);
        QTest::keyClick(sheet->notesField()->editor(), Qt::Key_Return);
        QVERIFY(w.answerHeldSave(FakeReply::success(Json::object())));
        QCOMPARE(w.h().lastToast()->message, QStringLiteral("Payout recorded."));
        // Checked after the reply and the toast, when a press that had only been delayed could
        // have sent its own request.
        QCOMPARE(server.requestsTo(QStringLiteral("/v1/chama")).size(), 1);
    }

    // Looks each field and the button up by name through the harness, as the taps in the other
    // tests do. On a failure the message lists the names that were found, which shows a renamed
    // label at once.
    void namesEveryField() {
        SheetWorld w;
        QVERIFY(w.signInLoaded(QStringLiteral("treasurer")));
        QVERIFY(w.open<PayoutSheet>(showPayoutSheet(w.page, w.container())));
        for (const QString& name :
             {QStringLiteral("Member"), QStringLiteral("Net amount"), QStringLiteral("Service fee"),
              QStringLiteral("Paid on"), QStringLiteral("Notes (optional)"), QStringLiteral("Record payout")})
            QVERIFY2(w.h().find(name), qPrintable(name + QStringLiteral(" in ") + w.h().names().join(u',')));
    }

    void screenshots_data() {
        QTest::addColumn<QString>("mode");
        QTest::newRow("new") << "new";
        QTest::newRow("scheduled") << "scheduled";
        QTest::newRow("edit") << "edit";
    }
    // The planned payout is seeded for every mode, but only the edit mode opens it; in the other
    // two the sheet starts empty.
    void screenshots() {
        QFETCH(QString, mode);
        SheetWorld w(SheetWorldOptions::with([](GroupFixture& g) {
            g.rules({{"monthlyContribution", 1000}, {"serviceFee", 300}});
            g.payout(QStringLiteral("M003"), 6000, true,
                     {{QStringLiteral("paidOn"), QStringLiteral("2026-04-30")}});
        }));
        QVERIFY(w.signInLoaded(QStringLiteral("treasurer")));
        std::optional<Payout> payout;
        if (mode == QLatin1String("edit"))
            payout = payoutCoded(w, QStringLiteral("CH1"));
        auto* sheet = w.open<PayoutSheet>(
            showPayoutSheet(w.page, w.container(), payout, mode == QLatin1String("scheduled")));
        QVERIFY(sheet);
        // An edited payout brings its own values. The other modes get a member and an amount set
        // directly, since this test is about the picture and not about the input.
        if (!payout) {
            sheet->memberField()->setValue(w.memberId(QStringLiteral("M001")));
            sheet->amountField()->setText(QStringLiteral("12,000"));
        }
        // The mode becomes part of the name, so the three rows do not write over each other's
        // pictures.
        for (const QString& path : w.h().screenshots(QStringLiteral("sheet-payout-") + mode))
            QVERIFY(!path.isEmpty());
    }
};

// Supplies main with the application the widgets need; the moc file below belongs to the Q_OBJECT
// class declared in this .cpp file.
QTEST_MAIN(TestPayoutSheet)
#include "TestPayoutSheet.moc"
