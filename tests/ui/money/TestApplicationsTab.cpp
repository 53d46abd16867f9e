/*
 * Exercises the list of loan applications on the money screen and the cards in it, from one card's
 * texts and buttons up to whole decisions. The small cases build an ApplicationCard directly from
 * a LoanApplication value. The larger ones sign in, go to the applications tab, press a card's
 * button, answer the sheet or dialog that opens and wait for the toast. Some run on a group whose
 * stored rows are read back afterwards; others script a fake server and hold back its replies, to
 * fix the moment at which an answer or a reload lands.
 */
#include "support/WaitLimit.h"
#include "support/session/CountedRepository.h"
#include "support/session/NetworkQuiet.h"
#include "support/session/ServerSignIn.h"
#include "support/ui/AnimationStepper.h"
#include "support/ui/RoutedWorld.h"

#include "session/providers/DataProviders.h"
#include "session/providers/RepositoryProvider.h"
#include "session/reporting/ErrorReporter.h"
#include "ui/blocks/AsyncView.h"
#include "ui/frame/Overlay.h"
#include "ui/frame/OverlayPanel.h"
#include "ui/kit/BusyBar.h"
#include "ui/kit/Button.h"
#include "ui/kit/TextArea.h"
#include "ui/money/ApplicationCard.h"
#include "ui/money/ApplicationsTab.h"
#include "ui/money/MoneyScreen.h"
#include "ui/money/OfficerMoney.h"
#include "ui/sheets/DecisionSheet.h"
#include "ui/theme/MotionEffect.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QtTest>

using namespace vorimo;
using namespace vorimo::test;

namespace {

// Walks from the money branch (2) through the officer's face to its page 3, and gives null as soon
// as a step is of another type. It also waits until the tab's body shows data and gives null if
// that wait fails, so a caller holding a tab can look up cards at once. Navigate to the tab before
// calling it.
ApplicationsTab* applicationsOf(RoutedWorld& w) {
    auto* screen = w.branch<MoneyScreen>(2);
    auto* officer = screen ? qobject_cast<OfficerMoney*>(screen->face()) : nullptr;
    auto* tab = officer ? qobject_cast<ApplicationsTab*>(officer->page(3)) : nullptr;
    if (tab && !waitUntil([tab] { return tab->body()->showing() == AsyncViewBase::Showing::Data; }))
        return nullptr;
    return tab;
}

// A value for cards built without a list. The two flags are derived from the status name, so
// "Rejected" and "Disbursed" leave both false. Date, savings, loan balance, limit and notes keep
// their defaults; a test that needs them sets them on the copy it gets.
LoanApplication application(const QString& status) {
    LoanApplication a;
    a.id = 9;
    a.code = QStringLiteral("LA9");
    a.memberName = QStringLiteral("Jane Wanjiku Doe");
    a.amount = 4000;
    a.months = 2;
    a.purpose = QStringLiteral("Stock");
    a.statusName = status;
    a.isSubmitted = status == QLatin1String("Submitted");
    a.isApproved = status == QLatin1String("Approved");
    return a;
}

// The buttons a card offers: "approve" (with Reject), "disburse" or "".
QString offered(const ApplicationCard& card) {
    // Both buttons have to be there. A card with just one of the pair falls through and cannot
    // read as "approve", so a half-built action area fails the comparison.
    if (card.approveButton() && card.rejectButton())
        return QStringLiteral("approve");
    if (card.disburseButton())
        return QStringLiteral("disburse");
    // A null QString compares equal to the "" in the tables, so "nothing offered" can be written
    // either way.
    return {};
}

// The same kind of application as the server sends it, under id 5 and with its status as a nested
// object. Savings are the parameter because they are the figure the tests change to tell a
// reloaded list from the one before; callers overwrite the id, code, name or status where they
// need others.
Json applicationJson(double savings) {
    return Json::object({{"id", 5},
                         {"code", "LA5"},
                         {"memberName", "Ann Server"},
                         {"amount", 3000},
                         {"months", 1},
                         {"purpose", "School fees"},
                         {"memberSavings", savings},
                         {"memberLoanBalance", 0},
                         {"status", Json::object({{"name", "Submitted"}, {"isSubmitted", true}})}});
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data fills the table for the slot
// it is named after, which then runs once per row. The class has no fields: what a test needs, it
// builds itself.
class TestApplicationsTab final : public QObject {
    Q_OBJECT

private slots:
    void theMetaLine_data() {
        QTest::addColumn<qint64>("months");
        QTest::addColumn<bool>("dated");
        QTest::addColumn<QString>("line");
        // The rows cover the singular and the plural of the period, and an application without a
        // date, where the day drops out together with its separator.
        QTest::newRow("one month today") << qint64(1) << true << "LA9 · Today · 1 month";
        QTest::newRow("three months") << qint64(3) << true << "LA9 · Today · 3 months";
        QTest::newRow("no date") << qint64(3) << false << "LA9 · 3 months";
    }
    void theMetaLine() {
        QFETCH(qint64, months);
        QFETCH(bool, dated);
        QFETCH(QString, line);
        LoanApplication a = application(QStringLiteral("Submitted"));
        a.months = months;
        // The undated row leaves appliedOn unset. The date itself does not show in the expected
        // line: the day's wording is passed in as "Today", which keeps the result independent of
        // the clock the test runs under.
        if (dated)
            a.appliedOn = QDateTime(QDate(2025, 6, 15), QTime(9, 0));
        QCOMPARE(ApplicationCard::metaLine(a, QStringLiteral("Today")), line);
    }

    // Four statuses by the officer's rights: who may approve, who may disburse.
    void theActionAreaByStatusAndRights_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QStringList>("offers"); // Submitted, Approved, Rejected, Disbursed
        QTest::newRow("treasurer") << "treasurer" << QStringList{"approve", "disburse", "", ""};
        QTest::newRow("chair: approves, never disburses") << "chair" << QStringList{"approve", "", "", ""};
        QTest::newRow("secretary: neither") << "secretary" << QStringList{"", "", "", ""};
    }
    void theActionAreaByStatusAndRights() {
        QFETCH(QString, user);
        QFETCH(QStringList, offers);
        RoutedWorld w(onBasicGroup());
        QVERIFY(w.signIn(user));
        // Same order as the offers column, since the two lists are matched by index. A status
        // added here needs one more entry in each row of the table.
        const QStringList statuses{"Submitted", "Approved", "Rejected", "Disbursed"};
        for (int i = 0; i < statuses.size(); ++i) {
            // The officer's rights reach the card through the world's container, so the sign-in
            // has to come before the card is built.
            ApplicationCard card(w.container(), application(statuses[i]));
            QVERIFY2(offered(card) == offers[i], qPrintable(statuses[i]));
        }
    }

    // Each card's buttons name their applicant: a list of cards reads "Approve Jane Wanjiku Doe",
    // never a row of bare "Approve"s.
    void theButtonsNameTheApplicant() {
        RoutedWorld w(onBasicGroup());
        QVERIFY(w.signIn(QStringLiteral("treasurer")));
        // Reads the name as assistive technology gets it, which can differ from the text drawn on
        // the button.
        const auto nameOf = [](QWidget* button) {
            return QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name);
        };
        ApplicationCard submitted(w.container(), application(QStringLiteral("Submitted")));
        QVERIFY(submitted.approveButton() && submitted.rejectButton());
        QCOMPARE(nameOf(submitted.approveButton()), QStringLiteral("Approve Jane Wanjiku Doe"));
        QCOMPARE(nameOf(submitted.rejectButton()), QStringLiteral("Reject Jane Wanjiku Doe"));
        // The visible label stays short; the applicant is added to the accessible name alone.
        QCOMPARE(submitted.approveButton()->text(), QStringLiteral("Approve"));
        ApplicationCard approved(w.container(), application(QStringLiteral("Approved")));
        QVERIFY(approved.disburseButton());
        QCOMPARE(nameOf(approved.disburseButton()), QStringLiteral("Disburse loan to Jane Wanjiku Doe"));
    }

    // A decision button says what it decides (the amount in the group's currency, the period,
    // what for), and every card, decided ones too, reads its figures as one stop, before its
    // buttons.
    void theButtonsSayWhatTheyDecide() {
        RoutedWorld w(onBasicGroup());
        QVERIFY(w.signIn(QStringLiteral("treasurer")));
        const auto textOf = [](QWidget* widget, QAccessible::Text t) {
            return QAccessible::queryAccessibleInterface(widget)->text(t);
        };
        ApplicationCard submitted(w.container(), application(QStringLiteral("Submitted")));
        QVERIFY(submitted.approveButton() && submitted.rejectButton());
        // Follows from the values in application(): amount 4000, 2 months, purpose "Stock".
        // Approve and Reject carry the same description, because both decide the same request.
        const QString decided = QStringLiteral("KES 4,000 over 2 months \u00b7 Stock");
        QCOMPARE(textOf(submitted.approveButton(), QAccessible::Description), decided);
        QCOMPARE(textOf(submitted.rejectButton(), QAccessible::Description), decided);
        // One card still to be decided and one already decided, given the same extra figures and
        // note, so the reading must be complete in both cases.
        for (const QString& status : {QStringLiteral("Submitted"), QStringLiteral("Rejected")}) {
            LoanApplication a = application(status);
            a.memberSavings = 1500;
            a.memberLoanBalance = 250;
            a.decisionNotes = QStringLiteral("Savings too low");
            ApplicationCard card(w.container(), a);
            QWidget* stop = card.factsStop();
            QVERIFY(stop);
            // A Tab stop before the buttons; a decided card's figures are reached by the list's
            // arrows.
            QCOMPARE(bool(stop->focusPolicy() & Qt::TabFocus), card.rejectButton() != nullptr);
            // The check before leaves a decided card's stop out of the Tab order; this one still
            // requires it to accept focus in some other way.
            QVERIFY(stop->focusPolicy() != Qt::NoFocus);
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(stop);
            const QString reading = face->text(QAccessible::Name);
            for (const QString& part :
                 {QStringLiteral("Jane Wanjiku Doe"), QStringLiteral("KES 4,000"), status,
                  QStringLiteral("Stock"), QStringLiteral("Saved KES 1,500"), QStringLiteral("Owes KES 250"),
                  QStringLiteral("\u201CSavings too low\u201D")})
                QVERIFY2(reading.contains(part), qPrintable(reading + QStringLiteral(" lacks ") + part));
            // The card is not shown in this test, so the order is read from the focus chain
            // instead of by key presses. The chain is a ring that also holds widgets Tab skips:
            // the walk keeps those with TabFocus and ends after three, or on coming back to the
            // stop. Reject must be the first one found.
            if (card.rejectButton()) {
                QList<QWidget*> chain;
                for (QWidget* next = stop->nextInFocusChain(); next != stop && chain.size() < 3;
                     next = next->nextInFocusChain())
                    if (next->focusPolicy() & Qt::TabFocus)
                        chain << next;
                QCOMPARE(chain.first(), static_cast<QWidget*>(card.rejectButton()));
            }
        }
    }

    void theLimitLine() {
        RoutedWorld w(onBasicGroup());
        QVERIFY(w.signIn(QStringLiteral("treasurer")));
        LoanApplication a = application(QStringLiteral("Submitted"));
        {
            ApplicationCard card(w.container(), a);
            card.show();
            QVERIFY(!w.h().find(QStringLiteral("Within limit (KES 5,000)")));
        }
        // The amount is 4000, which is below this limit of 5000, yet the card must say "Above
        // limit". The wording therefore follows the withinLimit flag as it was delivered and not a
        // comparison made in the card.
        a.loanLimit = 5000;
        a.withinLimit = false;
        a.decisionNotes = QStringLiteral("Too much");
        ApplicationCard card(w.container(), a);
        QStringList texts;
        // All label texts are collected first, so that a failure prints what the card did show.
        for (QLabel* label : card.findChildren<QLabel*>())
            texts << label->text();
        QVERIFY2(texts.contains(QStringLiteral("Above limit of KES 5,000")), qPrintable(texts.join(" | ")));
        QVERIFY(texts.contains(QStringLiteral("\u201CToo much\u201D")));
    }

    // An approval without a note sends none; with one, the trimmed note. Read back from the store.
    void decisionsReadBackFromTheStore() {
        RoutedWorld w(onBusyGroup());
        QVERIFY(w.signIn(QStringLiteral("treasurer")));
        w.go(QStringLiteral("/money?tab=applications"));
        ApplicationsTab* tab = applicationsOf(w);
        QVERIFY(tab);
        // Cards are looked up by application id, while the tests know the applications by their
        // codes, so the ids are read from the store first.
        const qint64 la1 =
            w.id(QStringLiteral("loanApplications"), QStringLiteral("code"), QStringLiteral("LA1"));
        const qint64 la3 =
            w.id(QStringLiteral("loanApplications"), QStringLiteral("code"), QStringLiteral("LA3"));
        w.h().screenshots(QStringLiteral("money-applications"));

        ApplicationCard* card = tab->cardFor(la1);
        QVERIFY(card && card->approveButton());
        QTest::mouseClick(card->approveButton(), Qt::LeftButton);
        VORIMO_TRY_VERIFY(w.h().topOverlay());
        auto* sheet = qobject_cast<DecisionSheet*>(w.h().topOverlay()->content());
        QVERIFY(sheet);
        // Decides with the note editor untouched, which is the case without a note.
        QTest::mouseClick(sheet->decideButton(), Qt::LeftButton);
        QVERIFY(w.toasted(0));
        QCOMPARE(w.h().lastToast()->message, QStringLiteral("Application approved."));
        Row row =
            w.group->find(QStringLiteral("loanApplications"), QStringLiteral("code"), QStringLiteral("LA1"));
        QCOMPARE(row.value(QStringLiteral("status")).toString(), QStringLiteral("Approved"));
        // Null, not an empty string: an approval without a note must leave the stored field
        // without a value.
        QVERIFY(row.value(QStringLiteral("decisionNotes")).isNull());
        // The reloaded card offers the disbursement now.
        VORIMO_TRY_VERIFY(tab->cardFor(la1) && tab->cardFor(la1)->disburseButton());
        // The card is looked up again instead of using the earlier pointer, since the reload may
        // have put another card in its place.
        QVERIFY(!tab->cardFor(la1)->isBusy());

        card = tab->cardFor(la3);
        QTest::mouseClick(card->rejectButton(), Qt::LeftButton);
        VORIMO_TRY_VERIFY(w.h().topOverlay());
        sheet = qobject_cast<DecisionSheet*>(w.h().topOverlay()->content());
        // Two spaces on either side of the text. The stored note is compared with "Savings too
        // low", so the trimming has to happen somewhere between the editor and the store.
        QTest::keyClicks(sheet->noteEditor(), QStringLiteral("  Savings too low  "));
        QTest::mouseClick(sheet->decideButton(), Qt::LeftButton);
        // The approval's toast is already in the log, so this wait is for the one after it.
        QVERIFY(w.toasted(1));
        QCOMPARE(w.h().lastToast()->message, QStringLiteral("Application rejected."));
        row =
            w.group->find(QStringLiteral("loanApplications"), QStringLiteral("code"), QStringLiteral("LA3"));
        QCOMPARE(row.value(QStringLiteral("status")).toString(), QStringLiteral("Rejected"));
        QCOMPARE(row.value(QStringLiteral("decisionNotes")).toString(), QStringLiteral("Savings too low"));
    }

    // Keys typed at once after Approve is pressed, while the sheet is still sliding in, go to its
    // Notes: none is lost, and the note is stored with the decision.
    void keysTypedAsTheSheetEntersReachItsNotes() {
        RoutedWorld w(onBusyGroup());
        QVERIFY(w.signIn(QStringLiteral("treasurer")));
        w.go(QStringLiteral("/money?tab=applications"));
        ApplicationsTab* tab = applicationsOf(w);
        QVERIFY(tab);
        const qint64 la1 =
            w.id(QStringLiteral("loanApplications"), QStringLiteral("code"), QStringLiteral("LA1"));
        ApplicationCard* card = tab->cardFor(la1);
        QVERIFY(card && card->approveButton());
        // Created before the press, so that the entrance begins under the stepped clock. It then
        // stands still until step() is called, which holds the sheet in mid-entrance for as long
        // as the test needs.
        AnimationStepper clock;
        QTest::mouseClick(card->approveButton(), Qt::LeftButton);
        // Looked up without waiting: the overlay has to exist as soon as the press returns, or
        // keys typed right after it would go elsewhere.
        Overlay* overlay = w.h().topOverlay();
        QVERIFY(overlay);
        // The clock has not moved: the sheet has only begun its entrance.
        const auto entering = [overlay] {
            // An entrance under way shows as a MotionEffect on the panel with an offset above half
            // a pixel. Once it has ended the panel carries no effect at all, which is what the
            // check after the step looks for.
            const auto* effect = qobject_cast<const MotionEffect*>(overlay->panel()->graphicsEffect());
            return effect && effect->offsetY() > 0.5;
        };
        QVERIFY(entering());
        // The keys go to whatever holds the focus, not to the editor by name, so the text can
        // arrive only if the press has already moved the focus into the sheet.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Paid by M-Pesa"));
        // Checked a second time to show that the typing took place during the entrance and did not
        // bring it to an end.
        QVERIFY(entering());
        auto* sheet = qobject_cast<DecisionSheet*>(overlay->content());
        QVERIFY(sheet);
        QCOMPARE(sheet->noteField()->text(), QStringLiteral("Paid by M-Pesa"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(sheet->noteEditor()));
        clock.step(400);
        QVERIFY(!overlay->panel()->graphicsEffect());
        // Typed after the entrance has finished: the focus must still be in the notes, and the new
        // text is added to the old instead of replacing it.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" today"));
        QCOMPARE(sheet->noteField()->text(), QStringLiteral("Paid by M-Pesa today"));

        QTest::mouseClick(sheet->decideButton(), Qt::LeftButton);
        QVERIFY(w.toasted(0));
        QCOMPARE(w.h().lastToast()->message, QStringLiteral("Application approved."));
        const Row row =
            w.group->find(QStringLiteral("loanApplications"), QStringLiteral("code"), QStringLiteral("LA1"));
        QCOMPARE(row.value(QStringLiteral("status")).toString(), QStringLiteral("Approved"));
        QCOMPARE(row.value(QStringLiteral("decisionNotes")).toString(),
                 QStringLiteral("Paid by M-Pesa today"));
    }

    // Dismissing the note sheet or answering "Cancel" leaves the card as it was; a refusal clears busy.
    void dismissalsAndARefusal() {
        RoutedWorld w(onBusyGroup());
        QVERIFY(w.signIn(QStringLiteral("treasurer")));
        w.go(QStringLiteral("/money?tab=applications"));
        ApplicationsTab* tab = applicationsOf(w);
        const qint64 la1 =
            w.id(QStringLiteral("loanApplications"), QStringLiteral("code"), QStringLiteral("LA1"));
        const qint64 la2 =
            w.id(QStringLiteral("loanApplications"), QStringLiteral("code"), QStringLiteral("LA2"));
        // A snapshot of the whole group. Comparing it after both dismissals shows that nothing was
        // written, whichever table a stray write might have touched.
        const QVariantMap before = w.group->contents();

        QTest::mouseClick(tab->cardFor(la1)->approveButton(), Qt::LeftButton);
        VORIMO_TRY_VERIFY(w.h().topOverlay());
        w.h().pressEscape();
        VORIMO_TRY_VERIFY(w.h().overlays().isEmpty());
        // Work that is still queued gets its chance to run before the checks that something is
        // absent; without this they could pass too early.
        ScreenHarness::settle();
        QVERIFY(!tab->cardFor(la1)->isBusy());
        QVERIFY(tab->cardFor(la1)->findChildren<BusyBar*>().isEmpty());

        QTest::mouseClick(tab->cardFor(la2)->disburseButton(), Qt::LeftButton);
        VORIMO_TRY_VERIFY(
            w.h().find(QStringLiteral("This issues the loan to Peter Otieno at the initial rate.")));
        QVERIFY(w.h().find(QStringLiteral("Disburse KES 4,000?")));
        QVERIFY(w.h().tap(QStringLiteral("Cancel")));
        VORIMO_TRY_VERIFY(w.h().overlays().isEmpty());
        ScreenHarness::settle();
        QVERIFY(!tab->cardFor(la2)->isBusy());
        QCOMPARE(w.group->contents(), before);
        // An abandoned action reports nothing. The empty log also means that the toast awaited
        // further down belongs to the refusal.
        QVERIFY(w.h().toastLog().isEmpty());

        // Decided elsewhere meanwhile: the approval is refused and the buttons come back.
        w.group->store().update(QStringLiteral("loanApplications"), QStringLiteral("code"),
                                QStringLiteral("LA1"),
                                {{QStringLiteral("status"), QStringLiteral("Rejected")},
                                 {QStringLiteral("decisionNotes"), QStringLiteral("No")}});
        // The store was changed behind the tab and no reload was asked for, so this card still
        // shows LA1 as submitted and offers Approve, although the stored row now says "Rejected".
        ApplicationCard* card = tab->cardFor(la1);
        QTest::mouseClick(card->approveButton(), Qt::LeftButton);
        VORIMO_TRY_VERIFY(w.h().topOverlay());
        auto* sheet = qobject_cast<DecisionSheet*>(w.h().topOverlay()->content());
        QTest::mouseClick(sheet->decideButton(), Qt::LeftButton);
        QVERIFY(w.toasted(0));
        // The refusal arrives as an error toast that names the application by its code, and the
        // card must be free again once it has been shown.
        QVERIFY(w.h().lastToast()->error);
        QCOMPARE(w.h().lastToast()->message, QStringLiteral("LA1 has already been decided."));
        QVERIFY(!card->isBusy());
    }

    // A programming error inside a decision or a disbursement goes to the reporter, and the card
    // is not left busy: its button asks again.
    void aProgrammingErrorLeavesTheCardAlive_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("broken");
        QTest::newRow("approve") << "LA1"
                                 << "decideApplication";
        QTest::newRow("disburse") << "LA2"
                                  << "disburseApplication";
    }
    void aProgrammingErrorLeavesTheCardAlive() {
        QFETCH(QString, code);
        QFETCH(QString, broken);
        // Shared between the test and the repository it is handed to: the test names the method
        // that is to break, and afterwards reads from the same object how often that method was
        // called.
        auto calls = std::make_shared<RepositoryCalls>();
        calls->broken << broken;
        RoutedWorldOptions options = onBusyGroup();
        // The override has to be in the options before the world is built from them, because they
        // are moved into its constructor.
        options.overrides.push_back(countedRepository(calls));
        RoutedWorld w(std::move(options));
        QVERIFY(w.signIn(QStringLiteral("treasurer")));
        const ReportsToServer reports(w.h().server().baseUrl());
        w.go(QStringLiteral("/money?tab=applications"));
        ApplicationsTab* tab = applicationsOf(w);
        QVERIFY(tab);
        const qint64 id = w.id(QStringLiteral("loanApplications"), QStringLiteral("code"), code);
        const bool approving = broken == QLatin1String("decideApplication");
        // Used twice, for the action that breaks and for the new attempt after it. The card is
        // looked up by id on both occasions, so the second press goes to the card the list holds
        // at that time.
        const auto press = [&] {
            ApplicationCard* card = tab->cardFor(id);
            QVERIFY(card);
            QTest::mouseClick(approving ? card->approveButton() : card->disburseButton(), Qt::LeftButton);
            VORIMO_TRY_VERIFY(w.h().topOverlay());
        };
        press();
        if (approving) {
            auto* sheet = qobject_cast<DecisionSheet*>(w.h().topOverlay()->content());
            QVERIFY(sheet);
            QTest::mouseClick(sheet->decideButton(), Qt::LeftButton);
        } else {
            QVERIFY(w.h().tap(QStringLiteral("Disburse")));
        }
        // The reported keys are joined into one text, so the expected one is found wherever it
        // stands among them.
        VORIMO_TRY_VERIFY(
            ErrorReporter::sentKeys().join(QLatin1Char('|')).contains(QStringLiteral("broken: ") + broken));
        // Exactly one call: the failed action is not repeated by itself.
        QCOMPARE(calls->count(broken), 1);
        VORIMO_TRY_VERIFY(w.h().overlays().isEmpty());
        QVERIFY(tab->cardFor(id));
        QVERIFY(!tab->cardFor(id)->isBusy());
        // The same button must open its sheet or dialog again, and just one of them, which shows
        // that the failure left no state behind that blocks the card.
        press();
        QCOMPARE(w.h().overlays().size(), 1);
    }

    // An action that has landed offers nothing while the reload is out (a second press would be
    // refused); the reloaded card shows what it did.
    void aLandedActionWaitsForTheReload_data() {
        QTest::addColumn<bool>("disburse");
        QTest::newRow("approve") << false;
        QTest::newRow("disburse") << true;
    }
    void aLandedActionWaitsForTheReload() {
        QFETCH(bool, disburse);
        RoutedWorld w;
        FakeApiServer& server = w.h().server();
        // Both rights are granted in both rows, so that an approved application can offer its
        // disbursement once the reload is in.
        acceptSignIns(server,
                      meGranted(QStringLiteral("ann@server.chama"), true,
                                {QStringLiteral("canApproveLoans"), QStringLiteral("canDisburseLoans")}));
        // A list reply with the one application in the given status. The flags are set to agree
        // with the name: "Submitted" and "Approved" each set their own, and "Disbursed" leaves
        // both false.
        const auto listOf = [](const char* status) {
            Json a = applicationJson(1000);
            a["status"] = Json::object({{"name", status},
                                        {"isSubmitted", std::string(status) == "Submitted"},
                                        {"isApproved", std::string(status) == "Approved"}});
            return FakeReply::success(Json::object({{"applications", Json::array({a})}}));
        };
        server.on("GET", "/v1/loan-applications", listOf(disburse ? "Approved" : "Submitted"));
        const QString path = disburse ? QStringLiteral("/v1/loan-applications/5/disburse")
                                      : QStringLiteral("/v1/loan-applications/5/approve");
        server.on("POST", path, FakeReply::success());
        QVERIFY(w.h().signIn(QStringLiteral("ann@server.chama"), kGroupPassword));
        QVERIFY(w.start());
        w.go(QStringLiteral("/money?tab=applications"));
        ApplicationsTab* tab = applicationsOf(w);
        QVERIFY(tab);
        // A QPointer turns null when its card is deleted, so the later checks on it also show that
        // the same card lived through the reload.
        const QPointer<ApplicationCard> card = tab->cardFor(5);
        Button* button = disburse ? card->disburseButton() : card->approveButton();
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        VORIMO_TRY_VERIFY(w.h().topOverlay());
        // Held back only from here on. Deferred any earlier, the first load would hang and the tab
        // would not reach its data; deferred after the decision, the reload might already have
        // been answered.
        server.defer("GET", "/v1/loan-applications");
        if (disburse) {
            QVERIFY(w.h().tap(QStringLiteral("Disburse")));
        } else {
            auto* sheet = qobject_cast<DecisionSheet*>(w.h().topOverlay()->content());
            QVERIFY(sheet);
            QTest::mouseClick(sheet->decideButton(), Qt::LeftButton);
        }
        QVERIFY(w.toasted(0));
        QCOMPARE(w.h().lastToast()->message,
                 disburse ? QStringLiteral("Loan disbursed.") : QStringLiteral("Application approved."));
        // The action's own request has been answered, so the one reply still pending is the
        // reload.
        VORIMO_TRY_COMPARE(server.pendingCount(), 1);
        ScreenHarness::settle();
        QVERIFY(card && !card->isBusy());
        // The card is no longer busy and still offers nothing, which is a state of its own between
        // the landed action and the reloaded data.
        QCOMPARE(offered(*card), QString());
        // Called directly, because there are no buttons to press at this point. The methods
        // themselves must refuse to start, and no sheet or dialog may open.
        card->startDecision(true);
        card->startDisbursement();
        ScreenHarness::settle();
        QVERIFY(w.h().overlays().isEmpty());

        QVERIFY(server.answerPending(listOf(disburse ? "Disbursed" : "Approved")));
        VORIMO_TRY_VERIFY(card && card->application().statusName ==
                                      (disburse ? QStringLiteral("Disbursed") : QStringLiteral("Approved")));
        // After an approval the reloaded card moves on to "disburse"; after a disbursement nothing
        // is left to offer.
        QCOMPARE(offered(*card), disburse ? QString() : QStringLiteral("disburse"));
        QCOMPARE(server.requestsTo(path).size(), 1);
    }

    // A landed decision ends when its reload lands, also when the list comes back as it was
    // shown (the server kept the application as it was): the card's bar goes and its buttons
    // come back.
    void aLandedDecisionEndsWithAReloadThatChangesNothing() {
        RoutedWorld w;
        FakeApiServer& server = w.h().server();
        acceptSignIns(
            server, meGranted(QStringLiteral("ann@server.chama"), true, {QStringLiteral("canApproveLoans")}));
        // The list gives this same reply on each load, so application 5 comes back as "Submitted"
        // even after the approval has been accepted.
        server.on("GET", "/v1/loan-applications",
                  FakeReply::success(Json::object({{"applications", Json::array({applicationJson(1000)})}})));
        server.on("POST", "/v1/loan-applications/5/approve", FakeReply::success());
        QVERIFY(w.h().signIn(QStringLiteral("ann@server.chama"), kGroupPassword));
        QVERIFY(w.start());
        w.go(QStringLiteral("/money?tab=applications"));
        ApplicationsTab* tab = applicationsOf(w);
        QVERIFY(tab);
        const QPointer<ApplicationCard> card = tab->cardFor(5);
        QVERIFY(card && card->approveButton());
        // Counted before the press, so that a higher number later can only come from a load made
        // after it.
        const qsizetype loads = server.requestsTo(QStringLiteral("/v1/loan-applications")).size();
        QTest::mouseClick(card->approveButton(), Qt::LeftButton);
        VORIMO_TRY_VERIFY(w.h().topOverlay());
        auto* sheet = qobject_cast<DecisionSheet*>(w.h().topOverlay()->content());
        QVERIFY(sheet);
        QTest::mouseClick(sheet->decideButton(), Qt::LeftButton);
        QVERIFY(w.toasted(0));
        QCOMPARE(w.h().lastToast()->message, QStringLiteral("Application approved."));
        VORIMO_TRY_VERIFY(server.requestsTo(QStringLiteral("/v1/loan-applications")).size() > loads);
        // The reloaded application equals the one on show, so no changed value can signal the end
        // of the wait. The bar going away is the sign that the card has noticed the reload.
        VORIMO_TRY_VERIFY(card && card->findChildren<BusyBar*>().isEmpty());
        QCOMPARE(tab->cardFor(5), card.data());
        QCOMPARE(offered(*card), QStringLiteral("approve"));
        QCOMPARE(server.requestsTo(QStringLiteral("/v1/loan-applications/5/approve")).size(), 1);
    }

    // Tab walks the cards in list order, past a card rebuilt in place and a card that arrived
    // with a reload alike.
    void tabWalksTheCardsInTheirOrder() {
        RoutedWorld w;
        FakeApiServer& server = w.h().server();
        acceptSignIns(
            server, meGranted(QStringLiteral("ann@server.chama"), true, {QStringLiteral("canApproveLoans")}));
        // Builds a list from pairs of id and savings, in the order given. For example {6, 2000}
        // becomes code "LA6", "Member 6" and savings of 2000; the remaining fields are alike.
        const auto listOf = [](const QList<std::pair<int, double>>& entries) {
            Json list = Json::array();
            for (const auto& entry : entries) {
                Json a = applicationJson(entry.second);
                a["id"] = entry.first;
                a["code"] = "LA" + std::to_string(entry.first);
                a["memberName"] = "Member " + std::to_string(entry.first);
                list.push_back(a);
            }
            return FakeReply::success(Json::object({{"applications", list}}));
        };
        server.on("GET", "/v1/loan-applications", listOf({{5, 1000}, {6, 1000}, {7, 1000}}));
        QVERIFY(w.h().signIn(QStringLiteral("ann@server.chama"), kGroupPassword));
        QVERIFY(w.start());
        w.go(QStringLiteral("/money?tab=applications"));
        ApplicationsTab* tab = applicationsOf(w);
        QVERIFY(tab);
        VORIMO_TRY_VERIFY(tab->cardFor(7) && tab->cardFor(7)->approveButton());
        // Application 6 changes (its card rebuilds itself) and application 4 arrives at the top.
        server.on("GET", "/v1/loan-applications", listOf({{4, 1000}, {5, 1000}, {6, 2000}, {7, 1000}}));
        refreshChama(w.container());
        // Both effects of the reload are awaited: the new card is there, and card 6 holds its new
        // figure in place of 1000.
        VORIMO_TRY_VERIFY(tab->cardFor(4) && tab->cardFor(6)->application().memberSavings == 2000.0);
        // The reload kept the list at the card it showed first: back to the new one above it.
        tab->body()->pullArea()->verticalScrollBar()->setValue(0);
        ScreenHarness::settle();
        // The expected walk: facts, Reject and Approve for each of the four cards, twelve stops in
        // the order of the list.
        QList<QWidget*> order;
        for (qint64 id : {4, 5, 6, 7}) {
            ApplicationCard* card = tab->cardFor(id);
            QVERIFY(card && card->rejectButton() && card->approveButton());
            order << card->factsStop() << card->rejectButton() << card->approveButton();
        }
        VORIMO_TRY_VERIFY(order.first()->isVisible());
        // Into the list from the control before it (the tab's own pill): the first card.
        QWidget* pill = nullptr;
        // Hidden widgets of that name are passed over, since the walk has to start from one that
        // can take the focus.
        for (QWidget* candidate : w.h().frame().findChildren<QWidget*>()) {
            if (candidate->isVisible() && candidate->accessibleName() == QStringLiteral("Applications"))
                pill = candidate;
        }
        QVERIFY(pill);
        pill->setFocus(Qt::TabFocusReason);
        // Past the controls between (the floating button) to the first stop in the tab.
        for (int i = 0; i < 8 && !tab->isAncestorOf(QApplication::focusWidget()); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The walk into the tab is limited to eight presses, so a tab that cannot be reached fails
        // here instead of looping on.
        QVERIFY2(QApplication::focusWidget() == order.first(),
                 qPrintable(QApplication::focusWidget()->accessibleName()));
        // Starts at 1 because the first stop already has the focus; eleven presses lead to the
        // last Approve.
        for (int i = 1; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY2(
                QApplication::focusWidget() == order[i],
                qPrintable(
                    QStringLiteral("step %1: %2").arg(i).arg(QApplication::focusWidget()->accessibleName())));
            QVERIFY(order[i]->isVisible());
        }
        // Past the last card and back.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The next stop may still lie inside the tab, so the check is that the focus has left the
        // four cards.
        for (ApplicationCard* card : {tab->cardFor(4), tab->cardFor(5), tab->cardFor(6), tab->cardFor(7)})
            QVERIFY(!card->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), order.last());
        // Begins at index 10, as the last stop, 11, has just been checked, and goes back to the
        // first card's facts.
        for (int i = static_cast<int>(order.size()) - 2; i >= 0; --i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(QApplication::focusWidget(), order[i]);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(!tab->isAncestorOf(QApplication::focusWidget()));
    }

    // A reload while a decision is held keeps the same card, busy, and its toast comes after.
    void aReloadDuringAHeldDecision() {
        RoutedWorld w;
        FakeApiServer& server = w.h().server();
        acceptSignIns(
            server, meGranted(QStringLiteral("ann@server.chama"), true, {QStringLiteral("canApproveLoans")}));
        double savings = 1000;
        // The reply is built anew for each request from the captured variable, so a later change
        // to savings shows up in the next load without registering the route again.
        server.on("GET", "/v1/loan-applications", [&savings](const RecordedRequest&) {
            return FakeReply::success(
                Json::object({{"applications", Json::array({applicationJson(savings)})}}));
        });
        // The approval is held, which keeps the decision open while the list reloads around it.
        server.defer("POST", "/v1/loan-applications/5/approve");
        QVERIFY(w.h().signIn(QStringLiteral("ann@server.chama"), kGroupPassword));
        QVERIFY(w.start());
        w.go(QStringLiteral("/money?tab=applications"));
        ApplicationsTab* tab = applicationsOf(w);
        QVERIFY(tab);
        const QPointer<ApplicationCard> card = tab->cardFor(5);
        QVERIFY(card && card->approveButton());
        QTest::mouseClick(card->approveButton(), Qt::LeftButton);
        VORIMO_TRY_VERIFY(w.h().topOverlay());
        auto* sheet = qobject_cast<DecisionSheet*>(w.h().topOverlay()->content());
        QTest::mouseClick(sheet->decideButton(), Qt::LeftButton);
        VORIMO_TRY_COMPARE(server.pendingCount(), 1);
        QVERIFY(card->isBusy());
        // A second press on the card starts nothing: the program still has the one request out.
        card->startDecision(true);
        ScreenHarness::settle();
        // Counted on both sides: one request out in the program and one unanswered at the server.
        QCOMPARE(requestsInFlight(), 1);
        QCOMPARE(server.pendingCount(), 1);

        savings = 2000;
        const int before =
            static_cast<int>(server.requestsTo(QStringLiteral("/v1/loan-applications")).size());
        refreshChama(w.container());
        VORIMO_TRY_VERIFY(server.requestsTo(QStringLiteral("/v1/loan-applications")).size() > before);
        // The request is seen before its answer is read: wait for the reloaded figure itself.
        VORIMO_TRY_COMPARE(card->application().memberSavings, 2000.0);
        // New figures have to reach the existing card without replacing it or ending its busy
        // state; the decision is still waiting for its answer.
        QCOMPARE(tab->cardFor(5), card.data());
        QVERIFY(card->isBusy());

        QVERIFY(server.answerPending(FakeReply::success()));
        QVERIFY(w.toasted(0));
        QCOMPARE(w.h().lastToast()->message, QStringLiteral("Application approved."));
        QVERIFY(!card->isBusy());
        // Counted once nothing is out: a second decision would be in the log (or still held).
        QVERIFY(networkQuiet());
        const auto sent = server.requestsTo(QStringLiteral("/v1/loan-applications/5/approve"));
        QCOMPARE(sent.size(), 1);
        // A decision without a note sends "notes" as an explicit null, neither leaving the field
        // out nor sending an empty text. Comparing the dumped text also rules out any further
        // field in the body.
        QCOMPARE(sent[0].json.dump(), Json::object({{"notes", nullptr}}).dump());
    }
};

// Supplies main() with the application object the widgets need. The moc include after it is
// required because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestApplicationsTab)
#include "TestApplicationsTab.moc"
