#include "SheetWorld.h"

#include "data/models/Rules.h"
#include "session/providers/RepositoryProvider.h"
#include "ui/kit/TextField.h"
#include "ui/sheets/AmountField.h"
#include "ui/sheets/ApplyLoanSheet.h"
#include "ui/sheets/ContributionSheet.h"
#include "ui/sheets/MpesaSheet.h"
#include "ui/sheets/PayoutSheet.h"
#include "ui/sheets/RepaySheet.h"
#include "ui/sheets/RulesSheet.h"
#include "ui/sheets/WelfareSheet.h"

#include <QLineEdit>
#include <QPointer>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <optional>
#include <type_traits>

using namespace vorimo;
using namespace vorimo::test;

namespace {

// 24 nines: a double holds it as 999,999,999,999,999,983,222,784.
const QString kTwentyFourNines(24, QLatin1Char('9'));
const QString kBound = QStringLiteral("Enter an amount below UGX 1,000,000,000,000");
const QString kSlip = QStringLiteral("Enter the amount as digits, like 2,500 or 2500.50.");

const char* const kAmountKinds[] = {"contribution", "repayment",     "loan application", "welfare claim",
                                    "M-Pesa",       "payout amount", "payout fee",       "rules contribution",
                                    "rules fine"};

// Where an amount goes in one sheet: its text and the message under it (none once the field is
// gone with its sheet).
struct AmountEntry {
    std::function<void(const QString&)> type;
    // The line the user types into.
    QPointer<QLineEdit> editor;
    std::function<std::optional<QString>()> message;
};

template <class F> AmountEntry entryOf(F* given) {
    const QPointer<F> field(given);
    AmountEntry entry;
    entry.type = [field](const QString& text) { field->setText(text); };
    if constexpr (std::is_same_v<F, AmountField>)
        entry.editor = given->field()->editor();
    else
        entry.editor = given->editor();
    entry.message = [field]() -> std::optional<QString> {
        if (!field)
            return std::nullopt;
        return field->errorText();
    };
    return entry;
}

// A group keeping its books in shillings of Uganda, and an open loan to repay.
SheetWorldOptions ugandanGroup() {
    return SheetWorldOptions::with([](GroupFixture& g) {
        g.store().setMeta(QStringLiteral("currency"), QStringLiteral("UGX"));
        g.loan(QStringLiteral("L1"), QStringLiteral("M001"), 5000, 400);
    });
}

// Opens the sheet of `kind` and answers it with its amount entry; none when it did not open.
RecordSheet* openAmountSheet(SheetWorld& w, const QString& kind, AmountEntry& entry) {
    QWidget* page = w.page;
    ProviderContainer& c = w.container();
    if (kind == QLatin1String("contribution")) {
        auto* sheet = w.open<ContributionSheet>(showRecordContributionSheet(page, c, w.memberId("M001")));
        if (sheet)
            entry = entryOf(sheet->amountField());
        return sheet;
    }
    if (kind == QLatin1String("repayment")) {
        const qint64 id = w.group.find(QStringLiteral("loans"), QStringLiteral("code"), QStringLiteral("L1"))
                              .value(QStringLiteral("id"))
                              .toLongLong();
        const Outcome<LoanDetail> detail = await(c.read(repositoryProvider)->loan(id));
        if (!detail.ok())
            return nullptr;
        auto* sheet = w.open<RepaySheet>(showRepaySheet(page, c, detail.value->loan));
        if (sheet)
            entry = entryOf(sheet->amountField());
        return sheet;
    }
    if (kind == QLatin1String("loan application")) {
        auto* sheet = w.open<ApplyLoanSheet>(showApplyLoanSheet(page, c));
        if (sheet)
            entry = entryOf(sheet->amountField());
        return sheet;
    }
    if (kind == QLatin1String("welfare claim")) {
        auto* sheet = w.open<WelfareSheet>(showWelfareClaimSheet(page, c));
        if (sheet)
            entry = entryOf(sheet->amountField());
        return sheet;
    }
    if (kind == QLatin1String("M-Pesa")) {
        auto* sheet = w.open<MpesaSheet>(showMpesaSheet(page, c));
        if (sheet)
            entry = entryOf(sheet->amountField());
        return sheet;
    }
    if (kind == QLatin1String("payout amount") || kind == QLatin1String("payout fee")) {
        auto* sheet = w.open<PayoutSheet>(showPayoutSheet(page, c));
        if (sheet)
            entry = kind == QLatin1String("payout fee") ? entryOf(sheet->feeField())
                                                        : entryOf(sheet->amountField());
        return sheet;
    }
    Rules rules;
    rules.monthlyContribution = 1000;
    auto* sheet = w.open<RulesSheet>(showRulesSheet(page, c, rules));
    if (sheet)
        entry = entryOf(sheet->field(kind == QLatin1String("rules fine")
                                         ? QStringLiteral("absentFine")
                                         : QStringLiteral("monthlyContribution")));
    return sheet;
}

} // namespace

class TestAmountBound final : public QObject {
    Q_OBJECT

private slots:
    // Every amount field refuses an amount past the largest one, in the group's currency, and
    // nothing is written; the largest one itself passes its field.
    void everyAmountFieldRefusesPastTheLargest_data() {
        QTest::addColumn<QString>("kind");
        for (const char* kind : kAmountKinds)
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void everyAmountFieldRefusesPastTheLargest() {
        QFETCH(QString, kind);
        SheetWorld w(ugandanGroup());
        QVERIFY(w.signInLoaded(QStringLiteral("admin")));
        AmountEntry entry;
        RecordSheet* sheet = openAmountSheet(w, kind, entry);
        QVERIFY(sheet);
        const QVariantMap before = w.group.contents();

        for (const QString& text :
             {kTwentyFourNines, QStringLiteral("1,000,000,000,000"), QStringLiteral("1000000000000.00")}) {
            entry.type(text);
            sheet->save();
            ScreenHarness::settle();
            QCOMPARE(entry.message().value_or(QString()), kBound);
            QVERIFY(!sheet->isBusy());
            QCOMPARE(w.h().overlays().size(), 1);
        }
        QVERIFY(w.h().toastLog().isEmpty());
        QCOMPARE(w.group.contents(), before);

        // The largest amount is no fault of this field: the sheet stops at another one, or saves.
        entry.type(QStringLiteral("999,999,999,999.99"));
        sheet->save();
        ScreenHarness::settle();
        QCOMPARE(entry.message().value_or(QString()), QString());
    }

    // Every amount field reads a text the same way: digits written with a slip are no amount and
    // get the way to write one; a key no amount is written with is kept and told as it is typed,
    // with the same message. Nothing is written, and no success is told.
    void everyAmountFieldRefusesASlip_data() {
        QTest::addColumn<QString>("kind");
        for (const char* kind : kAmountKinds)
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void everyAmountFieldRefusesASlip() {
        QFETCH(QString, kind);
        SheetWorld w(ugandanGroup());
        QVERIFY(w.signInLoaded(QStringLiteral("admin")));
        AmountEntry entry;
        RecordSheet* sheet = openAmountSheet(w, kind, entry);
        QVERIFY(sheet);
        QVERIFY(entry.editor);
        // The fee, half a row beside the date, says it shorter.
        const QString slip =
            kind == QLatin1String("payout fee") ? QStringLiteral("Enter digits, like 250.50") : kSlip;
        const QVariantMap before = w.group.contents();

        for (const QString& text : {QStringLiteral("2,5"), QStringLiteral("12.345"), QStringLiteral("1,2345"),
                                    QStringLiteral("2500,50"), QStringLiteral("1,2,5,0")}) {
            entry.type(text);
            QCOMPARE(entry.editor->text(), text);
            sheet->save();
            ScreenHarness::settle();
            QCOMPARE(entry.message().value_or(QString()), slip);
            QVERIFY(!sheet->isBusy());
            QCOMPARE(w.h().overlays().size(), 1);
        }

        // Typed, a slip of the keys stays as typed ("25OO", the letter O for zero, is never "25")
        // and says so at its first wrong key, before any save; the save then refuses it whole.
        for (const QString& slipped : {QStringLiteral("25OO"), QStringLiteral("-5"), QStringLiteral("1e5"),
                                       QStringLiteral("1OOO"), QStringLiteral("2,5OO")}) {
            entry.type(QString());
            sheet->save();
            ScreenHarness::settle();
            QVERIFY(entry.message().value_or(slip) != slip);
            entry.editor->setFocus();
            QTest::keyClicks(entry.editor, slipped);
            QCOMPARE(entry.editor->text(), slipped);
            QCOMPARE(entry.message().value_or(QString()), slip);
            sheet->save();
            ScreenHarness::settle();
            QCOMPARE(entry.editor->text(), slipped);
            QCOMPARE(entry.message().value_or(QString()), slip);
        }
        if (kind == QLatin1String("contribution") || kind == QLatin1String("payout fee"))
            w.h().screenshots(QStringLiteral("amount-slip-") +
                              QString(kind).replace(QLatin1Char(' '), QLatin1Char('-')));
        QVERIFY(!sheet->isBusy());
        QCOMPARE(w.h().overlays().size(), 1);
        QVERIFY(w.h().toastLog().isEmpty());
        QCOMPARE(w.group.contents(), before);
    }

    // The largest amount is stored as typed, to the cent.
    void theLargestAmountIsStoredAsTyped() {
        SheetWorld w(ugandanGroup());
        QVERIFY(w.signInLoaded(QStringLiteral("treasurer")));
        AmountEntry entry;
        RecordSheet* sheet = openAmountSheet(w, QStringLiteral("contribution"), entry);
        QVERIFY(sheet);
        entry.type(QStringLiteral("999,999,999,999.99"));
        sheet->save();
        QVERIFY(w.toasted(0));
        QCOMPARE(w.h().lastToast()->message, QStringLiteral("Savings recorded."));
        double stored = 0;
        for (const Row& row : w.group.rows(QStringLiteral("contributions")))
            stored = std::max(stored, row.value(QStringLiteral("amount")).toDouble());
        QCOMPARE(stored, 999'999'999'999.99);
    }
};

QTEST_MAIN(TestAmountBound)
#include "TestAmountBound.moc"
