/*
 * Checks the frame that account screens share, with its message boxes and busy button, without a
 * router or a server. The tests build their own TestPage, whose callbacks only count presses, and
 * read the widgets through its pointers. Where positions matter, the frame is sized, shown and
 * given a round of events first, since a hidden frame has no settled layout.
 */
#include "support/ui/ScreenshotLooks.h"
#include "support/ui/ViewTestSupport.h"
#include "ui/account/AuthFrame.h"
#include "ui/account/AuthMessage.h"
#include "ui/account/BusyButton.h"
#include "ui/kit/Button.h"
#include "ui/kit/IconButton.h"
#include "ui/kit/TextField.h"
#include "ui/kit/TextLabel.h"

#include <QVBoxLayout>
#include <QtTest>

using namespace vorimo;
using namespace vorimo::test;

namespace {

// The frame as an account screen builds it: the error box, the information box, a field, the main
// action and a text button.
struct TestPage {
    // The two callbacks capture this, so a page must stay where it was built: a moved page would
    // leave them counting in the old object. The widgets are made without a parent and handed to
    // the frame in the order they are to appear.
    explicit TestPage(std::shared_ptr<Clock> clock = std::make_shared<SettableClock>()) {
        error = new AuthMessage(false);
        info = new AuthMessage(true);
        field = new TextField(QStringLiteral("Email"));
        action = new BusyButton(QStringLiteral("Send code"), [this] { ++presses; });
        link = new Button(Button::Kind::Text, QStringLiteral("Back to sign in"));
        frame = std::make_unique<AuthFrame>(
            QStringLiteral("Reset your password"),
            QStringLiteral("We will send a code to your email address."),
            QList<QWidget*>{error, info, field, action, link}, [this] { ++backs; }, std::move(clock));
    }
    // Plain pointers for the tests to reach the widgets; they are not deleted here. The field, for
    // one, becomes a child of the frame's sheet and goes when the frame does.
    AuthMessage* error;
    AuthMessage* info;
    TextField* field;
    BusyButton* action;
    Button* link;
    std::unique_ptr<AuthFrame> frame;
    int presses = 0;
    int backs = 0;
};

} // namespace

class TestAuthFrame final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { prepareViews(); }

    // The last two rows stand on either side of New Year. The times are local, so a year taken in
    // UTC would be caught: at UTC+3, one second past midnight on 1 January 2026 is still 2025 in
    // UTC.
    void footerYear_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("footer");
        QTest::newRow("mid-year") << QDateTime(QDate(2025, 6, 15), QTime(10, 0))
                                  << QString::fromUtf8("\u00A9 2025 Vorimo: Group Savings");
        QTest::newRow("last minute of the year") << QDateTime(QDate(2025, 12, 31), QTime(23, 59))
                                                 << QString::fromUtf8("\u00A9 2025 Vorimo: Group Savings");
        QTest::newRow("after midnight") << QDateTime(QDate(2026, 1, 1), QTime(0, 0, 1))
                                        << QString::fromUtf8("\u00A9 2026 Vorimo: Group Savings");
    }
    void footerYear() {
        QFETCH(QDateTime, now);
        QFETCH(QString, footer);
        // The clock goes in at construction, and the footer's text is read without showing the
        // frame.
        TestPage page(std::make_shared<SettableClock>(now));
        QCOMPARE(page.frame->footer()->text(), footer);
    }

    // The children sit in the sheet in order; the back arrow is always there and only calls onBack.
    void layout() {
        TestPage page;
        page.frame->resize(1280, 800);
        page.frame->show();
        QCoreApplication::processEvents();
        QWidget* sheet = page.frame->sheet();
        QVERIFY(sheet->width() <= 480);
        // Centred across the window: a sheet 480 wide starts at (1280 - 480) / 2 = 400.
        QCOMPARE(sheet->mapTo(page.frame.get(), QPoint(0, 0)).x(), (1280 - sheet->width()) / 2);
        // The sheet rests on the window's lower edge.
        QCOMPARE(sheet->mapTo(page.frame.get(), QPoint(0, sheet->height())).y(), 800);
        // y() is measured from a widget's parent, so the comparisons below speak of order only
        // among children of the same sheet.
        QCOMPARE(page.field->parentWidget(), sheet);
        QVERIFY(page.field->y() < page.action->y());
        QVERIFY(page.action->y() < page.link->y());
        QVERIFY(page.link->y() < page.frame->footer()->y());
        QVERIFY(page.frame->backButton()->isVisible());
        QCOMPARE(page.frame->backButton()->accessibleName(), QStringLiteral("Back"));
        QTest::mouseClick(page.frame->backButton(), Qt::LeftButton);
        QCOMPARE(page.backs, 1);
        // Narrower than the sheet's limit of 480, so the sheet must fill the whole width.
        page.frame->resize(420, 860);
        QCoreApplication::processEvents();
        QCOMPARE(sheet->width(), 420);
    }

    // Without a message a box takes no room; clearing the text clears the box.
    void messages() {
        TestPage page;
        page.frame->resize(420, 860);
        page.frame->show();
        QCoreApplication::processEvents();
        // Read after show(), because before it every child counts as not visible and the check
        // would prove nothing.
        QVERIFY(!page.error->isVisible());
        const int fieldTop = page.field->y();
        // The tags are there on purpose: a label that guessed the format could render them as
        // bold.
        page.error->setMessage(QStringLiteral("That code has expired. <b>Ask</b> again."));
        QCoreApplication::processEvents();
        QVERIFY(page.error->isVisible());
        QVERIFY(page.field->y() > fieldTop);
        const Theme& theme = AppTheme::active();
        QCOMPARE(page.error->tone(), theme.color(theme.scheme.error));
        page.info->setMessage(QStringLiteral("We sent a code."));
        QCOMPARE(page.info->tone(), theme.color(theme.scheme.primary));
        // Outside text is shown as it is.
        auto* text = page.error->findChild<QLabel*>();
        QVERIFY(text);
        QCOMPARE(text->textFormat(), Qt::PlainText);
        page.error->setMessage(std::nullopt);
        page.info->setMessage(std::nullopt);
        QCoreApplication::processEvents();
        // The same position as at the start, so a cleared box leaves no gap or spacing behind.
        QCOMPARE(page.field->y(), fieldTop);
    }

    // A busy button ignores presses even with an action; its label returns when it is idle.
    void busyButton() {
        TestPage page;
        page.frame->resize(420, 860);
        page.frame->show();
        QTest::mouseClick(page.action->button(), Qt::LeftButton);
        QCOMPARE(page.presses, 1);
        // While busy, both the mouse and the keyboard are tried, and the count must stay at the 1
        // from the press before.
        page.action->setBusy(true);
        QTest::mouseClick(page.action->button(), Qt::LeftButton);
        page.action->button()->setFocus();
        QTest::keyClick(page.action->button(), Qt::Key_Return);
        QCOMPARE(page.presses, 1);
        QVERIFY(page.action->button()->isBusy());
        page.action->setBusy(false);
        QVERIFY(!page.action->button()->isBusy());
        QCOMPARE(page.action->button()->text(), QStringLiteral("Send code"));
        QTest::mouseClick(page.action->button(), Qt::LeftButton);
        QCOMPARE(page.presses, 2);
        // Built without an action, the button is disabled from the start, unlike a busy one, which
        // merely ignores presses.
        BusyButton idle(QStringLiteral("Nothing to do"));
        QVERIFY(!idle.button()->isEnabled());
        QCOMPARE(page.action->button()->minimumHeight(), 56);
    }

    void screenshots_data() { addScreenshotLookTable(); }
    void screenshots() {
        QFETCH(bool, dark);
        QFETCH(QSize, size);
        // The theme is applied before the page is built, so the widgets are created under the look
        // being pictured.
        prepareViews(dark ? Brightness::Dark : Brightness::Light);
        TestPage page;
        page.error->setMessage(QStringLiteral("That code has expired. Ask for a new one."));
        page.info->setMessage(QStringLiteral("We sent a 6-digit code to ann@server.chama."));
        // Lets one table picture both states: a width of 1280 would show the busy button, 420 the
        // idle one.
        page.action->setBusy(size.width() > 1000);
        const QString name = ScreenshotLook{dark, size}.sized(QStringLiteral("auth-frame"));
        QVERIFY(!saveScreenshot(*page.frame, name, size).isEmpty());
        // Puts the light theme back, as the theme belongs to the application and outlasts this
        // page.
        prepareViews();
    }
};

QTEST_MAIN(TestAuthFrame)
#include "TestAuthFrame.moc"
