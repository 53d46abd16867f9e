#include "support/main/TestMain.h"

#include "support/WaitLimit.h"
#include "support/ui/RoutedWorld.h"

#include "session/providers/DataProviders.h"
#include "ui/blocks/AsyncView.h"
#include "ui/kit/FocusKey.h"
#include "ui/kit/TabStop.h"
#include "ui/kit/TextField.h"
#include "ui/layout/LazyColumn.h"
#include "ui/layout/ScrollColumn.h"
#include "ui/sheets/AmountField.h"
#include "ui/sheets/RecordSheet.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <QtTest>

using namespace vorimo;
using namespace vorimo::test;

namespace {

// How a screen's data changes before its reload.
enum class ReloadCause {
    LoanRepaid,  // a repayment added to the store, then every provider refreshed
    SavingAdded, // a saving added to the store, then every provider refreshed
    SheetSaved,  // the sheet the control keyed `opener` opens, saved by keys
};

// The page on screen: the page pushed, or else the shell's branch shown.
QWidget* reloadPageOf(RoutedWorld& w, bool pushed) {
    if (!pushed && w.router->navigationShell())
        return w.router->navigationShell()->branchPage(w.router->currentBranch());
    return w.router->currentPage();
}

// What a Tab stop is called in a walk: its list's name, else its key, else its accessible name
// with its figures blurred (a reload after a save changes the amounts, not the order).
QString reloadStopName(QWidget* focus) {
    for (QWidget* up = focus; up; up = up->parentWidget()) {
        if (auto* list = qobject_cast<LazyColumn*>(up))
            return QStringLiteral("list ") + list->accessibleName();
    }
    if (!FocusKey::of(focus).isEmpty())
        return FocusKey::of(focus);
    static const QRegularExpression figures(QStringLiteral("[0-9][0-9,.]*"));
    return focus->accessibleName().simplified().replace(figures, QStringLiteral("#"));
}

// Each Tab from the page's first stop until the focus leaves the page or comes back to that
// stop (a pushed page's cycle): the first stop outside ends the walk, marked "outside: ", or
// "wraps".
QStringList reloadWalk(QWidget* page) {
    const QList<QWidget*> stops = TabStop::stopsOf(page);
    if (stops.isEmpty())
        return {};
    stops.first()->setFocus(Qt::TabFocusReason);
    QStringList names{reloadStopName(stops.first())};
    for (int i = 0; i < 120; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        if (!focus)
            return names << QStringLiteral("nothing");
        if (!page->isAncestorOf(focus))
            return names << QStringLiteral("outside: ") + reloadStopName(focus);
        if (focus == stops.first())
            return names << QStringLiteral("wraps");
        names << reloadStopName(focus);
    }
    return names;
}

// The page's Tab stops now: a reload that builds its body anew deletes some of them.
QList<QPointer<QWidget>> reloadStops(QWidget* page) {
    QList<QPointer<QWidget>> out;
    for (QWidget* stop : TabStop::stopsOf(page))
        out << QPointer<QWidget>(stop);
    return out;
}

bool reloadRebuilt(const QList<QPointer<QWidget>>& before) {
    for (const QPointer<QWidget>& stop : before)
        if (!stop)
            return true;
    return false;
}

} // namespace

class TestReloadTabOrder final : public QObject {
    Q_OBJECT

private slots:
    // The smallest page: a button, the swapped body, a button. Each body built anew, apart from
    // the window, stands between the two buttons for Tab, however often it is swapped.
    void aSwappedBodyStandsBetweenItsNeighbours_data() {
        QTest::addColumn<bool>("asyncView"); // else a scroll column's replaced column
        QTest::newRow("an async view's data") << true;
        QTest::newRow("a scroll column's column") << false;
    }
    void aSwappedBodyStandsBetweenItsNeighbours() {
        QFETCH(bool, asyncView);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* above = new QPushButton(QStringLiteral("Above"));
        layout->addWidget(above);
        AsyncView<int>* view = nullptr;
        ScrollColumn* scroll = nullptr;
        // Two buttons in a nested box, named by the swap that built them.
        const auto body = [](int swap) {
            auto* box = new QWidget;
            auto* column = new QVBoxLayout(box);
            auto* inner = new QWidget;
            auto* innerColumn = new QVBoxLayout(inner);
            innerColumn->addWidget(new QPushButton(QStringLiteral("First %1").arg(swap)));
            column->addWidget(inner);
            column->addWidget(new QPushButton(QStringLiteral("Second %1").arg(swap), box));
            return box;
        };
        if (asyncView) {
            view = new AsyncView<int>(body);
            layout->addWidget(view);
        } else {
            scroll = new ScrollColumn(QMargins());
            scroll->setFocusPolicy(Qt::NoFocus);
            layout->addWidget(scroll);
        }
        auto* below = new QPushButton(QStringLiteral("Below"));
        layout->addWidget(below);
        window.resize(300, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, vorimo::test::waitLimitMs()));
        QApplication::setActiveWindow(&window);
        for (int swap = 1; swap <= 3; ++swap) {
            if (view)
                view->setValue(AsyncValue<int>::data(swap));
            else
                scroll->replaceColumn([&](QVBoxLayout* column) { column->addWidget(body(swap)); });
            ScreenHarness::settle();
            above->setFocus(Qt::TabFocusReason);
            QStringList walk;
            for (int i = 0; i < 3; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
                walk << (button ? button->text() : QStringLiteral("?"));
            }
            QCOMPARE(walk, (QStringList{QStringLiteral("First %1").arg(swap),
                                        QStringLiteral("Second %1").arg(swap), QStringLiteral("Below")}));
        }
    }

    // A reload builds the page's body anew, apart from the window: the Tab order through the page
    // stays what it was, and the page ends before anything outside it.
    void aReloadKeepsThePagesTabOrder_data() {
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("pushed");
        QTest::addColumn<int>("cause");
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("save");
        QTest::newRow("loans, a repayment recorded")
            << "/money?tab=loans" << false << int(ReloadCause::LoanRepaid) << ""
            << "";
        QTest::newRow("members, a saving recorded")
            << "/members" << false << int(ReloadCause::SavingAdded) << ""
            << "";
        QTest::newRow("member record, after a save")
            << "/member/M001" << true << int(ReloadCause::SheetSaved) << "member:record"
            << "800";
        QTest::newRow("loan detail, after a repayment")
            << "/loan/L1" << true << int(ReloadCause::SheetSaved) << "loan:repay"
            << "500";
    }
    void aReloadKeepsThePagesTabOrder() {
        QFETCH(QString, location);
        QFETCH(bool, pushed);
        QFETCH(int, cause);
        QFETCH(QString, opener);
        QFETCH(QString, save);
        // M001 has saved before: a save adds a row to the record's savings, not the list itself
        // (its first row would bring the list's Tab stop in place of "No savings yet").
        RoutedWorld w(onBasicGroup([](GroupFixture& g) {
            g.loan(QStringLiteral("L1"), QStringLiteral("M001"), 5000, 350);
            g.contribution(QStringLiteral("M001"), 1, 1000, QDate(2025, 1, 6));
        }));
        QVERIFY(w.signIn(QStringLiteral("treasurer")));
        // Records by their codes: a member's number, a loan's code.
        QString where = location;
        if (location.startsWith(QStringLiteral("/member/")))
            where = QStringLiteral("/member/%1")
                        .arg(w.id(QStringLiteral("members"), QStringLiteral("memberNumber"),
                                  location.section('/', 2)));
        if (location.startsWith(QStringLiteral("/loan/")))
            where = QStringLiteral("/loan/%1")
                        .arg(w.id(QStringLiteral("loans"), QStringLiteral("code"), location.section('/', 2)));
        if (pushed) {
            w.go(QStringLiteral("/members"));
            w.push(where);
        } else {
            w.go(where);
        }
        QWidget* page = reloadPageOf(w, pushed);
        QVERIFY(page);
        VORIMO_TRY_VERIFY(!reloadStops(page).isEmpty());
        ScreenHarness::settle(5);
        const QStringList before = reloadWalk(page);
        QVERIFY2(before.size() > 2, qPrintable(before.join(" | ")));
        QVERIFY2(before.last().startsWith(QStringLiteral("outside: ")) ||
                     before.last() == QStringLiteral("wraps"),
                 qPrintable(before.join(" | ")));

        const QList<QPointer<QWidget>> shown = reloadStops(page);
        switch (ReloadCause(cause)) {
        case ReloadCause::LoanRepaid:
            w.group->repayment(QStringLiteral("L1"), 500);
            refreshChama(w.container());
            break;
        case ReloadCause::SavingAdded:
            w.group->contribution(QStringLiteral("M001"), 5, 4321, QDate(2025, 5, 20));
            refreshChama(w.container());
            break;
        case ReloadCause::SheetSaved: {
            QWidget* control = FocusKey::find(page, opener);
            QVERIFY(control);
            control->setFocus(Qt::TabFocusReason);
            QTest::keyClick(control, Qt::Key_Space);
            VORIMO_TRY_VERIFY(w.h().topOverlay());
            auto* sheet = w.h().topOverlay()->findChild<RecordSheet*>();
            auto* amount = w.h().topOverlay()->findChild<AmountField*>();
            QVERIFY(sheet && amount);
            QLineEdit* editor = amount->field()->editor();
            editor->setFocus(Qt::TabFocusReason);
            editor->selectAll();
            QTest::keyClicks(editor, save);
            const qsizetype toasts = w.h().toastLog().size();
            QTest::keyClick(editor, Qt::Key_Return);
            QVERIFY(w.toasted(toasts));
            VORIMO_TRY_VERIFY(w.h().overlays().isEmpty());
            break;
        }
        }
        VORIMO_TRY_VERIFY(reloadRebuilt(shown));
        ScreenHarness::settle(5);
        QCOMPARE(reloadPageOf(w, pushed), page);
        const QStringList after = reloadWalk(page);
        QVERIFY2(after == before,
                 qPrintable(QStringLiteral("before: %1\nafter: %2")
                                .arg(before.join(QStringLiteral(" | ")), after.join(QStringLiteral(" | ")))));
    }
};

QTEST_MAIN(TestReloadTabOrder)
#include "TestReloadTabOrder.moc"
