/*
 * Checks the sheet that records a member's monthly savings, from the values it opens with to the
 * row that ends up stored. A typical test builds a world around a fixture group, signs in, opens
 * the sheet, fills it with keys and taps and presses save. It then compares what the fields show,
 * which toast came up and what the group holds. The toast count and the group's contents have to
 * be read before the save, since the later checks measure against them. Tests about late or failed
 * pick lists hold back or replace the lookups load before the sheet opens.
 */
#include "SheetWorld.h"

#include "ui/frame/Overlay.h"
#include "ui/frame/OverlayPanel.h"
#include "ui/kit/AnnouncementQueue.h"
#include "ui/kit/LiveMessage.h"
#include "ui/kit/SelectField.h"
#include "ui/kit/TextField.h"
#include "ui/sheets/AmountField.h"
#include "ui/sheets/ContributionSheet.h"
#include "ui/sheets/DateField.h"
#include "ui/sheets/SaveButton.h"
#include "ui/sheets/SheetFrame.h"

#include "session/providers/RepositoryProvider.h"

#include "support/WaitLimit.h"
#include "support/ui/AccessibleEventLog.h"
#include "support/ui/ChooseByKeys.h"
#include "support/ui/Gate.h"
#include "support/ui/RoutedWorld.h"
#include "support/ui/TypeInto.h"
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QCoroSignal>
#include <QLineEdit>
#include <QtTest>

using namespace vorimo;
using namespace vorimo::test;

namespace {

// Scans the stored rows in order and returns the first that matches both the member number and the
// month. The year is not compared, so a fixture with the same month in two years would give
// whichever row is stored first.
Row contributionOf(GroupFixture& group, const QString& memberNumber, int month) {
    for (const Row& row : group.rows(QStringLiteral("contributions")))
        if (row.value(QStringLiteral("memberNumber")).toString() == memberNumber &&
            row.value(QStringLiteral("month")).toInt() == month)
            return row;
    // No match gives an empty row instead of a failure, so a caller should compare a column with a
    // known value, such as the amount, to notice that the row is absent.
    return {};
}

} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data supplies the rows
// for the test of the same name. The class has no fields: each test builds its own world, so no
// test depends on what another one stored or on the order they run in.
class TestContributionSheet final : public QObject {
    Q_OBJECT

private slots:
    void treasurerFillsThePendingMonth() {
        // Seeds March for M001 with 1000 not yet paid. March is also the month the sheet opens on,
        // so the save below has to find this row rather than add one.
        SheetWorld w(SheetWorldOptions::with(
            [](GroupFixture& g) { g.contribution(QStringLiteral("M001"), 3, 1000); }));
        QVERIFY(w.signInLoaded(QStringLiteral("treasurer")));
        // Proves that the dashboard starts with one pending month, so the count of 0 at the end is
        // a change made by the save.
        const Dashboard before = *await(w.container().future(dashboardProvider)).value;
        QCOMPARE(before.figures.pendingContributions(), 1);
        // Kept in a variable to the end of the test, so the dashboard provider has a listener
        // while the save runs, as it would with the dashboard on screen.
        auto dashboard = w.container().listen(dashboardProvider, [](const auto&, const auto&) {});

        auto* sheet = w.open<ContributionSheet>(
            showRecordContributionSheet(w.page, w.container(), w.memberId(QStringLiteral("M001"))));
        QVERIFY(sheet);
        QCOMPARE(sheet->frame()->title(), QStringLiteral("Record savings"));
        QCOMPARE(sheet->memberField()->currentText(), QStringLiteral("Jane Wanjiku Doe  ·  M001"));
        // The amount, the month and the date are filled in before anything is typed. The date
        // matches the last day the picker is asked to allow further down.
        QCOMPARE(sheet->amountField()->text(), QStringLiteral("1000"));
        QCOMPARE(sheet->monthField()->currentText(), QStringLiteral("March"));
        QCOMPARE(sheet->dateField()->valueText(), QStringLiteral("10 Mar 2026"));

        // The comma is part of the test: the field takes "1,250" and the stored amount must come
        // out as 1250.
        typeInto(sheet->amountField()->field()->editor(), QStringLiteral("1,250"), Typing::AfterClearing);
        w.pickers->nextDate = QDate(2026, 3, 8);
        QVERIFY(w.h().tap(QStringLiteral("Paid on")));
        VORIMO_TRY_COMPARE(sheet->dateField()->valueText(), QStringLiteral("8 Mar 2026"));
        QCOMPARE(w.pickers->dateRequests().size(), 1);
        // The request holds the range and the starting day handed to the picker: from 1 January
        // 2020 up to 10 March 2026, starting on the day the field showed. A later last day would
        // let a payment be dated in the future of this world.
        const DatePickRequest asked = w.pickers->dateRequests().first();
        QCOMPARE(asked.first, QDate(2020, 1, 1));
        QCOMPARE(asked.last, QDate(2026, 3, 10));
        QCOMPARE(asked.initial, QDate(2026, 3, 10));
        // The spaces at both ends are there to be trimmed: the stored note is compared without
        // them.
        typeInto(sheet->notesField()->editor(), QStringLiteral("  cash at the meeting  "),
                 Typing::AfterClearing);

        // Counted before the press, so that the wait below can tell the new toast from any that
        // came earlier.
        const qsizetype toasts = w.h().toastLog().size();
        QVERIFY(w.h().tap(QStringLiteral("Save savings")));
        QVERIFY(w.toasted(toasts));
        QCOMPARE(w.h().lastToast()->message, QStringLiteral("Savings recorded."));
        QVERIFY(!w.h().lastToast()->error);
        QVERIFY(w.closed());
        QCOMPARE(w.haptics->count(HapticKind::LightImpact), 1);
        // The total is compared as well as the light impact, so a second haptic of another kind
        // would fail the test.
        QCOMPARE(w.haptics->total(), 1);

        const Row row = contributionOf(w.group, QStringLiteral("M001"), 3);
        QCOMPARE(row.value(QStringLiteral("amount")).toDouble(), 1250.0);
        QCOMPARE(row.value(QStringLiteral("status")).toString(), QStringLiteral("Paid"));
        QCOMPARE(row.value(QStringLiteral("paidOn")).toString(), QStringLiteral("2026-03-08"));
        QCOMPARE(row.value(QStringLiteral("notes")).toString(), QStringLiteral("cash at the meeting"));
        // Still one row: the save turned the seeded pending row into a paid one and did not add a
        // second row for the same month.
        QCOMPARE(w.group.rows(QStringLiteral("contributions")).size(), 1);
        // The dashboard on screen loads again and no longer counts the month as pending.
        VORIMO_TRY_VERIFY(
            w.container().read(dashboardProvider).valueOrNull() &&
            !w.container().read(dashboardProvider).isLoading() &&
            w.container().read(dashboardProvider).valueOrNull()->figures.pendingContributions() == 0);
    }

    // A chair can open and fill the sheet; the refusal comes when it is saved. The sheet must then
    // stay open with the member, amount, month, date and note as they were, so that nothing has to
    // be entered again.
    void chairIsRefusedAndEveryValueStays() {
        SheetWorld w;
        QVERIFY(w.signInLoaded(QStringLiteral("chair")));
        auto* sheet = w.open<ContributionSheet>(showRecordContributionSheet(w.page, w.container()));
        QVERIFY(sheet);
        QCOMPARE(sheet->memberField()->currentText(), QString());
        // Everything from the keyboard: the member by arrow, the month one back, a note.
        auto* member = sheet->memberField()->comboBox();
        member->setFocus();
        // Row 0 is the first member in the group's order, M001, as the id compared next confirms.
        QVERIFY(test::chooseRowByKeys(member, 0));
        QCOMPARE(sheet->memberId(), std::optional<qint64>(w.memberId(QStringLiteral("M001"))));
        typeInto(sheet->amountField()->field()->editor(), QStringLiteral("800"), Typing::AfterClearing);
        auto* month = sheet->monthField()->comboBox();
        month->setFocus();
        // The month list counts from 0 and month() from 1. The sheet opens on March at index 2, so
        // one back is index 1, February, and month() gives 2.
        QVERIFY(test::chooseRowByKeys(month, month->currentIndex() - 1));
        QCOMPARE(sheet->month(), 2);
        typeInto(sheet->notesField()->editor(), QStringLiteral("late"), Typing::AfterClearing);
        // Taken after the fields are filled and before the save, so the comparison at the end
        // covers exactly what the refused save could have changed.
        const QVariantMap before = w.group.contents();

        const qsizetype toasts = w.h().toastLog().size();
        // Return in the notes field saves the sheet just as the button does.
        QTest::keyClick(sheet->notesField()->editor(), Qt::Key_Return);
        QVERIFY(w.toasted(toasts));
        QCOMPARE(w.h().lastToast()->message, QStringLiteral("Only the treasurer can do that."));
        QVERIFY(w.h().lastToast()->error);
        QCOMPARE(w.h().overlays().size(), 1);
        // The sheet must leave its busy state after a refusal, or the user could not correct
        // something and try again.
        QVERIFY(!sheet->isBusy());
        QCOMPARE(sheet->memberField()->currentText(), QStringLiteral("Jane Wanjiku Doe  ·  M001"));
        QCOMPARE(sheet->amountField()->text(), QStringLiteral("800"));
        QCOMPARE(sheet->monthField()->currentText(), QStringLiteral("February"));
        QCOMPARE(sheet->dateField()->valueText(), QStringLiteral("10 Mar 2026"));
        QCOMPARE(sheet->notesField()->text(), QStringLiteral("late"));
        QCOMPARE(w.group.contents(), before);
        // The haptic belongs to a successful save, so a refused one gives none.
        QCOMPARE(w.haptics->total(), 0);
    }

    // The sheet keeps the id it was opened with even when no list entry matches it. The drop-down
    // shows no choice, yet the save is not stopped with "Choose the member": 999 is sent and the
    // answer is a refusal.
    void anIdTheListLacksShowsNothingAndIsSent() {
        SheetWorld w;
        QVERIFY(w.signInLoaded(QStringLiteral("treasurer")));
        auto* sheet = w.open<ContributionSheet>(showRecordContributionSheet(w.page, w.container(), 999));
        QVERIFY(sheet);
        QCOMPARE(sheet->memberField()->currentText(), QString());
        // Index -1 is how a combo box says that nothing is chosen. Falling back to the first row
        // would record savings for the wrong member.
        QCOMPARE(sheet->memberField()->comboBox()->currentIndex(), -1);
        const qsizetype toasts = w.h().toastLog().size();
        QVERIFY(w.h().tap(QStringLiteral("Save savings")));
        QVERIFY(w.toasted(toasts));
        QCOMPARE(w.h().lastToast()->message, QStringLiteral("Member not found."));
        QCOMPARE(w.h().overlays().size(), 1);
        // The unknown id survives the refusal too, so another press would send the same member
        // again.
        QCOMPARE(sheet->memberId(), std::optional<qint64>(999));
    }

    // Two messages cover the bad amounts. Text that holds no digit at all, such as a lone comma or
    // point, is treated like an empty field and gets the zero message, while "1.2.3" has digits
    // but is no number and gets the one about digits.
    void badInputStopsTheSave_data() {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("message");
        const QString zero = QStringLiteral("Enter an amount above zero");
        const QString digits = QStringLiteral("Enter the amount as digits, like 2,500 or 2500.50.");
        QTest::newRow("empty") << QString() << zero;
        QTest::newRow("comma") << QStringLiteral(",") << zero;
        QTest::newRow("point") << QStringLiteral(".") << zero;
        QTest::newRow("zero") << QStringLiteral("0") << zero;
        QTest::newRow("two points") << QStringLiteral("1.2.3") << digits;
        // 400 nines are all digits but lie far beyond the largest double, about 1.8e308, so the
        // text cannot become a usable amount. It must be refused, not stored as infinity.
        QTest::newRow("400 digits") << QString(400, QLatin1Char('9')) << zero;
    }
    void badInputStopsTheSave() {
        QFETCH(QString, amount);
        QFETCH(QString, message);
        SheetWorld w;
        QVERIFY(w.signInLoaded(QStringLiteral("treasurer")));
        // Opened without a member on purpose, so one press has to report the member and the amount
        // together and not stop at the first.
        auto* sheet = w.open<ContributionSheet>(showRecordContributionSheet(w.page, w.container()));
        QVERIFY(sheet);
        sheet->amountField()->setText(amount);
        const QVariantMap before = w.group.contents();
        QVERIFY(w.h().tap(QStringLiteral("Save savings")));
        // Lets pending events run first. A save that wrongly got through would need that time to
        // show its toast or change the group.
        ScreenHarness::settle();
        QCOMPARE(sheet->memberField()->errorText(), QStringLiteral("Choose the member"));
        QCOMPARE(sheet->amountField()->errorText(), message);
        QVERIFY(!sheet->isBusy());
        // The check rules out the success toast in particular; it does not require the log to be
        // empty.
        QVERIFY(w.h().toastLog().isEmpty() ||
                w.h().lastToast()->message != QStringLiteral("Savings recorded."));
        QCOMPARE(w.h().overlays().size(), 1);
        QCOMPARE(w.group.contents(), before);
    }

    // A message goes with the edit that puts its field right, from the eye and from a screen
    // reader: "Choose the member" when a member is chosen, the slip's message when an amount is
    // typed over it. A message the save set stays while the field is still wrong, whatever else
    // the user does.
    void aMessageGoesWithTheEditThatPutsItsFieldRight() {
        // The steps build on each other in one sheet: both fields wrong, the member put right, the
        // amount put right, the amount made wrong again, and last a save that goes through.
        SheetWorld w;
        QVERIFY(w.signInLoaded(QStringLiteral("treasurer")));
        auto* sheet = w.open<ContributionSheet>(showRecordContributionSheet(w.page, w.container()));
        QVERIFY(sheet);
        const QString digits = QStringLiteral("Enter the amount as digits, like 2,500 or 2500.50.");
        QLineEdit* amount = sheet->amountField()->field()->editor();
        amount->setFocus();
        // The last two characters are the letter O, so the text looks like 2500 but is not a
        // number.
        typeInto(amount, QStringLiteral("25OO"), Typing::OverSelection);
        QVERIFY(w.h().tap(QStringLiteral("Save savings")));
        QCOMPARE(sheet->memberField()->errorText(), QStringLiteral("Choose the member"));
        QCOMPARE(sheet->amountField()->errorText(), digits);
        auto* member = sheet->memberField()->comboBox();
        // The refused save moves focus to the first field with a message. Both fields have one
        // here, and the member comes before the amount.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(member));
        QCOMPARE(QAccessible::queryAccessibleInterface(member)->text(QAccessible::Description),
                 QStringLiteral("Choose the member"));

        // Neither the focus moving nor another field's edit touches a message.
        QTest::keyClick(member, Qt::Key_Tab);
        // The first Tab goes from the member to the amount and this one leaves the amount again,
        // so both fields have lost focus without being edited.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(sheet->memberField()->errorText(), QStringLiteral("Choose the member"));
        QCOMPARE(sheet->amountField()->errorText(), digits);

        member->setFocus();
        QVERIFY(test::chooseRowByKeys(member, 0));
        QVERIFY(sheet->memberId().has_value());
        QCOMPARE(sheet->memberField()->errorText(), QString());
        QCOMPARE(QAccessible::queryAccessibleInterface(member)->text(QAccessible::Description), QString());
        // Choosing the member clears that field's own message and leaves the one under the amount
        // alone.
        QCOMPARE(sheet->amountField()->errorText(), digits);

        // Typed over with "8000", the message goes with the first key, which makes it an amount.
        amount->setFocus();
        // With the whole text selected, the next key replaces it: the field goes from "25OO" to
        // "8" in one step, which is already a valid amount.
        amount->selectAll();
        QTest::keyClick(amount, Qt::Key_8);
        QCOMPARE(sheet->amountField()->errorText(), QString());
        QCOMPARE(QAccessible::queryAccessibleInterface(amount)->text(QAccessible::Description), QString());
        QTest::keyClicks(amount, QStringLiteral("000"));
        QCOMPARE(sheet->amountField()->text(), QStringLiteral("8000"));
        QCOMPARE(sheet->amountField()->errorText(), QString());

        // A message set by a save stays until its field changes, and while it is still wrong.
        amount->selectAll();
        // Replaces "8000" with "0". The message is compared after the press, because it is the
        // save that sets it.
        QTest::keyClick(amount, Qt::Key_0);
        QVERIFY(w.h().tap(QStringLiteral("Save savings")));
        QCOMPARE(sheet->amountField()->errorText(), QStringLiteral("Enter an amount above zero"));
        QTest::keyClicks(sheet->notesField()->editor(), QStringLiteral("cash"));
        QCOMPARE(sheet->amountField()->errorText(), QStringLiteral("Enter an amount above zero"));
        amount->setFocus();
        // Adds to the text, giving "00". The field was edited but its value is still zero, so an
        // edit alone must not clear the message.
        QTest::keyClicks(amount, QStringLiteral("0"));
        QCOMPARE(sheet->amountField()->text(), QStringLiteral("00"));
        QCOMPARE(sheet->amountField()->errorText(), QStringLiteral("Enter an amount above zero"));
        // Now the text is "008", which reads as 8. That is above zero, so the message goes with
        // this key.
        QTest::keyClicks(amount, QStringLiteral("8"));
        QCOMPARE(sheet->amountField()->errorText(), QString());

        // Put right, the next press saves (and the sheet closes).
        const qsizetype toasts = w.h().toastLog().size();
        QVERIFY(w.h().tap(QStringLiteral("Save savings")));
        QVERIFY(w.toasted(toasts));
        QCOMPARE(w.h().lastToast()->message, QStringLiteral("Savings recorded."));
    }

    // A slip of the keys is never saved as another amount. The member's record sheet keeps what
    // was typed or pasted ("25OO", the letter O for zero), its save reads the whole text and
    // refuses it: the message under the field, told to a screen reader, and the member's pending
    // month still pending.
    void aSlipOfTheKeysIsNeverSaved_data() {
        // Each slip gives two rows, one typed and one pasted, because text that arrives key by key
        // and text that arrives at once could be handled differently.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("pasted");
        // "1e5" matters because an ordinary number parser accepts it as 100000, and "-5" because
        // dropping the sign would leave a valid 5. Three of the others have the letter O in place
        // of a zero.
        for (const char* slip : {"25OO", "-5", "1e5", "1OOO", "2,5OO"}) {
            const QString text = QString::fromLatin1(slip);
            QTest::newRow(slip) << text << false;
            // The text behind qPrintable lives only until the end of this statement. That is
            // enough, because newRow copies the name.
            QTest::newRow(qPrintable(text + QStringLiteral(" pasted"))) << text << true;
        }
    }
    void aSlipOfTheKeysIsNeverSaved() {
        QFETCH(QString, typed);
        QFETCH(bool, pasted);
        SheetWorld w(SheetWorldOptions::with(
            [](GroupFixture& g) { g.contribution(QStringLiteral("M001"), 3, 1000); }));
        QVERIFY(w.signInLoaded(QStringLiteral("treasurer")));
        auto* sheet = w.open<ContributionSheet>(
            showRecordContributionSheet(w.page, w.container(), w.memberId(QStringLiteral("M001"))));
        QVERIFY(sheet);
        const QString digits = QStringLiteral("Enter the amount as digits, like 2,500 or 2500.50.");
        QLineEdit* editor = sheet->amountField()->field()->editor();
        // A line edit selects its text when focus arrives by Tab, so what is entered next replaces
        // the pre-filled 1000 and is not added to it.
        editor->setFocus(Qt::TabFocusReason);
        VORIMO_TRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
        enterOverAll(editor, typed, pasted ? TextEntry::Pasted : TextEntry::Typed);
        // The field must keep the slip exactly as entered. If it dropped the letters, "25OO" would
        // turn into 25 and could be saved as a different amount.
        QCOMPARE(editor->text(), typed);
        // Told as it is typed, before any save.
        QCOMPARE(sheet->amountField()->errorText(), digits);
        const QVariantMap before = w.group.contents();

        // Created after the typing and just before the save, so what it records comes from the
        // refused save and not from the earlier edits.
        AccessibleEventLog log;
        QTest::keyClick(editor, Qt::Key_Return);
        VORIMO_TRY_VERIFY(
            log.has(QAccessible::ObjectShow, QAccessible::Notification, QStringLiteral("Amount: ") + digits));
        QCOMPARE(editor->text(), typed);
        QCOMPARE(sheet->amountField()->errorText(), digits);
        QCOMPARE(QAccessible::queryAccessibleInterface(editor)->text(QAccessible::Description), digits);
        // Saves a second time, now with the button, to show that both ways of saving refuse the
        // same text.
        QVERIFY(w.h().tap(QStringLiteral("Save savings")));
        ScreenHarness::settle(5);
        QCOMPARE(editor->text(), typed);
        QCOMPARE(sheet->amountField()->errorText(), digits);
        QVERIFY(!sheet->isBusy());
        QCOMPARE(w.h().overlays().size(), 1);
        // An empty log means that neither a success nor a refusal from the server was reported:
        // the text was stopped in the sheet.
        QVERIFY(w.h().toastLog().isEmpty());
        QCOMPARE(w.group.contents(), before);
        QCOMPARE(
            contributionOf(w.group, QStringLiteral("M001"), 3).value(QStringLiteral("amount")).toDouble(),
            1000.0);
    }

    // A whole amount is shown without decimals, 2500 as "2500", and a fraction with two, 250.5 as
    // "250.50". A rule of 0 leaves the field empty, so no "0" has to be deleted before typing.
    void theAmountStartsAtTheRules_data() {
        QTest::addColumn<double>("monthly");
        QTest::addColumn<QString>("amount");
        QTest::newRow("2500") << 2500.0 << QStringLiteral("2500");
        QTest::newRow("250.5") << 250.5 << QStringLiteral("250.50");
        QTest::newRow("0") << 0.0 << QString();
    }
    void theAmountStartsAtTheRules() {
        QFETCH(double, monthly);
        QFETCH(QString, amount);
        SheetWorld w(SheetWorldOptions::with([monthly](GroupFixture& g) {
            g.rules({{"monthlyContribution", monthly}, {"minimumRepaymentRate", 0.2}});
        }));
        QVERIFY(w.signInLoaded(QStringLiteral("treasurer")));
        auto* sheet = w.open<ContributionSheet>(showRecordContributionSheet(w.page, w.container()));
        QVERIFY(sheet);
        // Compared without waiting: the pick lists were loaded at sign-in, so the amount has to be
        // there as soon as the sheet is open.
        QCOMPARE(sheet->amountField()->text(), amount);
    }

    void pickListsArrivingLaterNeverFillTheAmount() {
        // The first load of the pick lists waits until the gate opens.
        auto gate = std::make_shared<test::Gate>();
        // The override has to be in the options before the world is built, so that the very first
        // load of the lists meets the closed gate.
        SheetWorldOptions options;
        // The captures of a coroutine lambda belong to the lambda and not to the suspended
        // coroutine, so the stored override has to outlive the load. The shared pointer keeps the
        // gate alive along with it.
        options.overrides.push_back(lookupsProvider.overrideWith([gate](Ref ref) -> QCoro::Task<Lookups> {
            // Waits for a signal, which is not remembered: a load that started after the gate had
            // opened would wait for good. Here the gate opens only after the sheet has been seen
            // empty.
            auto opened = qCoro(gate.get(), &test::Gate::opened);
            co_await opened;
            std::shared_ptr<ChamaRepository> repository = ref.read(repositoryProvider);
            QCoro::Task<Lookups> loading = repository->lookups();
            Lookups lookups = co_await std::move(loading);
            co_return lookups;
        }));
        SheetWorld w(std::move(options));
        // Plain signIn() here, because the lists cannot arrive while the gate is closed.
        QVERIFY(w.signIn(QStringLiteral("treasurer")));
        // The same text is expected before and after the lists arrive, so a late load cannot
        // overwrite what the user sees or has begun to type.
        const QString amount;
        auto* sheet = w.open<ContributionSheet>(showRecordContributionSheet(w.page, w.container()));
        QVERIFY(sheet);
        QCOMPARE(sheet->amountField()->text(), amount);
        QCOMPARE(sheet->memberField()->count(), 0);
        // The pick lists that arrive later fill the drop-downs, never the amount.
        gate->open();
        // Waiting for the three members first proves that the lists did reach the sheet; without
        // it the amount could be compared too early and pass for the wrong reason.
        VORIMO_TRY_VERIFY(sheet->memberField()->count() == 3);
        QCOMPARE(sheet->amountField()->text(), amount);
    }

    // After a sign-out and a sign-in to another group, the sheet never offers the group before's
    // monthly contribution or members: not while the new group's pick lists load, nor once
    // their load failed.
    void anotherGroupsPickListsNeverFillTheSheet_data() {
        QTest::addColumn<bool>("newLoadFails");
        QTest::newRow("while the new lists load") << false;
        QTest::newRow("after the new lists failed") << true;
    }
    void anotherGroupsPickListsNeverFillTheSheet() {
        QFETCH(bool, newLoadFails);
        SheetWorld w(SheetWorldOptions::with([](GroupFixture& g) {
            // A monthly contribution that differs from an empty field, so a value left over from
            // the first group would show up as "2500" in the amount.
            g.rules({{"monthlyContribution", 2500.0}, {"minimumRepaymentRate", 0.2}});
        }));
        // The first group's lists are loaded in full before the sign-out. Otherwise there would be
        // nothing left over for the second session to show.
        QVERIFY(w.signInLoaded(QStringLiteral("treasurer")));
        QVERIFY(w.h().signOut());

        // The lookups route is changed between the sign-out and the next sign-in, so the first
        // group has loaded normally and the new session's request already meets the failure or the
        // silence.
        FakeApiServer& server = w.h().server();
        if (newLoadFails)
            server.on("GET", "/v1/settings/lookups", FakeReply::failure(QStringLiteral("Down."), 503));
        else
            server.neverAnswer("GET", "/v1/settings/lookups");
        QVERIFY(
            w.h().signInOnServer(meJson(QStringLiteral("ann@other.group"), true), QStringLiteral("tok-o")));
        if (newLoadFails)
            QVERIFY(waitUntil([&] { return w.container().read(lookupsProvider).hasError(); }));

        auto* sheet = w.open<ContributionSheet>(showRecordContributionSheet(w.page, w.container()));
        QVERIFY(sheet);
        QCOMPARE(sheet->amountField()->text(), QString());
        // No members at all is the right result for both rows: an empty list is better than one
        // that offers the other group's people.
        QCOMPARE(sheet->memberField()->count(), 0);
        // The new group's lists were asked for (and are still out, or failed).
        QVERIFY(waitUntil([&] { return !server.requestsTo("/v1/settings/lookups").isEmpty(); }));
    }

    // The drop-downs are filled once the sheet has shown: whether the pick lists were there
    // before it opened or came after, every member is offered, in the group's order (by id, not
    // by name or number), with the given member chosen, and every month.
    void everyMemberIsOfferedInOrder_data() {
        QTest::addColumn<bool>("listsFirst"); // the pick lists are loaded before the sheet opens
        QTest::addColumn<bool>("chosen");     // the sheet opens with a member chosen
        QTest::newRow("lists first") << true << false;
        QTest::newRow("lists first, a member chosen") << true << true;
        QTest::newRow("lists after the sheet showed") << false << false;
        QTest::newRow("lists after the sheet showed, a member chosen") << false << true;
    }
    void everyMemberIsOfferedInOrder() {
        QFETCH(bool, listsFirst);
        QFETCH(bool, chosen);
        auto gate = std::make_shared<test::Gate>();
        // The gate's signal reaches only those already waiting, so this flag lets a load that
        // starts later pass without waiting. It is shared because the test sets it and the
        // override reads it.
        auto gateOpen = std::make_shared<bool>(false);
        SheetWorldOptions options = SheetWorldOptions::with([](GroupFixture& g) {
            // M010 is added before M004, and Zawadi before Brian, so the order by id differs from
            // the order by number and by name. Sorting by either of those would fail the test.
            g.member(QStringLiteral("M010"), QStringLiteral("Zawadi Achieng"));
            g.member(QStringLiteral("M004"), QStringLiteral("Brian Kamau"));
        });
        options.overrides.push_back(
            lookupsProvider.overrideWith([gate, gateOpen](Ref ref) -> QCoro::Task<Lookups> {
                // With the lists first, the flag is set before sign-in and the gate is never
                // opened; with the lists later, the load stops here until the sheet has been
                // shown.
                if (!*gateOpen) {
                    auto opened = qCoro(gate.get(), &test::Gate::opened);
                    co_await opened;
                }
                std::shared_ptr<ChamaRepository> repository = ref.read(repositoryProvider);
                QCoro::Task<Lookups> loading = repository->lookups();
                Lookups lookups = co_await std::move(loading);
                co_return lookups;
            }));
        SheetWorld w(std::move(options));
        if (listsFirst) {
            *gateOpen = true;
            QVERIFY(w.signInLoaded(QStringLiteral("treasurer")));
        } else {
            QVERIFY(w.signIn(QStringLiteral("treasurer")));
        }
        const std::optional<qint64> member =
            chosen ? std::optional<qint64>(w.memberId(QStringLiteral("M010"))) : std::nullopt;
        auto* sheet = w.open<ContributionSheet>(showRecordContributionSheet(w.page, w.container(), member));
        QVERIFY(sheet);
        if (!listsFirst) {
            // Confirms that the sheet really opened without lists. The flag is set before the gate
            // opens, so a load that starts at either moment gets through.
            QCOMPARE(sheet->memberField()->count(), 0);
            *gateOpen = true;
            gate->open();
        }
        const QStringList expected{"Jane Wanjiku Doe  ·  M001", "Peter Otieno  ·  M002",
                                   "Amina Yusuf  ·  M003", "Zawadi Achieng  ·  M010", "Brian Kamau  ·  M004"};
        SelectField* field = sheet->memberField();
        // Waits for the count, since the drop-downs are filled after the sheet has shown, even
        // when the lists were loaded beforehand.
        VORIMO_TRY_COMPARE(field->count(), int(expected.size()));
        QStringList offered;
        QList<qint64> ids;
        // Collects the texts and the ids side by side. The ids show that each label stands for the
        // right member, which the texts alone would not.
        for (int i = 0; i < field->count(); ++i) {
            offered << field->itemText(i);
            ids << field->itemValue(i).toLongLong();
        }
        QCOMPARE(offered, expected);
        QList<qint64> expectedIds;
        for (const char* number : {"M001", "M002", "M003", "M010", "M004"})
            expectedIds << w.memberId(QString::fromLatin1(number));
        QCOMPARE(ids, expectedIds);
        // The given member must be chosen even if the lists came after the sheet had opened with
        // the id. Without one, nothing may be chosen, not even the first row.
        QCOMPARE(field->currentText(), chosen ? QStringLiteral("Zawadi Achieng  ·  M010") : QString());
        QCOMPARE(sheet->monthField()->count(), 12);
        QCOMPARE(sheet->monthField()->itemText(0), QStringLiteral("January"));
        QCOMPARE(sheet->monthField()->currentText(), QStringLiteral("March"));
    }

    // Goes through the whole form without a tap, following the Tab order member, amount, month,
    // date, notes. A new field between these would break the test at the step where it was added.
    void keyboardAloneRecordsAContribution() {
        SheetWorld w;
        QVERIFY(w.signInLoaded(QStringLiteral("treasurer")));
        auto* sheet = w.open<ContributionSheet>(showRecordContributionSheet(w.page, w.container()));
        QVERIFY(sheet);
        // Tab from the sheet's panel reaches the member first, then the amount.
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        QTest::keyClick(focus, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), sheet->memberField()->comboBox());
        // Down opens the member list on its first row, Down goes on to the second, Return
        // chooses it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        VORIMO_TRY_VERIFY(sheet->memberField()->isListOpen());
        // Opening the list must not choose its first row: a user who opens it and leaves again has
        // not picked anyone.
        QVERIFY(!sheet->memberId());
        // While the list is open it takes the keys in place of the combo box, so they are sent to
        // the widget that keysOfOpenList returns.
        QTest::keyClick(test::keysOfOpenList(sheet->memberField()->comboBox()), Qt::Key_Down);
        QTest::keyClick(test::keysOfOpenList(sheet->memberField()->comboBox()), Qt::Key_Return);
        VORIMO_TRY_VERIFY(!sheet->memberField()->isListOpen());
        // Closing the list has to give focus back to the combo box, or the next Tab would start
        // from somewhere else.
        QCOMPARE(QApplication::focusWidget(), sheet->memberField()->comboBox());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), sheet->amountField()->field()->editor());
        // Tab selects the pre-filled amount: typing replaces it.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1,500"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), sheet->monthField()->comboBox());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), sheet->dateField());
        w.pickers->nextDate = QDate(2026, 3, 1);
        // Space on the date field asks the picker, which answers with the date set just before.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        VORIMO_TRY_COMPARE(sheet->dateField()->valueText(), QStringLiteral("1 Mar 2026"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), sheet->notesField()->editor());
        const qsizetype toasts = w.h().toastLog().size();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(w.toasted(toasts));
        QCOMPARE(w.h().lastToast()->message, QStringLiteral("Savings recorded."));
        QVERIFY(w.closed());
        // M002 is the second row of the list, the one reached by the second Down. Nothing was
        // seeded for this member, so the save had to add the row.
        const Row row = contributionOf(w.group, QStringLiteral("M002"), 3);
        QCOMPARE(row.value(QStringLiteral("amount")).toDouble(), 1500.0);
        QCOMPARE(row.value(QStringLiteral("paidOn")).toString(), QStringLiteral("2026-03-01"));
        // An empty note is no note: stored as null, not as an empty text.
        QVERIFY2(row.value(QStringLiteral("notes")).isNull(),
                 qPrintable(row.value(QStringLiteral("notes")).toString()));
    }

    // The same from a member's record: Record savings there, a slip typed, Save; nothing stored.
    void aSlipTypedOnAMembersRecordIsNeverSaved() {
        // Reaches the sheet through the app's routes and the button on the member's page, where
        // the other tests call the function that shows it.
        RoutedWorld w(onBasicGroup([](GroupFixture& g) { g.contribution(QStringLiteral("M001"), 3, 1000); }));
        QVERIFY(w.signIn(QStringLiteral("treasurer")));
        w.go(QStringLiteral("/members"));
        // The route takes the member's database id and not the member number, so the id is looked
        // up from "M001" first.
        w.push(QStringLiteral("/member/") +
               QString::number(
                   w.id(QStringLiteral("members"), QStringLiteral("memberNumber"), QStringLiteral("M001"))));
        QVERIFY(w.h().tap(QStringLiteral("Record savings")));
        VORIMO_TRY_VERIFY(w.h().topOverlay());
        ScreenHarness::settle(5);
        // The sheet is found as the content of the top overlay here, since the page opened it and
        // no pointer was handed to the test. The cast gives null if some other sheet came up.
        auto* sheet = qobject_cast<ContributionSheet*>(w.h().topOverlay()->content());
        QVERIFY(sheet);
        // The page has to pass its own member on, so nobody needs to be chosen in the sheet.
        QVERIFY(sheet->memberId().has_value());
        QLineEdit* editor = sheet->amountField()->field()->editor();
        editor->setFocus(Qt::TabFocusReason);
        VORIMO_TRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
        QTest::keyClicks(editor, QStringLiteral("25OO"));
        // Taken after the typing, so an unchanged group at the end shows that the press stored
        // nothing.
        const QVariantMap before = w.group->contents();
        QVERIFY(w.h().tap(QStringLiteral("Save savings")));
        ScreenHarness::settle(5);
        QCOMPARE(editor->text(), QStringLiteral("25OO"));
        QCOMPARE(sheet->amountField()->errorText(),
                 QStringLiteral("Enter the amount as digits, like 2,500 or 2500.50."));
        QCOMPARE(w.h().overlays().size(), 1);
        QVERIFY(w.h().toastLog().isEmpty());
        QCOMPARE(w.group->contents(), before);
    }

    // Typed at once, before anything else is pressed, an amount goes into the amount field in
    // place of the one it was pre-filled with, and Enter saves it.
    void anAmountTypedAtOnceReplacesThePrefilledOne() {
        SheetWorld w(SheetWorldOptions::with(
            [](GroupFixture& g) { g.contribution(QStringLiteral("M001"), 3, 1000); }));
        QVERIFY(w.signInLoaded(QStringLiteral("treasurer")));
        auto* sheet = w.open<ContributionSheet>(
            showRecordContributionSheet(w.page, w.container(), w.memberId(QStringLiteral("M001"))));
        QVERIFY(sheet);
        QCOMPARE(sheet->amountField()->text(), QStringLiteral("1000"));
        // Focus lands somewhere other than the amount editor when the sheet opens. The check below
        // makes sure of that, or the test would show nothing more than ordinary typing.
        QWidget* landed = QApplication::focusWidget();
        QVERIFY(landed);
        QVERIFY(landed != sheet->amountField()->field()->editor());
        // The five keys are sent to the widget that had focus first, even after focus has moved
        // on. The whole "2,500" must still reach the amount field, with the first key replacing
        // "1000" and the others adding to it.
        QTest::keyClicks(landed, QStringLiteral("2,500"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(sheet->amountField()->field()->editor()));
        QCOMPARE(sheet->amountField()->text(), QStringLiteral("2,500"));
        const qsizetype toasts = w.h().toastLog().size();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(w.toasted(toasts));
        QCOMPARE(w.h().lastToast()->message, QStringLiteral("Savings recorded."));
        QCOMPARE(
            contributionOf(w.group, QStringLiteral("M001"), 3).value(QStringLiteral("amount")).toDouble(),
            2500.0);
    }

    // Looks the controls up by name, so a field that loses its label fails here. The failure text
    // lists the names that were found, which shows a renamed label at once.
    void namesEveryField() {
        SheetWorld w;
        QVERIFY(w.signInLoaded(QStringLiteral("treasurer")));
        QVERIFY(w.open<ContributionSheet>(showRecordContributionSheet(w.page, w.container())));
        for (const QString& name :
             {QStringLiteral("Member"), QStringLiteral("Amount"), QStringLiteral("For the month"),
              QStringLiteral("Paid on"), QStringLiteral("Notes (optional)"), QStringLiteral("Save savings")})
            QVERIFY2(w.h().find(name), qPrintable(name + QStringLiteral(" in ") + w.h().names().join(u',')));
    }

    void screenshots() {
        SheetWorld w;
        QVERIFY(w.signInLoaded(QStringLiteral("treasurer")));
        auto* sheet = w.open<ContributionSheet>(
            showRecordContributionSheet(w.page, w.container(), w.memberId(QStringLiteral("M001"))));
        QVERIFY(sheet);
        // A filled note, along with a chosen member, lets the pictures show the form with content
        // in it.
        sheet->notesField()->setText(QStringLiteral("Paid in cash at the March meeting"));
        // An empty path is taken as a picture that was not written, so it fails the test.
        for (const QString& path : w.h().screenshots(QStringLiteral("sheet-contribution")))
            QVERIFY(!path.isEmpty());
    }

    // After a refused save focus is on the first field with a message, and a screen reader
    // reads the message there: the field's description (never Qt's invalid bit, a defunct node to
    // an AT-SPI reader). The sheet is a modal dialog named by its title.
    void aRefusedSaveLeavesTheMessageOnTheFocusedField() {
        SheetWorld w;
        QVERIFY(w.signInLoaded(QStringLiteral("treasurer")));
        auto* sheet = w.open<ContributionSheet>(showRecordContributionSheet(w.page, w.container()));
        QVERIFY(sheet);
        QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(w.h().topOverlay()->panel());
        QCOMPARE(dialog->role(), QAccessible::Dialog);
        QVERIFY(dialog->state().modal);
        // Makes the second field wrong as well. Focus has to go to the member, yet the amount must
        // carry its own description while it is out of focus.
        sheet->amountField()->setText(QStringLiteral("0"));
        QVERIFY(w.h().tap(QStringLiteral("Save savings")));
        QCOMPARE(QApplication::focusWidget(), sheet->memberField()->comboBox());
        QCOMPARE(dialog->text(QAccessible::Name), QStringLiteral("Record savings"));
        QAccessibleInterface* member = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
        QCOMPARE(member->text(QAccessible::Name), QStringLiteral("Member"));
        QCOMPARE(member->text(QAccessible::Description), QStringLiteral("Choose the member"));
        QVERIFY(!member->state().invalid);
        QAccessibleInterface* amount =
            QAccessible::queryAccessibleInterface(sheet->amountField()->field()->editor());
        QCOMPARE(amount->role(), QAccessible::EditableText);
        QCOMPARE(amount->text(QAccessible::Description), QStringLiteral("Enter an amount above zero"));
        QVERIFY(!amount->state().invalid);
    }
    // Enter in the amount field with no amount: focus has nowhere to move, and a reader does not
    // read the field again (nor the description's change, which carries no text), so the message
    // is announced with the field's label, once the sheet's events are quiet; the field keeps
    // its description and the focus.
    void aRefusedSaveFromTheFocusedFieldAnnouncesItsMessage() {
        SheetWorld w;
        QVERIFY(w.signInLoaded(QStringLiteral("treasurer")));
        // Opened with a member, so the amount is the only field that can be refused and focus has
        // no earlier field to go to.
        auto* sheet = w.open<ContributionSheet>(
            showRecordContributionSheet(w.page, w.container(), w.memberId(QStringLiteral("M001"))));
        QVERIFY(sheet);
        QLineEdit* editor = sheet->amountField()->field()->editor();
        editor->setFocus(Qt::TabFocusReason);
        VORIMO_TRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
        // Emptied before the log is created, so the events of the clearing are not mixed with
        // those of the save.
        editor->clear();
        AccessibleEventLog log;
        QTest::keyClick(editor, Qt::Key_Return);
        const QString heard = QStringLiteral("Amount: Enter an amount above zero");
        // Waits, because the announcement comes some time after the refusal. The text is the
        // field's label, a colon and the message.
        VORIMO_TRY_VERIFY(log.has(QAccessible::ObjectShow, QAccessible::Notification, heard));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
        QCOMPARE(QAccessible::queryAccessibleInterface(editor)->text(QAccessible::Description),
                 QStringLiteral("Enter an amount above zero"));
        // A save refused from another control moves focus to the field, which reads the message
        // itself: nothing more is announced.
        log.clear();
        // Moves focus off the amount, so the same refusal now has to bring focus back to it.
        sheet->memberField()->comboBox()->setFocus(Qt::TabFocusReason);
        VORIMO_TRY_VERIFY(sheet->memberField()->comboBox()->hasFocus());
        QVERIFY(w.h().tap(QStringLiteral("Save savings")));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
        // Announcements are delayed, so a log without the message would prove little if one were
        // still queued. Finding none waiting for any live message in the sheet makes the next
        // check count.
        for (const LiveMessage* message : sheet->findChildren<LiveMessage*>())
            QVERIFY(!AnnouncementQueue::instance().isWaiting(message));
        QVERIFY(!log.has(QAccessible::ObjectShow, QAccessible::Notification, heard));
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc output is included at the
// end because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestContributionSheet)
#include "TestContributionSheet.moc"
