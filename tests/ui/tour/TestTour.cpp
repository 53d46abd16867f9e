/*
 * Drives the app tour through real widgets: a launcher waits out a delay, then an overlay walks
 * the steps, and its end is recorded under a key made per user and tenant. Two tests check the
 * geometry functions alone; the others build a world with a fake group, a counting haptics object
 * and a page, sign in, show it and act on the overlay. AppTour keeps its state statically, so each
 * world resets it at both ends. Signing in has to come before showing, because the delay starts
 * with the show and a tour needs a user.
 */
#include "session/auth/SessionProviders.h"
#include "session/settings/PreferencesProvider.h"
#include "support/FireTimer.h"
#include "support/GroupFixture.h"
#include "support/WaitLimit.h"
#include "support/session/SessionFixture.h"
#include "support/ui/AccessibleEventLog.h"
#include "support/ui/FocusChecks.h"
#include "support/ui/GroupWorld.h"
#include "support/ui/RoutedWorld.h"
#include "support/ui/ScreenHarness.h"
#include "ui/frame/AppFrame.h"
#include "ui/frame/ShowOverlay.h"
#include "ui/kit/Button.h"
#include "ui/kit/FocusLanding.h"
#include "ui/kit/Paragraph.h"
#include "ui/platform/CountingHaptics.h"
#include "ui/platform/HapticsProvider.h"
#include "ui/tour/AppTour.h"
#include "ui/tour/TourGeometry.h"
#include "ui/tour/TourLauncher.h"
#include "ui/tour/TourOverlay.h"

#include <QAccessible>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace vorimo;
using namespace vorimo::test;

namespace {

const QString kTourPassword = QStringLiteral("Secret123");

// A page with a wide bar at its foot that the steps spotlight, cell by cell.
struct TourWorld {
    // The reset comes first so that an overlay or launcher left by an earlier test can't be taken
    // for this world's own. The counting haptics replace the provider's value before the harness
    // is built, so the tour's clicks land in the object the tests read.
    explicit TourWorld(int stepCount = 3) {
        AppTour::reset();
        group.basicGroup();
        HarnessOptions options;
        options.group = &group;
        options.tours = true;
        options.overrides.push_back(hapticsProvider.overrideWithValue(std::shared_ptr<Haptics>(haptics)));
        harness = std::make_unique<ScreenHarness>(std::move(options));
        page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        // The stretch takes the spare height and pushes the bar to the foot of the page, which is
        // what makes the card sit above the spotlight in the tests that compare the two.
        layout->addStretch(1);
        bar = new QLabel(QStringLiteral("bar"));
        bar->setFixedHeight(72);
        layout->addWidget(bar);
        // The step builder captures this guarded pointer and the count by value, not the world
        // itself, so it doesn't depend on the world's address, and the pointer turns null if the
        // bar is destroyed.
        QPointer<QWidget> key(bar);
        steps = stepCount;
        launcher = new TourLauncher(
            harness->container(),
            [key, stepCount] {
                // The steps share one key and differ in their cell: with three steps they take
                // cells 0, 1 and 2 of 3, so the spotlight moves along the bar as the tour goes on.
                QList<TourStep> list;
                for (int i = 0; i < stepCount; ++i)
                    list << TourStep{QStringLiteral("Step %1").arg(i + 1),
                                     QStringLiteral("Body %1").arg(i + 1),
                                     Icon::named("home"),
                                     key,
                                     i,
                                     stepCount};
                return list;
            },
            page);
    }
    // The destructor's body runs before the members are destroyed, so the tour is reset while the
    // harness and its widgets still exist.
    ~TourWorld() { AppTour::reset(); }

    // The default user is the one the expected "tour_done:" key is spelled with; changing it
    // changes that key too.
    bool signIn(const QString& user = QStringLiteral("treasurer")) {
        return harness->signInLocal(group.tenant(), user, kTourPassword);
    }
    // Leaves the launcher's delay to run in real time, so callers follow it with tourShown() to
    // wait for the overlay.
    void show() {
        harness->setPage(launcher);
        harness->show();
    }
    // Shows the launcher with its delay held: stopped as the show starts it, before any event can
    // run, so it ends only when the test fires it (endDelay), however slow the machine. False when
    // the show did not start the delay.
    bool showWithTheDelayHeld() {
        // The order matters: showing the frame alone starts the timer, which is then checked and
        // stopped, and only after that does the harness do its full show. The interval is compared
        // with the launcher's constant, so a changed or missing delay fails here and not as a
        // puzzling timeout later.
        harness->setPage(launcher);
        harness->frame().show();
        delay = launcher->delayTimer();
        if (!delay || !delay->isSingleShot() || delay->interval() != TourLauncher::kDelayMs ||
            !holdTimer(delay))
            return false;
        harness->show();
        return true;
    }
    // The held delay ends now, as its time would have come.
    bool endDelay() { return fireTimer(delay); }
    // Polls until the overlay exists and gives false if the wait runs out, so it works after a
    // real delay as well as after a fired one.
    bool tourShown() {
        return waitUntil([] { return AppTour::overlay() != nullptr; });
    }
    // The result has three states: nullopt means nothing was ever stored under the key, which is
    // how a torn-down tour is told from one marked done.
    std::optional<bool> stored(const QString& key) {
        return harness->container().read(preferencesProvider)->boolean(key);
    }

    // Declared before the harness, which is given a pointer to it: members are destroyed in
    // reverse order, so the group outlives the harness.
    GroupFixture group;
    std::shared_ptr<CountingHaptics> haptics = std::make_shared<CountingHaptics>();
    std::unique_ptr<ScreenHarness> harness;
    QWidget* page = nullptr;
    QLabel* bar = nullptr;
    // Guarded because some tests delete the launcher themselves.
    QPointer<TourLauncher> launcher;
    // Stays null until showWithTheDelayHeld() sets it, and turns null again when the timer is
    // destroyed, which a test uses to prove that the delay ended with the launcher.
    QPointer<QTimer> delay;
    int steps = 0;
};

// The point is in the widget's own coordinates, and both events go straight to that widget,
// whatever child lies on top there. The widget has to survive the press, because the release uses
// the same pointer.
void clickAt(QWidget* widget, QPoint point) {
    QTest::mousePress(widget, Qt::LeftButton, {}, point);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, point);
}

} // namespace

// Each private slot is one test, and a slot ending in _data supplies rows to the test of the same
// name. A failed QVERIFY or QCOMPARE returns from the function it is in, so the world's helpers
// return bool and leave the checking to the slots. The worlds live on the stack, so an early
// return still cleans up.
class TestTour final : public QObject {
    Q_OBJECT

private slots:
    void spotlightCells_data() {
        QTest::addColumn<QRectF>("box");
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("cells");
        QTest::addColumn<bool>("lit");
        QTest::addColumn<QRectF>("rect");
        // Five cells in a width of 500 are 100 wide each, so slot 1 spans 100 to 200. Taking 4 off
        // every side leaves x 104, y 704, width 92 and height 72.
        QTest::newRow("second of five")
            << QRectF(0, 700, 500, 80) << 1 << 5 << true << QRectF(104, 704, 92, 72);
        QTest::newRow("one cell") << QRectF(10, 10, 200, 50) << 0 << 1 << true << QRectF(14, 14, 192, 42);
        // A box taller than it is wide gives no spotlight at all, and neither does the empty box
        // in the next row.
        QTest::newRow("taller than wide") << QRectF(0, 0, 80, 500) << 0 << 5 << false << QRectF();
        QTest::newRow("no size yet") << QRectF(0, 0, 0, 0) << 0 << 5 << false << QRectF();
    }
    void spotlightCells() {
        QFETCH(QRectF, box);
        QFETCH(int, slot);
        QFETCH(int, cells);
        QFETCH(bool, lit);
        QFETCH(QRectF, rect);
        const std::optional<QRectF> got = spotlightRect(box, slot, cells);
        QCOMPARE(got.has_value(), lit);
        // The rectangle is read only when one is expected, since dereferencing an empty optional
        // is undefined.
        if (lit)
            QCOMPARE(*got, rect);
    }

    void cardPlaces() {
        const QSizeF size(420, 800);
        // No spotlight: top at 0.3 of the height, 16 from the sides.
        QCOMPARE(cardRect(size, std::nullopt, 150), QRectF(16, 240, 388, 150));
        // A spotlight low on the screen: the card 14 above it.
        QCOMPARE(cardRect(size, QRectF(10, 720, 80, 70), 150), QRectF(16, 720 - 14 - 150, 388, 150));
        // High on the screen: 14 below it. Wide windows keep the card at 440, centred.
        QCOMPARE(cardRect(QSizeF(1280, 800), QRectF(10, 10, 80, 70), 150), QRectF(420, 94, 440, 150));
    }

    void showsOnceAfterTheDelayAndIsMarkedDone() {
        TourWorld w;
        QVERIFY(w.signIn());
        // Shown, the launcher waits out its delay before the tour.
        QVERIFY(w.showWithTheDelayHeld());
        QVERIFY(!AppTour::overlay());
        QVERIFY(w.endDelay());
        QVERIFY(w.tourShown());
        TourOverlay* overlay = AppTour::overlay();
        QCOMPARE(overlay->counterText(), QStringLiteral("1/3"));
        QVERIFY(overlay->spotlight().has_value());
        // The bar is low: the card sits above the spotlight.
        QVERIFY(overlay->card()->geometry().bottom() < overlay->spotlight()->top());
        w.harness->screenshots(QStringLiteral("tour-spotlight"));
        // Two moves reach the last of three steps, where the button reads "Done"; the third ends
        // the tour. Each of the three gives one selection click, hence the count of 3 below.
        overlay->next();
        overlay->next();
        QCOMPARE(overlay->nextButton()->text(), QStringLiteral("Done"));
        overlay->next();
        QVERIFY(!AppTour::isShowing());
        QCOMPARE(w.haptics->count(HapticKind::SelectionClick), 3);
        // Spelled out by hand, with the tenant in lower case, so a change to the stored key's
        // format fails here; such a change would show the tour again to users who had finished it.
        const QString key = QStringLiteral("tour_done:treasurer@") + w.group.tenant().toLower();
        QCOMPARE(AppTour::key(w.harness->container()), key);
        QCOMPARE(w.stored(key), std::optional<bool>(true));
    }

    // A sheet opened before the tour's time keeps the keys: the tour comes once it has closed.
    void aSheetOpenWhenTheDelayEndsIsLeftAloneUntilItCloses() {
        TourWorld w;
        QVERIFY(w.signIn());
        QVERIFY(w.showWithTheDelayHeld());
        // The task is kept and not awaited, because the test has to go on while the sheet is open.
        QCoro::Task<std::optional<std::any>> sheet = showSheet(w.page, new QLabel(QStringLiteral("Sheet")));
        QCOMPARE(w.harness->modals().count(), 1);
        QVERIFY(w.endDelay());
        // Lets queued work run first, so that a missing overlay means the tour is holding back and
        // not merely late.
        ScreenHarness::settle();
        QVERIFY(!AppTour::overlay());
        w.harness->modals().dismissAll();
        QVERIFY(w.tourShown());
        QCOMPARE(AppTour::overlay()->counterText(), QStringLiteral("1/3"));
    }

    void aDoneUserSeesNoTourAndTheKeyIgnoresCase() {
        TourWorld w;
        // Signs in with capitals and expects a key already in lower case, so the same user typed
        // either way shares one mark.
        QVERIFY(w.signIn(QStringLiteral("TREASURER")));
        const QString key = AppTour::key(w.harness->container());
        QCOMPARE(key, key.toLower());
        w.harness->container().read(preferencesProvider)->setBool(key, true);
        QVERIFY(w.showWithTheDelayHeld());
        QVERIFY(w.endDelay());
        QVERIFY(!AppTour::overlay());
    }

    void nobodySignedInOrTheLauncherGoneShowsNothing() {
        {
            TourWorld w;
            QVERIFY(w.showWithTheDelayHeld());
            QVERIFY(w.endDelay());
            QVERIFY(!AppTour::overlay());
        }
        {
            TourWorld w;
            QVERIFY(w.signIn());
            QVERIFY(w.showWithTheDelayHeld());
            delete w.launcher.data();
            // The delay went with the launcher: nothing is left to show the tour.
            QVERIFY(w.delay.isNull());
            ScreenHarness::settle();
            QVERIFY(!AppTour::overlay());
        }
    }

    void tapsOffTheCardMoveOnAndSkipGivesNoClick() {
        TourWorld w;
        QVERIFY(w.signIn());
        w.show();
        QVERIFY(w.tourShown());
        TourOverlay* overlay = AppTour::overlay();
        // A press on the card itself does nothing; one on the spotlight moves on.
        clickAt(overlay, overlay->card()->geometry().topLeft() + QPoint(8, 8));
        QCOMPARE(overlay->currentIndex(), 0);
        // This press counts as a move and gives the one click; skipping afterwards must leave the
        // count at 1, yet still store the tour as done.
        clickAt(overlay, overlay->spotlight()->center().toPoint());
        QCOMPARE(overlay->currentIndex(), 1);
        QCOMPARE(w.haptics->count(HapticKind::SelectionClick), 1);
        QTest::mouseClick(overlay->skipButton(), Qt::LeftButton);
        QVERIFY(!AppTour::isShowing());
        QCOMPARE(w.haptics->count(HapticKind::SelectionClick), 1);
        QCOMPARE(w.stored(AppTour::key(w.harness->container())), std::optional<bool>(true));
    }

    void escapeSkipsAndTabStaysInTheCard() {
        TourWorld w;
        QVERIFY(w.signIn());
        w.show();
        QVERIFY(w.tourShown());
        TourOverlay* overlay = AppTour::overlay();
        ScreenHarness::settle();
        QCOMPARE(QApplication::focusWidget(), overlay->nextButton());
        // Four presses are more than the card's two buttons, so the focus has to wrap round at
        // least once without leaving the card.
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            QVERIFY(focus == overlay->nextButton() || focus == overlay->skipButton());
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!AppTour::isShowing());
        QCOMPARE(w.haptics->count(HapticKind::SelectionClick), 0);
    }

    // The tour's end, by Escape or by "Done" on its last step, puts the keyboard back on the
    // control it was on before the tour.
    void theEndReturnsFocusToWhereItWas_data() {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("Escape") << true;
        QTest::newRow("Done") << false;
    }
    void theEndReturnsFocusToWhereItWas() {
        QFETCH(bool, byEscape);
        // Two steps are the fewest that let Return be tried both ways: once to move on and once to
        // finish.
        TourWorld w(2);
        auto* before = new QPushButton(QStringLiteral("Before the tour"));
        static_cast<QVBoxLayout*>(w.page->layout())->insertWidget(0, before);
        QVERIFY(w.signIn());
        // Holding the delay gives time to put the focus on the button before the tour takes it;
        // the tour can only return to a control that had the focus when it opened.
        QVERIFY(w.showWithTheDelayHeld());
        before->setFocus(Qt::OtherFocusReason);
        QCOMPARE(QApplication::focusWidget(), before);
        QVERIFY(w.endDelay());
        QVERIFY(w.tourShown());
        TourOverlay* overlay = AppTour::overlay();
        ScreenHarness::settle();
        QCOMPARE(QApplication::focusWidget(), overlay->nextButton());
        if (byEscape) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        } else {
            // The key goes to whatever has the focus at that moment, so the second Return also
            // shows that the focus stayed on a working button after the step changed.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(overlay->currentIndex(), 1);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        QVERIFY(!AppTour::isShowing());
        QCOMPARE(QApplication::focusWidget(), before);
        QVERIFY(before->isVisible());
    }

    // In a server session, the tour's end by Escape leaves the keyboard on a named control of
    // the page that draws its focus, never on an unnamed container.
    void escapeInAServerSessionLandsOnAControl() {
        // There is no TourWorld here to reset the tour, so the test does it itself, before the
        // world is built and again at the end while the world is still alive.
        AppTour::reset();
        RoutedWorldOptions options;
        options.tours = true;
        RoutedWorld w(std::move(options));
        // One officer record serves both the sign-in and the server's reply to the profile
        // request, so the two can't disagree about permissions.
        const Json me = GroupWorld::serverOfficer({QStringLiteral("canViewMembers")});
        w.h().server().on("GET", QStringLiteral("/v1/auth/me"), FakeReply::success(me));
        QVERIFY(w.h().signInOnServer(me, QStringLiteral("tok-group")));
        QVERIFY(w.start());
        // No delay is held in this world; each poll settles the event loop briefly so that timers
        // and replies can move on until the overlay appears.
        QVERIFY(waitUntil([] {
            ScreenHarness::settle(1);
            return AppTour::overlay() != nullptr;
        }));
        ScreenHarness::settle();
        QCOMPARE(QApplication::focusWidget(), AppTour::overlay()->nextButton());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        ScreenHarness::settle();
        QVERIFY(!AppTour::isShowing());
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        QVERIFY2(!focus->accessibleName().isEmpty() || FocusLanding::isHeading(focus),
                 focus->metaObject()->className());
        // An empty string means no fault; comparing, instead of testing for emptiness, prints the
        // fault's text when the check fails.
        QCOMPARE(focusFault(), QString());
        AppTour::reset();
    }

    // A screen reader meets the tour as a modal dialog named "App tour", with the page below out
    // of reach, and hears each step's title and text as the step appears.
    void theTourIsANamedModalDialogThatTellsEachStep() {
        TourWorld w;
        QVERIFY(w.signIn());
        // Created before the show, so that the first step's announcement is in the log.
        AccessibleEventLog log;
        w.show();
        QVERIFY(w.tourShown());
        TourOverlay* overlay = AppTour::overlay();
        QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(overlay);
        QCOMPARE(dialog->role(), QAccessible::Dialog);
        QCOMPARE(dialog->text(QAccessible::Name), QStringLiteral("App tour"));
        QVERIFY(dialog->state().modal);
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&w.harness->frame());
        // Looks only at the window's direct children and matches the pages widget by identity, so
        // it tells whether a reader can step from the window into the page.
        const auto reachesPages = [&] {
            for (int i = 0; i < window->childCount(); ++i) {
                if (window->child(i)->object() == static_cast<QObject*>(w.harness->frame().pages()))
                    return true;
            }
            return false;
        };
        QVERIFY(!reachesPages());
        // Each step is told once, whole, as a notification; the card's texts are no nodes of the
        // dialog, which a reader would read again as its labels and around the focused button.
        const auto toldTimes = [&](const QString& reading) {
            int times = 0;
            for (const AccessibleEventRecord& e : log.ofType(QAccessible::ObjectShow))
                times += e.role == QAccessible::Notification && e.name == reading ? 1 : 0;
            return times;
        };
        // Walks the dialog's tree level by level, taking nodes from the front of the list and
        // adding their children at the end, and returns every name found, the dialog's own
        // included.
        const auto dialogTexts = [&] {
            QStringList texts;
            QList<QAccessibleInterface*> ahead{dialog};
            while (!ahead.isEmpty()) {
                QAccessibleInterface* node = ahead.takeFirst();
                texts << node->text(QAccessible::Name);
                for (int i = 0; i < node->childCount(); ++i)
                    ahead << node->child(i);
            }
            return texts;
        };
        VORIMO_TRY_COMPARE(toldTimes(QStringLiteral("Step 1. 1/3. Body 1")), 1);
        // The body is looked for anywhere in a name, which would catch the full announcement too,
        // while the title counts only as a whole name.
        for (const QString& text : dialogTexts())
            QVERIFY2(!text.contains(QStringLiteral("Body 1")) && text != QStringLiteral("Step 1"),
                     qPrintable(text));
        overlay->next();
        VORIMO_TRY_COMPARE(toldTimes(QStringLiteral("Step 2. 2/3. Body 2")), 1);
        // Settling before the second count gives a repeated announcement of step 1 time to arrive,
        // so a late repeat would fail the test.
        ScreenHarness::settle();
        QCOMPARE(toldTimes(QStringLiteral("Step 1. 1/3. Body 1")), 1);
        overlay->skip();
        QVERIFY(reachesPages());
    }

    void oneStepSaysDoneAndOneOfOne() {
        // A single step is both first and last, so "Done" has to show from the start without any
        // move.
        TourWorld w(1);
        QVERIFY(w.signIn());
        w.show();
        QVERIFY(w.tourShown());
        QCOMPARE(AppTour::overlay()->counterText(), QStringLiteral("1/1"));
        QCOMPARE(AppTour::overlay()->nextButton()->text(), QStringLiteral("Done"));
    }

    // The body reads at a line height of 1.4: a line every 1.4 × its 14-unit font, not the font's
    // own tighter spacing.
    void theBodyHasALineHeightOf1Point4() {
        TourWorld w(1);
        QVERIFY(w.signIn());
        w.show();
        QVERIFY(w.tourShown());
        Paragraph* body = AppTour::overlay()->body();
        QVERIFY(body);
        QCOMPARE(body->text(), QStringLiteral("Body 1"));
        QCOMPARE(body->lineHeight(), 1.4);
        // 14 × 1.4 is 19.6. The body is one line, so its widget height is that spacing rounded up
        // to whole pixels, 20.
        QCOMPARE(body->lineSpacing(), 14 * 1.4);
        QCOMPARE(body->height(), qCeil(14 * 1.4));
    }

    void withoutAWideKeyTheCardSitsAtAThird() {
        TourWorld w;
        // The bar still exists, so the steps' key isn't null; being hidden is enough to leave the
        // tour without a spotlight.
        w.bar->hide();
        QVERIFY(w.signIn());
        w.show();
        QVERIFY(w.tourShown());
        TourOverlay* overlay = AppTour::overlay();
        QVERIFY(!overlay->spotlight());
        // The cast drops the fraction: a height of 801 gives 240.3 and so 240.
        QCOMPARE(overlay->card()->y(), static_cast<int>(0.3 * overlay->height()));
        w.harness->screenshot(QStringLiteral("tour-no-spotlight"));
    }

    void replayShowsADoneTourButNotTwice() {
        TourWorld w;
        QVERIFY(w.signIn());
        // Before any launcher started there is nothing to replay.
        AppTour::replay(w.page, w.harness->container());
        QVERIFY(!AppTour::overlay());
        // Marking the tour done keeps the launcher from showing it when the delay ends, so the
        // overlay seen later can come only from replay, which ignores the mark.
        w.harness->container().read(preferencesProvider)->setBool(AppTour::key(w.harness->container()), true);
        QVERIFY(w.showWithTheDelayHeld());
        QVERIFY(w.endDelay());
        QVERIFY(!AppTour::overlay());
        AppTour::replay(w.page, w.harness->container());
        QVERIFY(AppTour::overlay());
        QPointer<TourOverlay> first = AppTour::overlay();
        // A replay while the tour is up must leave the same overlay in place, not stack a second
        // one or start over.
        AppTour::replay(w.page, w.harness->container());
        QCOMPARE(AppTour::overlay(), first.data());
        first->skip();
        QVERIFY(!AppTour::isShowing());
    }

    void tornDownMidTourItIsNotMarkedDone() {
        TourWorld w;
        QVERIFY(w.signIn());
        w.show();
        QVERIFY(w.tourShown());
        QPointer<TourOverlay> overlay = AppTour::overlay();
        // Deleting the launcher has to take the overlay with it at once. Nothing is stored, not
        // even false, so the user, who never finished or skipped, can still be shown the tour next
        // time.
        delete w.launcher.data();
        QVERIFY(!overlay);
        QVERIFY(!AppTour::isShowing());
        QCOMPARE(w.stored(AppTour::key(w.harness->container())), std::nullopt);
    }
};

QTEST_MAIN(TestTour)
#include "TestTour.moc"
