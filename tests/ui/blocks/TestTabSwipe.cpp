#include "ui/blocks/TabController.h"
#include "ui/blocks/TabSwipe.h"
#include "ui/kit/Button.h"
#include "ui/kit/Chip.h"
#include "ui/layout/ScrollColumn.h"
#include "ui/layout/SideScrollArea.h"

#include "support/WaitLimit.h"
#include "support/ui/ViewTestSupport.h"
#include "support/ui/WheelTurn.h"

#include <QHBoxLayout>
#include <QPointingDevice>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace vorimo;
using namespace vorimo::test;

namespace {

// Three tab pages, each a tall scrolling column with a button and a row of chips that scrolls
// sideways, swiped between as the screens do.
struct Pages {
    Pages() {
        window.resize(420, 700);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        stack = new QStackedWidget(&window);
        layout->addWidget(stack);
        tabs = new TabController(3, &window);
        for (int i = 0; i < 3; ++i) {
            auto* column = new ScrollColumn(QMargins(16, 8, 16, 8));
            auto* chips = new SideScrollArea();
            chips->setFixedHeight(44);
            auto* strip = new QWidget();
            auto* row = new QHBoxLayout(strip);
            for (int c = 0; c < 12; ++c)
                row->addWidget(new Chip(QStringLiteral("Category %1").arg(c)));
            chips->setWidget(strip);
            column->addWidget(chips);
            auto* button = new Button(Button::Kind::Filled, QStringLiteral("Press %1").arg(i));
            column->addWidget(button);
            buttons << button;
            for (int r = 0; r < 30; ++r) {
                auto* filler = new QWidget();
                filler->setFixedHeight(60);
                column->addWidget(filler);
            }
            stack->addWidget(column);
            columns << column;
            rows << chips;
        }
        QObject::connect(tabs, &TabController::currentChanged, stack, &QStackedWidget::setCurrentIndex);
        TabSwipe::attach(stack, tabs);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, vorimo::test::waitLimitMs()));
    }

    QWidget* page() const { return columns[tabs->currentIndex()]->viewport(); }

    // A wheel turn over `target` at its centre, as the system sends it: to the widget under the
    // pointer, passed on to its parents while nobody takes it.
    bool wheel(QWidget* target, QPoint angle, ulong at, Qt::ScrollPhase phase = Qt::NoScrollPhase) {
        WheelTurn turn;
        turn.angle = angle;
        turn.timestamp = at;
        turn.phase = phase;
        return turnWheel(target, turn);
    }
    // The widget under a point of the current page, as a finger would meet it.
    QWidget* under(QPoint inPage) const {
        QWidget* w = page()->childAt(inPage);
        return w ? w : page();
    }
    // A finger drag on the window from `from` by `by` (window coordinates).
    void drag(QPoint from, QPoint by) {
        QTest::touchEvent(&window, device).press(0, from, &window);
        QTest::touchEvent(&window, device).move(0, from + by / 2, &window);
        QTest::touchEvent(&window, device).move(0, from + by, &window);
        QTest::touchEvent(&window, device).release(0, from + by, &window);
        QCoreApplication::processEvents();
    }

    QWidget window;
    QStackedWidget* stack = nullptr;
    TabController* tabs = nullptr;
    QList<ScrollColumn*> columns;
    QList<SideScrollArea*> rows;
    QList<Button*> buttons;
    QPointingDevice* device = QTest::createTouchDevice();
};

} // namespace

class TestTabSwipe final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { prepareViews(); }

    // Two notches sideways change the tab once; the rest of that swipe changes nothing more;
    // after a pause the next swipe moves on. Turning the other way goes back.
    void aTouchPadSwipeChangesTheTabOnce() {
        Pages p;
        QWidget* target = p.under(QPoint(200, 400));
        p.wheel(target, QPoint(-120, 0), 1000);
        QCOMPARE(p.tabs->currentIndex(), 0);
        QVERIFY(p.wheel(target, QPoint(-120, 0), 1016));
        QCOMPARE(p.tabs->currentIndex(), 1);
        for (ulong t = 1032; t < 1400; t += 16)
            p.wheel(p.under(QPoint(200, 400)), QPoint(-120, 0), t);
        QCOMPARE(p.tabs->currentIndex(), 1);
        // A new swipe after a pause.
        p.wheel(p.under(QPoint(200, 400)), QPoint(-130, 0), 3000);
        p.wheel(p.under(QPoint(200, 400)), QPoint(-130, 0), 3016);
        QCOMPARE(p.tabs->currentIndex(), 2);
        // Past the last tab nothing changes.
        p.wheel(p.under(QPoint(200, 400)), QPoint(-240, 0), 5000);
        QCOMPARE(p.tabs->currentIndex(), 2);
        // The other way shows the tab before; a touch pad's phases end a swipe as a pause does.
        p.wheel(p.under(QPoint(200, 400)), QPoint(240, 0), 7000, Qt::ScrollBegin);
        QCOMPARE(p.tabs->currentIndex(), 1);
        p.wheel(p.under(QPoint(200, 400)), QPoint(0, 0), 7016, Qt::ScrollEnd);
        p.wheel(p.under(QPoint(200, 400)), QPoint(240, 0), 7032, Qt::ScrollBegin);
        QCOMPARE(p.tabs->currentIndex(), 0);
    }

    // Scrolling up and down scrolls the page and never changes the tab, even when it is a
    // little diagonal.
    void verticalScrollingNeverChangesTheTab() {
        Pages p;
        QScrollBar* bar = p.columns[0]->verticalScrollBar();
        for (ulong t = 1000; t < 1400; t += 16)
            p.wheel(p.under(QPoint(200, 400)), QPoint(-60, -120), t);
        QCOMPARE(p.tabs->currentIndex(), 0);
        QVERIFY(bar->value() > 0);
        p.drag(QPoint(200, 500), QPoint(-20, -300));
        QCOMPARE(p.tabs->currentIndex(), 0);
    }

    // What the row of chips can scroll sideways is the row's: it moves, the tab stays.
    void aSidewaysRowKeepsItsOwnScrolling() {
        Pages p;
        SideScrollArea* row = p.rows[0];
        QVERIFY(row->canScroll());
        QWidget* chip = row->widget()->childAt(QPoint(30, 20));
        QVERIFY(chip);
        p.wheel(chip, QPoint(-240, 0), 1000);
        QCOMPARE(p.tabs->currentIndex(), 0);
        QVERIFY(row->horizontalScrollBar()->value() > 0);
        const QPoint inRow = row->viewport()->mapTo(&p.window, QPoint(200, 20));
        p.drag(inRow, QPoint(-200, 0));
        QCOMPARE(p.tabs->currentIndex(), 0);
    }

    // A finger swiping across a tab page changes the tab, and the button it began on is not
    // pressed by it; a tap on the button still presses it.
    void aTouchScreenSwipeChangesTheTab() {
        Pages p;
        QSignalSpy pressed(p.buttons[0], &Button::clicked);
        const QPoint onButton = p.buttons[0]->mapTo(&p.window, p.buttons[0]->rect().center());
        p.drag(onButton, QPoint(-180, 10));
        QCOMPARE(p.tabs->currentIndex(), 1);
        QCOMPARE(pressed.count(), 0);
        p.drag(QPoint(100, 500), QPoint(180, -10));
        QCOMPARE(p.tabs->currentIndex(), 0);
        // Too short to be a swipe: a tap.
        p.drag(onButton, QPoint(10, 0));
        QCOMPARE(p.tabs->currentIndex(), 0);
        QCOMPARE(pressed.count(), 1);
    }

    // A mouse drag is not a swipe: a pointer selects and drags, it does not turn pages.
    void aMouseDragIsNoSwipe() {
        Pages p;
        QWidget* target = p.under(QPoint(200, 400));
        const QPoint at = target->mapFrom(p.page(), QPoint(300, 400));
        QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseMove(target, at - QPoint(200, 0));
        QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, at - QPoint(200, 0));
        QCOMPARE(p.tabs->currentIndex(), 0);
    }

    // The row of chips scrolls sideways by the wheel, whichever way it turns, and by a drag; a
    // drag does not choose the chip it began on. At its end the wheel goes on to the page.
    void theChipRowScrollsByWheelAndDrag() {
        Pages p;
        SideScrollArea* row = p.rows[0];
        QScrollBar* sideways = row->horizontalScrollBar();
        QWidget* chip = row->widget()->childAt(QPoint(30, 20));
        QVERIFY(chip);
        QVERIFY(p.wheel(chip, QPoint(0, -120), 1000));
        const int afterWheel = sideways->value();
        QVERIFY(afterWheel > 0);
        QCOMPARE(p.columns[0]->verticalScrollBar()->value(), 0);
        p.wheel(chip, QPoint(0, 120), 1100);
        QCOMPARE(sideways->value(), 0);
        // At the left end an upward turn is not the row's.
        QVERIFY(!p.wheel(chip, QPoint(0, 120), 1200) || sideways->value() == 0);

        auto* first = qobject_cast<Chip*>(row->widget()->childAt(QPoint(30, 20)));
        QVERIFY(first);
        QSignalSpy chosen(first, &Chip::clicked);
        const QPoint from = first->rect().center();
        QTest::mousePress(first, Qt::LeftButton, Qt::NoModifier, from);
        for (int dx = 10; dx <= 150; dx += 10) {
            QMouseEvent move(QEvent::MouseMove, QPointF(from - QPoint(dx, 0)),
                             first->mapToGlobal(QPointF(from - QPoint(dx, 0))), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(first, &move);
        }
        QTest::mouseRelease(first, Qt::LeftButton, Qt::NoModifier, from - QPoint(150, 0));
        QVERIFY(row->isDragging() == false);
        QVERIFY(sideways->value() >= 140);
        QCOMPARE(chosen.count(), 0);
        // A plain click still chooses.
        QWidget* now = row->widget()->childAt(row->widget()->mapFrom(row->viewport(), QPoint(30, 20)));
        auto* chipNow = qobject_cast<Chip*>(now);
        QVERIFY(chipNow);
        QSignalSpy chosenNow(chipNow, &Chip::clicked);
        QTest::mouseClick(chipNow, Qt::LeftButton);
        QCOMPARE(chosenNow.count(), 1);
    }
};

QTEST_MAIN(TestTabSwipe)
#include "TestTabSwipe.moc"
