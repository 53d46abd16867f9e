#include "support/WaitLimit.h"
#include "support/ui/ViewTestSupport.h"

#include "ui/kit/FocusKey.h"
#include "ui/layout/ContentSlot.h"
#include "ui/layout/LazyColumn.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

using namespace vorimo;

namespace {

enum class SlotPlace { BetweenInLayout, WholeLayout, ScrollArea };

QPushButton* slotButton(const QString& text, const QString& key = {}) {
    auto* button = new QPushButton(text);
    button->setObjectName(text);
    if (!key.isEmpty())
        FocusKey::set(button, key);
    return button;
}

// A body of two keyed controls, built apart as the screens build theirs.
QWidget* slotBody(const QString& tag) {
    auto* body = new QWidget();
    auto* column = new QVBoxLayout(body);
    column->addWidget(slotButton(tag + QStringLiteral(" first"), QStringLiteral("first")));
    column->addWidget(slotButton(tag + QStringLiteral(" second"), QStringLiteral("second")));
    return body;
}

// A window: "Back", "Before", the slot's place, "After". The slot stands between the two
// buttons in a layout, fills a layout of its own whole, or is the widget of a scroll area.
struct SlotWorld {
    QList<QPointer<QWidget>> focusLog;
    QWidget window;
    QPushButton* back = nullptr;
    QPushButton* before = nullptr;
    QPushButton* after = nullptr;
    QWidget* holder = nullptr;
    QScrollArea* area = nullptr;
    ContentSlot slot;
    SlotPlace place;

    explicit SlotWorld(SlotPlace where)
        : place(where) {
        auto* layout = new QVBoxLayout(&window);
        back = slotButton(QStringLiteral("Back"));
        before = slotButton(QStringLiteral("Before"));
        after = slotButton(QStringLiteral("After"));
        layout->addWidget(back);
        layout->addWidget(before);
        if (where == SlotPlace::BetweenInLayout) {
            slot = ContentSlot(layout, 2);
        } else if (where == SlotPlace::WholeLayout) {
            holder = new QWidget();
            layout->addWidget(holder);
            slot = ContentSlot::wholeOf(new QVBoxLayout(holder));
        } else {
            area = new QScrollArea();
            area->setWidgetResizable(true);
            area->setFocusPolicy(Qt::NoFocus);
            layout->addWidget(area, 1);
            slot = ContentSlot(area);
        }
        layout->addWidget(after);
        window.resize(360, 480);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&window, vorimo::test::waitLimitMs()));
        QObject::connect(qApp, &QApplication::focusChanged, &window,
                         [this](QWidget*, QWidget* now) { focusLog << QPointer<QWidget>(now); });
    }

    void put(ContentSlot::Swap& swap, QWidget* body) {
        if (place == SlotPlace::WholeLayout)
            swap.fill([body](QBoxLayout* into) { into->addWidget(body); });
        else
            swap.put(body);
    }
    void replace(const QString& tag) {
        ContentSlot::Swap swap(slot, &window);
        put(swap, slotBody(tag));
    }
    QWidget* named(const QString& name) const { return window.findChild<QWidget*>(name); }
};

// A few turns of the event loop, with the deletions a turn later runs.
void slotSettle(int turns = 3) {
    for (int i = 0; i < turns; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void slotTab(Qt::Key key = Qt::Key_Tab) {
    QTest::keyClick(QApplication::focusWidget(), key);
}

} // namespace

class TestContentSlot final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { test::prepareViews(); }

    // Content built after the page takes the place of the one it replaces in the Tab order, at
    // every kind of place and at the first fill too: Tab from "Before" reaches its first control,
    // Tab from its last reaches "After", Shift+Tab walks back the same way.
    void theNewContentTakesItsPlaceInTheTabOrder_data() {
        QTest::addColumn<SlotPlace>("where");
        QTest::addColumn<int>("rebuilds");
        QTest::newRow("between two buttons, first fill") << SlotPlace::BetweenInLayout << 0;
        QTest::newRow("between two buttons, rebuilt") << SlotPlace::BetweenInLayout << 2;
        QTest::newRow("a whole layout, rebuilt") << SlotPlace::WholeLayout << 2;
        QTest::newRow("a scroll area, rebuilt") << SlotPlace::ScrollArea << 2;
    }
    void theNewContentTakesItsPlaceInTheTabOrder() {
        QFETCH(SlotPlace, where);
        QFETCH(int, rebuilds);
        SlotWorld w(where);
        w.replace(QStringLiteral("v0"));
        for (int i = 1; i <= rebuilds; ++i) {
            // A control the user does not stand on: later content built apart goes to the end.
            auto* late = slotButton(QStringLiteral("Late %1").arg(i));
            late->setParent(&w.window);
            late->show();
            w.replace(QStringLiteral("v%1").arg(i));
        }
        const QString tag = QStringLiteral("v%1").arg(rebuilds);
        slotSettle();
        w.before->setFocus(Qt::TabFocusReason);
        slotTab();
        QCOMPARE(QApplication::focusWidget(), w.named(tag + QStringLiteral(" first")));
        slotTab();
        QCOMPARE(QApplication::focusWidget(), w.named(tag + QStringLiteral(" second")));
        slotTab();
        QCOMPARE(QApplication::focusWidget(), w.after);
        slotTab(Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), w.named(tag + QStringLiteral(" second")));
        slotTab(Qt::Key_Backtab);
        slotTab(Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), w.before);
    }

    // A control taken over by the new content keeps the focus through the swap: it is parked while
    // it moves, so no other control (the window's "Back") is given it on the way. A control not
    // taken over hands the focus to its counterpart by key.
    void theFocusStaysThroughASwap_data() {
        QTest::addColumn<SlotPlace>("where");
        QTest::addColumn<bool>("takenOver");
        QTest::newRow("taken over, in a layout") << SlotPlace::BetweenInLayout << true;
        QTest::newRow("taken over, in a scroll area") << SlotPlace::ScrollArea << true;
        QTest::newRow("taken over, a whole layout") << SlotPlace::WholeLayout << true;
        QTest::newRow("its counterpart, in a layout") << SlotPlace::BetweenInLayout << false;
        QTest::newRow("its counterpart, in a scroll area") << SlotPlace::ScrollArea << false;
    }
    void theFocusStaysThroughASwap() {
        QFETCH(SlotPlace, where);
        QFETCH(bool, takenOver);
        SlotWorld w(where);
        auto* body = new QWidget();
        auto* column = new QVBoxLayout(body);
        QPointer<QPushButton> kept = slotButton(QStringLiteral("Kept"), QStringLiteral("kept"));
        column->addWidget(slotButton(QStringLiteral("Other"), QStringLiteral("other")));
        column->addWidget(kept);
        {
            ContentSlot::Swap swap(w.slot, &w.window);
            w.put(swap, body);
        }
        kept->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), kept.data());
        w.focusLog.clear();
        {
            ContentSlot::Swap swap(w.slot, &w.window);
            auto* next = new QWidget();
            auto* nextColumn = new QVBoxLayout(next);
            nextColumn->addWidget(slotButton(QStringLiteral("Other again"), QStringLiteral("other")));
            if (takenOver) {
                swap.spare(kept);
                nextColumn->addWidget(kept);
            } else {
                nextColumn->addWidget(slotButton(QStringLiteral("Kept again"), QStringLiteral("kept")));
            }
            w.put(swap, next);
        }
        QWidget* expected = takenOver ? static_cast<QWidget*>(kept) : w.named(QStringLiteral("Kept again"));
        QVERIFY(expected);
        QCOMPARE(QApplication::focusWidget(), expected);
        for (const QPointer<QWidget>& got : std::as_const(w.focusLog))
            QVERIFY2(!got || got == expected, got ? qPrintable(got->objectName()) : "");
        slotSettle();
        QCOMPARE(bool(kept), takenOver);
        QCOMPARE(QApplication::focusWidget(), expected);
    }

    // A rebuilt list in a scroll area opens at the row at the top of the view, by its key, when
    // the rows above it changed height: not at the old offset in pixels.
    void aListsPlaceIsKeptByRow() {
        SlotWorld w(SlotPlace::ScrollArea);
        const auto list = [](int height) {
            auto* column = new LazyColumn(
                200,
                [height](int i) {
                    auto* row = slotButton(QStringLiteral("row %1 at %2").arg(i).arg(height));
                    row->setFixedHeight(height);
                    return row;
                },
                height);
            column->setRowKeys([](int i) { return QStringLiteral("row:%1").arg(i); });
            return column;
        };
        {
            ContentSlot::Swap swap(w.slot, &w.window);
            swap.put(list(40));
        }
        slotSettle();
        auto* first = qobject_cast<LazyColumn*>(w.slot.content());
        QVERIFY(first);
        first->scrollToRow(60);
        slotSettle();
        const int top = first->placeInView().index;
        QVERIFY(top > 0);
        {
            ContentSlot::Swap swap(w.slot, &w.window);
            swap.put(list(64));
        }
        auto* second = qobject_cast<LazyColumn*>(w.slot.content());
        QVERIFY(second && second != first);
        QVERIFY(vorimo::test::waitUntil([&] {
            slotSettle(1);
            return second->placeInView().index == top;
        }));
    }
};

QTEST_MAIN(TestContentSlot)
#include "TestContentSlot.moc"
