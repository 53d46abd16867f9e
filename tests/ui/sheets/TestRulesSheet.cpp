/*
 * Drives the group rules sheet through typed text, key presses and taps, and checks what its
 * fields show, what gets written and what a stopped save leaves behind. Tests that look at storage
 * sign in with signInLoaded and read the group's store; those that look at the request sign in
 * with signInOnServer and script the reply to the PUT on /v1/settings/rules. Sign-in comes before
 * the sheet is opened, and the toast log is counted before the press whose toast is awaited.
 */
#include "SheetWorld.h"

#include "support/WaitLimit.h"
#include "support/session/SessionFixture.h"
#include "support/ui/TypeInto.h"
#include "ui/kit/TextField.h"
#include "ui/sheets/RulesSheet.h"
#include "ui/sheets/SaveButton.h"
#include "ui/sheets/SheetFrame.h"

#include <QLineEdit>
#include <QtTest>

using namespace vorimo;
using namespace vorimo::test;

namespace {

// One row of aFieldThatIsNoNumberBlocksTheSave is made from each key, and that test looks at all
// of them for stray messages. It also takes the last key as its second count of days, so
// reminderDaysBeforeDue has to stay at the end.
const QStringList kKeys{"monthlyContribution",
                        "contributionDueDay",
                        "minimumRepaymentRate",
                        "loanToSavingsMultiplier",
                        "loanDurationMonths",
                        "serviceFee",
                        "absentFine",
                        "lateArrivalFine",
                        "lateFee",
                        "welfareClaimLimit",
                        "reminderDaysBeforeDue"};

// Reads the rules as the store keeps them, past the sheet and the providers; a group with no rules
// stored gives an empty object.
Json storedRules(SheetWorld& w) {
    return Json::parse(
        w.group.store().meta(QStringLiteral("rules")).value_or(QStringLiteral("{}")).toStdString());
}

// The value of lookupsProvider is dereferenced unchecked, so it must have loaded: call this only
// after signInLoaded has passed. A group without rules gives default ones.
Rules rulesOf(SheetWorld& w) {
    return w.container().read(lookupsProvider).valueOrNull()->rules.value_or(Rules{});
}

} // namespace

// QtTest runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. Every test builds its own SheetWorld, so nothing saved in one row reaches the next.
class TestRulesSheet final : public QObject {
    Q_OBJECT

private slots:
    // A stored value as its field shows it, and what the store holds after a save; an empty
    // typed text leaves the field as shown.
    void conversions_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<double>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::newRow("rate 0.2") << "minimumRepaymentRate" << 0.2 << "20"
                                  << ""
                                  << "0.2";
        // In doubles 0.07 * 100 is 7.000000000000001, so the percentage has to be tidied before it
        // is shown, and 7 has to go back to exactly 0.07.
        QTest::newRow("rate 0.07") << "minimumRepaymentRate" << 0.07 << "7"
                                   << ""
                                   << "0.07";
        // The same from the other side: 0.29 * 100 is 28.999999999999996, which cutting off the
        // decimals would show as 28.
        QTest::newRow("rate 0.29") << "minimumRepaymentRate" << 0.29 << "29"
                                   << ""
                                   << "0.29";
        // A percentage with three decimals is shown in full; rounded to 7.13 it would change the
        // stored rate on a save that touched nothing.
        QTest::newRow("rate 0.07125 kept") << "minimumRepaymentRate" << 0.07125 << "7.125"
                                           << ""
                                           << "0.07125";
        QTest::newRow("multiplier 1.125 kept") << "loanToSavingsMultiplier" << 1.125 << "1.125"
                                               << ""
                                               << "1.125";
        QTest::newRow("rate 17.5 typed") << "minimumRepaymentRate" << 0.2 << "20"
                                         << "17.5"
                                         << "0.175";
        // Days and months are whole numbers, rounded and not cut: 12.5 becomes 13 and 12.4 becomes
        // 12. The halves 12.5 and 2.5 also rule out rounding to the even neighbour, which would
        // give 12 and 2.
        QTest::newRow("due 12.5") << "contributionDueDay" << 25.0 << "25"
                                  << "12.5"
                                  << "13";
        QTest::newRow("due 12.4") << "contributionDueDay" << 25.0 << "25"
                                  << "12.4"
                                  << "12";
        QTest::newRow("months 2.5") << "loanDurationMonths" << 6.0 << "6"
                                    << "2.5"
                                    << "3";
        // The grouping comma is accepted and dropped. Money is stored as a decimal number, hence
        // 1000.0, where the same text in a count of days is stored as 1000.
        QTest::newRow("contribution 1,000") << "monthlyContribution" << 2500.0 << "2500"
                                            << "1,000"
                                            << "1000.0";
        // Money with a fraction is shown with two decimals, whole money with none; the padding
        // zero is not part of what is stored.
        QTest::newRow("welfare 250.5") << "welfareClaimLimit" << 250.5 << "250.50"
                                       << ""
                                       << "250.5";
        QTest::newRow("reminder days 1,000") << "reminderDaysBeforeDue" << 3.0 << "3"
                                             << "1,000"
                                             << "1000";
        // Figures that are not money keep every decimal typed.
        QTest::newRow("multiplier 1.125") << "loanToSavingsMultiplier" << 2.0 << "2"
                                          << "1.125"
                                          << "1.125";
        QTest::newRow("rate 17.125 typed") << "minimumRepaymentRate" << 0.2 << "20"
                                           << "17.125"
                                           << "0.17125";
    }
    // Seeds the store with the row's value, opens the sheet on it, types if the row has text,
    // saves, and reads the key back from the store.
    void conversions() {
        QFETCH(QString, key);
        QFETCH(double, stored);
        QFETCH(QString, shown);
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        SheetWorld w(SheetWorldOptions::with([key, stored](GroupFixture& g) {
            // The row's key is laid over this small base, replacing its value or adding to it. The
            // value comes from a double column, so a due day goes in as 25.0 and must still show
            // as 25.
            Json rules = Json::object({{"monthlyContribution", 1000.0}, {"minimumRepaymentRate", 0.2}});
            rules[key.toStdString()] = stored;
            g.rules(rules);
        }));
        QVERIFY(w.signInLoaded(QStringLiteral("admin")));
        auto* sheet = w.open<RulesSheet>(showRulesSheet(w.page, w.container(), rulesOf(w)));
        QVERIFY(sheet);
        QCOMPARE(sheet->field(key)->text(), shown);
        if (!typed.isEmpty())
            typeInto(sheet->field(key)->editor(), typed, Typing::AfterClearing);
        const qsizetype toasts = w.h().toastLog().size();
        QVERIFY(w.h().tap(QStringLiteral("Save rules")));
        QVERIFY(w.toasted(toasts));
        QCOMPARE(w.h().lastToast()->message, QStringLiteral("Group rules saved."));
        QVERIFY(w.closed());
        // Compared as JSON text because 13 and 13.0 are equal as numbers; only the text tells a
        // whole number from a decimal one.
        QCOMPARE(QString::fromStdString(storedRules(w)[key.toStdString()].dump()), saved);
    }

    // Unchanged, the sheet sends all eleven keys in their order, whole numbers as integers, and
    // the name only when one is given.
    void sendsEveryKey_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("described");
        // Spaces around the name are trimmed before it is sent. A name of spaces alone counts as
        // none, and its key is left out, not sent empty.
        QTest::newRow("named") << "  2026 cycle " << true;
        QTest::newRow("blank name") << "   " << false;
    }
    // Opens the sheet on rules built by hand, changes only the name, and compares the body of the
    // one request sent. The eleven figures all differ, so two swapped fields would show.
    void sendsEveryKey() {
        QFETCH(QString, name);
        QFETCH(bool, described);
        SheetWorld w;
        QVERIFY(w.signInOnServer());
        w.h().server().on("PUT", QStringLiteral("/v1/settings/rules"), FakeReply::success(Json::object()));
        Rules rules;
        rules.description = QStringLiteral("Old name");
        rules.monthlyContribution = 2500;
        rules.contributionDueDay = 5;
        rules.minimumRepaymentRate = 0.07;
        rules.loanToSavingsMultiplier = 3;
        rules.loanDurationMonths = 12;
        rules.serviceFee = 250.5;
        rules.absentFine = 200;
        rules.lateArrivalFine = 100;
        rules.lateFee = 50;
        // Zero is a figure like the others and must be sent as 0.0, not left out as if unset.
        rules.welfareClaimLimit = 0;
        rules.reminderDaysBeforeDue = 2;
        auto* sheet = w.open<RulesSheet>(showRulesSheet(w.page, w.container(), rules));
        QVERIFY(sheet);
        QCOMPARE(sheet->nameField()->text(), QStringLiteral("Old name"));
        // The new name replaces "Old name", so the blank row also shows that clearing a name drops
        // the old one from the request.
        typeInto(sheet->nameField()->editor(), name, Typing::AfterClearing);
        const qsizetype toasts = w.h().toastLog().size();
        // Return in a figure's field saves as the button does.
        QTest::keyClick(sheet->field(QStringLiteral("lateFee"))->editor(), Qt::Key_Return);
        QVERIFY(w.toasted(toasts));
        const QList<RecordedRequest> sent = w.h().server().requestsTo(QStringLiteral("/v1/settings/rules"));
        QCOMPARE(sent.size(), 1);
        Json expected = Json::object();
        if (described)
            expected["description"] = "2026 cycle";
        expected["monthlyContribution"] = 2500.0;
        expected["contributionDueDay"] = 5;
        expected["minimumRepaymentRate"] = 0.07;
        expected["loanToSavingsMultiplier"] = 3.0;
        expected["loanDurationMonths"] = 12;
        expected["serviceFee"] = 250.5;
        expected["absentFine"] = 200.0;
        expected["lateArrivalFine"] = 100.0;
        expected["lateFee"] = 50.0;
        expected["welfareClaimLimit"] = 0.0;
        expected["reminderDaysBeforeDue"] = 2;
        // The text is compared, not the values, so that 5 sent as 5.0 would fail.
        QCOMPARE(QString::fromStdString(sent[0].json.dump()), QString::fromStdString(expected.dump()));
    }

    // A field that is empty or no number blocks the save under that field; nothing is stored.
    void aFieldThatIsNoNumberBlocksTheSave_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const QString number = QStringLiteral("Enter a number");
        // An empty field gets the general message whatever its kind, money included.
        for (const QString& key : kKeys)
            QTest::newRow(qPrintable(key + QStringLiteral(" empty"))) << key << QString() << number;
        // In a money field, too, text without a single digit counts as no number; the amount
        // message is for text that has digits but is badly written.
        QTest::newRow("lone point") << "serviceFee"
                                    << "." << number;
        QTest::newRow("two points") << "contributionDueDay"
                                    << "1.2.3" << number;
        QTest::newRow("a comma only") << "absentFine"
                                      << "," << number;
        // Commas only between groups of three: "1,0" is not 10, "2,5" not 25.
        QTest::newRow("a misplaced comma, days") << "reminderDaysBeforeDue"
                                                 << "1,0" << number;
        QTest::newRow("a misplaced comma, money")
            << "lateFee"
            << "2,5" << QStringLiteral("Enter the amount as digits, like 2,500 or 2500.50.");
        // Money takes two decimals at most and is refused beyond that, where a rate or multiplier
        // keeps all of them and a count of days rounds.
        QTest::newRow("three decimals, money")
            << "monthlyContribution"
            << "12.345" << QStringLiteral("Enter the amount as digits, like 2,500 or 2500.50.");
    }
    // Runs two rounds on one sheet: first the row's field stops the save alone, then it is mended
    // and a second field stops the next save, so the first can be seen to stay without a message.
    void aFieldThatIsNoNumberBlocksTheSave() {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(QString, message);
        SheetWorld w;
        QVERIFY(w.signInLoaded(QStringLiteral("admin")));
        auto* sheet = w.open<RulesSheet>(showRulesSheet(w.page, w.container(), rulesOf(w)));
        QVERIFY(sheet);
        sheet->field(key)->setText(text);
        // The whole contents are kept, not just the rules, so a stray write anywhere in the group
        // would show at the comparison.
        const QVariantMap before = w.group.contents();
        QVERIFY(w.h().tap(QStringLiteral("Save rules")));
        // There is no event to wait for when nothing should happen; settling gives a wrongly
        // started save time to show itself.
        ScreenHarness::settle(5);
        for (const QString& other : kKeys)
            QCOMPARE(sheet->field(other)->errorText(), other == key ? message : QString());
        QVERIFY(!sheet->isBusy());
        // The one overlay left is the sheet, still open.
        QCOMPARE(w.h().overlays().size(), 1);
        QCOMPARE(w.group.contents(), before);
        // Mended, the message goes with the key that puts the field right; the next press (here
        // one that another field stops, so the sheet stays to be read) leaves it right.
        sheet->field(key)->setText(QString());
        // Emptying the field mends nothing, so the message stays until a key makes the text a
        // number.
        QCOMPARE(sheet->field(key)->errorText(), message);
        typeInto(sheet->field(key)->editor(), QStringLiteral("4"), Typing::AfterClearing);
        QCOMPARE(sheet->field(key)->errorText(), QString());
        // The other is a count of days, which takes any decimals ("12.345" is 12) but no slip.
        const QString other =
            key == QLatin1String("contributionDueDay") ? kKeys.last() : QStringLiteral("contributionDueDay");
        // On the due day's own rows the other field is reminderDaysBeforeDue, so the two never
        // coincide. Being a count of days, the other answers "2,5" with the general message even
        // when the row's field is money and gave the amount one.
        sheet->field(other)->setText(text == QLatin1String("12.345") ? QStringLiteral("1.2.3") : text);
        QVERIFY(w.h().tap(QStringLiteral("Save rules")));
        QCOMPARE(sheet->field(key)->errorText(), QString());
        QCOMPARE(sheet->field(other)->errorText(), QStringLiteral("Enter a number"));
    }

    // A key no figure is written with is kept as typed and told at once, in the field's own kind
    // of message; the save refuses the whole text and stores nothing.
    void aSlipIsKeptAndRefused_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString digits = QStringLiteral("Enter the amount as digits, like 2,500 or 2500.50.");
        const QString number = QStringLiteral("Enter a number");
        // The last two characters are capital letters O, not zeros.
        QTest::newRow("contribution 25OO") << "monthlyContribution"
                                           << "25OO" << digits;
        QTest::newRow("contribution -2,5a00.5e") << "monthlyContribution"
                                                 << "-2,5a00.5e" << digits;
        QTest::newRow("fine -5") << "absentFine"
                                 << "-5" << digits;
        QTest::newRow("due day 1x") << "contributionDueDay"
                                    << "1x" << number;
        // A plain conversion to double would read 1e5 as 100000; the field takes no exponent.
        QTest::newRow("multiplier 1e5") << "loanToSavingsMultiplier"
                                        << "1e5" << number;
        QTest::newRow("rate 1O") << "minimumRepaymentRate"
                                 << "1O" << number;
        // A comma put for the decimal point is told as such; "0,100" is no 100 %.
        const QString point = QStringLiteral("Write the decimals with a point, like 7.5");
        // This message belongs to the rate and the multiplier. The same kind of slip gets the
        // amount message in a money field and "Enter a number" in a count of days.
        QTest::newRow("rate 7,5") << "minimumRepaymentRate"
                                  << "7,5" << point;
        QTest::newRow("rate 0,100") << "minimumRepaymentRate"
                                    << "0,100" << point;
        QTest::newRow("multiplier 1,5") << "loanToSavingsMultiplier"
                                        << "1,5" << point;
        QTest::newRow("rate 1,2,3") << "minimumRepaymentRate"
                                    << "1,2,3" << point;
    }
    // Types the slip key by key and expects the message before any save is tried; Return must then
    // change neither text nor message.
    void aSlipIsKeptAndRefused() {
        QFETCH(QString, key);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        SheetWorld w;
        QVERIFY(w.signInLoaded(QStringLiteral("admin")));
        auto* sheet = w.open<RulesSheet>(showRulesSheet(w.page, w.container(), rulesOf(w)));
        QVERIFY(sheet);
        QLineEdit* editor = sheet->field(key)->editor();
        editor->setFocus();
        typeInto(editor, typed, Typing::AfterClearing);
        // Dropping the bad keys silently would turn "25OO" into 25, a valid amount nobody meant,
        // so the text must stay exactly as typed.
        QCOMPARE(sheet->field(key)->text(), typed);
        QCOMPARE(sheet->field(key)->errorText(), message);
        const QVariantMap before = w.group.contents();
        QTest::keyClick(editor, Qt::Key_Return);
        ScreenHarness::settle(5);
        QCOMPARE(sheet->field(key)->text(), typed);
        QCOMPARE(sheet->field(key)->errorText(), message);
        QVERIFY(!sheet->isBusy());
        QCOMPARE(w.h().overlays().size(), 1);
        QVERIFY(w.h().toastLog().isEmpty());
        QCOMPARE(w.group.contents(), before);
    }

    // A treasurer can open and fill in the sheet, but the save is refused. The sheet must then
    // stay open, no longer busy, with the typed figure kept.
    void aRefusalKeepsTheSheet() {
        SheetWorld w;
        QVERIFY(w.signInLoaded(QStringLiteral("treasurer")));
        auto* sheet = w.open<RulesSheet>(showRulesSheet(w.page, w.container(), rulesOf(w)));
        QVERIFY(sheet);
        // 75 is a valid fee, so the sheet's own checks pass and the refusal comes from the save
        // itself.
        typeInto(sheet->field(QStringLiteral("lateFee"))->editor(), QStringLiteral("75"),
                 Typing::AfterClearing);
        const QVariantMap before = w.group.contents();
        const qsizetype toasts = w.h().toastLog().size();
        QVERIFY(w.h().tap(QStringLiteral("Save rules")));
        QVERIFY(w.toasted(toasts));
        QCOMPARE(w.h().lastToast()->message, QStringLiteral("Only the administrator can do that."));
        QVERIFY(w.h().lastToast()->error);
        QCOMPARE(w.h().overlays().size(), 1);
        QVERIFY(!sheet->isBusy());
        QCOMPARE(sheet->field(QStringLiteral("lateFee"))->text(), QStringLiteral("75"));
        QCOMPARE(w.group.contents(), before);
    }

    // Holds the reply back so that the sheet stays busy, presses again by Return, Enter and mouse,
    // then releases the reply and counts the requests.
    void busyIgnoresASecondPressAndEnter() {
        SheetWorld w;
        QVERIFY(w.signInOnServer());
        w.h().server().defer("PUT", QStringLiteral("/v1/settings/rules"));
        auto* sheet = w.open<RulesSheet>(showRulesSheet(w.page, w.container(), Rules{}));
        QVERIFY(sheet);
        QTest::keyClick(sheet->nameField()->editor(), Qt::Key_Return);
        // The extra presses mean something only once the first request is out and waiting.
        VORIMO_TRY_COMPARE(w.h().server().pendingCount(), 1);
        QVERIFY(sheet->isBusy());
        QTest::keyClick(sheet->nameField()->editor(), Qt::Key_Return);
        QTest::keyClick(sheet->field(QStringLiteral("lateFee"))->editor(), Qt::Key_Enter);
        QTest::mouseClick(sheet->saveButton()->button(), Qt::LeftButton);
        QVERIFY(w.answerHeldSave(FakeReply::success(Json::object())));
        // Counted after the answer, so a press merely put off until the sheet was free would have
        // a chance to show.
        QCOMPARE(w.h().server().requestsTo(QStringLiteral("/v1/settings/rules")).size(), 1);
    }

    void namesEveryField() {
        SheetWorld w;
        QVERIFY(w.signInLoaded(QStringLiteral("admin")));
        QVERIFY(w.open<RulesSheet>(showRulesSheet(w.page, w.container(), rulesOf(w))));
        QStringList names{QStringLiteral("Name"), QStringLiteral("Save rules")};
        for (const RulesSheet::Key& key : RulesSheet::keys())
            names << key.label;
        // The eleven labels plus the name and the button. Without this count, a key lost from
        // RulesSheet::keys() would only shorten the loop below and go unnoticed.
        QCOMPARE(names.size(), 13);
        for (const QString& name : names)
            QVERIFY2(w.h().find(name), qPrintable(name + QStringLiteral(" in ") + w.h().names().join(u',')));
    }

    void screenshots() {
        SheetWorld w;
        QVERIFY(w.signInLoaded(QStringLiteral("admin")));
        Rules rules = rulesOf(w);
        rules.description = QStringLiteral("2026 cycle");
        auto* sheet = w.open<RulesSheet>(showRulesSheet(w.page, w.container(), rules));
        QVERIFY(sheet);
        // The emptied fee stops the save, so the sheet stays open and the pictures include a field
        // with its message.
        sheet->field(QStringLiteral("lateFee"))->setText(QString());
        sheet->save();
        for (const QString& path : w.h().screenshots(QStringLiteral("sheet-rules")))
            QVERIFY(!path.isEmpty());
    }
};

// The class is defined in a source file, so its moc output has to be included here, after the
// definition.
QTEST_MAIN(TestRulesSheet)
#include "TestRulesSheet.moc"
