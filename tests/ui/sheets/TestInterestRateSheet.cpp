/*
 * Drives the interest rate sheet as a user would, by typing, tapping and pressing Return, and
 * checks both what it shows and what reaches the store or the fake server. Each test that opens a
 * sheet builds its own SheetWorld, signs in, opens the sheet and only then acts, so no saved rate
 * leaks from one test or row into the next. A save is followed through its toast, the closing of
 * the sheet and the stored rates; a refusal through the error text and an unchanged store. The
 * sheet takes percentages while the store keeps fractions, so 7 typed is 0.07 stored.
 */
#include "SheetWorld.h"

#include "support/WaitLimit.h"
#include "support/session/SessionFixture.h"
#include "support/ui/TypeInto.h"
#include "ui/kit/SegmentedButton.h"
#include "ui/kit/Switch.h"
#include "ui/kit/TapSurface.h"
#include "ui/kit/TextField.h"
#include "ui/kit/ToggleRow.h"
#include "ui/sheets/InterestRateSheet.h"
#include "ui/sheets/SaveButton.h"
#include "ui/sheets/SheetFrame.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QtTest>

using namespace vorimo;
using namespace vorimo::test;

namespace {

// The stored rates as "id:rate:kind:active" texts, rates written as JSON writes them.
QStringList storedRates(SheetWorld& w) {
    // The rates live as one JSON text under a single key of the store. A store without that key
    // reads as an empty list rather than failing the parse.
    const Json rates = Json::parse(
        w.group.store().meta(QStringLiteral("rates")).value_or(QStringLiteral("[]")).toStdString());
    QStringList out;
    // Missing keys fall back to defaults, and a missing rate prints as null, so a badly stored
    // entry shows up as a readable mismatch in the comparison. For example 0.07 with id 3,
    // reducing and active becomes "3:0.07:reducing:active".
    for (const Json& r : rates)
        out << QStringLiteral("%1:%2:%3:%4")
                   .arg(r.value("id", 0))
                   .arg(QString::fromStdString(r.value("rate", Json()).dump()))
                   .arg(r.value("isReducing", false) ? QStringLiteral("reducing") : QStringLiteral("penalty"))
                   .arg(r.value("isActive", false) ? QStringLiteral("active") : QStringLiteral("inactive"));
    return out;
}

// Finds a rate among the lookups already loaded in the session, so that a sheet can be opened on
// it. The caller has to sign in with signInLoaded first: the value is dereferenced without waiting
// for it.
InterestRate rateWithId(SheetWorld& w, qint64 id) {
    const AsyncValue<Lookups> lookups = w.container().read(lookupsProvider);
    for (const InterestRate& rate : lookups.valueOrNull()->interestRates)
        if (rate.id == id)
            return rate;
    // An id that is not in the list gives a default rate, not a failure; the test then fails
    // later, at the title or the stored text.
    return {};
}

} // namespace

// Each test asks QVERIFY(sheet) before using the sheet: the macro returns from the test on
// failure, so a sheet that did not open ends the test instead of being dereferenced.
class TestInterestRateSheet final : public QObject {
    Q_OBJECT

private slots:
    // A percentage typed into a new rate, and the fraction the store keeps; or the refusal.
    void aNewRate_data() {
        // In each row exactly one of stored and refusal is filled. An empty stored text is what
        // sends the test down the refusal branch.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("reducing");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("refusal");
        // 7 % is stored as 7 / 100 = 0.07. The new rate gets id 3 because the group starts with
        // the rates 1 and 2, which the tests of existing rates open.
        QTest::newRow("7") << "7" << true << "3:0.07:reducing:active" << QString();
        // 100 is the highest rate allowed, and its fraction is written 1.0, as JSON writes a whole
        // floating point number.
        QTest::newRow("100") << "100" << false << "3:1.0:penalty:active" << QString();
        QTest::newRow("0.5") << "0.5" << true << "3:0.005:reducing:active" << QString();
        QTest::newRow("17.5") << "17.5" << false << "3:0.175:penalty:active" << QString();
        // A rate is no money: as many decimals as typed.
        QTest::newRow("7.125") << "7.125" << true << "3:0.07125:reducing:active" << QString();
        // Five decimals of the fraction must survive: 0.125 % is 0.00125, and rounding the
        // fraction to cents would store 0.
        QTest::newRow("0.125") << "0.125" << true << "3:0.00125:reducing:active" << QString();
        // A slip of the keys stays as typed and is refused whole, never read as another rate.
        QTest::newRow("7,5") << "7,5" << true << QString() << "Write the decimals with a point, like 7.5";
        // A decimal comma is told how decimals are written, and never read as grouped digits
        // ("0,100" is not 100 %).
        QTest::newRow("7,125") << "7,125" << true << QString() << "Write the decimals with a point, like 7.5";
        QTest::newRow("0,100") << "0,100" << true << QString() << "Write the decimals with a point, like 7.5";
        // The letter O after the 1, not a zero.
        QTest::newRow("1O") << "1O" << true << QString() << "Enter a rate between 0 and 100";
        QTest::newRow("-5") << "-5" << true << QString() << "Enter a rate between 0 and 100";
        // A general number parser would read this as 10, which is in range; the sheet has to
        // refuse the notation itself.
        QTest::newRow("1e1") << "1e1" << true << QString() << "Enter a rate between 0 and 100";
        QTest::newRow("7.1.2") << "7.1.2" << true << QString() << "Enter a rate between 0 and 100";
        // Zero is outside the range although the message says "between 0 and 100"; 100 is inside
        // it.
        QTest::newRow("0") << "0" << true << QString() << "Enter a rate between 0 and 100";
        QTest::newRow("100.5") << "100.5" << true << QString() << "Enter a rate between 0 and 100";
        QTest::newRow("empty") << "" << true << QString() << "Enter a rate between 0 and 100";
        // Only a point and no digit: it must not pass as zero or as an empty number.
        QTest::newRow("lone point") << "." << true << QString() << "Enter a rate between 0 and 100";
    }
    // Types a percentage into a fresh sheet, saves with Return and follows either the refusal or
    // the save, depending on the row.
    void aNewRate() {
        QFETCH(QString, typed);
        QFETCH(bool, reducing);
        QFETCH(QString, stored);
        QFETCH(QString, refusal);
        SheetWorld w;
        QVERIFY(w.signInLoaded(QStringLiteral("admin")));
        auto* sheet = w.open<InterestRateSheet>(showInterestRateSheet(w.page, w.container()));
        QVERIFY(sheet);
        QCOMPARE(sheet->frame()->title(), QStringLiteral("Add an interest rate"));
        // The switch for active or inactive belongs to existing rates only; a new one is stored as
        // active.
        QVERIFY(!sheet->activeRow());
        // Segment 0 is the reducing balance, so a new rate is of that kind unless the user picks
        // the other.
        QCOMPARE(sheet->kindButton()->currentIndex(), 0);
        QCOMPARE(sheet->rateField()->text(), QString());
        // The sheet puts the focus into its field some time after opening. The keys below go to
        // whichever widget has the focus, so typing before this wait could lose them.
        VORIMO_TRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(sheet->rateField()->editor()));
        QTest::keyClicks(QApplication::focusWidget(), typed);
        // The field does not filter what is typed; even a wrong key stays visible, so the error
        // can be about the text the user sees.
        QCOMPARE(sheet->rateField()->text(), typed);
        if (!reducing)
            QVERIFY(w.h().tap(QStringLiteral("Initial / penalty")));
        QCOMPARE(sheet->isReducing(), reducing);
        // Taken before Return, so the check at the end covers the rates that were there already as
        // well as the new one.
        const QStringList before = storedRates(w);
        // The number of toasts so far; w.toasted() is given it so that only a toast of this save
        // counts.
        const qsizetype toasts = w.h().toastLog().size();
        QTest::keyClick(sheet->rateField()->editor(), Qt::Key_Return);
        if (stored.isEmpty()) {
            // A refusal gives no event to wait for, so the event loop runs a little first. A toast
            // or a store change that came by mistake then has time to appear before the checks say
            // there is none.
            ScreenHarness::settle(5);
            QCOMPARE(sheet->rateField()->errorText(), refusal);
            QCOMPARE(sheet->rateField()->text(), typed);
            QCOMPARE(w.h().toastLog().size(), toasts);
            QVERIFY(!sheet->isBusy());
            QCOMPARE(storedRates(w), before);
            return;
        }
        QVERIFY(w.toasted(toasts));
        QCOMPARE(w.h().lastToast()->message, QStringLiteral("Interest rate saved."));
        QVERIFY(w.closed());
        // The new rate is added at the end, once, and the earlier ones are unchanged in content
        // and order.
        QCOMPARE(storedRates(w), before + QStringList{stored});
    }

    // An existing rate shows its percentage and its switch; its kind travels unchanged.
    void anExistingRate_data() {
        // One row saves without touching anything, the other turns the rate off. In both, the
        // fraction and the kind must come back as they were.
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("switchOff");
        QTest::addColumn<QString>("stored");
        QTest::newRow("penalty unchanged") << qint64(2) << "Edit 10% Initial / Penalty"
                                           << "10" << false << "2:0.1:penalty:active";
        QTest::newRow("reducing off") << qint64(1) << "Edit 7% Reducing Balance"
                                      << "7" << true << "1:0.07:reducing:inactive";
    }
    // Opens the sheet on a stored rate, optionally turns it off, and saves with the button instead
    // of Return.
    void anExistingRate() {
        QFETCH(qint64, id);
        QFETCH(QString, title);
        QFETCH(QString, shown);
        QFETCH(bool, switchOff);
        QFETCH(QString, stored);
        SheetWorld w;
        QVERIFY(w.signInLoaded(QStringLiteral("admin")));
        auto* sheet =
            w.open<InterestRateSheet>(showInterestRateSheet(w.page, w.container(), rateWithId(w, id)));
        QVERIFY(sheet);
        QCOMPARE(sheet->frame()->title(), title);
        QCOMPARE(sheet->rateField()->text(), shown);
        // The kind cannot be changed after a rate is created, so there is no button for it; the
        // title names the kind instead.
        QVERIFY(!sheet->kindButton());
        QVERIFY(sheet->activeRow()->isChecked());
        QWidget* active = w.h().find(QStringLiteral("Active"));
        QVERIFY(active);
        // A screen reader must meet the switch as a check box, which can report its state.
        QCOMPARE(w.h().roleOf(sheet->activeRow()->control()), QAccessible::CheckBox);
        if (switchOff) {
            // The tap lands on the explaining text, not on the switch itself, so this also shows
            // that the row's text works as part of the control.
            QVERIFY(w.h().tap(QStringLiteral("Members and new loans can use it")));
            QVERIFY(!sheet->activeRow()->isChecked());
            QVERIFY(!sheet->isActive());
        }
        const qsizetype toasts = w.h().toastLog().size();
        QVERIFY(w.h().tap(QStringLiteral("Save rate")));
        QVERIFY(w.toasted(toasts));
        QCOMPARE(w.h().lastToast()->message, QStringLiteral("Interest rate saved."));
        QVERIFY(w.closed());
        // Looks for the one entry only and leaves the order of the list open; on failure the whole
        // list is printed.
        QVERIFY2(storedRates(w).contains(stored), qPrintable(storedRates(w).join(u' ')));
    }

    // Calls percentOf() directly, without opening a sheet. A whole percentage has no decimals, a
    // fraction has at least two (7.5 gives 7.50), and further decimals are kept.
    void shownPercentages_data() {
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("shown");
        QTest::newRow("0.07") << 0.07 << "7";
        QTest::newRow("0.075") << 0.075 << "7.50";
        QTest::newRow("0.1234") << 0.1234 << "12.34";
        // In binary 0.29 * 100 is 28.999999999999996, so cutting off or printing the raw product
        // would not give 29.
        QTest::newRow("0.29") << 0.29 << "29";
        QTest::newRow("1") << 1.0 << "100";
        // A rate typed with more decimals comes back with them, so saving it unchanged keeps it.
        QTest::newRow("0.07125") << 0.07125 << "7.125";
        QTest::newRow("0.0012345") << 0.0012345 << "0.12345";
    }
    void shownPercentages() {
        QFETCH(double, rate);
        QFETCH(QString, shown);
        QCOMPARE(InterestRateSheet::percentOf(rate), shown);
    }

    // A rate of 7.125 % is titled by its decimal value rounded half away from zero (0.07125 *
    // 10000 is 712.4999... in binary), and its field keeps every decimal.
    void anEditedRateIsTitledByItsDecimalValue_data() {
        // The title and the field are checked together because they follow different rules: the
        // title rounds to two decimals, the field must not.
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shown");
        QTest::newRow("7.125") << 0.07125 << "Edit 7.13% Reducing Balance"
                               << "7.125";
        QTest::newRow("0.125") << 0.00125 << "Edit 0.13% Reducing Balance"
                               << "0.125";
        QTest::newRow("28.5") << 0.285 << "Edit 28.5% Reducing Balance"
                              << "28.50";
    }
    // Only opens the sheet and reads it; nothing is saved, so the changed rate never reaches the
    // store.
    void anEditedRateIsTitledByItsDecimalValue() {
        QFETCH(double, rate);
        QFETCH(QString, title);
        QFETCH(QString, shown);
        SheetWorld w;
        QVERIFY(w.signInLoaded(QStringLiteral("admin")));
        // Borrows a stored rate for its id and other fields, then sets the fraction and the kind
        // the row needs.
        InterestRate edited = rateWithId(w, 1);
        edited.rate = rate;
        edited.isReducing = true;
        auto* sheet = w.open<InterestRateSheet>(showInterestRateSheet(w.page, w.container(), edited));
        QVERIFY(sheet);
        QCOMPARE(sheet->frame()->title(), title);
        QCOMPARE(sheet->rateField()->text(), shown);
    }

    // A decimal comma is told at once, by how decimals are written; a slip of another kind with
    // it gets the range.
    void aDecimalCommaIsToldAtOnce() {
        SheetWorld w;
        QVERIFY(w.signInLoaded(QStringLiteral("admin")));
        auto* sheet = w.open<InterestRateSheet>(showInterestRateSheet(w.page, w.container()));
        QVERIFY(sheet);
        VORIMO_TRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(sheet->rateField()->editor()));
        // The decimals are not typed yet, but the comma alone already settles the matter, so the
        // message must not wait for the next digit or for a save.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7,"));
        QCOMPARE(sheet->rateField()->errorText(),
                 QStringLiteral("Write the decimals with a point, like 7.5"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_5);
        QCOMPARE(sheet->rateField()->text(), QStringLiteral("7,5"));
        QCOMPARE(sheet->rateField()->errorText(),
                 QStringLiteral("Write the decimals with a point, like 7.5"));
        // The editor's description carries the message to a screen reader.
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(sheet->rateField()->editor());
        // Qt returns null for a widget it has no accessible interface for, so this is checked
        // before the description is read.
        QVERIFY(face);
        QVERIFY2(face->text(QAccessible::Description).contains(QStringLiteral("with a point")),
                 qPrintable(face->text(QAccessible::Description)));
        w.h().screenshots(QStringLiteral("rate-decimal-comma"));
        // The text is now "7,5a". With a letter in it, advice about the decimal point would not be
        // enough to put it right, so the range message replaces it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A);
        QCOMPARE(sheet->rateField()->errorText(), QStringLiteral("Enter a rate between 0 and 100"));
        // Put right, the message goes.
        typeInto(sheet->rateField()->editor(), QStringLiteral("7.5"), Typing::AfterClearing);
        // The message goes with the edit itself; no save is needed to have the field checked
        // again.
        QCOMPARE(sheet->rateField()->errorText(), QString());
    }

    // A key no rate is written with is kept and told at once; the edit that puts the rate right
    // takes the message away.
    void aSlipIsKeptAndToldAtOnce() {
        // Several slips in one text: a comma, a letter, a point and a percent sign. None is
        // dropped, since dropping them would leave a different number that looks valid.
        SheetWorld w;
        QVERIFY(w.signInLoaded(QStringLiteral("admin")));
        auto* sheet = w.open<InterestRateSheet>(showInterestRateSheet(w.page, w.container()));
        QVERIFY(sheet);
        QLineEdit* editor = sheet->rateField()->editor();
        typeInto(editor, QStringLiteral("1,2a.5%"), Typing::AfterClearing);
        QCOMPARE(sheet->rateField()->text(), QStringLiteral("1,2a.5%"));
        QCOMPARE(sheet->rateField()->errorText(), QStringLiteral("Enter a rate between 0 and 100"));
        // A single replacement of the whole text is enough to clear the error.
        typeInto(editor, QStringLiteral("12.5"), Typing::OverSelection);
        QCOMPARE(sheet->rateField()->errorText(), QString());
    }

    // The figure is valid here; it is the role that is refused. A treasurer can open and fill in
    // the sheet, and the refusal comes only with the save, as an error toast and not as an error
    // under the field.
    void aRefusalKeepsTheSheet() {
        SheetWorld w;
        QVERIFY(w.signInLoaded(QStringLiteral("treasurer")));
        auto* sheet = w.open<InterestRateSheet>(showInterestRateSheet(w.page, w.container()));
        QVERIFY(sheet);
        typeInto(sheet->rateField()->editor(), QStringLiteral("9"), Typing::AfterClearing);
        const qsizetype toasts = w.h().toastLog().size();
        QVERIFY(w.h().tap(QStringLiteral("Save rate")));
        QVERIFY(w.toasted(toasts));
        QCOMPARE(w.h().lastToast()->message, QStringLiteral("Only the administrator can do that."));
        QVERIFY(w.h().lastToast()->error);
        // One overlay left means the sheet is still open.
        QCOMPARE(w.h().overlays().size(), 1);
        QVERIFY(!sheet->isBusy());
        // The typed rate survives the refusal, so the user does not have to enter it again.
        QCOMPARE(sheet->rateField()->text(), QStringLiteral("9"));
    }

    // Holds the server's answer back to keep the sheet busy, then tries to save again by key and
    // by mouse. Only one request may go out, or the rate would be added twice.
    void busyIgnoresASecondPressAndEnter() {
        SheetWorld w;
        QVERIFY(w.signInOnServer());
        // Has to be set before the save, so that the request stays pending instead of being
        // answered.
        w.h().server().defer("POST", QStringLiteral("/v1/settings/interest-rates"));
        auto* sheet = w.open<InterestRateSheet>(showInterestRateSheet(w.page, w.container()));
        QVERIFY(sheet);
        typeInto(sheet->rateField()->editor(), QStringLiteral("7"), Typing::AfterClearing);
        QTest::keyClick(sheet->rateField()->editor(), Qt::Key_Return);
        // Until the request has arrived the sheet may not be busy yet, and the second press would
        // test nothing.
        VORIMO_TRY_COMPARE(w.h().server().pendingCount(), 1);
        QTest::keyClick(sheet->rateField()->editor(), Qt::Key_Return);
        QTest::mouseClick(sheet->saveButton()->button(), Qt::LeftButton);
        QVERIFY(w.answerHeldSave(FakeReply::success(Json::object())));
        const QList<RecordedRequest> sent =
            w.h().server().requestsTo(QStringLiteral("/v1/settings/interest-rates"));
        QCOMPARE(sent.size(), 1);
        // The exact body: 7 typed goes out as the fraction 0.07, and the kind always travels with
        // it. Neither an id nor an active flag is sent for a new rate.
        QCOMPARE(QString::fromStdString(sent[0].json.dump()),
                 QStringLiteral("{\"interestRate\":0.07,\"isReducingBalance\":true}"));
    }

    // Finds the controls by the names assistive technology would read. On failure the names that
    // were found are printed.
    void namesEveryControl() {
        SheetWorld w;
        QVERIFY(w.signInLoaded(QStringLiteral("admin")));
        auto* sheet = w.open<InterestRateSheet>(showInterestRateSheet(w.page, w.container()));
        QVERIFY(sheet);
        for (const QString& name : {QStringLiteral("Rate"), QStringLiteral("Reducing balance"),
                                    QStringLiteral("Initial / penalty"), QStringLiteral("Save rate")})
            QVERIFY2(w.h().find(name), qPrintable(name + QStringLiteral(" in ") + w.h().names().join(u',')));
    }

    void screenshots_data() {
        QTest::addColumn<bool>("existing");
        QTest::newRow("new") << false;
        QTest::newRow("edit") << true;
    }
    void screenshots() {
        QFETCH(bool, existing);
        SheetWorld w;
        QVERIFY(w.signInLoaded(QStringLiteral("admin")));
        // Left empty, it opens the sheet for a new rate; filled, it opens the sheet for editing.
        // Both pictures thus come from the same call.
        std::optional<InterestRate> rate;
        if (existing)
            rate = rateWithId(w, 2);
        auto* sheet = w.open<InterestRateSheet>(showInterestRateSheet(w.page, w.container(), rate));
        QVERIFY(sheet);
        // Gives the picture of the new sheet a filled field instead of an empty one.
        if (!existing)
            sheet->rateField()->setText(QStringLiteral("7.5"));
        // An empty path counts as a picture that was not written.
        for (const QString& path : w.h().screenshots(
                 QStringLiteral("sheet-rate-") + (existing ? QStringLiteral("edit") : QStringLiteral("new"))))
            QVERIFY(!path.isEmpty());
    }
};

// Gives the test its own executable entry point; the moc include after it belongs to the Q_OBJECT
// class above.
QTEST_MAIN(TestInterestRateSheet)
#include "TestInterestRateSheet.moc"
