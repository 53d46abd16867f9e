#include "support/WaitLimit.h"
#include "support/ui/AccessibleEventLog.h"
#include "support/ui/ViewTestSupport.h"
#include "support/ui/WhollyInView.h"

#include "ui/blocks/AsyncView.h"
#include "ui/layout/FocusInView.h"
#include "ui/layout/LazyColumn.h"
#include "ui/layout/RowReader.h"
#include "ui/layout/ScrollColumn.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QVBoxLayout>
#include <QtTest>

using namespace vorimo;

namespace {

// A row holding one button "Row <i>" (the row itself takes no focus), `height` high.
QWidget* keyboardRow(int i, int height) {
    auto* row = new QWidget();
    auto* layout = new QVBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* button = new QPushButton(QStringLiteral("Row %1").arg(i));
    button->setFixedHeight(height);
    layout->addWidget(button);
    return row;
}

// A list read by row of `count` labels 36 high, row i read as "Saving <i>".
LazyColumn* savingsReadByRow(int count) {
    auto* list = new LazyColumn(
        count,
        [](int i) {
            auto* row = new QLabel(QStringLiteral("Row %1").arg(i));
            row->setAccessibleName(QStringLiteral("Saving %1").arg(i));
            row->setFixedHeight(36);
            return row;
        },
        36);
    list->setReadByRow(true);
    return list;
}

QString keyboardFocusText() {
    auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
    return button ? button->text() : QStringLiteral("(not a button)");
}

void pressOn(Qt::Key key) {
    QTest::keyClick(QApplication::focusWidget(), key);
}

} // namespace

class TestLazyColumnKeyboard final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { test::prepareViews(); }

    // Tab and Shift+Tab walk 300 rows in list order after the view went to the end and back
    // (rows let go and built again out of order); Tab from the control before the list lands on
    // the first row in view, and whatever takes focus is scrolled into view.
    void tabWalksTheRowsInListOrder() {
        ScrollColumn scroll(QMargins(0, 0, 0, 0), ScrollColumn::kFullWidth);
        scroll.resize(300, 240);
        auto* before = new QPushButton(QStringLiteral("Before"));
        scroll.addWidget(before);
        auto* list = new LazyColumn(
            300, [](int i) { return keyboardRow(i, 30); }, 30, 4);
        scroll.addWidget(list);
        auto* after = new QPushButton(QStringLiteral("After"));
        scroll.addWidget(after);
        scroll.addStretch();
        scroll.show();
        scroll.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&scroll, vorimo::test::waitLimitMs()));
        VORIMO_TRY_VERIFY(list->builtCount() > 0 && !list->isBuildingAhead());

        QScrollBar* bar = scroll.verticalScrollBar();
        while (bar->value() < bar->maximum())
            bar->setValue(bar->value() + bar->pageStep());
        VORIMO_TRY_VERIFY(!list->isBuildingAhead());
        QVERIFY(!list->rowAt(0));
        bar->setValue(0);
        VORIMO_TRY_VERIFY(!list->isBuildingAhead());

        before->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 300; ++i) {
            pressOn(Qt::Key_Tab);
            QCOMPARE(keyboardFocusText(), QStringLiteral("Row %1").arg(i));
            QVERIFY2(test::focusWhollyInView(scroll), qPrintable(QString::number(i)));
        }
        pressOn(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), after);
        for (int i = 299; i >= 0; --i) {
            pressOn(Qt::Key_Backtab);
            QCOMPARE(keyboardFocusText(), QStringLiteral("Row %1").arg(i));
            QVERIFY2(test::focusWhollyInView(scroll), qPrintable(QString::number(i)));
        }
        pressOn(Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), before);

        // From the middle of the list: Tab from the control before it lands in view.
        list->scrollToRow(200);
        VORIMO_TRY_VERIFY(!list->isBuildingAhead());
        const int first = list->firstVisibleRow();
        before->setFocus(Qt::TabFocusReason);
        pressOn(Qt::Key_Tab);
        QVERIFY(list->rowAt(first) && list->rowAt(first)->isAncestorOf(QApplication::focusWidget()));
        QVERIFY(test::focusWhollyInView(scroll));
    }

    // Two lists on one page, however their rows came into the focus chain: Tab and Shift+Tab
    // from the controls before and after both lists land on the nearest list's rows in view, and
    // between the lists go from the first's last row to the second's first and back.
    void twoListsOnOnePage_data() {
        QTest::addColumn<int>("firstCount");
        QTest::addColumn<bool>("letGo");
        QTest::newRow("rows built in list order") << 3 << false;
        // The view went to the end and back: the first list's rows were let go and rebuilt after
        // the second list's rows had taken their places.
        QTest::newRow("first list rebuilt after the second") << 200 << true;
    }
    void twoListsOnOnePage() {
        QFETCH(int, firstCount);
        QFETCH(bool, letGo);
        // The page's content comes into the focus chain after the bar below it (as a page body
        // shown in a window that has its navigation already), and nothing after the first list
        // takes focus when its rows are built.
        QWidget window;
        window.resize(300, 380);
        auto* bottom = new QPushButton(QStringLiteral("Bottom"), &window);
        auto* scroll = new ScrollColumn(QMargins(0, 0, 0, 0), ScrollColumn::kFullWidth);
        auto* top = new QPushButton(QStringLiteral("Top"));
        scroll->addWidget(top);
        auto* next = new LazyColumn(
            firstCount, [](int i) { return keyboardRow(1000 + i, 30); }, 30);
        scroll->addWidget(next);
        scroll->addWidget(new QLabel(QStringLiteral("Payouts")));
        auto* made = new LazyColumn(
            200, [](int i) { return keyboardRow(i, 30); }, 30);
        scroll->addWidget(made);
        scroll->addStretch();
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(scroll, 1);
        layout->addWidget(bottom);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window, vorimo::test::waitLimitMs()));
        VORIMO_TRY_VERIFY(next->builtCount() > 0 && !next->isBuildingAhead());
        const QString firstLast = QStringLiteral("Row %1").arg(1000 + firstCount - 1);

        QScrollBar* bar = scroll->verticalScrollBar();
        if (letGo) {
            while (bar->value() < bar->maximum()) {
                bar->setValue(bar->value() + bar->pageStep());
                VORIMO_TRY_VERIFY(!next->isBuildingAhead() && !made->isBuildingAhead());
            }
            QVERIFY(!next->rowAt(0));
            bar->setValue(0);
            VORIMO_TRY_VERIFY(next->rowAt(0) && !next->isBuildingAhead());
        }

        // From the control before both lists: the first list's first row in view, and back.
        top->setFocus(Qt::TabFocusReason);
        pressOn(Qt::Key_Tab);
        QCOMPARE(keyboardFocusText(), QStringLiteral("Row 1000"));
        QVERIFY(test::focusWhollyInView(*scroll));
        pressOn(Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), top);

        // Between the lists, both ways.
        made->focusRow(0);
        QCOMPARE(keyboardFocusText(), QStringLiteral("Row 0"));
        pressOn(Qt::Key_Backtab);
        QCOMPARE(keyboardFocusText(), firstLast);
        QVERIFY(test::focusWhollyInView(*scroll));
        pressOn(Qt::Key_Tab);
        QCOMPARE(keyboardFocusText(), QStringLiteral("Row 0"));
        QVERIFY(test::focusWhollyInView(*scroll));

        // From the control after both lists: the second list's last row in view, and back.
        bar->setValue(bar->maximum());
        VORIMO_TRY_VERIFY(made->rowAt(199) && !made->isBuildingAhead() && !next->isBuildingAhead());
        bottom->setFocus(Qt::BacktabFocusReason);
        pressOn(Qt::Key_Backtab);
        QCOMPARE(keyboardFocusText(), QStringLiteral("Row 199"));
        QVERIFY(test::focusWhollyInView(*scroll));
        pressOn(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), bottom);

        // Back at the top: Tab from the control before still starts at the first list.
        bar->setValue(0);
        VORIMO_TRY_VERIFY(next->rowAt(0) && !next->isBuildingAhead() && !made->isBuildingAhead());
        top->setFocus(Qt::TabFocusReason);
        pressOn(Qt::Key_Tab);
        QCOMPARE(keyboardFocusText(), QStringLiteral("Row 1000"));
        QVERIFY(test::focusWhollyInView(*scroll));
    }

    // A reload (a new list of the same rows) reopens the view at the row the user was at, by its
    // key and offset: rows of two heights, where a pixel offset lands elsewhere.
    void aReloadKeepsTheRowWhateverTheHeights() {
        const auto heightOf = [](int i) { return i % 3 == 0 ? 120 : 40; };
        AsyncView<int> view([heightOf](const int& count) {
            auto* scroll = new ScrollColumn(QMargins(0, 0, 0, 0), ScrollColumn::kFullWidth);
            auto* list = new LazyColumn(
                count, [heightOf](int i) { return keyboardRow(i, heightOf(i)); }, 40, 4);
            list->setRowKeys([](int i) { return QStringLiteral("row:%1").arg(i); });
            scroll->addWidget(list);
            return scroll;
        });
        view.resize(300, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view, vorimo::test::waitLimitMs()));
        view.setValue(AsyncValue<int>::data(300));
        const auto listNow = [&view] { return view.content()->findChild<LazyColumn*>(); };
        VORIMO_TRY_VERIFY(listNow()->builtCount() > 0 && !listNow()->isBuildingAhead());
        listNow()->scrollToRow(151);
        VORIMO_TRY_VERIFY(!listNow()->isBuildingAhead());
        const LazyColumn::RowPlace was = listNow()->placeInView();
        QVERIFY(was.index > 100);

        LazyColumn* old = listNow();
        view.setValue(AsyncValue<int>::data(301));
        QVERIFY(listNow() != old);
        VORIMO_TRY_VERIFY(listNow()->builtCount() > 0 && !listNow()->isBuildingAhead());
        const LazyColumn::RowPlace now = listNow()->placeInView();
        QCOMPARE(now.index, was.index);
        QCOMPARE(now.offset, was.offset);
    }

    // A list of records without actions is one Tab stop; the arrow keys, Page Up and Down, Home
    // and End move between its rows, each taking focus under its accessible name.
    void arrowKeysReadAListWithoutActions() {
        ScrollColumn scroll(QMargins(0, 0, 0, 0), ScrollColumn::kFullWidth);
        scroll.resize(300, 300);
        auto* before = new QPushButton(QStringLiteral("Before"));
        scroll.addWidget(before);
        auto* list = savingsReadByRow(200);
        scroll.addWidget(list);
        auto* after = new QPushButton(QStringLiteral("After"));
        scroll.addWidget(after);
        scroll.addStretch();
        scroll.show();
        scroll.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&scroll, vorimo::test::waitLimitMs()));
        VORIMO_TRY_VERIFY(list->builtCount() > 0);

        const auto readNow = [] {
            QAccessibleInterface* read = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
            return read ? read->text(QAccessible::Name) : QString();
        };
        before->setFocus(Qt::TabFocusReason);
        pressOn(Qt::Key_Tab);
        QCOMPARE(readNow(), QStringLiteral("Saving 0"));
        pressOn(Qt::Key_Down);
        pressOn(Qt::Key_Down);
        QCOMPARE(readNow(), QStringLiteral("Saving 2"));
        pressOn(Qt::Key_Up);
        QCOMPARE(readNow(), QStringLiteral("Saving 1"));
        pressOn(Qt::Key_End);
        QCOMPARE(readNow(), QStringLiteral("Saving 199"));
        QVERIFY(test::focusWhollyInView(scroll));
        pressOn(Qt::Key_PageUp);
        const int paged = list->rowOf(QApplication::focusWidget());
        QVERIFY2(paged < 195 && paged > 180, qPrintable(QString::number(paged)));
        QVERIFY(test::focusWhollyInView(scroll));
        pressOn(Qt::Key_Home);
        QCOMPARE(readNow(), QStringLiteral("Saving 0"));
        pressOn(Qt::Key_PageDown);
        QVERIFY(list->rowOf(QApplication::focusWidget()) > 3);
        const int read = list->rowOf(QApplication::focusWidget());
        QVERIFY(test::focusWhollyInView(scroll));
        // One Tab stop: out past the list, and back to the row read last.
        pressOn(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), after);
        pressOn(Qt::Key_Backtab);
        QCOMPARE(list->rowOf(QApplication::focusWidget()), read);
        pressOn(Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), before);
    }

    // Down (or Page Down) past a read list's last row keeps the focus there and tells a screen
    // reader the list ends, as a focus that stays says nothing; Down within the list tells no end.
    void downPastTheLastRowTellsTheEnd_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Down") << int(Qt::Key_Down);
        QTest::newRow("Page Down") << int(Qt::Key_PageDown);
    }
    void downPastTheLastRowTellsTheEnd() {
        QFETCH(int, key);
        ScrollColumn scroll(QMargins(0, 0, 0, 0), ScrollColumn::kFullWidth);
        scroll.resize(300, 300);
        auto* before = new QPushButton(QStringLiteral("Before"));
        scroll.addWidget(before);
        auto* list = savingsReadByRow(30);
        scroll.addWidget(list);
        scroll.addStretch();
        scroll.show();
        scroll.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&scroll, vorimo::test::waitLimitMs()));
        VORIMO_TRY_VERIFY(list->builtCount() > 0);
        before->setFocus(Qt::TabFocusReason);
        pressOn(Qt::Key_Tab);
        QCOMPARE(list->rowOf(QApplication::focusWidget()), 0);
        test::AccessibleEventLog log;
        pressOn(Qt::Key_Down);
        QCOMPARE(list->rowOf(QApplication::focusWidget()), 1);
        pressOn(Qt::Key_End);
        QWidget* last = QApplication::focusWidget();
        QCOMPARE(list->rowOf(last), 29);
        VORIMO_TRY_VERIFY(!list->isBuildingAhead());
        QVERIFY(!log.everything().contains(RowReader::endOfTheList()));
        pressOn(Qt::Key(key));
        QCOMPARE(QApplication::focusWidget(), last);
        VORIMO_TRY_VERIFY2(
            log.has(QAccessible::ObjectShow, QAccessible::Notification, RowReader::endOfTheList()),
            qPrintable(log.everything().join(u',')));
    }

    // Tab and Shift+Tab pass any number of rows without controls, told by the records or not;
    // a row that loses its controls hands the focus to the nearest row that has one.
    void tabPassesRowsWithoutControls_data() {
        QTest::addColumn<bool>("told");
        QTest::newRow("rows built to see") << false;
        QTest::newRow("rows told by the records") << true;
    }
    void tabPassesRowsWithoutControls() {
        QFETCH(bool, told);
        ScrollColumn scroll(QMargins(0, 0, 0, 0), ScrollColumn::kFullWidth);
        scroll.resize(300, 240);
        auto* before = new QPushButton(QStringLiteral("Before"));
        scroll.addWidget(before);
        QSet<int> withButton{0, 100, 150, 151, 299};
        const auto hasButton = [&withButton](int i) { return withButton.contains(i); };
        auto* list = new LazyColumn(
            300,
            [hasButton](int i) -> QWidget* {
                if (hasButton(i))
                    return keyboardRow(i, 30);
                auto* label = new QLabel(QStringLiteral("Decided %1").arg(i));
                label->setFixedHeight(30);
                return label;
            },
            30, 4);
        if (told)
            list->setRowMayTakeTab(hasButton);
        scroll.addWidget(list);
        auto* after = new QPushButton(QStringLiteral("After"));
        scroll.addWidget(after);
        scroll.addStretch();
        scroll.show();
        scroll.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&scroll, vorimo::test::waitLimitMs()));
        VORIMO_TRY_VERIFY(list->builtCount() > 0 && !list->isBuildingAhead());

        before->setFocus(Qt::TabFocusReason);
        for (int row : {0, 100, 150, 151, 299}) {
            pressOn(Qt::Key_Tab);
            QCOMPARE(keyboardFocusText(), QStringLiteral("Row %1").arg(row));
            QVERIFY(test::focusWhollyInView(scroll));
        }
        pressOn(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), after);
        for (int row : {299, 151, 150, 100, 0}) {
            pressOn(Qt::Key_Backtab);
            QCOMPARE(keyboardFocusText(), QStringLiteral("Row %1").arg(row));
            QVERIFY(test::focusWhollyInView(scroll));
        }

        // Into the list from before it while no row in view has a control: the first one below.
        list->scrollToRow(30);
        VORIMO_TRY_VERIFY(!list->isBuildingAhead());
        QVERIFY(list->firstVisibleRow() > 0 && list->firstVisibleRow() < 40);
        before->setFocus(Qt::TabFocusReason);
        pressOn(Qt::Key_Tab);
        QCOMPARE(keyboardFocusText(), QStringLiteral("Row 100"));
        QVERIFY(test::focusWhollyInView(scroll));

        // Row 150 loses its button while it holds the focus: the row after it takes it, and
        // once that one has none either, the nearest before.
        list->focusRow(150);
        QCOMPARE(keyboardFocusText(), QStringLiteral("Row 150"));
        withButton.remove(150);
        delete list->rowAt(150)->findChild<QPushButton*>();
        list->focusRow(150);
        QCOMPARE(keyboardFocusText(), QStringLiteral("Row 151"));
        QVERIFY(test::focusWhollyInView(scroll));
        withButton.remove(151);
        delete list->rowAt(151)->findChild<QPushButton*>();
        list->focusRow(151);
        QCOMPARE(keyboardFocusText(), QStringLiteral("Row 100"));
        QVERIFY(test::focusWhollyInView(scroll));
    }

    // Page Up and Page Down move the focus with the view, to the first (or last) row wholly in
    // it; Home and End to the list's first and last rows; whatever row takes the focus lies
    // wholly in view. In a list read by row and in a list of controls alike, below a heading.
    void pageKeysMoveTheFocusWithTheView_data() {
        QTest::addColumn<bool>("readByRow");
        QTest::addColumn<int>("controlEvery");
        QTest::newRow("read by row") << true << 0;
        QTest::newRow("a control in every row") << false << 1;
        QTest::newRow("a control in every third row") << false << 3;
    }
    void pageKeysMoveTheFocusWithTheView() {
        QFETCH(bool, readByRow);
        QFETCH(int, controlEvery);
        ScrollColumn scroll(QMargins(0, 0, 0, 0), ScrollColumn::kFullWidth);
        scroll.resize(300, 300);
        auto* heading = new QLabel(QStringLiteral("Heading"));
        heading->setFixedHeight(100);
        scroll.addWidget(heading);
        auto* list = new LazyColumn(
            200,
            [controlEvery](int i) -> QWidget* {
                if (controlEvery > 0 && i % controlEvery == 0)
                    return keyboardRow(i, 38);
                auto* row = new QLabel(QStringLiteral("Row %1").arg(i));
                row->setFixedHeight(38);
                return row;
            },
            38, 2);
        list->setReadByRow(readByRow);
        scroll.addWidget(list);
        scroll.addStretch();
        scroll.show();
        scroll.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&scroll, vorimo::test::waitLimitMs()));
        VORIMO_TRY_VERIFY(list->builtCount() > 0 && !list->isBuildingAhead());

        const auto wholly = [&scroll, list](int i) {
            QWidget* row = list->rowAt(i);
            if (!row || !row->isVisible())
                return false;
            return test::whollyInView(scroll, *row);
        };
        // The first or last row wholly in view that the focus may take.
        const auto whollyInView = [&](bool last) {
            int found = -1;
            for (int i = 0; i < list->count(); ++i) {
                const bool takes = readByRow || i % controlEvery == 0;
                if (takes && wholly(i) && (found < 0 || last))
                    found = i;
            }
            return found;
        };
        const auto focusRow = [list] { return list->rowOf(QApplication::focusWidget()); };
        list->focusRow(0);
        QCOMPARE(focusRow(), 0);
        int was = 0;
        for (int step = 0; step < 3; ++step) {
            pressOn(Qt::Key_PageDown);
            QVERIFY2(focusRow() > was, qPrintable(QStringLiteral("%1 after %2").arg(focusRow()).arg(was)));
            QVERIFY(wholly(focusRow()));
            QCOMPARE(focusRow(), whollyInView(true));
            was = focusRow();
        }
        pressOn(Qt::Key_PageUp);
        QVERIFY(focusRow() < was);
        QVERIFY(wholly(focusRow()));
        QCOMPARE(focusRow(), whollyInView(false));
        const int last = readByRow || controlEvery == 1 ? 199 : 199 / controlEvery * controlEvery;
        pressOn(Qt::Key_End);
        QCOMPARE(focusRow(), last);
        QVERIFY(wholly(last));
        pressOn(Qt::Key_PageDown);
        QCOMPARE(focusRow(), last);
        pressOn(Qt::Key_Home);
        QCOMPARE(focusRow(), 0);
        QVERIFY(wholly(0));
    }

    // Tab from a row of one list to the next list, while the rows built meanwhile above the row
    // tabbed to turn out taller than first thought: the row stays wholly in view, clear of the
    // button floating over the view's foot. In lists read by row and in lists of controls.
    void theRowTabbedToStaysClearOfAFloatingButton_data() {
        QTest::addColumn<bool>("readByRow");
        QTest::newRow("read by row") << true;
        QTest::newRow("rows of controls") << false;
    }
    void theRowTabbedToStaysClearOfAFloatingButton() {
        QFETCH(bool, readByRow);
        FocusInView::install();
        QWidget window;
        window.resize(300, 400);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* scroll = new ScrollColumn(QMargins(0, 0, 0, 0), ScrollColumn::kFullWidth);
        layout->addWidget(scroll);
        // Every seventh row is three times as tall as the first one measured.
        const auto rowOf = [readByRow](int i) -> QWidget* {
            const int height = i % 7 == 6 ? 90 : 30;
            if (!readByRow)
                return keyboardRow(i, height);
            auto* row = new QLabel(QStringLiteral("Row %1").arg(i));
            row->setFixedHeight(height);
            return row;
        };
        QList<LazyColumn*> lists;
        for (int l = 0; l < 3; ++l) {
            auto* list = new LazyColumn(120, rowOf, 30, 2);
            list->setReadByRow(readByRow);
            scroll->addWidget(list);
            lists << list;
        }
        scroll->addStretch();
        auto* floating = new QPushButton(QStringLiteral("Floating"), &window);
        floating->setGeometry(150, 340, 140, 48);
        floating->raise();
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window, vorimo::test::waitLimitMs()));
        VORIMO_TRY_VERIFY(lists[0]->builtCount() > 0 && !lists[0]->isBuildingAhead());

        const auto settledClear = [scroll, floating]() -> QString {
            const auto clear = [scroll, floating] {
                QWidget* focus = QApplication::focusWidget();
                if (!focus || !test::focusWhollyInView(*scroll))
                    return false;
                const QRect box(focus->mapTo(focus->window(), QPoint(0, 0)), focus->size());
                return !box.intersects(floating->geometry());
            };
            vorimo::test::waitUntil([&] {
                for (LazyColumn* list : scroll->widget()->findChildren<LazyColumn*>())
                    if (list->isBuildingAhead())
                        return false;
                return true;
            });
            if (clear())
                return {};
            QWidget* focus = QApplication::focusWidget();
            return focus ? QStringLiteral("%1 at %2")
                               .arg(keyboardFocusText())
                               .arg(focus->mapTo(focus->window(), QPoint(0, 0)).y())
                         : QStringLiteral("no focus");
        };
        for (int l = 0; l < 2; ++l) {
            lists[l]->focusRow(2, {}, Qt::TabFocusReason);
            QCOMPARE(settledClear(), QString());
            // A list of controls is left from its last row.
            if (!readByRow)
                lists[l]->focusRow(119, {}, Qt::TabFocusReason);
            pressOn(Qt::Key_Tab);
            QCOMPARE(lists[l + 1]->rowOf(QApplication::focusWidget()), 0);
            QCOMPARE(settledClear(), QString());
        }
    }

    // A row whose text wraps gets the height it needs at the width it is given, and follows a
    // change of width: rows never overprint each other.
    void aWrappingRowGetsItsFullHeight() {
        ScrollColumn scroll(QMargins(16, 0, 16, 0), ScrollColumn::kFullWidth);
        scroll.resize(420, 600);
        auto* list = new LazyColumn(
            20,
            [](int i) {
                auto* row =
                    new QLabel(i == 3 ? QStringLiteral("David Kamau Njoroge paid on 12 March 2025 in full, "
                                                       "with the penalty of the month before")
                                      : QStringLiteral("Row %1").arg(i));
                row->setWordWrap(true);
                return row;
            },
            20);
        scroll.addWidget(list);
        scroll.addStretch();
        scroll.show();
        QVERIFY(QTest::qWaitForWindowExposed(&scroll, vorimo::test::waitLimitMs()));
        VORIMO_TRY_VERIFY(list->rowAt(5) && !list->isBuildingAhead());
        const auto noOverprint = [list]() -> QString {
            for (int i = 0; i + 1 < list->count(); ++i) {
                QWidget* row = list->rowAt(i);
                QWidget* below = list->rowAt(i + 1);
                if (!row || !below)
                    continue;
                if (row->height() < row->heightForWidth(row->width()))
                    return QStringLiteral("row %1 is cut").arg(i);
                if (below->y() <= row->geometry().bottom())
                    return QStringLiteral("row %1 overlaps").arg(i + 1);
            }
            return {};
        };
        QCOMPARE(noOverprint(), QString());
        const int wide = list->rowAt(3)->height();
        QVERIFY(wide > list->rowAt(2)->height());
        scroll.resize(260, 600);
        VORIMO_TRY_VERIFY(list->rowAt(3)->height() > wide);
        QCOMPARE(noOverprint(), QString());
    }
};

QTEST_MAIN(TestLazyColumnKeyboard)
#include "TestLazyColumnKeyboard.moc"
