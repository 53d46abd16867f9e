/*
 * Checks the group screen from three sides: which tab a link's value picks, what the tab's button
 * offers to whom, and what a meeting's card shows and opens. The rules that are plain functions of
 * their arguments are run through tables of rows, with no signed-in user. The rest build a
 * GroupWorld, sign in, start at a route under /group and then act through the router, taps or
 * animation steps. Each such test makes its own world, so no test depends on what another left
 * behind.
 */
#include "support/ui/GroupWorld.h"

#include "ui/blocks/TabController.h"
#include "ui/group/GroupScreen.h"
#include "ui/group/MeetingCard.h"
#include "ui/group/MeetingPreviewSheet.h"
#include "ui/group/TabButton.h"
#include "ui/meetings/MeetingDetailScreen.h"
#include "ui/views/StatusPill.h"

#include <QAccessible>
#include <QtTest>

using namespace vorimo;
using namespace vorimo::test;

namespace {

// Only the keys given are entered, as true; a permission left out is absent from the map, not
// stored as false.
Permissions granting(const QStringList& keys) {
    Permissions p;
    for (const QString& key : keys)
        p.values.insert(key, true);
    return p;
}

// Always holds a value: a signed-in user who is not a member is a different case from nobody
// signed in, which the test passes as std::nullopt.
std::optional<Me> memberMe(bool member) {
    Me me;
    me.isMember = member;
    return me;
}

// `scheduled` sets the flag and the status name together so that they agree. The counts are filled
// in for a scheduled meeting too, so its expected subtitle also shows that they are left out until
// the meeting is held.
Meeting meetingOn(std::optional<QDateTime> date, bool scheduled) {
    Meeting m;
    m.id = 7;
    m.title = QStringLiteral("March meeting");
    m.date = std::move(date);
    m.isScheduled = scheduled;
    m.statusName = scheduled ? QStringLiteral("Scheduled") : QStringLiteral("Held");
    m.venue = QStringLiteral("Parish hall");
    m.present = 12;
    m.absent = 3;
    return m;
}

} // namespace

class TestGroupScreen final : public QObject {
    Q_OBJECT

private slots:
    // A tab value must match exactly. Another case, a leading space or an unknown word falls back
    // to the first tab, so "Welfare" gives 0 where "welfare" gives 1.
    void tabKeys_data() {
        QTest::addColumn<std::optional<QString>>("tab");
        QTest::addColumn<int>("index");
        QTest::newRow("none") << std::optional<QString>() << 0;
        // An optional that holds an empty string, as opposed to the row above, which holds
        // nothing.
        QTest::newRow("empty") << std::optional<QString>(QString()) << 0;
        QTest::newRow("meetings") << std::optional<QString>(QStringLiteral("meetings")) << 0;
        QTest::newRow("welfare") << std::optional<QString>(QStringLiteral("welfare")) << 1;
        QTest::newRow("documents") << std::optional<QString>(QStringLiteral("documents")) << 2;
        QTest::newRow("capital Welfare") << std::optional<QString>(QStringLiteral("Welfare")) << 0;
        QTest::newRow("unknown") << std::optional<QString>(QStringLiteral("loans")) << 0;
        QTest::newRow("padded") << std::optional<QString>(QStringLiteral(" welfare")) << 0;
    }
    void tabKeys() {
        QFETCH(std::optional<QString>, tab);
        QFETCH(int, index);
        QCOMPARE(GroupScreen::tabOf(tab), index);
    }

    // A link with another value re-keys the tabs; the same value keeps the user's tab.
    void linksSelectTabs() {
        GroupWorld w;
        QVERIFY(w.signInDemo());
        w.start(QStringLiteral("/group?tab=documents"));
        auto* screen = qobject_cast<GroupScreen*>(w.router().navigationShell()->branchPage(3));
        QVERIFY(screen);
        QCOMPARE(screen->tabs()->currentIndex(), 2);
        w.router().go(QStringLiteral("/group?tab=welfare"));
        QCOMPARE(screen->tabs()->currentIndex(), 1);
        // The tap moves the tab but not the link, whose last value is still "welfare". Going to
        // that link again is therefore no change, and the index stays 0 instead of returning to 1.
        QVERIFY(w.h().tap(QStringLiteral("Meetings")));
        QCOMPARE(screen->tabs()->currentIndex(), 0);
        w.router().go(QStringLiteral("/group?tab=welfare"));
        QCOMPARE(screen->tabs()->currentIndex(), 0);
        w.router().go(QStringLiteral("/group?tab=Documents"));
        QCOMPARE(screen->tabs()->currentIndex(), 0);
        // Differs from the link before it only in the case of one letter, yet counts as a new
        // value and selects tab 2.
        w.router().go(QStringLiteral("/group?tab=documents"));
        QCOMPARE(screen->tabs()->currentIndex(), 2);
    }

    void tabButton_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<bool>("member");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("shown");
        const QStringList all{QStringLiteral("canManageMeetings"), QStringLiteral("canManageDocuments"),
                              QStringLiteral("canApproveWelfare")};
        QTest::newRow("meetings, may manage") << 0 << all << false << "New meeting" << true;
        QTest::newRow("meetings, may not")
            << 0 << QStringList{QStringLiteral("canManageDocuments")} << true << "New meeting" << false;
        QTest::newRow("welfare, member") << 1 << QStringList() << true << "New claim" << true;
        // Holds every permission in the list, canApproveWelfare among them, and is still offered
        // no claim: that button depends on membership alone. The label is set even when the button
        // is not shown.
        QTest::newRow("welfare, officer not a member") << 1 << all << false << "New claim" << false;
        QTest::newRow("documents, may manage")
            << 2 << QStringList{QStringLiteral("canManageDocuments")} << false << "New document" << true;
        QTest::newRow("documents, member only") << 2 << QStringList() << true << "New document" << false;
    }
    void tabButton() {
        QFETCH(int, tab);
        QFETCH(QStringList, permissions);
        QFETCH(bool, member);
        QFETCH(QString, label);
        QFETCH(bool, shown);
        const TabButton::Action action = TabButton::actionFor(tab, granting(permissions), memberMe(member));
        QCOMPARE(action.label, label);
        QCOMPARE(action.shown, shown);
        // Nobody signed in is no member.
        QVERIFY(!TabButton::actionFor(1, granting(permissions), std::nullopt).shown);
    }

    // The button follows the tab; hidden, it shrinks over 200 ms, takes no focus and does nothing.
    void tabButtonShrinksAndLeavesTheTabOrder() {
        GroupWorld w(GroupWorldOptions{Brightness::Light, QSize(420, 860), true});
        // Signed in as a member, who may make a claim but not add a document, so moving from tab 1
        // to tab 2 withdraws the button.
        QVERIFY(w.signInDemo(true));
        w.start(QStringLiteral("/group?tab=welfare"));
        auto* screen = qobject_cast<GroupScreen*>(w.router().navigationShell()->branchPage(3));
        QVERIFY(screen);
        TabButton* button = screen->tabButton();
        QCOMPARE(button->label(), QStringLiteral("New claim"));
        QVERIFY(button->isOffered());
        QCOMPARE(button->scale(), 1.0);
        QCOMPARE(button->focusPolicy(), Qt::StrongFocus);
        // Label, offer and focus policy change at once, before any animation step; only the scale
        // takes time.
        screen->tabs()->setCurrentIndex(2);
        QCOMPARE(button->label(), QStringLiteral("New document"));
        QVERIFY(!button->isOffered());
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        // The first step starts the animation's clock.
        w.h().step(1);
        // Halfway through the 200 ms, so the scale must lie strictly between its ends; the next
        // step brings the total to 250 ms, past the end.
        w.h().step(100);
        QVERIFY(button->scale() > 0.0 && button->scale() < 1.0);
        w.h().step(150);
        QCOMPARE(button->scale(), 0.0);
        // Shrunk, it is gone for screen readers too: hidden, so it is neither shown nor visible.
        QVERIFY(button->isHidden());
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(button);
        QVERIFY(node->state().invisible);
        // The overlays are counted before and after the click, so a sheet opened by the hidden
        // button would show as a difference.
        const int overlays = int(w.h().overlays().size());
        QTest::mouseClick(button, Qt::LeftButton);
        ScreenHarness::settle();
        QCOMPARE(int(w.h().overlays().size()), overlays);
        screen->tabs()->setCurrentIndex(1);
        w.h().step(1);
        w.h().step(250);
        QCOMPARE(button->scale(), 1.0);
        QVERIFY(button->isVisible());
        QVERIFY(!node->state().invisible);
    }

    void meetingCards_data() {
        QTest::addColumn<Meeting>("meeting");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("pill");
        // The day after the fixed clock in meetingCards(), 10 March 2026, hence "Tomorrow" in the
        // subtitle.
        const QDateTime tomorrow(QDate(2026, 3, 11), QTime(14, 0));
        QTest::newRow("tomorrow") << meetingOn(tomorrow, true) << "MAR"
                                  << "11"
                                  << "Tomorrow \u00b7 Parish hall"
                                  << "Scheduled";
        QTest::newRow("held") << meetingOn(QDateTime(QDate(2026, 1, 31), QTime(14, 0)), false) << "JAN"
                              << "31"
                              << "Parish hall \u00b7 12 present \u00b7 3 absent"
                              << "Held";
        // With neither date nor venue the subtitle has no parts left and is empty, while the month
        // badge falls back to dashes.
        Meeting undated = meetingOn(std::nullopt, true);
        undated.venue.reset();
        QTest::newRow("no date") << undated << "--"
                                 << ""
                                 << ""
                                 << "Scheduled";
        // The member's own attendance takes the pill in place of the status name "Held". The day
        // is written without a leading zero.
        Meeting absent = meetingOn(QDateTime(QDate(2025, 12, 2), QTime(9, 0)), false);
        absent.myAttendance = QStringLiteral("Absent");
        QTest::newRow("Absent") << absent << "DEC"
                                << "2"
                                << "Parish hall \u00b7 12 present \u00b7 3 absent"
                                << "Absent";
    }
    void meetingCards() {
        QFETCH(Meeting, meeting);
        QFETCH(QString, month);
        QFETCH(QString, day);
        QFETCH(QString, subtitle);
        QFETCH(QString, pill);
        prepareViews();
        // A fixed time keeps "Tomorrow" true on whatever day the test runs.
        const SettableClock clock(QDateTime(QDate(2026, 3, 10), QTime(9, 30)));
        MeetingCard card(meeting, clock, {});
        QCOMPARE(card.badgeMonth(), month);
        QCOMPARE(card.badgeDay(), day);
        QCOMPARE(MeetingCard::subtitleOf(meeting, clock), subtitle);
        QCOMPARE(card.pill()->label(), pill);
        if (pill == QLatin1String("Absent"))
            QCOMPARE(card.pill()->color(), QColor::fromRgba(0xFFD64545));
    }

    // An officer's tap opens the detail screen above the shell; a member's opens the sheet.
    void officerAndMemberTaps_data() {
        QTest::addColumn<bool>("member");
        QTest::newRow("officer") << false;
        QTest::newRow("member") << true;
    }
    void officerAndMemberTaps() {
        QFETCH(bool, member);
        GroupWorld w;
        QVERIFY(w.signInDemo(member));
        w.start(QStringLiteral("/group"));
        QVERIFY(
            GroupWorld::waitFor([&] { return w.h().find(QStringLiteral("December meeting")) != nullptr; }));
        QVERIFY(w.h().tap(QStringLiteral("December meeting")));
        if (!member) {
            auto* detail = w.waitForPage<MeetingDetailScreen>();
            QVERIFY(detail);
            QVERIFY(w.h().overlays().isEmpty());
            QCOMPARE(w.router().stack().last(), QStringLiteral("(page)"));
            // The page can be up before its meeting has loaded, so the title is read only once
            // there is one.
            QVERIFY(GroupWorld::waitFor([&] { return detail->meeting().has_value(); }));
            QCOMPARE(detail->meeting()->title, QStringLiteral("December meeting"));
        } else {
            QVERIFY(GroupWorld::waitFor([&] { return w.h().topOverlay() != nullptr; }));
            QVERIFY(qobject_cast<MeetingPreviewSheet*>(w.h().topOverlay()->content()));
            // The sheet is an overlay and adds nothing to the router's stack; Escape closes it.
            QCOMPARE(w.router().stack().size(), 1);
            w.h().pressEscape();
            QVERIFY(GroupWorld::waitFor([&] { return w.h().overlays().isEmpty(); }));
        }
    }
};

// The test class is declared in a source file, so moc's output has to be included after it.
QTEST_MAIN(TestGroupScreen)
#include "TestGroupScreen.moc"
