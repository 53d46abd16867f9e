/*
 * Drives a column that builds its rows on demand inside a scrolling view, checking keyboard focus,
 * the order in which rows are built, and their release. Each test passes a factory that makes row
 * i, then scrolls or sends keys and asks rowAt which rows exist, null standing for one not built.
 * Row texts carry their index, so a row built late or again can be matched to its place. Several
 * checks run straight after a scroll with no event loop turn between, because what is built at
 * once and what waits is the point.
 */
#include "support/WaitLimit.h"
#include "support/ui/ViewTestSupport.h"
#include "support/ui/WhollyInView.h"

#include "ui/layout/LazyColumn.h"
#include "ui/layout/ScrollColumn.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

using namespace vorimo;

class TestLazyColumn final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { test::prepareViews(); }

    // The height is known before the rows are; Tab walks into rows not yet built and scrolls
    // them into view, Shift+Tab back; past the ends it leaves the column.
    void tabMovesThroughRowsNotYetBuilt() {
        ScrollColumn scroll(QMargins(0, 0, 0, 0), ScrollColumn::kFullWidth);
        scroll.resize(300, 200);
        auto* before = new QPushButton(QStringLiteral("Before"));
        scroll.addWidget(before);
        auto* column = new LazyColumn(
            100,
            [](int i) {
                auto* button = new QPushButton(QStringLiteral("Row %1").arg(i));
                button->setFixedHeight(40);
                return button;
            },
            30, 4);
        scroll.addWidget(column);
        auto* after = new QPushButton(QStringLiteral("After"));
        scroll.addWidget(after);
        scroll.addStretch();
        scroll.show();
        scroll.activateWindow();
        // Focus is only reported for an active window, so the key presses below need this wait.
        QVERIFY(QTest::qWaitForWindowActive(&scroll, vorimo::test::waitLimitMs()));
        VORIMO_TRY_VERIFY(column->builtCount() > 0);
        QVERIFY(column->builtCount() < 20);
        // The rows turn out 40 high, not the 30 passed as the estimate, and the total follows: 100
        // * 40 + 99 * 4 = 4396, where the estimate would give 3396.
        VORIMO_TRY_COMPARE(column->height(), 100 * 40 + 99 * 4);

        column->rowAt(0)->setFocus();
        QVERIFY(column->rowAt(0)->hasFocus());
        for (int i = 1; i < 40; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), column->rowAt(i));
            QVERIFY2(test::whollyInView(scroll, *column->rowAt(i)), qPrintable(QString::number(i)));
        }
        // Focus rests on row 39 after the loop above, so the first step back lands on 38.
        for (int i = 38; i >= 30; --i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            QCOMPARE(QApplication::focusWidget(), column->rowAt(i));
            QVERIFY(test::whollyInView(scroll, *column->rowAt(i)));
        }

        // The jump must build row 99 before it returns, as the next line uses the row without
        // waiting.
        column->scrollToRow(99);
        QVERIFY(test::whollyInView(scroll, *column->rowAt(99)));
        column->rowAt(99)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), after);

        // Row 0 may be far out of view by now, so it is brought back before it is given focus.
        column->scrollToRow(0);
        column->rowAt(0)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), before);
    }

    // A jump builds the rows it brings into view in its own turn and leaves the margin to idle
    // turns after it; built that way the rows are still each its own, in order, one under the other.
    void theMarginIsBuiltInIdleTurnsAfterTheView() {
        QScrollArea area;
        area.setWidgetResizable(true);
        area.resize(300, 200);
        constexpr int kRowHeight = 20;
        auto* column = new LazyColumn(
            400,
            [](int i) {
                auto* row = new QLabel(QStringLiteral("Row %1").arg(i));
                row->setFixedHeight(kRowHeight);
                return row;
            },
            kRowHeight);
        area.setWidget(column);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area, vorimo::test::waitLimitMs()));
        QScrollBar* bar = area.verticalScrollBar();
        // The first fill has to finish, margin included; otherwise the later check for building
        // ahead could pass on work left from the start.
        VORIMO_TRY_VERIFY(bar->maximum() > 0 && !column->isBuildingAhead());

        // Five pages take the view well past the rows built so far, so the rows checked next come
        // from this jump.
        bar->setValue(bar->value() + 5 * bar->pageStep());
        const int viewHeight = area.viewport()->height();
        const int first = bar->value() / kRowHeight;
        // The last pixel in view decides the last row: at value 1000 with a view 200 high, first
        // is 50 and last is 1199 / 20 = 59.
        const int last = (bar->value() + viewHeight - 1) / kRowHeight;
        for (int i = first; i <= last; ++i) {
            QVERIFY2(column->rowAt(i) && column->rowAt(i)->isVisible(), qPrintable(QString::number(i)));
            QCOMPARE(column->rowAt(i)->y(), i * kRowHeight);
        }
        // No events have run since the jump, so the margin is still pending. Looking two rows out
        // leaves room for one extra row at either edge.
        QVERIFY(column->isBuildingAhead());
        QVERIFY(!column->rowAt(last + 2));
        QVERIFY(!column->rowAt(first - 2));

        VORIMO_TRY_VERIFY(!column->isBuildingAhead());
        // The margin reaches one view height above and below, so a view 200 high adds 10 rows on
        // each side.
        const int marginRows = viewHeight / kRowHeight;
        for (int i = first - marginRows; i <= last + marginRows; ++i) {
            QWidget* row = column->rowAt(i);
            QVERIFY2(row && row->isVisible(), qPrintable(QString::number(i)));
            QCOMPARE(qobject_cast<QLabel*>(row)->text(), QStringLiteral("Row %1").arg(i));
            QCOMPARE(row->geometry(), QRect(0, i * kRowHeight, column->width(), kRowHeight));
        }
    }

    // Rows far from the view are let go beyond the kept number; built again they are the same.
    void farRowsAreLetGoAndBuiltAgain() {
        QScrollArea area;
        area.setWidgetResizable(true);
        area.resize(300, 200);
        int builds = 0;
        auto* column = new LazyColumn(
            3 * LazyColumn::kKeptRows,
            [&builds](int i) {
                // Counts factory calls, so a row built a second time shows in the total.
                ++builds;
                // Labels: a row holding the focus is never let go.
                auto* row = new QLabel(QStringLiteral("Row %1").arg(i));
                row->setFixedHeight(20);
                return row;
            },
            20);
        area.setWidget(column);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area, vorimo::test::waitLimitMs()));
        QScrollBar* bar = area.verticalScrollBar();
        VORIMO_TRY_VERIFY(bar->maximum() > 0);
        // Paging down passes every row through the view, and the limit is checked at each stop,
        // not just at the end. The 60 leaves space for rows in and around the view on top of the
        // kept number.
        while (bar->value() < bar->maximum()) {
            bar->setValue(bar->value() + bar->pageStep());
            QVERIFY(column->builtCount() <= LazyColumn::kKeptRows + 60);
        }
        QVERIFY(!column->rowAt(0));
        bar->setValue(0);
        // Row 0 is back as soon as the scroll returns, with no wait.
        QVERIFY(column->rowAt(0));
        QCOMPARE(qobject_cast<QLabel*>(column->rowAt(0))->text(), QStringLiteral("Row 0"));
        // More calls than there are rows means at least one row was built twice.
        QVERIFY(builds > 3 * LazyColumn::kKeptRows);
    }
};

QTEST_MAIN(TestLazyColumn)
#include "TestLazyColumn.moc"
