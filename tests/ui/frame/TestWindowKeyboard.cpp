// In a real X window (Xvfb, platform xcb; registered to run under scripts/with-xvfb.sh), the
// savings tab of the benchmarks' large group (3,000 savings a month name) is read by keyboard
// alone: Tab into the first month's list, Page Down and End to a row far down, Home and Shift+Tab
// back. Each row taking focus is shown in the view, and the one far down reaches the window as
// drawn (the X server's picture of it agrees with the widget's own). On the applications tab of
// the same group, a waiting application is approved and disbursed by keys, and Tab goes on from
// where the focus lands to the next waiting decision, shown in the window. A meeting's attendance
// register, against the fake server, is marked and saved by keys and by a click: the reload that
// carries the saved marks leaves the focus on the line last marked, drawn in the window.

#include "support/WaitLimit.h"
#include "support/ui/FocusChecks.h"
#include "support/ui/GroupWorld.h"
#include "support/ui/LargeGroupWorld.h"
#include "support/ui/RoutedWorld.h"
#include "support/ui/WhollyInView.h"

#include "session/reporting/DetachedTask.h"
#include "ui/blocks/AsyncView.h"
#include "ui/frame/Overlay.h"
#include "ui/kit/Button.h"
#include "ui/kit/Chip.h"
#include "ui/kit/FocusKey.h"
#include "ui/kit/TapSurface.h"
#include "ui/kit/TextLabel.h"
#include "ui/layout/LazyColumn.h"
#include "ui/meetings/AttendanceRegister.h"
#include "ui/meetings/MeetingDetailScreen.h"
#include "ui/meetings/OpenMeeting.h"
#include "ui/money/ApplicationCard.h"
#include "ui/money/ApplicationsTab.h"
#include "ui/money/MoneyScreen.h"
#include "ui/money/OfficerMoney.h"
#include "ui/money/SavingsTab.h"
#include "ui/sheets/DecisionSheet.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QProcess>
#include <QtTest>

#include <memory>

using namespace vorimo;
using namespace vorimo::test;

namespace {

const QString kWalkOfficer = QStringLiteral("walk.officer");

// The large group at 420 by 860 with the walk officer (admin and treasurer) signed in; null when
// the sign-in fails.
std::unique_ptr<RoutedWorld> walkWorld() {
    RoutedWorldOptions options;
    options.size = QSize(420, 860);
    options.setUp = [](GroupFixture& group) {
        generateLargeGroup(group);
        group.login(kWalkOfficer, {QStringLiteral("admin"), QStringLiteral("treasurer")}, std::nullopt,
                    kGroupPassword);
    };
    auto world = std::make_unique<RoutedWorld>(std::move(options));
    if (!world->signIn(kWalkOfficer))
        return nullptr;
    return world;
}

// The X server's picture of the window, as any X client reads it.
QImage walkServerPicture(const QWidget* window) {
    QProcess import;
    import.start(QStringLiteral("import"), {QStringLiteral("-silent"), QStringLiteral("-window"),
                                            QString::number(window->winId()), QStringLiteral("png:-")});
    if (!import.waitForFinished(waitLimitMs()) || import.exitCode() != 0)
        return {};
    return QImage::fromData(import.readAllStandardOutput(), "PNG").convertToFormat(QImage::Format_RGB32);
}

// Whether `widget` as the window shows it agrees with its own drawing, within rounding.
bool walkReachedTheWindow(QWidget* widget) {
    QWidget* window = widget->window();
    const QRect box(widget->mapTo(window, QPoint(0, 0)), widget->size());
    return waitUntil([&] {
        const QImage own = window->grab(box).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage server = walkServerPicture(window).copy(box);
        if (server.size() != own.size())
            return false;
        qsizetype differing = 0;
        for (int y = 0; y < own.height(); ++y) {
            for (int x = 0; x < own.width(); ++x) {
                const QRgb a = own.pixel(x, y);
                const QRgb b = server.pixel(x, y);
                if (std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))}) > 40)
                    ++differing;
            }
        }
        return differing <= own.width() * own.height() / 100;
    });
}

void walkPress(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

bool walkFocusKeyEnds(const QString& end) {
    return FocusKey::of(QApplication::focusWidget()).endsWith(end);
}

// The card holding the focus; null when the focus is on none.
ApplicationCard* walkCardInFocus() {
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (auto* card = qobject_cast<ApplicationCard*>(w))
            return card;
    }
    return nullptr;
}

// A meeting's register of three members as the fake server holds it, the second one marked
// `second` (none: not marked).
FakeReply walkRegisterReply(const std::optional<std::string>& second) {
    Json rows = Json::array();
    const char* names[] = {"Amina Oduya", "Baraka Kilonzo", "Esther Wanjiru"};
    for (int i = 0; i < 3; ++i) {
        Json row = Json::object();
        row["memberId"] = i + 1;
        row["memberName"] = names[i];
        row["status"] = i == 0 ? Json("present") : i == 1 && second ? Json(*second) : Json();
        rows.push_back(row);
    }
    Json meeting = Json::object();
    meeting["id"] = 5;
    meeting["title"] = "March meeting";
    meeting["date"] = "2026-03-03T14:00:00";
    meeting["registered"] = 3;
    meeting["status"] = Json::object({{"name", "Held"}, {"isHeld", true}});
    return FakeReply::success(
        Json::object({{"meeting", meeting}, {"attendance", rows}, {"documents", Json::array()}}));
}

} // namespace

class TestWindowKeyboard final : public QObject {
    Q_OBJECT

private slots:
    void theSavingsAreWalkedByKeyboardFarDownAndBack() {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        const std::unique_ptr<RoutedWorld> world = walkWorld();
        QVERIFY(world);
        RoutedWorld& w = *world;
        w.go(QStringLiteral("/money?tab=savings"));
        auto* screen = w.branch<MoneyScreen>(2);
        auto* officer = screen ? qobject_cast<OfficerMoney*>(screen->face()) : nullptr;
        QVERIFY(officer);
        auto* tab = qobject_cast<SavingsTab*>(officer->page(0));
        QVERIFY(tab);
        VORIMO_TRY_VERIFY(tab->body()->showing() == AsyncViewBase::Showing::Data);
        QAbstractScrollArea* area = tab->body()->pullArea();
        QVERIFY(area);
        auto* chip = tab->findChild<Chip*>();
        QVERIFY(chip);
        LazyColumn* month = nullptr;
        VORIMO_TRY_VERIFY((month = tab->findChild<LazyColumn*>()) && month->builtCount() > 0);
        QVERIFY(month->count() >= 3000);

        // From the filter chip, Tab reaches the first month's list: its first row in view.
        chip->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 4 && month->rowOf(QApplication::focusWidget()) < 0; ++i)
            walkPress(Qt::Key_Tab);
        QCOMPARE(month->rowOf(QApplication::focusWidget()), 0);
        QVERIFY(focusWhollyInView(*area));
        int row = 0;
        for (int i = 0; i < 10; ++i) {
            walkPress(Qt::Key_PageDown);
            const int now = month->rowOf(QApplication::focusWidget());
            QVERIFY2(now > row, qPrintable(QStringLiteral("%1 after %2").arg(now).arg(row)));
            QVERIFY(focusWhollyInView(*area));
            row = now;
        }
        walkPress(Qt::Key_End);
        QCOMPARE(month->rowOf(QApplication::focusWidget()), month->count() - 1);
        QVERIFY(focusWhollyInView(*area));
        QVERIFY(walkReachedTheWindow(month->rowAt(month->count() - 1)));
        walkPress(Qt::Key_Up);
        QCOMPARE(month->rowOf(QApplication::focusWidget()), month->count() - 2);

        walkPress(Qt::Key_Home);
        QCOMPARE(month->rowOf(QApplication::focusWidget()), 0);
        QVERIFY(focusWhollyInView(*area));
        QVERIFY(walkReachedTheWindow(month->rowAt(0)));
        walkPress(Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), chip);
    }

    void anApplicationIsApprovedAndDisbursedByKeys() {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        const std::unique_ptr<RoutedWorld> world = walkWorld();
        QVERIFY(world);
        RoutedWorld& w = *world;
        w.go(QStringLiteral("/money?tab=applications"));
        auto* screen = w.branch<MoneyScreen>(2);
        auto* officer = screen ? qobject_cast<OfficerMoney*>(screen->face()) : nullptr;
        QVERIFY(officer);
        auto* tab = qobject_cast<ApplicationsTab*>(officer->page(3));
        QVERIFY(tab);
        VORIMO_TRY_VERIFY(tab->body()->showing() == AsyncViewBase::Showing::Data);
        auto* list = tab->findChild<LazyColumn*>();
        VORIMO_TRY_VERIFY(list && list->builtCount() > 0);
        QVERIFY(list->count() > 3000);
        QWidget* pill = nullptr;
        for (QWidget* candidate : w.h().frame().findChildren<QWidget*>()) {
            if (candidate->isVisible() && candidate->accessibleName() == QStringLiteral("Applications"))
                pill = candidate;
        }
        QVERIFY(pill);

        // From the tab's pill by Tab to the first waiting decision, approved by keys.
        pill->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 12 && !walkFocusKeyEnds(QStringLiteral(":approve")); ++i)
            walkPress(Qt::Key_Tab);
        QVERIFY(walkFocusKeyEnds(QStringLiteral(":approve")));
        ApplicationCard* card = walkCardInFocus();
        QVERIFY(card);
        const qint64 first = card->application().id;
        walkPress(Qt::Key_Space);
        VORIMO_TRY_VERIFY(w.h().topOverlay());
        auto* sheet = qobject_cast<DecisionSheet*>(w.h().topOverlay()->content());
        QVERIFY(sheet);
        QTest::keyClick(sheet->decideButton(), Qt::Key_Space);
        QVERIFY(w.toasted(0));
        // The reloaded card offers its disbursement, with the focus on the card (its figures, read
        // as approved, or its Disburse): Disburse is at most a Tab away; disbursed by keys.
        VORIMO_TRY_VERIFY(tab->cardFor(first) && tab->cardFor(first)->disburseButton() && walkCardInFocus() &&
                          walkCardInFocus()->application().id == first);
        if (QApplication::focusWidget() != tab->cardFor(first)->disburseButton())
            walkPress(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), tab->cardFor(first)->disburseButton());
        walkPress(Qt::Key_Space);
        VORIMO_TRY_VERIFY(w.h().topOverlay() && w.h().find(QStringLiteral("Disburse")));
        QTest::keyClick(w.h().find(QStringLiteral("Disburse")), Qt::Key_Space);
        QVERIFY(w.toasted(1));
        VORIMO_TRY_VERIFY(tab->cardFor(first) && !tab->cardFor(first)->application().isApproved &&
                          w.h().overlays().isEmpty());
        ScreenHarness::settle();

        // The card offers nothing now: the focus stays in the list (the card's figures, or the
        // nearest action), from where Tab passes the decided cards built around the view to the
        // next waiting decision, in view and drawn in the window.
        QVERIFY(walkCardInFocus());
        for (int i = 0; i < 64 && !walkFocusKeyEnds(QStringLiteral(":approve")); ++i)
            walkPress(Qt::Key_Tab);
        QVERIFY(walkFocusKeyEnds(QStringLiteral(":approve")));
        QVERIFY(walkCardInFocus()->application().isSubmitted);
        QVERIFY(focusWhollyInView(*tab->body()->pullArea()));
        QVERIFY(walkReachedTheWindow(walkCardInFocus()));
    }

    // The second member marked late by keys in the status menu, then the register saved (Enter on
    // "Save attendance", or a click on it); the server keeps the mark, and the reload that carries
    // it builds the page anew: the focus stays on that member's line, drawn in the window, and Tab
    // goes on to the next member, never to the top bar's Back.
    void aSavedRegisterKeepsTheFocusOnTheLineMarked_data() {
        QTest::addColumn<bool>("byClick");
        QTest::newRow("Enter") << false;
        QTest::newRow("a click") << true;
    }
    void aSavedRegisterKeepsTheFocusOnTheLineMarked() {
        QFETCH(bool, byClick);
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        GroupWorld w;
        QVERIFY(w.signInServer({QStringLiteral("canKeepMeetingRecords")}));
        w.server().on("GET", QStringLiteral("/v1/meetings/5"), walkRegisterReply(std::nullopt));
        w.start(QStringLiteral("/group"));
        startDetached(openMeeting(w.router().view(), w.container(), 5));
        auto* screen = w.waitForPage<MeetingDetailScreen>();
        QVERIFY(screen);
        VORIMO_TRY_VERIFY(screen->attendanceRegister() && screen->attendanceRegister()->isVisible());
        const auto reg = [screen] { return screen->attendanceRegister(); };
        const auto line = [&](int row) -> QWidget* { return reg()->statusControls().value(row); };

        line(1)->setFocus(Qt::TabFocusReason);
        walkPress(Qt::Key_Space);
        VORIMO_TRY_VERIFY(reg()->statusMenu() && reg()->statusMenu()->isVisible());
        // It opens on Present, the unmarked member's first choice, which has the keyboard; then
        // Late.
        QMenu* menu = reg()->statusMenu();
        const auto inMenu = [menu] {
            QWidget* focus = QApplication::focusWidget();
            return focus && menu->isAncestorOf(focus) ? focus : static_cast<QWidget*>(menu);
        };
        VORIMO_TRY_VERIFY(inMenu() != menu && inMenu()->accessibleName() == QStringLiteral("Present"));
        QTest::keyClick(inMenu(), Qt::Key_Down);
        QTest::keyClick(inMenu(), Qt::Key_Return);
        VORIMO_TRY_VERIFY(reg()->hasUnsavedChanges() &&
                          (!reg()->statusMenu() || !reg()->statusMenu()->isVisible()));
        QCOMPARE(reg()->rows().at(1).status, std::optional<QString>(QStringLiteral("Late")));
        VORIMO_TRY_COMPARE(QApplication::focusWidget(), line(1));

        w.server().on("PUT", QStringLiteral("/v1/meetings/5/attendance"), FakeReply::success());
        w.server().on("GET", QStringLiteral("/v1/meetings/5"), walkRegisterReply(std::string("late")));
        const qsizetype loads = w.server().requestsTo(QStringLiteral("/v1/meetings/5")).size();
        if (byClick) {
            QTest::mouseClick(reg()->saveButton(), Qt::LeftButton);
        } else {
            // Past the last member to the foot's button.
            walkPress(Qt::Key_Tab);
            walkPress(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), reg()->saveButton());
            walkPress(Qt::Key_Return);
        }
        VORIMO_TRY_VERIFY(w.server().requestsTo(QStringLiteral("/v1/meetings/5")).size() > loads &&
                          !reg()->isSaving() && !reg()->hasUnsavedChanges() &&
                          reg()->rows().at(1).status == std::optional<QString>(QStringLiteral("late")));
        ScreenHarness::settle();
        QWidget* focus = QApplication::focusWidget();
        QVERIFY2(focus == line(1), focus ? qPrintable(focus->accessibleName()) : "no focus");
        const QString fault = focusFault();
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QVERIFY(walkReachedTheWindow(line(1)));
        walkPress(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), line(2));
    }
};

QTEST_MAIN(TestWindowKeyboard)
#include "TestWindowKeyboard.moc"
