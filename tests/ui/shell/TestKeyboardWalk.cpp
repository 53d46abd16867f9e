// A keyboard-only treasurer walks every screen family of the benchmarks' large group (300
// members, ten years of records) with real key presses: after every key the focus is on a shown
// control, wholly inside its scroll area's view and clear of what floats over it, and drawn.

#include "support/WaitLimit.h"
#include "support/ui/KeyboardWalk.h"
#include "support/ui/LargeGroupWorld.h"
#include "support/ui/ScreenshotLooks.h"
#include "support/ui/ViewTestSupport.h"

#include "ui/frame/AppFrame.h"
#include "ui/routing/Router.h"

#include <QApplication>
#include <QtTest>

#include <map>
#include <memory>

using namespace vorimo;
using namespace vorimo::test;

namespace {

// Tab through the page, back a little, then the arrows and paging keys of lists read by row.
const QList<WalkKey> kWalkKeys{{Qt::Key_Tab, {}, 24}, {Qt::Key_Backtab, Qt::ShiftModifier, 6},
                               {Qt::Key_Down, {}, 4}, {Qt::Key_Up, {}, 2},
                               {Qt::Key_Tab, {}, 8},  {Qt::Key_Backtab, Qt::ShiftModifier, 40}};

} // namespace

// The walk asks for its worlds by width and holds them for the whole run, so one row's leftovers
// could reach the next: each row starts from home and pops what it pushed. The pictures build
// their own world, because they vary the brightness too.
class TestKeyboardWalk final : public QObject {
    Q_OBJECT

private slots:
    void cleanupTestCase() { m_worlds.clear(); }

    // Thirteen screens at two widths make 26 rows. The width goes into the tag, as in "420: home",
    // to tell the two runs of a screen apart. "pushed" marks screens that open on top of another
    // and must be popped afterwards. "/member/" and "/loan/" are unfinished on purpose: their ids
    // are looked up when the row runs.
    void everyScreenByKeyboard_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("pushed");
        for (const int width : {420, 1280}) {
            const auto row = [width](const char* name, const QString& location, bool pushed) {
                QTest::addRow("%d: %s", width, name) << width << location << pushed;
            };
            row("home", QStringLiteral("/home"), false);
            row("money, savings", QStringLiteral("/money?tab=savings"), false);
            row("money, loans", QStringLiteral("/money?tab=loans"), false);
            row("money, merry-go-round", QStringLiteral("/money?tab=chama"), false);
            row("money, applications", QStringLiteral("/money?tab=applications"), false);
            row("members", QStringLiteral("/members"), false);
            row("a member's record", QStringLiteral("/member/"), true);
            row("loan detail", QStringLiteral("/loan/"), true);
            row("group, meetings", QStringLiteral("/group?tab=meetings"), false);
            row("group, welfare", QStringLiteral("/group?tab=welfare"), false);
            row("group, documents", QStringLiteral("/group?tab=documents"), false);
            row("profile", QStringLiteral("/profile"), false);
            row("recon", QStringLiteral("/recon"), true);
        }
    }
    void everyScreenByKeyboard() {
        QFETCH(int, width);
        QFETCH(QString, location);
        QFETCH(bool, pushed);
        RoutedWorld* w = world(width);
        QVERIFY(w);
        // Home first, so that every row sets out from the same page whatever the row before it
        // showed.
        w->go(QStringLiteral("/home"));
        // Completes the two open locations with the id of a known record, found by its member
        // number or loan code, so that no row id is written into the test.
        if (location == QLatin1String("/member/"))
            location += QString::number(
                w->id(QStringLiteral("members"), QStringLiteral("memberNumber"), QStringLiteral("M0005")));
        else if (location == QLatin1String("/loan/"))
            location += QString::number(
                w->id(QStringLiteral("loans"), QStringLiteral("code"), QStringLiteral("L-000003")));
        if (pushed)
            w->push(location);
        else
            w->go(location);
        QWidget* page = w->router->currentPage();
        QVERIFY(page);
        ScreenHarness::settle(20);
        // Gives a description of what is wrong, or an empty string when the walk can begin;
        // walkByKeys reports in the same way, and its text goes into the failure message.
        const QString start = startWalkOn(page);
        QVERIFY2(start.isEmpty(), qPrintable(location + QStringLiteral(" at the start: ") + start));
        // The walk is given the whole frame, not just the page, so that focus moving out to the
        // navigation is still within what it checks.
        const QString fault = walkByKeys(&w->h().frame(), kWalkKeys);
        QVERIFY2(fault.isEmpty(), qPrintable(location + QStringLiteral(" ") + fault));
        // Takes the pushed screen off again, since the world is used by later rows.
        if (pushed)
            w->router->pop();
        ScreenHarness::settle(5);
    }

    // For a look: the ring on a loan row and on a chip, light and dark, narrow and wide.
    void theRingInPictures_data() { addScreenshotLookTable(); }
    void theRingInPictures() {
        QFETCH(bool, dark);
        QFETCH(QSize, size);
        const int width = size.width();
        RoutedWorldOptions options = onBusyGroup();
        options.size = size;
        options.brightness = dark ? Brightness::Dark : Brightness::Light;
        RoutedWorld w(std::move(options));
        QVERIFY(w.signIn(QStringLiteral("treasurer")));
        w.go(QStringLiteral("/money?tab=loans"));
        QVERIFY(startWalkOn(w.router->currentPage()).isEmpty());
        // Three Tabs are enough to leave a ring to look at; a fault on the way fails the test
        // before a picture is saved.
        const QString fault = walkByKeys(&w.h().frame(), {{Qt::Key_Tab, {}, 3}});
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        const QString name = QStringLiteral("focus-ring-%1-%2").arg(width).arg(dark ? "dark" : "light");
        QVERIFY(screenshotsWritten({saveScreenshot(w.h().frame(), name, size)}));
    }

private:
    RoutedWorld* world(int width) { return m_worlds.at(width); }

    // Qt Test runs every function and row on one object, so the worlds kept here outlast a single
    // row, until cleanupTestCase clears them.
    LargeGroupWorlds m_worlds;
};

QTEST_MAIN(TestKeyboardWalk)
#include "TestKeyboardWalk.moc"
