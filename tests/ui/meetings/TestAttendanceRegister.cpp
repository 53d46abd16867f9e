#include "support/WaitLimit.h"
#include "support/ui/AccessibleEventLog.h"
#include "support/ui/GroupWorld.h"
#include "support/ui/KeyboardWalk.h"
#include "support/ui/ScreenReaderListening.h"

#include "session/auth/AuthController.h"
#include "session/auth/SessionProviders.h"
#include "session/providers/DataProviders.h"
#include "session/reporting/DetachedTask.h"
#include "ui/blocks/AsyncView.h"
#include "ui/blocks/ExtendedFab.h"
#include "ui/kit/Button.h"
#include "ui/kit/FocusKey.h"
#include "ui/kit/IconButton.h"
#include "ui/kit/TapSurface.h"
#include "ui/kit/TextLabel.h"
#include "ui/meetings/AttendanceRegister.h"
#include "ui/meetings/MeetingDetailScreen.h"
#include "ui/meetings/OpenMeeting.h"
#include "ui/theme/AppTheme.h"
#include "ui/views/SectionHeader.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QScopeGuard>
#include <QWidgetAction>
#include <QtTest>

using namespace vorimo;
using namespace vorimo::test;

namespace {

AttendanceRow rowOf(qint64 id, const QString& name, std::optional<QString> status) {
    AttendanceRow r;
    r.memberId = id;
    r.memberName = name;
    r.status = std::move(status);
    return r;
}

Json rowJson(qint64 id, const QString& name, const std::optional<QString>& status,
             std::optional<double> fine = std::nullopt) {
    Json r = Json::object();
    r["memberId"] = id;
    r["memberName"] = name.toStdString();
    r["memberNumber"] = "M00" + std::to_string(id);
    r["status"] = status ? Json(status->toStdString()) : Json();
    if (fine)
        r["fine"] = *fine;
    return r;
}

FakeReply detailReply(const Json& rows, bool finesApplied = false,
                      const std::string& title = "March meeting") {
    Json m = Json::object();
    m["id"] = 5;
    m["title"] = title;
    m["date"] = "2026-03-03T14:00:00";
    m["registered"] = 3;
    m["finesApplied"] = finesApplied;
    m["status"] = Json::object({{"name", "Held"}, {"isHeld", true}});
    return FakeReply::success(
        Json::object({{"meeting", m}, {"attendance", rows}, {"documents", Json::array()}}));
}

Json threeRows() {
    return Json::array({rowJson(1, QStringLiteral("Amina Oduya"), QStringLiteral("present")),
                        rowJson(2, QStringLiteral("Baraka Kilonzo"), std::nullopt),
                        rowJson(3, QStringLiteral("Esther Wanjiru"), QStringLiteral("absent"), 200.0)});
}

struct RegisterWorld {
    GroupWorld w;
    MeetingDetailScreen* screen = nullptr;

    bool open(const FakeReply& detail,
              const QStringList& permissions = {QStringLiteral("canKeepMeetingRecords")}) {
        if (!w.signInServer(permissions))
            return false;
        w.server().on("GET", QStringLiteral("/v1/meetings/5"), detail);
        w.start(QStringLiteral("/group"));
        startDetached(openMeeting(w.router().view(), w.container(), 5));
        screen = w.waitForPage<MeetingDetailScreen>();
        return screen && GroupWorld::waitFor([this] { return reg() != nullptr; });
    }
    AttendanceRegister* reg() const { return screen ? screen->attendanceRegister() : nullptr; }
    // The reload that levies the fines with the second member absent: a mark the user made there and
    // has not saved is stranded.
    void serveLeviedReload() {
        Json levied = threeRows();
        levied[1]["status"] = "absent";
        w.server().on("GET", QStringLiteral("/v1/meetings/5"),
                      detailReply(levied, true, "March meeting, again"));
        refreshChama(w.container());
    }
    QStringList statuses() const {
        QStringList out;
        for (const AttendanceRow& r : reg()->rows())
            out << r.status.value_or(QStringLiteral("—"));
        return out;
    }
    int detailLoads() { return int(w.server().requestsTo(QStringLiteral("/v1/meetings/5")).size()); }
    // Opens the status menu of row `row` with a click on its pill.
    QMenu* clickStatus(int row) {
        TapSurface* control = reg()->statusControls().value(row);
        if (!control)
            return nullptr;
        QTest::mouseClick(control, Qt::LeftButton);
        return statusMenuShown();
    }
    // Opens the status menu of `control` with Space, as the keyboard does.
    QMenu* spaceOnStatus(TapSurface* control) {
        QTest::keyClick(control, Qt::Key_Space);
        return statusMenuShown();
    }
    // The status menu once it shows; null when it does not.
    QMenu* statusMenuShown() const {
        QMenu* menu = nullptr;
        GroupWorld::waitFor([&] {
            menu = reg()->statusMenu();
            return menu && menu->isVisible();
        });
        return menu && menu->isVisible() ? menu : nullptr;
    }
    // Opens the top bar's menu with a click.
    QMenu* clickTopMenu() {
        QTest::mouseClick(screen->menuButton(), Qt::LeftButton);
        QMenu* menu = nullptr;
        GroupWorld::waitFor([&] {
            menu = screen->openMenu();
            return menu && menu->isVisible();
        });
        return menu && menu->isVisible() ? menu : nullptr;
    }
};

QAction* actionIn(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// Clicks the item `text` of an open menu.
bool clickIn(QMenu* menu, const QString& text) {
    QAction* action = actionIn(menu, text);
    if (!action)
        return false;
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    return true;
}

const QStringList kFinesRights{QStringLiteral("canKeepMeetingRecords"),
                               QStringLiteral("canApplyAttendanceFines")};

} // namespace

class TestAttendanceRegister final : public QObject {
    Q_OBJECT

private slots:
    void counts_data() {
        QTest::addColumn<QList<std::optional<QString>>>("statuses");
        QTest::addColumn<QString>("counts");
        using S = QList<std::optional<QString>>;
        QTest::newRow("empty") << S{} << "0 present · 0 late · 0 absent · 0 apology";
        QTest::newRow("any case") << S{QStringLiteral("absent"), QStringLiteral("PRESENT"),
                                       QStringLiteral("Present")}
                                  << "2 present · 0 late · 1 absent · 0 apology";
        QTest::newRow("unmarked and unknown count nowhere")
            << S{std::nullopt, QStringLiteral("excused"), QStringLiteral(""), QStringLiteral("Apology"),
                 QStringLiteral("late")}
            << "0 present · 1 late · 0 absent · 1 apology";
    }
    void counts() {
        QFETCH(QList<std::optional<QString>>, statuses);
        QFETCH(QString, counts);
        QList<AttendanceRow> rows;
        for (const auto& status : statuses)
            rows << rowOf(rows.size() + 1, QStringLiteral("Member"), status);
        QCOMPARE(AttendanceRegister::countsOf(rows), counts);
    }

    // The status menu: the four words, each in bold and in its colour; choosing one marks the
    // row and closes the menu.
    // A screen reader meets the status menu as a menu of its four items standing in the window:
    // it opens on the first item, told focused, and each item the arrows reach is told focused,
    // named by its word and, where the group fines it, its fine, and every node from it up to the
    // application is its parent's child (a reader drops the focus of a node that is not). After
    // the choice the member's control is told focused with the mark made and its fine. An
    // unmarked member is told as not marked.
    void theStatusMenuIsHeardItemByItem() {
        RegisterWorld r;
        r.w.server().on("GET", QStringLiteral("/v1/settings/lookups"),
                        FakeReply::success(Json::object(
                            {{"rules", Json::object({{"absentFine", 200}, {"lateArrivalFine", 100}})}})));
        QVERIFY(r.open(detailReply(threeRows())));
        QVERIFY(GroupWorld::waitFor([&] {
            const AsyncValue<Lookups> lookups = r.w.container().read(lookupsProvider);
            return lookups.valueOrNull() && lookups.valueOrNull()->rules;
        }));
        QVERIFY(test::setScreenReaderListening(true));
        const auto quiet = qScopeGuard([] { test::setScreenReaderListening(false); });
        TapSurface* baraka = r.reg()->statusControls().at(1);
        QCOMPARE(baraka->accessibleName(), QStringLiteral("Attendance of Baraka Kilonzo: not marked"));
        QCOMPARE(r.reg()->statusControls().at(2)->accessibleName(),
                 QStringLiteral("Attendance of Esther Wanjiru: absent, fined KES 200"));
        baraka->setFocus(Qt::TabFocusReason);
        test::AccessibleEventLog log;
        QMenu* menu = r.spaceOnStatus(baraka);
        QVERIFY(menu);
        QAccessibleInterface* menuNode = QAccessible::queryAccessibleInterface(menu);
        QCOMPARE(menuNode->role(), QAccessible::PopupMenu);
        QCOMPARE(menuNode->text(QAccessible::Name), QStringLiteral("Mark attendance"));
        QCOMPARE(menuNode->childCount(), 4);
        // Its opening is told by its first item's focus: the menu itself is not what has it.
        VORIMO_TRY_VERIFY(log.has(QAccessible::Focus, QAccessible::MenuItem, QStringLiteral("Present")));
        QVERIFY(!menuNode->state().focused);
        const auto inMenu = [menu] {
            QWidget* focus = QApplication::focusWidget();
            return focus && menu->isAncestorOf(focus) ? focus : static_cast<QWidget*>(menu);
        };
        const QStringList said{QStringLiteral("Present"), QStringLiteral("Late, fined KES 100"),
                               QStringLiteral("Absent, fined KES 200"), QStringLiteral("Apology")};
        for (int i = 0; i < said.size(); ++i) {
            if (i > 0)
                QTest::keyClick(inMenu(), Qt::Key_Down);
            QWidget* focus = QApplication::focusWidget();
            QVERIFY(focus && menu->isAncestorOf(focus));
            QAccessibleInterface* item = QAccessible::queryAccessibleInterface(focus);
            QCOMPARE(item->role(), QAccessible::MenuItem);
            QCOMPARE(item->text(QAccessible::Name), said[i]);
            // Told once: a node told focused twice over made the reader fall behind.
            const QList<test::AccessibleEventRecord> told = log.ofType(QAccessible::Focus);
            QCOMPARE(std::count_if(told.cbegin(), told.cend(),
                                   [&](const test::AccessibleEventRecord& e) {
                                       return e.role == QAccessible::MenuItem && e.name == said[i];
                                   }),
                     1);
            QCOMPARE(menuNode->indexOfChild(item), i);
            QCOMPARE(menuNode->child(i), item);
            QCOMPARE(menuNode->focusChild(), item);
            QAccessibleInterface* node = item;
            for (; node->parent(); node = node->parent())
                QVERIFY2(
                    node->parent()->indexOfChild(node) >= 0,
                    qPrintable(node->text(QAccessible::Name) + QStringLiteral(" is no child of its parent")));
            QCOMPARE(node->role(), QAccessible::Application);
        }
        QCOMPARE(menuNode->parent()->object(), r.w.harness->frame().window());

        QTest::keyClick(inMenu(), Qt::Key_Up);
        log.clear();
        QTest::keyClick(inMenu(), Qt::Key_Return);
        QVERIFY(GroupWorld::waitFor(
            [&] { return !r.reg()->statusMenu() || !r.reg()->statusMenu()->isVisible(); }));
        QCOMPARE(r.statuses().at(1), QStringLiteral("Absent"));
        QCOMPARE(QApplication::focusWidget(), r.reg()->statusControls().at(1));
        const QList<test::AccessibleEventRecord> focused = log.ofType(QAccessible::Focus);
        QVERIFY(!focused.isEmpty());
        QCOMPARE(focused.last().name, QStringLiteral("Attendance of Baraka Kilonzo: Absent, fined KES 200"));
        // The menu is gone from the window's children.
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(r.w.harness->frame().window());
        for (int i = 0; i < window->childCount(); ++i)
            QVERIFY(window->child(i)->role() != QAccessible::PopupMenu);
    }

    // A status menu closed by Escape as soon as it opened gives the reader back to the member's
    // control, told as it was.
    void aStatusMenuLeftAtOnceGivesTheReaderBackItsControl() {
        RegisterWorld r;
        QVERIFY(r.open(detailReply(threeRows())));
        QVERIFY(test::setScreenReaderListening(true));
        const auto quiet = qScopeGuard([] { test::setScreenReaderListening(false); });
        TapSurface* baraka = r.reg()->statusControls().at(1);
        baraka->setFocus(Qt::TabFocusReason);
        test::AccessibleEventLog log;
        QMenu* menu = r.spaceOnStatus(baraka);
        QVERIFY(menu);
        VORIMO_TRY_VERIFY(log.has(QAccessible::Focus, QAccessible::MenuItem, QStringLiteral("Present")));
        log.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(GroupWorld::waitFor(
            [&] { return !r.reg()->statusMenu() || !r.reg()->statusMenu()->isVisible(); }));
        QCOMPARE(QApplication::focusWidget(), baraka);
        const QList<test::AccessibleEventRecord> focused = log.ofType(QAccessible::Focus);
        QVERIFY(!focused.isEmpty());
        QCOMPARE(focused.last().name, QStringLiteral("Attendance of Baraka Kilonzo: not marked"));
        QVERIFY(!r.reg()->hasUnsavedChanges());
    }

    // Return at once, right after Space or Enter opened a member's menu, marks what the menu opened
    // on: the member's mark, in any case, or Present when unmarked. The opening is heard as that
    // item, and the mark made with its fine, as the focus comes back to the member's control.
    void returnRightAfterOpeningMarksTheItemOpenedOn_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("openKey");
        QTest::addColumn<QString>("openedOn");
        QTest::addColumn<QString>("marked");
        QTest::addColumn<QString>("heard");
        QTest::newRow("unmarked, by Space") << 1 << int(Qt::Key_Space) << "Present"
                                            << "Present"
                                            << "Attendance of Baraka Kilonzo: Present";
        QTest::newRow("unmarked, by Enter") << 1 << int(Qt::Key_Return) << "Present"
                                            << "Present"
                                            << "Attendance of Baraka Kilonzo: Present";
        QTest::newRow("late, by Space") << 3 << int(Qt::Key_Space) << "Late, fined KES 100"
                                        << "Late"
                                        << "Attendance of Peter Otieno: Late, fined KES 100";
        QTest::newRow("absent in lower case, by Enter")
            << 2 << int(Qt::Key_Enter) << "Absent, fined KES 200"
            << "Absent"
            << "Attendance of Esther Wanjiru: Absent, fined KES 200";
    }
    void returnRightAfterOpeningMarksTheItemOpenedOn() {
        QFETCH(int, row);
        QFETCH(int, openKey);
        QFETCH(QString, openedOn);
        QFETCH(QString, marked);
        QFETCH(QString, heard);
        RegisterWorld r;
        r.w.server().on("GET", QStringLiteral("/v1/settings/lookups"),
                        FakeReply::success(Json::object(
                            {{"rules", Json::object({{"absentFine", 200}, {"lateArrivalFine", 100}})}})));
        Json rows = threeRows();
        rows.push_back(rowJson(4, QStringLiteral("Peter Otieno"), QStringLiteral("Late")));
        QVERIFY(r.open(detailReply(rows)));
        QVERIFY(GroupWorld::waitFor([&] {
            const AsyncValue<Lookups> lookups = r.w.container().read(lookupsProvider);
            return lookups.valueOrNull() && lookups.valueOrNull()->rules;
        }));
        QVERIFY(test::setScreenReaderListening(true));
        const auto quiet = qScopeGuard([] { test::setScreenReaderListening(false); });
        TapSurface* control = r.reg()->statusControls().at(row);
        control->setFocus(Qt::TabFocusReason);
        VORIMO_TRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(control));
        test::AccessibleEventLog log;
        QTest::keyClick(control, Qt::Key(openKey));
        QMenu* menu = r.statusMenuShown();
        QVERIFY(menu);
        QWidget* item = QApplication::focusWidget();
        QVERIFY2(item && menu->isAncestorOf(item), "the menu opened with no item focused");
        QCOMPARE(item->accessibleName(), openedOn);
        VORIMO_TRY_VERIFY(log.has(QAccessible::Focus, QAccessible::MenuItem, openedOn));
        log.clear();
        QTest::keyClick(item, Qt::Key_Return);
        QVERIFY(GroupWorld::waitFor(
            [&] { return !r.reg()->statusMenu() || !r.reg()->statusMenu()->isVisible(); }));
        QCOMPARE(r.statuses().at(row), marked);
        QVERIFY(r.reg()->hasUnsavedChanges());
        QCOMPARE(QApplication::focusWidget(), r.reg()->statusControls().at(row));
        const QList<test::AccessibleEventRecord> focused = log.ofType(QAccessible::Focus);
        QVERIFY(!focused.isEmpty());
        QCOMPARE(focused.last().name, heard);
    }

    void theStatusMenu() {
        RegisterWorld r;
        QVERIFY(r.open(detailReply(threeRows())));
        TapSurface* control = r.reg()->statusControls().at(1);
        QTest::mouseClick(control, Qt::LeftButton);
        QMenu* menu = r.reg()->statusMenu();
        QVERIFY(menu);
        VORIMO_TRY_VERIFY(menu->isVisible());
        const QList<QAction*> actions = menu->actions();
        QCOMPARE(actions.size(), 4);
        const QList<AttendanceRegister::Status>& statuses = AttendanceRegister::statuses();
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(actions[i]->text(), statuses[i].word);
            auto* item = qobject_cast<QWidgetAction*>(actions[i])->defaultWidget();
            QVERIFY(item);
            QCOMPARE(item->accessibleName(), statuses[i].word);
            // The word is drawn in its colour: ink of that colour right of the dot.
            const QImage look = item->grab().toImage();
            const QColor want = QColor::fromRgba(statuses[i].color);
            int inked = 0;
            for (int x = 36; x < look.width(); ++x)
                for (int y = 0; y < look.height(); ++y) {
                    const QColor c = look.pixelColor(x, y);
                    if (std::abs(c.red() - want.red()) < 24 && std::abs(c.green() - want.green()) < 24 &&
                        std::abs(c.blue() - want.blue()) < 24)
                        ++inked;
                }
            QVERIFY2(inked > 20, qPrintable(statuses[i].word));
        }
        auto* late = qobject_cast<QWidgetAction*>(actions[1])->defaultWidget();
        QTest::mouseClick(late, Qt::LeftButton);
        VORIMO_TRY_VERIFY(!r.reg()->statusMenu() || !r.reg()->statusMenu()->isVisible());
        QCOMPARE(r.statuses().at(1), QStringLiteral("Late"));
        QVERIFY(r.reg()->hasUnsavedChanges());
    }

    // Unmarked rows show "—" and are not sent; a mark carries the menu's word.
    void unmarkedRowsAreNotSent() {
        RegisterWorld r;
        QVERIFY(r.open(detailReply(threeRows())));
        QCOMPARE(r.statuses(), (QStringList{"present", "—", "absent"}));
        QVERIFY(r.w.h().find(QStringLiteral("Attendance of Baraka Kilonzo: not marked")));
        // Whole amounts show without cents.
        QVERIFY2(r.w.h().find(QStringLiteral("M003 · fined KES 200")),
                 qPrintable(r.w.h().names().join(", ")));
        QVERIFY(!r.reg()->saveButton());
        r.reg()->mark(0, QStringLiteral("Late"));
        QVERIFY(r.reg()->hasUnsavedChanges());
        QCOMPARE(r.statuses(), (QStringList{"Late", "—", "absent"}));
        QCOMPARE(r.reg()->header()->subtitleLabel()->text(),
                 QStringLiteral("0 present · 1 late · 1 absent · 0 apology"));
        QVERIFY(r.reg()->saveButton());
        QCOMPARE(r.reg()->header()->actionButton()->text(), QStringLiteral("Save"));
        r.w.server().on("PUT", QStringLiteral("/v1/meetings/5/attendance"), FakeReply::success());
        const qsizetype toasts = r.w.h().toastLog().size();
        ScreenHarness::settle();
        QVERIFY(r.w.h().tap(QStringLiteral("Save attendance")));
        QVERIFY(r.w.toasted(toasts));
        QCOMPARE(r.w.h().lastToast()->message, QStringLiteral("Attendance saved."));
        const QList<RecordedRequest> puts =
            r.w.server().requestsTo(QStringLiteral("/v1/meetings/5/attendance"));
        QCOMPARE(puts.size(), 1);
        QCOMPARE(
            QString::fromStdString(puts.first().json["rows"].dump()),
            QStringLiteral(
                R"([{"memberId":1,"status":"late","notes":null},{"memberId":3,"status":"absent","notes":null}])"));
    }

    // A change survives a reload; a successful save then shows the reloaded rows.
    void editsSurviveReloadsUntilSaved() {
        RegisterWorld r;
        QVERIFY(r.open(detailReply(threeRows())));
        r.reg()->mark(1, QStringLiteral("Apology"));
        // The reload brings other rows and a new title; the title on screen says it has landed.
        Json moved = threeRows();
        moved[0]["status"] = "late";
        r.w.server().on("GET", QStringLiteral("/v1/meetings/5"),
                        detailReply(moved, false, "March meeting, moved"));
        refreshChama(r.w.container());
        QVERIFY(GroupWorld::waitFor([&] {
            return r.screen->meeting() &&
                   r.screen->meeting()->title == QStringLiteral("March meeting, moved");
        }));
        ScreenHarness::settle();
        QCOMPARE(r.statuses(), (QStringList{"present", "Apology", "absent"}));
        QVERIFY(r.reg()->hasUnsavedChanges());
        QVERIFY(r.reg()->saveButton());
        // The server's register after the save differs from the edit: what it answers is shown.
        Json saved = threeRows();
        saved[1]["status"] = "Apology";
        saved[2]["status"] = "Late";
        r.w.server().on("PUT", QStringLiteral("/v1/meetings/5/attendance"), FakeReply::success());
        r.w.server().on("GET", QStringLiteral("/v1/meetings/5"), detailReply(saved));
        r.reg()->save();
        QVERIFY(GroupWorld::waitFor([&] { return !r.reg()->isSaving() && r.statuses().last() == "Late"; }));
        QVERIFY(!r.reg()->hasUnsavedChanges());
        QVERIFY(!r.reg()->saveButton());
        QVERIFY(!r.reg()->header()->actionButton());
        QCOMPARE(r.statuses(), (QStringList{"present", "Apology", "Late"}));
    }

    // A failed save keeps the edits and the mark, so the same changes can be saved again.
    void aFailedSaveKeepsTheEdits() {
        RegisterWorld r;
        QVERIFY(r.open(detailReply(threeRows())));
        r.reg()->mark(1, QStringLiteral("Present"));
        r.w.server().on("PUT", QStringLiteral("/v1/meetings/5/attendance"),
                        FakeReply::failure(QStringLiteral("The register is closed."), 500));
        const qsizetype toasts = r.w.h().toastLog().size();
        r.reg()->save();
        QVERIFY(r.w.toasted(toasts));
        QVERIFY(r.w.h().lastToast()->error);
        QVERIFY(GroupWorld::waitFor([&] { return !r.reg()->isSaving(); }));
        QVERIFY(r.reg()->hasUnsavedChanges());
        QCOMPARE(r.statuses(), (QStringList{"present", "Present", "absent"}));
        QVERIFY(r.reg()->saveButton() && r.reg()->saveButton()->isEnabled());
    }

    // While saving, the status menus and both save controls are shut.
    void nothingIsMarkedWhileSaving() {
        RegisterWorld r;
        QVERIFY(r.open(detailReply(threeRows())));
        r.reg()->mark(0, QStringLiteral("Absent"));
        r.w.server().defer("PUT", QStringLiteral("/v1/meetings/5/attendance"));
        r.reg()->save();
        QVERIFY(GroupWorld::waitFor([&] { return r.w.server().pendingCount() == 1; }));
        QVERIFY(r.reg()->isSaving());
        for (TapSurface* control : r.reg()->statusControls())
            QVERIFY(!control->isInteractive() || !control->isEnabled());
        QVERIFY(!r.reg()->saveButton()->isEnabled());
        QCOMPARE(r.reg()->header()->actionButton()->text(), QStringLiteral("Saving…"));
        QVERIFY(!r.reg()->header()->actionButton()->isEnabled());
        r.reg()->mark(1, QStringLiteral("Late"));
        r.reg()->save();
        QCOMPARE(r.statuses(), (QStringList{"Absent", "—", "absent"}));
        QVERIFY(r.w.server().answerPending(FakeReply::success()));
        QVERIFY(GroupWorld::waitFor([&] { return !r.reg()->isSaving(); }));
        QCOMPARE(r.w.server().requestsTo(QStringLiteral("/v1/meetings/5/attendance")).size(), 1);
    }

    // Marks not yet saved hold the fines back: the item waits, disabled, with the reason beside it.
    void theFinesWaitForTheSavedRegister() {
        RegisterWorld r;
        QVERIFY(r.open(detailReply(threeRows()), kFinesRights));
        QMenu* status = r.clickStatus(1);
        QVERIFY(status);
        QVERIFY(clickIn(status, QStringLiteral("Absent")));
        QVERIFY(GroupWorld::waitFor([&] { return r.reg()->hasUnsavedChanges(); }));

        QMenu* menu = r.clickTopMenu();
        QVERIFY(menu);
        QAction* fines = actionIn(menu, QStringLiteral("Levy attendance fines"));
        QVERIFY(fines);
        QVERIFY(!fines->isEnabled());
        QAction* reason = actionIn(menu, QStringLiteral("Save the register first."));
        QVERIFY(reason);
        QVERIFY(!reason->isEnabled());
        QVERIFY(clickIn(menu, QStringLiteral("Levy attendance fines")));
        menu->close();
        ScreenHarness::settle();
        QVERIFY(r.w.h().overlays().isEmpty());
        // Asked for some other way, the fines say why they wait.
        const qsizetype toasts = r.w.h().toastLog().size();
        r.screen->choose(QStringLiteral("fines"));
        QVERIFY(r.w.toasted(toasts));
        QCOMPARE(r.w.h().lastToast()->message, QStringLiteral("Save the register first."));
        QVERIFY(r.w.h().lastToast()->error);
        QVERIFY(r.w.h().overlays().isEmpty());
        QVERIFY(r.w.server().requestsTo(QStringLiteral("/v1/meetings/5/fines")).isEmpty());

        Json saved = threeRows();
        saved[1]["status"] = "Absent";
        r.w.server().on("PUT", QStringLiteral("/v1/meetings/5/attendance"), FakeReply::success());
        r.w.server().on("GET", QStringLiteral("/v1/meetings/5"), detailReply(saved));
        QVERIFY(r.w.h().tap(QStringLiteral("Save attendance")));
        QVERIFY(GroupWorld::waitFor([&] { return !r.reg()->isSaving() && !r.reg()->hasUnsavedChanges(); }));
        menu = r.clickTopMenu();
        QVERIFY(menu);
        QVERIFY(actionIn(menu, QStringLiteral("Levy attendance fines"))->isEnabled());
        QVERIFY(!actionIn(menu, QStringLiteral("Save the register first.")));
        QVERIFY(clickIn(menu, QStringLiteral("Levy attendance fines")));
        QVERIFY(GroupWorld::waitFor([&] { return !r.w.h().overlays().isEmpty(); }));
    }

    // After "Attendance saved." the register shows what was saved, not the rows from before the
    // save, until the reload brings the server's register.
    void theSavedMarksStayUntilTheReloadLands() {
        RegisterWorld r;
        QVERIFY(r.open(detailReply(threeRows())));
        QMenu* menu = r.clickStatus(0);
        QVERIFY(menu);
        QVERIFY(clickIn(menu, QStringLiteral("Late")));
        QVERIFY(GroupWorld::waitFor([&] { return r.statuses() == QStringList{"Late", "—", "absent"}; }));
        r.w.server().on("PUT", QStringLiteral("/v1/meetings/5/attendance"), FakeReply::success());
        r.w.server().defer("GET", QStringLiteral("/v1/meetings/5"));
        const qsizetype toasts = r.w.h().toastLog().size();
        QVERIFY(r.w.h().tap(QStringLiteral("Save attendance")));
        QVERIFY(r.w.toasted(toasts));
        QCOMPARE(r.w.h().lastToast()->message, QStringLiteral("Attendance saved."));
        QVERIFY(GroupWorld::waitFor([&] { return !r.reg()->isSaving(); }));
        QVERIFY(GroupWorld::waitFor([&] { return r.w.server().pendingCount() == 1; }));
        QCOMPARE(r.statuses(), (QStringList{"Late", "—", "absent"}));
        QVERIFY(!r.reg()->hasUnsavedChanges());
        QVERIFY(!r.reg()->saveButton());
        Json reloaded = threeRows();
        reloaded[0]["status"] = "late";
        reloaded[1]["status"] = "Present";
        QVERIFY(r.w.server().answerPending(detailReply(reloaded)));
        QVERIFY(GroupWorld::waitFor([&] {
            return r.statuses() == QStringList{"late", "Present", "absent"};
        }));
    }

    // A status menu marks the member it was opened for, wherever a reload moved the row meanwhile;
    // a member who left the register takes no mark.
    void aMenuMarksItsMember_data() {
        QTest::addColumn<QList<int>>("reloaded");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("marked");
        QTest::addColumn<bool>("unsaved");
        QTest::newRow("moved") << QList<int>{1, 0, 2}
                               << QStringList{"Baraka Kilonzo", "Amina Oduya", "Esther Wanjiru"}
                               << QStringList{"—", "Late", "absent"} << true;
        QTest::newRow("gone") << QList<int>{1, 2} << QStringList{"Baraka Kilonzo", "Esther Wanjiru"}
                              << QStringList{"—", "absent"} << false;
    }
    void aMenuMarksItsMember() {
        QFETCH(QList<int>, reloaded);
        QFETCH(QStringList, names);
        QFETCH(QStringList, marked);
        QFETCH(bool, unsaved);
        RegisterWorld r;
        QVERIFY(r.open(detailReply(threeRows())));
        // Amina's menu, open while the register reloads underneath it.
        QMenu* menu = r.clickStatus(0);
        QVERIFY(menu);
        // The reloaded register: rows of the first one, by place, in a new order.
        Json rows = Json::array();
        for (const int place : reloaded)
            rows.push_back(threeRows()[std::size_t(place)]);
        r.w.server().on("GET", QStringLiteral("/v1/meetings/5"), detailReply(rows));
        refreshChama(r.w.container());
        const auto namesNow = [&] {
            QStringList out;
            for (const AttendanceRow& row : r.reg()->rows())
                out << row.memberName;
            return out;
        };
        QVERIFY(GroupWorld::waitFor([&] { return namesNow() == names; }));
        QVERIFY(menu == r.reg()->statusMenu() && menu->isVisible());
        QVERIFY(clickIn(menu, QStringLiteral("Late")));
        ScreenHarness::settle();
        QCOMPARE(r.statuses(), marked);
        QCOMPARE(r.reg()->hasUnsavedChanges(), unsaved);
    }

    // A menu opened by keys holds the keyboard: a reload that rebuilds the rows under it takes the
    // member's control away, and Return then still leaves the focus on that member's new control.
    void aReloadUnderAnOpenMenuKeepsTheFocusForItsMember() {
        RegisterWorld r;
        QVERIFY(r.open(detailReply(threeRows())));
        TapSurface* amina = r.reg()->statusControls().at(0);
        amina->setFocus(Qt::TabFocusReason);
        QMenu* menu = r.spaceOnStatus(amina);
        QVERIFY(menu);
        const QPointer<QWidget> item = QApplication::focusWidget();
        QVERIFY(item && menu->isAncestorOf(item));
        Json rows = Json::array({threeRows()[1], threeRows()[0], threeRows()[2]});
        r.w.server().on("GET", QStringLiteral("/v1/meetings/5"), detailReply(rows));
        refreshChama(r.w.container());
        QVERIFY(GroupWorld::waitFor(
            [&] { return r.reg()->rows().at(1).memberName == QStringLiteral("Amina Oduya"); }));
        QVERIFY(item && menu->isVisible());
        QTest::keyClick(item, Qt::Key_Return);
        QVERIFY(GroupWorld::waitFor(
            [&] { return !r.reg()->statusMenu() || !r.reg()->statusMenu()->isVisible(); }));
        QCOMPARE(r.statuses().at(1), QStringLiteral("Present"));
        VORIMO_TRY_COMPARE(QApplication::focusWidget(),
                           static_cast<QWidget*>(r.reg()->statusControls().at(1)));
    }

    // Once fines are levied the register reads only, even for the records keeper.
    void readOnlyOnceFinesAreLevied() {
        RegisterWorld r;
        QVERIFY(r.open(detailReply(threeRows(), true)));
        QVERIFY(!r.reg()->isEditable());
        for (TapSurface* control : r.reg()->statusControls())
            QVERIFY(!control->isInteractive());
        r.reg()->mark(0, QStringLiteral("Late"));
        QVERIFY(!r.reg()->hasUnsavedChanges());
        QVERIFY(r.w.h().find(QStringLiteral("Fines levied")));
    }

    // Marking by keyboard: Space opens the member's menu, the arrows and Enter choose, and the
    // focus comes back to that member's status control, which is still on screen; a second mark
    // from there works the same way.
    void aKeyboardMarkKeepsTheFocusOnTheMember() {
        RegisterWorld r;
        QVERIFY(r.open(detailReply(threeRows())));
        // The menu opens on the row's mark, or on Present; `moves` arrows from there (Up when
        // below zero), then Return.
        const auto markByKeys = [&](int row, int moves) -> bool {
            TapSurface* control = r.reg()->statusControls().value(row);
            if (!control || QApplication::focusWidget() != control)
                return false;
            QMenu* menu = r.spaceOnStatus(control);
            if (!menu)
                return false;
            // The open menu has the keyboard (offscreen, it cannot grab it: the keys go to it).
            const auto inMenu = [menu] {
                QWidget* focus = QApplication::focusWidget();
                return focus && menu->isAncestorOf(focus) ? focus : static_cast<QWidget*>(menu);
            };
            for (int i = 0; i < std::abs(moves); ++i)
                QTest::keyClick(inMenu(), moves > 0 ? Qt::Key_Down : Qt::Key_Up);
            QTest::keyClick(inMenu(), Qt::Key_Return);
            return GroupWorld::waitFor(
                [&] { return !r.reg()->statusMenu() || !r.reg()->statusMenu()->isVisible(); });
        };
        TapSurface* baraka = r.reg()->statusControls().at(1);
        baraka->setFocus(Qt::TabFocusReason);
        QVERIFY(markByKeys(1, 1));
        QVERIFY(r.reg()->hasUnsavedChanges());
        QCOMPARE(r.statuses().at(1), QStringLiteral("Late"));
        QCOMPARE(QApplication::focusWidget(), r.reg()->statusControls().at(1));
        QVERIFY(QApplication::focusWidget()->isVisible());
        QVERIFY(markByKeys(1, -1));
        QCOMPARE(r.statuses().at(1), QStringLiteral("Present"));
        QCOMPARE(QApplication::focusWidget(), r.reg()->statusControls().at(1));
        QVERIFY(QApplication::focusWidget()->isVisible());
        QVERIFY(
            QApplication::focusWidget()->accessibleName().startsWith(QStringLiteral("Attendance of Baraka")));
    }

    // A reload that fails over the register keeps it, with its unsaved marks, and says so; the
    // next good reload still leaves the marks alone.
    void aFailedReloadKeepsTheUnsavedMarks() {
        RegisterWorld r;
        QVERIFY(r.open(detailReply(threeRows())));
        const QPointer<AttendanceRegister> shown = r.reg();
        r.reg()->mark(1, QStringLiteral("Late"));
        r.w.server().on("GET", QStringLiteral("/v1/meetings/5"),
                        FakeReply::failure(QStringLiteral("The server is resting.")));
        const qsizetype toasts = r.w.h().toastLog().size();
        const int loads = r.detailLoads();
        QVERIFY(r.screen->view()->startRefresh());
        QVERIFY(r.w.toasted(toasts));
        QVERIFY(r.detailLoads() > loads);
        QVERIFY(r.w.h().lastToast()->error);
        QCOMPARE(r.w.h().lastToast()->message,
                 QStringLiteral("The server is resting. Your unsaved marks are kept."));
        QVERIFY(GroupWorld::waitFor([&] { return !r.screen->view()->isRefreshing(); }));
        QCOMPARE(r.screen->view()->showing(), AsyncViewBase::Showing::Data);
        QVERIFY(shown);
        QCOMPARE(r.reg(), shown.data());
        QVERIFY(r.reg()->isVisible());
        QCOMPARE(r.statuses(), (QStringList{"present", "Late", "absent"}));
        QVERIFY(r.reg()->saveButton() && r.reg()->saveButton()->isVisible());
        QVERIFY(r.screen->meeting());

        r.w.server().on("GET", QStringLiteral("/v1/meetings/5"), detailReply(threeRows()));
        QVERIFY(r.screen->view()->startRefresh());
        QVERIFY(GroupWorld::waitFor([&] { return !r.screen->view()->isRefreshing(); }));
        QCOMPARE(r.screen->view()->showing(), AsyncViewBase::Showing::Data);
        QCOMPARE(r.statuses(), (QStringList{"present", "Late", "absent"}));
        QVERIFY(r.reg()->hasUnsavedChanges());
    }

    // Marks left unsaved when the register stops taking them (fines levied elsewhere, the right
    // to keep the records lost) are not kept in silence: the register says why, the marks can be
    // dropped to show the register as it is, and, while the user keeps the records, saved.
    void strandedMarks_data() {
        QTest::addColumn<bool>("finesLevied");
        QTest::addColumn<bool>("saveOffered");
        QTest::newRow("fines levied elsewhere") << true << true;
        QTest::newRow("the right lost") << false << false;
    }
    void strandedMarks() {
        QFETCH(bool, finesLevied);
        QFETCH(bool, saveOffered);
        RegisterWorld r;
        QVERIFY(r.open(detailReply(threeRows())));
        r.reg()->mark(1, QStringLiteral("Late"));
        Json levied = threeRows();
        levied[1]["status"] = "absent";
        levied[1]["fine"] = 100;
        r.w.server().on("GET", QStringLiteral("/v1/meetings/5"),
                        detailReply(levied, finesLevied, "March meeting, again"));
        refreshChama(r.w.container());
        QVERIFY(GroupWorld::waitFor([&] {
            return r.screen->meeting() &&
                   r.screen->meeting()->title == QStringLiteral("March meeting, again");
        }));
        if (!finesLevied) {
            r.w.server().on("GET", QStringLiteral("/v1/auth/me"),
                            FakeReply::success(GroupWorld::serverOfficer({})));
            QVERIFY(await(r.w.container().notifier(authControllerProvider).refreshProfile()).ok());
        }
        QVERIFY(GroupWorld::waitFor([&] { return r.reg() && !r.reg()->isEditable(); }));
        QVERIFY(r.reg()->hasStrandedMarks());
        QCOMPARE(r.statuses(), (QStringList{"present", "Late", "absent"}));
        QVERIFY(r.reg()->strandedNotice() && r.reg()->strandedNotice()->isVisible());
        QVERIFY(r.reg()->dropButton() && r.reg()->dropButton()->isVisible());
        QCOMPARE(r.reg()->saveButton() != nullptr, saveOffered);
        QVERIFY(!r.reg()->header()->actionButton());

        if (saveOffered) {
            r.w.server().on("PUT", QStringLiteral("/v1/meetings/5/attendance"), FakeReply::success());
            const qsizetype toasts = r.w.h().toastLog().size();
            QTest::mouseClick(r.reg()->saveButton(), Qt::LeftButton);
            QVERIFY(r.w.toasted(toasts));
            QCOMPARE(r.w.h().lastToast()->message, QStringLiteral("Attendance saved."));
            const QList<RecordedRequest> puts =
                r.w.server().requestsTo(QStringLiteral("/v1/meetings/5/attendance"));
            QCOMPARE(puts.size(), 1);
            QCOMPARE(QString::fromStdString(puts.first().json["rows"][1]["status"].dump()),
                     QStringLiteral("\"late\""));
            QVERIFY(GroupWorld::waitFor([&] { return !r.reg()->hasUnsavedChanges(); }));
        } else {
            QTest::mouseClick(r.reg()->dropButton(), Qt::LeftButton);
            QVERIFY(!r.reg()->hasUnsavedChanges());
            QCOMPARE(r.statuses(), (QStringList{"present", "absent", "absent"}));
            QVERIFY2(r.w.h().find(QStringLiteral("M002 · fined KES 100")),
                     qPrintable(r.w.h().names().join(", ")));
            QVERIFY(r.w.server().requestsTo(QStringLiteral("/v1/meetings/5/attendance")).isEmpty());
        }
        QVERIFY(!r.reg()->strandedNotice());
        QVERIFY(!r.reg()->dropButton());
    }

    // The notice of stranded marks is written in the theme's error colour, which the dark look
    // brightens to stay readable on its background.
    void theStrandedNoticeTakesTheThemesErrorColour_data() {
        QTest::addColumn<Brightness>("brightness");
        QTest::newRow("light") << Brightness::Light;
        QTest::newRow("dark") << Brightness::Dark;
    }
    void theStrandedNoticeTakesTheThemesErrorColour() {
        QFETCH(Brightness, brightness);
        const auto restore = qScopeGuard(
            [was = AppTheme::active().brightness] { AppTheme::apply(*qApp, AppTheme::build(was)); });
        RegisterWorld r;
        QVERIFY(r.open(detailReply(threeRows())));
        r.reg()->mark(1, QStringLiteral("Late"));
        r.serveLeviedReload();
        QVERIFY(GroupWorld::waitFor([&] { return r.reg() && r.reg()->strandedNotice(); }));
        AppTheme::apply(*qApp, AppTheme::build(brightness));
        ScreenHarness::settle();
        QWidget* notice = r.reg()->strandedNotice();
        QVERIFY(notice && notice->isVisible());
        QCOMPARE(notice->palette().color(QPalette::WindowText).rgba(), AppTheme::active().scheme.error);
        if (brightness == Brightness::Dark) {
            // The focus brings the notice and its buttons into view.
            r.reg()->dropButton()->setFocus(Qt::TabFocusReason);
            QVERIFY(!r.w.h().screenshots(QStringLiteral("attendance-stranded")).isEmpty());
        }
    }

    // The header's "Save", built when the first mark is made, takes its place right after the
    // header in the Tab order: Tab from it reaches the first member, Shift+Tab from the first
    // member reaches it.
    void theHeadersSaveComesRightAfterTheHeader() {
        RegisterWorld r;
        QVERIFY(r.open(detailReply(threeRows())));
        TapSurface* first = r.reg()->statusControls().at(0);
        first->setFocus(Qt::TabFocusReason);
        r.reg()->mark(1, QStringLiteral("Late"));
        Button* save = r.reg()->header()->actionButton();
        QVERIFY(save && save->isVisible());
        first = r.reg()->statusControls().at(0);
        QCOMPARE(QApplication::focusWidget(), first);
        QTest::keyClick(first, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), save);
        QTest::keyClick(save, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), r.reg()->statusControls().at(0));
        // The foot's "Save attendance" comes after the last member.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), r.reg()->saveButton());
    }

    // After a save by either button the focus is on the register (a member's control or its
    // heading), never on nothing nor off it: while the save runs and after the reload.
    void aSaveLeavesTheFocusOnTheRegister_data() {
        QTest::addColumn<bool>("fromHeader");
        QTest::newRow("Save attendance") << false;
        QTest::newRow("the header's Save") << true;
    }
    void aSaveLeavesTheFocusOnTheRegister() {
        QFETCH(bool, fromHeader);
        RegisterWorld r;
        QVERIFY(r.open(detailReply(threeRows())));
        r.reg()->mark(1, QStringLiteral("Late"));
        QWidget* button = fromHeader ? static_cast<QWidget*>(r.reg()->header()->actionButton())
                                     : static_cast<QWidget*>(r.reg()->saveButton());
        QVERIFY(button);
        button->setFocus(Qt::TabFocusReason);
        r.w.server().on("PUT", QStringLiteral("/v1/meetings/5/attendance"), FakeReply::success());
        const qsizetype toasts = r.w.h().toastLog().size();
        QTest::keyClick(button, Qt::Key_Space);
        const auto onRegister = [&] {
            QWidget* focus = QApplication::focusWidget();
            return focus && focus->isVisible() && r.reg() && r.reg()->isAncestorOf(focus);
        };
        QVERIFY(onRegister());
        QVERIFY(r.w.toasted(toasts));
        QVERIFY(GroupWorld::waitFor([&] { return !r.reg()->isSaving() && !r.reg()->hasUnsavedChanges(); }));
        ScreenHarness::settle();
        QVERIFY2(onRegister(), QApplication::focusWidget()
                                   ? qPrintable(QApplication::focusWidget()->accessibleName())
                                   : "no focus");
    }

    // When the server keeps the marks, the reload that follows the save carries them and the page
    // is built anew under the focus: the focus stays on the button pressed while the save runs,
    // then on the line last marked (the buttons go with the unsaved marks), through the reload,
    // never on Back. By Enter, Space or a click, from either button.
    void aSaveTheServerKeepsLeavesTheFocusOnTheLineMarked_data() {
        QTest::addColumn<bool>("fromHeader");
        QTest::addColumn<int>("key"); // 0: a click
        QTest::newRow("Save attendance, Enter") << false << int(Qt::Key_Return);
        QTest::newRow("Save attendance, Space") << false << int(Qt::Key_Space);
        QTest::newRow("Save attendance, a click") << false << 0;
        QTest::newRow("the header's Save, Enter") << true << int(Qt::Key_Return);
    }
    void aSaveTheServerKeepsLeavesTheFocusOnTheLineMarked() {
        QFETCH(bool, fromHeader);
        QFETCH(int, key);
        RegisterWorld r;
        QVERIFY(r.open(detailReply(threeRows())));
        r.reg()->statusControls().at(1)->setFocus(Qt::TabFocusReason);
        r.reg()->mark(1, QStringLiteral("Late"));
        Button* button = fromHeader ? r.reg()->header()->actionButton() : r.reg()->saveButton();
        QVERIFY(button);
        button->setFocus(Qt::TabFocusReason);
        Json kept = threeRows();
        kept[1]["status"] = "late";
        r.w.server().on("PUT", QStringLiteral("/v1/meetings/5/attendance"), FakeReply::success());
        r.w.server().on("GET", QStringLiteral("/v1/meetings/5"), detailReply(kept));
        r.w.server().defer("PUT", QStringLiteral("/v1/meetings/5/attendance"));
        if (key == 0)
            QTest::mouseClick(button, Qt::LeftButton);
        else
            QTest::keyClick(button, Qt::Key(key));
        QVERIFY(GroupWorld::waitFor([&] { return r.w.server().pendingCount() == 1; }));
        Button* pressed = fromHeader ? r.reg()->header()->actionButton() : r.reg()->saveButton();
        if (key != 0)
            QCOMPARE(QApplication::focusWidget(), pressed);
        const int loads = r.detailLoads();
        QVERIFY(r.w.server().answerPending(FakeReply::success()));
        QVERIFY(GroupWorld::waitFor([&] {
            return r.detailLoads() > loads && r.reg() && !r.reg()->hasUnsavedChanges() &&
                   r.statuses().at(1) == QStringLiteral("late");
        }));
        ScreenHarness::settle();
        QWidget* focus = QApplication::focusWidget();
        QVERIFY2(focus == r.reg()->statusControls().at(1),
                 focus ? qPrintable(QString::fromLatin1(focus->metaObject()->className()) + QLatin1Char(' ') +
                                    focus->accessibleName())
                       : "no focus");
        // Shown, in the view clear of the floating button, and drawn.
        const QString fault = focusFault();
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        // Tab goes on from the line, to the next member.
        QTest::keyClick(focus, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), r.reg()->statusControls().at(2));
    }

    // New rights build the meeting's body anew: the focus stays on the part the user reads (its
    // counterpart in the new body), and on a member's line, never on Back.
    void aBodyRebuiltForNewRightsKeepsTheFocus_data() {
        QTest::addColumn<QString>("key");
        QTest::newRow("the agenda") << QStringLiteral("meeting:Agenda");
        QTest::newRow("a member's line") << QStringLiteral("mark:2");
    }
    void aBodyRebuiltForNewRightsKeepsTheFocus() {
        QFETCH(QString, key);
        RegisterWorld r;
        QVERIFY(r.open(detailReply(threeRows())));
        const auto keyed = [&]() -> QWidget* {
            for (QWidget* w : r.screen->findChildren<QWidget*>()) {
                if (FocusKey::of(w) == key && w->isVisible())
                    return w;
            }
            return nullptr;
        };
        QPointer<QWidget> before = keyed();
        QVERIFY(before);
        before->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), before.data());
        r.w.server().on(
            "GET", QStringLiteral("/v1/auth/me"),
            FakeReply::success(GroupWorld::serverOfficer(
                {QStringLiteral("canKeepMeetingRecords"), QStringLiteral("canManageDocuments")})));
        QVERIFY(await(r.w.container().notifier(authControllerProvider).refreshProfile()).ok());
        QVERIFY(GroupWorld::waitFor([&] { return r.screen->fileButton()->isOffered(); }));
        ScreenHarness::settle();
        QWidget* focus = QApplication::focusWidget();
        QVERIFY2(focus && FocusKey::of(focus) == key && focus->isVisible(),
                 focus ? qPrintable(FocusKey::of(focus) + QLatin1Char(' ') + focus->accessibleName())
                       : "no focus");
    }

    // A save by keys keeps the focus on the button pressed: held back, not disabled, it says it
    // is busy and offers nothing to press, and a second press sends nothing. Beside it "Drop my
    // marks" is held back too. The header's "Save" keeps the focus the same way, reading "Saving…".
    void aSaveByKeysKeepsTheFocusOnItsButton_data() {
        QTest::addColumn<bool>("stranded");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("inHeader");
        QTest::newRow("Space") << false << int(Qt::Key_Space) << false;
        QTest::newRow("Enter") << false << int(Qt::Key_Return) << false;
        QTest::newRow("beside Drop my marks") << true << int(Qt::Key_Space) << false;
        QTest::newRow("the header's Save") << false << int(Qt::Key_Space) << true;
    }
    void aSaveByKeysKeepsTheFocusOnItsButton() {
        QFETCH(bool, stranded);
        QFETCH(int, key);
        QFETCH(bool, inHeader);
        RegisterWorld r;
        QVERIFY(r.open(detailReply(threeRows())));
        r.reg()->mark(1, QStringLiteral("Late"));
        if (stranded) {
            r.serveLeviedReload();
            QVERIFY(GroupWorld::waitFor(
                [&] { return r.reg() && r.reg()->hasStrandedMarks() && r.reg()->dropButton(); }));
        }
        // The button pressed, as the register shows it now: both are built anew while it saves.
        const auto pressed = [&]() -> Button* {
            return inHeader ? r.reg()->header()->actionButton() : r.reg()->saveButton();
        };
        QVERIFY(pressed());
        pressed()->setFocus(Qt::TabFocusReason);
        const QString attendance = QStringLiteral("/v1/meetings/5/attendance");
        r.w.server().defer("PUT", attendance);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QVERIFY(GroupWorld::waitFor([&] { return r.w.server().pendingCount() == 1; }));
        QVERIFY(r.reg()->isSaving());
        Button* save = pressed();
        QVERIFY(save);
        QWidget* focus = QApplication::focusWidget();
        QVERIFY2(focus == save, focus ? qPrintable(QString::fromLatin1(focus->metaObject()->className()) +
                                                   QLatin1Char(' ') + focus->accessibleName())
                                      : "no focus");
        QVERIFY(save->isEnabled() && save->isBusy());
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(save);
        QVERIFY(face && face->state().busy && !face->state().disabled);
        QVERIFY(face->actionInterface() && face->actionInterface()->actionNames().isEmpty());
        if (inHeader) {
            QCOMPARE(save->text(), QStringLiteral("Saving…"));
            QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Saving…"));
            // The foot's button, not focused, is simply shut.
            QVERIFY(r.reg()->saveButton() && !r.reg()->saveButton()->isEnabled());
            QVERIFY(!r.w.h().screenshots(QStringLiteral("attendance-saving-header")).isEmpty());
        }
        if (stranded) {
            QVERIFY(r.reg()->dropButton());
            QVERIFY(!r.reg()->dropButton()->isEnabled() || r.reg()->dropButton()->isBusy());
            QVERIFY(!r.w.h().screenshots(QStringLiteral("attendance-saving-stranded")).isEmpty());
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), pressed());
        QVERIFY(r.w.server().answerPending(FakeReply::success()));
        QVERIFY(GroupWorld::waitFor([&] { return !r.reg()->isSaving() && !r.reg()->hasUnsavedChanges(); }));
        ScreenHarness::settle();
        QCOMPARE(r.w.server().requestsTo(attendance).size(), 1);
        QCOMPARE(r.w.server().pendingCount(), 0);
        focus = QApplication::focusWidget();
        QVERIFY(focus && focus->isVisible());
        QVERIFY2(r.reg()->isAncestorOf(focus), qPrintable(focus->accessibleName()));
    }

    // Dropping stranded marks leaves the focus on the register, not on Back.
    void droppingTheMarksLeavesTheFocusOnTheRegister() {
        RegisterWorld r;
        QVERIFY(r.open(detailReply(threeRows())));
        r.reg()->mark(1, QStringLiteral("Late"));
        r.serveLeviedReload();
        QVERIFY(GroupWorld::waitFor(
            [&] { return r.reg() && r.reg()->hasStrandedMarks() && r.reg()->dropButton(); }));
        r.reg()->dropButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(r.reg()->dropButton(), Qt::Key_Space);
        QVERIFY(!r.reg()->hasUnsavedChanges());
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus && focus->isVisible());
        QVERIFY2(r.reg()->isAncestorOf(focus), qPrintable(focus->accessibleName()));
    }

    // The register of the large group's 300 members walked by keys against the fake server:
    // marks by the menu, the header's "Save" reached right after the header, Save by keys;
    // after every key the focus is shown, in its view, clear of the floating button, and drawn.
    void theRegisterByKeyboard() {
        Json rows = Json::array();
        for (int i = 1; i <= 300; ++i)
            rows.push_back(rowJson(i, QStringLiteral("Member %1").arg(i), std::nullopt));
        RegisterWorld r;
        QVERIFY(r.open(detailReply(rows)));
        ScreenHarness::settle();
        TapSurface* first = r.reg()->statusControls().at(0);
        first->setFocus(Qt::TabFocusReason);
        QString fault = test::walkByKeys(&r.w.h().frame(),
                                         {{Qt::Key_Tab, {}, 30}, {Qt::Key_Backtab, Qt::ShiftModifier, 10}});
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        // A mark on the member in focus brings the header's "Save": Shift+Tab from the first
        // member reaches it at once.
        QWidget* marked = QApplication::focusWidget();
        const int index = int(r.reg()->statusControls().indexOf(static_cast<TapSurface*>(marked)));
        QVERIFY(index >= 0);
        r.reg()->mark(index, QStringLiteral("Late"));
        r.reg()->statusControls().at(0)->setFocus(Qt::TabFocusReason);
        fault = test::walkByKeys(&r.w.h().frame(), {{Qt::Key_Backtab, Qt::ShiftModifier, 1}});
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QCOMPARE(QApplication::focusWidget(), r.reg()->header()->actionButton());
        r.w.server().on("PUT", QStringLiteral("/v1/meetings/5/attendance"), FakeReply::success());
        const qsizetype toasts = r.w.h().toastLog().size();
        fault = test::walkByKeys(&r.w.h().frame(), {{Qt::Key_Space, {}, 1}});
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QVERIFY(r.w.toasted(toasts));
        QVERIFY(GroupWorld::waitFor([&] { return !r.reg()->isSaving() && !r.reg()->hasUnsavedChanges(); }));
        // Tab goes on from there, within the register.
        fault = test::walkByKeys(&r.w.h().frame(), {{Qt::Key_Tab, {}, 1}});
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QVERIFY(r.reg()->isAncestorOf(QApplication::focusWidget()));
        fault = test::walkByKeys(&r.w.h().frame(), {{Qt::Key_Tab, {}, 4}});
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QVERIFY(r.reg()->isAncestorOf(QApplication::focusWidget()));
    }

    void anEmptyRegister() {
        RegisterWorld r;
        QVERIFY(r.open(detailReply(Json::array())));
        QVERIFY(r.w.h().find(QStringLiteral("Nobody is on the register.")));
        QCOMPARE(r.reg()->header()->subtitleLabel()->text(),
                 QStringLiteral("0 present · 0 late · 0 absent · 0 apology"));
    }
};

QTEST_MAIN(TestAttendanceRegister)
#include "TestAttendanceRegister.moc"
