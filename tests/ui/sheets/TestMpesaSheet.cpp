/*
 * Opens the M-Pesa payment sheet in a signed-in SheetWorld and checks what it shows, what it sends
 * and what is left on screen afterwards. Each test builds its own world, signs in to a group on
 * the device with signIn or to the group's server with signInOnServer, and then opens the sheet
 * through showMpesaSheet. Replies are set on the fake server before the sheet sends. The toast
 * count is taken before the action, so that toasted can tell a new toast from an old one. The
 * device group serves the checks of texts, refusal and phone rule, the server group those of
 * requests and replies.
 */
#include "SheetWorld.h"

#include "support/WaitLimit.h"
#include "support/session/SessionFixture.h"
#include "ui/kit/SegmentedButton.h"
#include "ui/kit/TapSurface.h"
#include "ui/kit/TextField.h"
#include "ui/kit/TextLabel.h"
#include "ui/sheets/AmountField.h"
#include "ui/sheets/MpesaSheet.h"
#include "ui/sheets/SaveButton.h"
#include "ui/sheets/SheetFrame.h"

#include <QLineEdit>
#include <QtTest>

using namespace vorimo;
using namespace vorimo::test;

namespace {

// Compared as a whole with the toast in aDeviceGroupIsRefused, so a change of the app's wording
// has to be made here as well.
const QString kLocalRefusal = QStringLiteral("M-Pesa payments need the Vorimo server. Sign in with the "
                                             "server to pay, or ask the treasurer to record it.");

} // namespace

// Qt Test runs a function ending in _data first and then calls the test of the same name once per
// row. The class has no fields, so no test depends on another having run.
class TestMpesaSheet final : public QObject {
    Q_OBJECT

private slots:
    void opensByMode_data() {
        QTest::addColumn<bool>("member");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<int>("purpose");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("amountText");
        QTest::newRow("nothing") << false << QString() << 0 << -1.0 << QStringLiteral("Pay with M-Pesa")
                                 << QStringLiteral(
                                        "You will get a prompt on your phone - enter your M-Pesa PIN to pay.")
                                 << QString();
        // Giving a member turns the sheet from paying oneself into asking somebody else to pay,
        // which changes both the title and the subtitle.
        QTest::newRow("member") << true << QStringLiteral("0712345678") << 0 << -1.0
                                << QStringLiteral("Send M-Pesa request")
                                << QStringLiteral(
                                       "The member gets a prompt on their phone to approve the payment.")
                                << QString();
        // A whole amount is shown without decimals or a thousands comma: 1500.0 opens as "1500".
        QTest::newRow("repayment") << false << QString() << 1 << 1500.0 << QStringLiteral("Pay with M-Pesa")
                                   << QStringLiteral(
                                          "You will get a prompt on your phone - enter your M-Pesa PIN to "
                                          "pay.")
                                   << QStringLiteral("1500");
        // Zero does reach the sheet, because the test sets every amount from 0 up, yet the field
        // must open empty. Only the -1 rows leave the amount unset.
        QTest::newRow("zero") << false << QString() << 2 << 0.0 << QStringLiteral("Pay with M-Pesa")
                              << QStringLiteral(
                                     "You will get a prompt on your phone - enter your M-Pesa PIN to pay.")
                              << QString();
    }
    // Builds Start from the row and leaves out whatever the row does not give, so that the sheet's
    // own defaults are tested too.
    void opensByMode() {
        QFETCH(bool, member);
        QFETCH(QString, phone);
        QFETCH(int, purpose);
        QFETCH(double, amount);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QFETCH(QString, amountText);
        SheetWorld w;
        QVERIFY(w.signIn(QStringLiteral("M001")));
        MpesaSheet::Start start;
        if (member)
            start.memberId = 1;
        if (!phone.isEmpty())
            start.phone = phone;
        // The same index is compared with the segmented button below, so the order of
        // PaymentPurpose::all() and the order of the segments must stay the same.
        start.purpose = PaymentPurpose::all().at(purpose);
        if (amount >= 0)
            start.amount = amount;
        auto* sheet = w.open<MpesaSheet>(showMpesaSheet(w.page, w.container(), start));
        QVERIFY(sheet);
        QCOMPARE(sheet->frame()->title(), title);
        QCOMPARE(sheet->frame()->subtitleLabel()->text(), subtitle);
        QCOMPARE(sheet->purposeButton()->currentIndex(), purpose);
        QCOMPARE(sheet->phoneField()->text(), phone);
        QCOMPARE(sheet->amountField()->text(), amountText);
        // The three purposes are offered in every mode, whichever one is chosen at the start.
        for (const QString& label :
             {QStringLiteral("Savings"), QStringLiteral("Loan repayment"), QStringLiteral("Fine")})
            QVERIFY2(w.h().find(label), qPrintable(label));
    }

    // Both fields hold valid values, so the refusal comes from the kind of group and not from the
    // checks on the fields.
    void aDeviceGroupIsRefused() {
        SheetWorld w;
        QVERIFY(w.signIn(QStringLiteral("M001")));
        auto* sheet = w.open<MpesaSheet>(showMpesaSheet(w.page, w.container()));
        QVERIFY(sheet);
        sheet->phoneField()->setText(QStringLiteral("0712 345 678"));
        sheet->amountField()->setText(QStringLiteral("500"));
        // Taken before the tap; a count read afterwards could already include the toast the test
        // waits for.
        const qsizetype toasts = w.h().toastLog().size();
        QVERIFY(w.h().tap(QStringLiteral("Send payment prompt")));
        QVERIFY(w.toasted(toasts));
        QCOMPARE(w.h().lastToast()->message, kLocalRefusal);
        QVERIFY(w.h().lastToast()->error);
        // One overlay left means that the sheet is still open after the refusal, and the checks
        // below add that it is idle and keeps the phone as typed.
        QCOMPARE(w.h().overlays().size(), 1);
        QVERIFY(!sheet->isBusy());
        QCOMPARE(sheet->phoneField()->text(), QStringLiteral("0712 345 678"));
        // The refusal is decided on the device: no request may have gone out to the payment path.
        QVERIFY(w.h().server().requestsTo(QStringLiteral("/v1/me/pay")).isEmpty());
    }

    // Digits are what counts, not length: "+254 712 345 678" has twelve and "0712 345 678" has
    // ten, and both pass with their blanks. "07123456" has eight and fails, as does a text without
    // digits.
    void thePhoneNeedsNineDigits_data() {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<bool>("valid");
        QTest::newRow("ten with blanks") << QStringLiteral("0712 345 678") << true;
        QTest::newRow("international") << QStringLiteral("+254 712 345 678") << true;
        QTest::newRow("nine") << QStringLiteral("712345678") << true;
        QTest::newRow("eight") << QStringLiteral("07123456") << false;
        QTest::newRow("letters") << QStringLiteral("phone me") << false;
        QTest::newRow("empty") << QString() << false;
    }
    // Checks the rule twice, first in the static isPhoneNumber and then through save, so that the
    // sheet cannot drift away from the function.
    void thePhoneNeedsNineDigits() {
        QFETCH(QString, phone);
        QFETCH(bool, valid);
        QCOMPARE(MpesaSheet::isPhoneNumber(phone), valid);
        SheetWorld w;
        QVERIFY(w.signIn(QStringLiteral("M001")));
        auto* sheet = w.open<MpesaSheet>(showMpesaSheet(w.page, w.container()));
        QVERIFY(sheet);
        sheet->phoneField()->setText(phone);
        // A valid amount is filled in so that the phone is the only field that differs between the
        // rows.
        sheet->amountField()->setText(QStringLiteral("500"));
        sheet->save();
        QCOMPARE(sheet->phoneField()->errorText(),
                 valid ? QString() : QStringLiteral("Enter the M-Pesa number"));
    }

    // Against the group's server: the paying member and an officer's request reach their paths
    // with the sheet's fields; the toast is the reply's message, the sheet's text for an empty
    // one and the repository's for none.
    void serverPaths_data() {
        QTest::addColumn<bool>("member");
        // Three cases need an optional: a text, an empty text sent as the message, and no value,
        // which leaves the key out of the reply altogether.
        QTest::addColumn<std::optional<QString>>("message");
        QTest::addColumn<QString>("toast");
        const QString empty;
        QTest::newRow("paying, message")
            << false << std::optional<QString>(QStringLiteral("Prompt sent to 0712."))
            << QStringLiteral("Prompt sent to 0712.");
        QTest::newRow("paying, empty") << false << std::optional<QString>(empty)
                                       << QStringLiteral("Check the phone for the M-Pesa prompt.");
        // Without a message the two paths differ: this one says "Check your phone", the officer's
        // request says "Payment prompt sent." With an empty message both show the same text.
        QTest::newRow("paying, none")
            << false << std::optional<QString>() << QStringLiteral("Check your phone for the M-Pesa prompt.");
        QTest::newRow("request, message")
            << true << std::optional<QString>(QStringLiteral("Asked Jane to pay."))
            << QStringLiteral("Asked Jane to pay.");
        QTest::newRow("request, empty") << true << std::optional<QString>(empty)
                                        << QStringLiteral("Check the phone for the M-Pesa prompt.");
        QTest::newRow("request, none")
            << true << std::optional<QString>() << QStringLiteral("Payment prompt sent.");
    }
    // The reply is registered only on the path the row expects, and the request is looked up there
    // as well, so a payment sent to the other path fails the test.
    void serverPaths() {
        QFETCH(bool, member);
        QFETCH(std::optional<QString>, message);
        QFETCH(QString, toast);
        SheetWorld w;
        QVERIFY(w.signInOnServer(false));
        const QString path = member ? QStringLiteral("/v1/mpesa/request") : QStringLiteral("/v1/me/pay");
        Json data = Json::object();
        if (message)
            data["message"] = message->toStdString();
        w.h().server().on("POST", path, FakeReply::success(data));
        MpesaSheet::Start start;
        if (member)
            start.memberId = 12;
        // The outer blanks must be trimmed and the inner ones kept: the body below holds "0712 345
        // 678".
        start.phone = QStringLiteral("  0712 345 678 ");
        start.purpose = PaymentPurpose::fine();
        auto* sheet = w.open<MpesaSheet>(showMpesaSheet(w.page, w.container(), start));
        QVERIFY(sheet);
        // The thousands comma is dropped when the amount is read, so "1,250.50" is sent as the
        // number 1250.5.
        sheet->amountField()->setText(QStringLiteral("1,250.50"));
        const qsizetype toasts = w.h().toastLog().size();
        // Return in the amount field must send just as the button does; no button is pressed in
        // this test.
        QTest::keyClick(sheet->amountField()->field()->editor(), Qt::Key_Return);
        QVERIFY(w.toasted(toasts));
        QCOMPARE(w.h().lastToast()->message, toast);
        QVERIFY(!w.h().lastToast()->error);
        QVERIFY(w.closed());
        // A payment that went through gives one light tap of haptic feedback;
        // aServerRefusalKeepsTheSheet expects none.
        QCOMPARE(w.haptics->count(HapticKind::LightImpact), 1);
        const QList<RecordedRequest> sent = w.h().server().requestsTo(path);
        QCOMPARE(sent.size(), 1);
        // A reference into the list, so sent has to stay in scope for as long as body is read.
        const Json& body = sent.first().json;
        QCOMPARE(QString::fromStdString(body.value("phone", std::string())), QStringLiteral("0712 345 678"));
        QCOMPARE(body.value("amount", 0.0), 1250.5);
        QCOMPARE(QString::fromStdString(body.value("purpose", std::string())), QStringLiteral("fine"));
        // A member paying for themselves must send no memberId at all, not a zero or a null.
        QCOMPARE(body.contains("memberId"), member);
        if (member)
            QCOMPARE(body.value("memberId", 0), 12);
        // The request has to carry the token of the signed-in session.
        QCOMPARE(sent.first().header("Authorization"), QByteArray("Bearer tok-1"));
    }

    // While a request runs, a second press and Enter send nothing more.
    void busyIgnoresASecondPressAndEnter() {
        SheetWorld w;
        QVERIFY(w.signInOnServer(false));
        // Holds the reply back, which keeps the sheet busy until answerHeldSave lets it go.
        w.h().server().defer("POST", QStringLiteral("/v1/me/pay"));
        MpesaSheet::Start start;
        start.phone = QStringLiteral("0712345678");
        start.amount = 300;
        auto* sheet = w.open<MpesaSheet>(showMpesaSheet(w.page, w.container(), start));
        QVERIFY(sheet);
        QVERIFY(w.h().tap(QStringLiteral("Send payment prompt")));
        // The extra presses only mean something once the first request has reached the server, so
        // wait for it here.
        VORIMO_TRY_COMPARE(w.h().server().pendingCount(), 1);
        QVERIFY(sheet->isBusy());
        QVERIFY(sheet->saveButton()->button()->isBusy());
        // Sent straight to the button and the editors, to try each way of sending while the sheet
        // is busy. Key_Enter is the keypad's key and differs from Key_Return.
        QTest::mouseClick(sheet->saveButton()->button(), Qt::LeftButton);
        QTest::keyClick(sheet->amountField()->field()->editor(), Qt::Key_Return);
        QTest::keyClick(sheet->phoneField()->editor(), Qt::Key_Enter);
        QVERIFY(w.answerHeldSave(FakeReply::success(Json::object({{"message", "Sent."}}))));
        QCOMPARE(w.h().lastToast()->message, QStringLiteral("Sent."));
        // Counted after the held reply was answered, so a request queued behind the first one and
        // sent by then would show up too.
        QCOMPARE(w.h().server().requestsTo(QStringLiteral("/v1/me/pay")).size(), 1);
    }

    // A refusal leaves the sheet usable again: no longer busy, every value kept.
    void aServerRefusalKeepsTheSheet() {
        SheetWorld w;
        QVERIFY(w.signInOnServer(false));
        // The server's own words have to reach the toast unchanged.
        w.h().server().on("POST", QStringLiteral("/v1/me/pay"),
                          FakeReply::failure(QStringLiteral("M-Pesa is down for maintenance.")));
        MpesaSheet::Start start;
        start.phone = QStringLiteral("0712345678");
        start.amount = 300;
        auto* sheet = w.open<MpesaSheet>(showMpesaSheet(w.page, w.container(), start));
        QVERIFY(sheet);
        const qsizetype toasts = w.h().toastLog().size();
        QVERIFY(w.h().tap(QStringLiteral("Send payment prompt")));
        QVERIFY(w.toasted(toasts));
        QCOMPARE(w.h().lastToast()->message, QStringLiteral("M-Pesa is down for maintenance."));
        QVERIFY(w.h().lastToast()->error);
        QVERIFY(!sheet->isBusy());
        QCOMPARE(sheet->amountField()->text(), QStringLiteral("300"));
        QCOMPARE(w.h().overlays().size(), 1);
        QCOMPARE(w.haptics->total(), 0);
    }

    // Uses no mouse and no setters. Each key goes to whatever widget has the focus, so the test
    // also fixes where the focus starts and how it moves.
    void keyboardAloneChoosesThePurposeAndSends() {
        SheetWorld w;
        QVERIFY(w.signInOnServer(false));
        w.h().server().on("POST", QStringLiteral("/v1/me/pay"), FakeReply::success(Json::object()));
        auto* sheet = w.open<MpesaSheet>(showMpesaSheet(w.page, w.container()));
        QVERIFY(sheet);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), sheet->purposeButton()->segment(0));
        // The arrow key moves the choice and the focus together, from the first segment to the
        // second.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(sheet->purpose(), PaymentPurpose::repayment());
        QCOMPARE(QApplication::focusWidget(), sheet->purposeButton()->segment(1));
        // Tabs on until the phone field is reached, so other stops in between may come and go
        // without breaking the test. From the phone, one more Tab must reach the amount.
        while (QApplication::focusWidget() != sheet->phoneField()->editor())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0712345678"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), sheet->amountField()->field()->editor());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("750"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(w.closed());
        const QList<RecordedRequest> sent = w.h().server().requestsTo(QStringLiteral("/v1/me/pay"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(QString::fromStdString(sent.first().json.value("purpose", std::string())),
                 QStringLiteral("repayment"));
    }

    // Shows the officer's request with every field filled in. An empty path in the returned list
    // fails the test.
    void screenshots() {
        SheetWorld w;
        QVERIFY(w.signIn(QStringLiteral("M001")));
        MpesaSheet::Start start;
        start.memberId = 1;
        start.phone = QStringLiteral("0712 345 678");
        start.purpose = PaymentPurpose::repayment();
        start.amount = 1500;
        QVERIFY(w.open<MpesaSheet>(showMpesaSheet(w.page, w.container(), start)));
        for (const QString& path : w.h().screenshots(QStringLiteral("sheet-mpesa")))
            QVERIFY(!path.isEmpty());
    }
};

// Supplies main with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestMpesaSheet)
#include "TestMpesaSheet.moc"
