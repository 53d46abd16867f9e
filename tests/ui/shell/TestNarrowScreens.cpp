/*
 * Opens the money, group, recon and member record screens in a routed window and looks for text
 * that is cut off and for scroll areas that stop the Tab key. Most tests sign in, go to a
 * location, find the screen's tab controller and hand it to everyTabWhole, which visits each tab
 * and waits for its loads before judging it. The recon test has no tab controller to hand over and
 * makes the scroll area check alone. The signed-in user matters, because it decides which face the
 * money screen has.
 */
#include "support/WaitLimit.h"
#include "support/ui/ClippedTexts.h"
#include "support/ui/RoutedWorld.h"

#include "ui/blocks/AsyncView.h"
#include "ui/blocks/AsyncViewBase.h"
#include "ui/blocks/TabController.h"
#include "ui/group/GroupScreen.h"
#include "ui/members/MemberDetailScreen.h"
#include "ui/money/MoneyScreen.h"
#include "ui/money/MyMoney.h"
#include "ui/money/OfficerMoney.h"

#include <QAbstractScrollArea>
#include <QtTest>

using namespace vorimo;
using namespace vorimo::test;

namespace {

// Waits until every asynchronous page on screen shows what it loaded (or failed to).
bool loadsLanded(QWidget* root) {
    // Views are searched for again on each try, since loading can add new ones. Those on hidden
    // tabs are passed over, as waiting for them could last until the time runs out. A root without
    // any visible view passes at once.
    return vorimo::test::waitUntil([root] {
        for (const AsyncViewBase* view : root->findChildren<AsyncViewBase*>())
            if (view->isVisibleTo(root) && (view->showing() == AsyncViewBase::Showing::Placeholder ||
                                            view->showing() == AsyncViewBase::Showing::Nothing))
                return false;
        return true;
    });
}

// The scroll areas shown in `root` that Tab stops at: unnamed stops a reader says nothing of.
QStringList scrollAreasTabStopsAt(QWidget* root) {
    QStringList found;
    for (const QAbstractScrollArea* area : root->findChildren<QAbstractScrollArea*>()) {
        // Tests the Tab bit alone: StrongFocus contains it and is caught, ClickFocus does not and
        // passes. An area with a focus proxy is left out because its focus goes to another widget.
        if (area->isVisibleTo(root) && (area->focusPolicy() & Qt::TabFocus) && !area->focusProxy())
            found << QString::fromLatin1(area->parentWidget()->metaObject()->className());
    }
    return found;
}

// Every tab of `tabs` in turn: nothing on the frame is cut mid-letter, no scroll area is a Tab
// stop; a screenshot of each.
void everyTabWhole(RoutedWorld& w, TabController* tabs, const QString& name) {
    // A failed check here leaves only this helper, not the test that called it, so callers make it
    // their last step.
    QVERIFY(tabs);
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        // Lets the new tab put up its views first; asked too early, loadsLanded could find none
        // and pass. The second settle gives the loaded content time to be laid out before texts
        // are measured.
        ScreenHarness::settle(10);
        QVERIFY(loadsLanded(&w.h().frame()));
        ScreenHarness::settle(5);
        const QStringList cut = clippedTexts(&w.h().frame());
        QVERIFY2(cut.isEmpty(),
                 qPrintable(name + QStringLiteral(" tab %1: ").arg(i) + cut.join(QStringLiteral("; "))));
        const QStringList stops = scrollAreasTabStopsAt(&w.h().frame());
        QVERIFY2(stops.isEmpty(),
                 qPrintable(name + QStringLiteral(" tab %1: a scroll area in ").arg(i) +
                            stops.join(QStringLiteral(", ")) + QStringLiteral(" takes Tab")));
        w.h().screenshot(QStringLiteral("narrow-%1-tab%2").arg(name).arg(i));
    }
}

} // namespace

// At 420 wide, as a new user first meets the program, every screen with tabs shows its tab
// labels and texts whole: where room runs out, text wraps or ends in "…".
class TestNarrowScreens final : public QObject {
    Q_OBJECT

private slots:
    void officerMoney() {
        RoutedWorld w(onBusyGroup());
        QVERIFY(w.signIn(QStringLiteral("treasurer")));
        w.go(QStringLiteral("/money"));
        auto* screen = w.branch<MoneyScreen>(2);
        QVERIFY(screen);
        // The treasurer gets the officer's face and M001 below gets MyMoney. The cast gives null
        // for the wrong one, so this also checks the choice of face.
        auto* face = qobject_cast<OfficerMoney*>(screen->face());
        QVERIFY(face);
        everyTabWhole(w, face->tabs(), QStringLiteral("money-officer"));
    }

    void memberMoney() {
        RoutedWorld w(onBusyGroup());
        QVERIFY(w.signIn(QStringLiteral("M001")));
        w.go(QStringLiteral("/money"));
        auto* screen = w.branch<MoneyScreen>(2);
        QVERIFY(screen);
        auto* face = qobject_cast<MyMoney*>(screen->face());
        QVERIFY(face);
        everyTabWhole(w, face->tabs(), QStringLiteral("money-member"));
    }

    void group() {
        RoutedWorld w(onBusyGroup());
        QVERIFY(w.signIn(QStringLiteral("treasurer")));
        w.go(QStringLiteral("/group"));
        auto* screen = w.branch<GroupScreen>(3);
        QVERIFY(screen);
        everyTabWhole(w, screen->tabs(), QStringLiteral("group"));
    }

    void reconScreen() {
        RoutedWorld w(onBusyGroup());
        QVERIFY(w.signIn(QStringLiteral("treasurer")));
        w.push(QStringLiteral("/recon"));
        QVERIFY(loadsLanded(&w.h().frame()));
        const QStringList stops = scrollAreasTabStopsAt(&w.h().frame());
        QVERIFY2(stops.isEmpty(),
                 qPrintable(QStringLiteral("a scroll area in ") + stops.join(QStringLiteral(", ")) +
                            QStringLiteral(" takes Tab")));
    }

    void memberRecord() {
        RoutedWorld w(onBusyGroup());
        QVERIFY(w.signIn(QStringLiteral("treasurer")));
        w.go(QStringLiteral("/members"));
        w.push(QStringLiteral("/member/") +
               QString::number(
                   w.id(QStringLiteral("members"), QStringLiteral("memberNumber"), QStringLiteral("M001"))));
        // The record was pushed over the members list, so it is fetched as the top screen and not
        // as a branch.
        auto* screen = w.top<MemberDetailScreen>();
        QVERIFY(screen);
        // Stricter than loadsLanded, which also accepts a failed load: the record itself must be
        // showing before its tabs are walked.
        QVERIFY(vorimo::test::waitUntil(
            [screen] { return screen->body()->showing() == AsyncViewBase::Showing::Data; }));
        everyTabWhole(w, screen->tabs(), QStringLiteral("member-record"));
    }
};

QTEST_MAIN(TestNarrowScreens)
#include "TestNarrowScreens.moc"
