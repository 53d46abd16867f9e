/*
 * Checks the attendance line and its status menu as bare widgets in a plain window, with no server
 * or register behind them. One test builds a line from a hand-made row, then hands it newer rows
 * through present() and follows the control it first had. The other runs once per word and way of
 * choosing, and compares what the callback collected. Both need the window up before they send
 * input, since focus and clicks depend on it.
 */
#include "support/WaitLimit.h"
#include "support/ui/ViewTestSupport.h"

#include "ui/kit/TextLabel.h"
#include "ui/meetings/AttendanceLine.h"
#include "ui/meetings/AttendanceStatus.h"
#include "ui/meetings/AttendanceStatusControl.h"
#include "ui/meetings/AttendanceStatusMenu.h"
#include "ui/theme/AppTheme.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QWidgetAction>
#include <QtTest>

#include <memory>

using namespace vorimo;

namespace {

// A nullopt status stands for a member not marked yet. The id and name are fixed because the tests
// compare against them.
AttendanceRow partsRow(std::optional<QString> number, std::optional<QString> status) {
    AttendanceRow row;
    row.memberId = 2;
    row.memberName = QStringLiteral("Baraka Kilonzo");
    row.memberNumber = std::move(number);
    row.status = std::move(status);
    return row;
}

// The line's texts a user sees: the shown labels' texts.
QStringList partsShownTexts(const QWidget& line) {
    QStringList out;
    // isVisibleTo() asks whether the label would show if the line did, so a label hidden inside
    // the line is left out even when the window itself is not up.
    for (const TextLabel* label : line.findChildren<TextLabel*>())
        if (label->isVisibleTo(&line))
            out << label->text();
    return out;
}

} // namespace

class TestAttendanceParts final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { test::prepareViews(); }
    // QtTest calls init() before each test function and each data row, so none inherits a theme
    // from the one before.
    void init() { AppTheme::apply(*qApp, AppTheme::light()); }

    // A line takes its member's new row in place: the same status control, which keeps the
    // keyboard focus, tells the new status with its fine; the detail line shows the number and
    // the fine, and goes when there is neither.
    void aLineTakesItsMembersRowInPlace() {
        QWidget window;
        auto* line = new AttendanceLine(partsRow(QStringLiteral("M002"), std::nullopt), std::nullopt,
                                        std::nullopt, true, true);
        // Parented before show(), so the line appears with the window and is deleted with it.
        line->setParent(&window);
        window.show();
        window.activateWindow();
        // focusWidget() stays null while no window of the application is active, so the focus
        // checks below depend on this wait.
        QVERIFY(QTest::qWaitForWindowActive(&window, test::waitLimitMs()));
        AttendanceStatusControl* control = line->control();
        QCOMPARE(line->memberId(), 2);
        QCOMPARE(control->accessibleName(), QStringLiteral("Attendance of Baraka Kilonzo: not marked"));
        QCOMPARE(control->focusPolicy(), Qt::StrongFocus);
        QCOMPARE(control->toolTip(), QStringLiteral("Mark attendance"));
        QVERIFY(partsShownTexts(*line).contains(QStringLiteral("M002")));
        control->setFocus(Qt::TabFocusReason);
        VORIMO_TRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(control));

        line->present(partsRow(QStringLiteral("M002"), QStringLiteral("Late")),
                      QStringLiteral("fined KES 100"), QStringLiteral("fined KES 100"), true, true);
        // The same pointer, not merely an equal control: a replacement would have lost the
        // keyboard focus.
        QCOMPARE(line->control(), control);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(control));
        QCOMPARE(control->accessibleName(),
                 QStringLiteral("Attendance of Baraka Kilonzo: Late, fined KES 100"));
        QVERIFY(partsShownTexts(*line).contains(QStringLiteral("M002 · fined KES 100")));

        // Shut while a save runs, shown alone once read only.
        line->present(partsRow(std::nullopt, QStringLiteral("Late")), std::nullopt, std::nullopt, false,
                      false);
        QCOMPARE(control->accessibleName(), QStringLiteral("Attendance of Baraka Kilonzo: Late"));
        QVERIFY(!control->isInteractive());
        QVERIFY(!control->isEnabled());
        // Only the last flag differs from the call before, and it alone brings isEnabled() back;
        // the control still takes no press and no focus.
        line->present(partsRow(std::nullopt, QStringLiteral("Late")), std::nullopt, std::nullopt, false,
                      true);
        QVERIFY(!control->isInteractive());
        QVERIFY(control->isEnabled());
        QCOMPARE(control->focusPolicy(), Qt::NoFocus);
        QVERIFY(control->toolTip().isEmpty());
        // An empty list also means the member's name is not shown through a TextLabel.
        QCOMPARE(partsShownTexts(*line), QStringList{});
    }

    // The menu offers the four words in order; the one chosen, by pointer or by keys, is told
    // once, and the menu closes and goes.
    void theMenuTellsTheWordChosen_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("byKeys");
        for (int i = 0; i < 4; ++i) {
            const QString word = AttendanceStatus::all().at(i).word;
            QTest::newRow(qPrintable(word + QStringLiteral(" by pointer"))) << i << false;
            QTest::newRow(qPrintable(word + QStringLiteral(" by keys"))) << i << true;
        }
    }
    void theMenuTellsTheWordChosen() {
        QFETCH(int, index);
        QFETCH(bool, byKeys);
        QWidget window;
        auto* control = new AttendanceStatusControl(std::nullopt, std::nullopt,
                                                    QStringLiteral("Baraka Kilonzo"), true, true);
        control->setParent(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, test::waitLimitMs()));
        QStringList chosen;
        // A QPointer turns null when the menu is deleted, which the last check relies on.
        QPointer<QMenu> menu = popUpAttendanceMenu(&window, control, {}, std::nullopt,
                                                   [&chosen](const QString& word) { chosen << word; });
        QVERIFY(menu);
        // A child of the window rather than of the control, so it does not die with the control.
        QCOMPARE(menu->parent(), &window);
        QCOMPARE(menu->accessibleName(), QStringLiteral("Mark attendance"));
        VORIMO_TRY_VERIFY(menu->isVisible());
        const QList<QAction*> actions = menu->actions();
        QCOMPARE(actions.size(), 4);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(actions[i]->text(), AttendanceStatus::all().at(i).word);
        if (byKeys) {
            // Offscreen the menu cannot grab the keyboard: the keys go to it.
            const auto inMenu = [&menu] {
                // Asked anew for each key, because Down can move the focus to another item.
                QWidget* focus = QApplication::focusWidget();
                return focus && menu->isAncestorOf(focus) ? focus : static_cast<QWidget*>(menu.data());
            };
            // It opens on the first word: an unmarked row's "Present".
            for (int i = 0; i < index; ++i)
                QTest::keyClick(inMenu(), Qt::Key_Down);
            // Index 2, for example, takes two Downs from the first word to the third, then Return.
            QTest::keyClick(inMenu(), Qt::Key_Return);
        } else {
            QTest::mouseClick(qobject_cast<QWidgetAction*>(actions[index])->defaultWidget(), Qt::LeftButton);
        }
        // Comparing the whole list catches a word told twice as well as a wrong one.
        QCOMPARE(chosen, QStringList{AttendanceStatus::all().at(index).word});
        VORIMO_TRY_VERIFY(!menu || !menu->isVisible());
        // Deferred deletes wait for the event loop, so they are sent here by type; otherwise the
        // menu could still exist at the next check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!menu);
    }
};

QTEST_MAIN(TestAttendanceParts)
#include "TestAttendanceParts.moc"
