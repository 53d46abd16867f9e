#include "support/WaitLimit.h"
#include "support/ui/FocusChecks.h"
#include "support/ui/ViewTestSupport.h"
#include "support/ui/WhollyInView.h"

#include "ui/layout/FocusInView.h"
#include "ui/layout/ScrollColumn.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

using namespace vorimo;

namespace {

// A page: a scrolling column of 60 buttons, a bar raised over its top and a floating button
// raised over its bottom right corner, as a screen's top bar and its floating action button; the
// column ends with room for the button, as the lists under one do.
struct InViewWorld {
    QWidget page;
    ScrollColumn* column = nullptr;
    QWidget* bar = nullptr;
    QPushButton* fab = nullptr;
    QList<QPushButton*> rows;

    explicit InViewWorld(int width) {
        auto* layout = new QVBoxLayout(&page);
        layout->setContentsMargins(0, 0, 0, 0);
        column = new ScrollColumn(QMargins(16, 0, 16, 96), ScrollColumn::kFullWidth);
        for (int i = 0; i < 60; ++i) {
            auto* row = new QPushButton(QStringLiteral("Row %1").arg(i));
            row->setFixedHeight(40);
            rows << row;
            column->addWidget(row);
        }
        layout->addWidget(column);
        bar = new QWidget(&page);
        bar->setAutoFillBackground(true);
        fab = new QPushButton(QStringLiteral("Record savings"), &page);
        page.resize(width, 600);
        bar->setGeometry(0, 0, width, 56);
        fab->setGeometry(width - 200, 600 - 72, 184, 56);
        bar->raise();
        fab->raise();
        page.show();
        page.activateWindow();
    }

    QRect global(const QWidget* w) const { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }
};

} // namespace

class TestFocusInView final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        test::prepareViews();
        FocusInView::install();
    }

    // A control taking focus by key or by the program, below the view, above it, under the
    // floating button or under the raised bar, is scrolled wholly into the free part of the view;
    // at a narrow and a wide window.
    void whatTakesTheFocusIsScrolledIntoView_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("scrollFirst");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("reason");
        for (const int width : {420, 1280}) {
            const QByteArray w = QByteArray::number(width);
            QTest::addRow("%s: far below", w.constData()) << width << 0 << 40 << int(Qt::TabFocusReason);
            QTest::addRow("%s: far above", w.constData())
                << width << 2000 << 3 << int(Qt::BacktabFocusReason);
            QTest::addRow("%s: under the floating button", w.constData())
                << width << 0 << 12 << int(Qt::OtherFocusReason);
            QTest::addRow("%s: under the bar", w.constData())
                << width << 400 << 10 << int(Qt::OtherFocusReason);
            QTest::addRow("%s: the last row", w.constData())
                << width << 0 << 59 << int(Qt::BacktabFocusReason);
        }
    }
    void whatTakesTheFocusIsScrolledIntoView() {
        QFETCH(int, width);
        QFETCH(int, scrollFirst);
        QFETCH(int, row);
        QFETCH(int, reason);
        InViewWorld world(width);
        QVERIFY(QTest::qWaitForWindowActive(&world.page, vorimo::test::waitLimitMs()));
        QCoreApplication::processEvents();
        world.column->verticalScrollBar()->setValue(scrollFirst);
        QPushButton* target = world.rows[row];
        target->setFocus(static_cast<Qt::FocusReason>(reason));
        QCoreApplication::processEvents();
        QVERIFY(test::whollyInView(*world.column, *target));
        QVERIFY(!world.global(target).intersects(world.global(world.fab)));
        QVERIFY(!world.global(target).intersects(world.global(world.bar)));
        QVERIFY2(test::focusFault(false).isEmpty(), qPrintable(test::focusFault(false)));
    }

    // A control already wholly in the free view does not move it; a click moves nothing.
    void aControlInViewOrClickedDoesNotScroll() {
        InViewWorld world(420);
        QVERIFY(QTest::qWaitForWindowActive(&world.page, vorimo::test::waitLimitMs()));
        QCoreApplication::processEvents();
        world.column->verticalScrollBar()->setValue(200);
        world.rows[8]->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        QCOMPARE(world.column->verticalScrollBar()->value(), 200);
        // Partly under the bar: clicked on its free part.
        QPushButton* underBar = world.rows[6];
        QTest::mouseClick(underBar, Qt::LeftButton, {}, QPoint(4, 35));
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), underBar);
        QCOMPARE(world.column->verticalScrollBar()->value(), 200);
    }
};

QTEST_MAIN(TestFocusInView)
#include "TestFocusInView.moc"
