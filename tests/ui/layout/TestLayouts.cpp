/*
 * Checks how three containers size and place their content: a column centred under a maximum
 * width, a scrolling column whose content is swapped as a whole, and a flow that wraps chips into
 * rows. Every test builds its own widgets on the stack, so the tests share only the setup done
 * once before them. Heights for a given width are asked of the layout directly, while positions
 * are read only after events have run.
 */
#include "support/WaitLimit.h"
#include "support/ui/ViewTestSupport.h"

#include "ui/kit/Chip.h"
#include "ui/kit/TextLabel.h"
#include "ui/layout/CenteredColumn.h"
#include "ui/layout/FlowLayout.h"
#include "ui/layout/ScrollColumn.h"

#include <QScrollArea>
#include <QVBoxLayout>
#include <QtTest>

using namespace vorimo;

class TestLayouts final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { test::prepareViews(); }

    void aCentredColumnKeepsItsMaximumWidth_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("bodyWidth");
        QTest::addColumn<int>("bodyX");
        // The spare width is split evenly on both sides: (1280 - 560) / 2 = 360. At 560 or less
        // nothing is spare, so the body starts at 0 and takes the full width.
        QTest::newRow("wider than the column") << 1280 << 560 << 360;
        QTest::newRow("exactly the column") << 560 << 560 << 0;
        QTest::newRow("narrower") << 420 << 420 << 0;
    }
    void aCentredColumnKeepsItsMaximumWidth() {
        QFETCH(int, width);
        QFETCH(int, bodyWidth);
        QFETCH(int, bodyX);
        CenteredColumn column(560);
        column.addWidget(new TextLabel(QStringLiteral("Contributions"), TextStyle::TitleLarge));
        column.resize(width, 300);
        column.show();
        QCoreApplication::processEvents();
        QCOMPARE(column.body()->width(), bodyWidth);
        QCOMPARE(column.body()->x(), bodyX);
        QCOMPARE(column.body()->height(), 300);
    }

    // Wrapping text inside the column gets its height for the column's width, not the window's.
    void aCentredColumnTakesItsHeightForItsOwnWidth() {
        CenteredColumn column(200);
        // Each of the 40 letters becomes "word ", giving 200 characters with spaces to break at.
        auto* text =
            new TextLabel(QString(40, QLatin1Char('x')).replace(QLatin1Char('x'), QStringLiteral("word ")),
                          TextStyle::BodyMedium);
        text->setWordWrap(true);
        column.addWidget(text);
        QVERIFY(column.hasHeightForWidth());
        // Both widths give the text the same 200 pixels, as 1000 is capped at the maximum. Below
        // the maximum the real width counts, so 100 needs more lines.
        QCOMPARE(column.heightForWidth(1000), column.heightForWidth(200));
        QVERIFY(column.heightForWidth(100) > column.heightForWidth(200));
    }

    void aScrollColumnIsReplacedWhole() {
        ScrollColumn scroll(QMargins(16, 8, 16, 24), 640);
        scroll.resize(1000, 400);
        scroll.addWidget(new QWidget);
        scroll.show();
        // The guarded pointer turns null when the old page is destroyed, which lets the test tell
        // "still alive" from "gone" without touching freed memory.
        const QPointer<QWidget> before = scroll.widget();
        QVERIFY(!scroll.viewport()->autoFillBackground());
        QVERIFY(!before->autoFillBackground());
        // The old column may hold the control that asked for the new one: it goes later.
        QWidget* page = scroll.replaceColumn([](QVBoxLayout* column) {
            column->setSpacing(12);
            column->addWidget(new TextLabel(QStringLiteral("Fresh"), TextStyle::BodyMedium));
        });
        QCOMPARE(scroll.widget(), page);
        QVERIFY(before);
        // The layout sits on an inner widget whose parent is the page; that inner widget is the
        // one held to 640 below.
        QCOMPARE(scroll.column()->parentWidget()->parentWidget(), page);
        QCOMPARE(scroll.column()->contentsMargins(), QMargins(16, 8, 16, 24));
        QCOMPARE(scroll.column()->spacing(), 12);
        QVERIFY(!page->autoFillBackground());
        // Deferred deletes are delivered by hand here, so the old page goes at a known point,
        // after the check that it outlived the swap.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!before);
        VORIMO_TRY_COMPARE(scroll.column()->parentWidget()->width(), 640);
    }

    void chipsWrapIntoRows() {
        QWidget box;
        auto* flow = new FlowLayout(&box, 8, 8);
        QList<Chip*> chips;
        for (const char* label : {"All", "Paid", "Pending", "Overdue", "Rolled over"}) {
            auto* chip = new Chip(QString::fromLatin1(label));
            flow->addWidget(chip);
            chips << chip;
        }
        const int chipHeight = chips.first()->sizeHint().height();
        int oneRow = 0;
        for (Chip* chip : chips)
            oneRow += chip->sizeHint().width();
        // Five chips in one row have four gaps of 8 between them.
        oneRow += 8 * 4;
        QCOMPARE(flow->heightForWidth(oneRow), chipHeight);
        // One pixel short pushes the last chip down: two rows of chips and one gap of 8.
        QCOMPARE(flow->heightForWidth(oneRow - 1), 2 * chipHeight + 8);

        // Exactly the first two chips and their gap fit, so the third has to open the second row.
        box.resize(chips[0]->sizeHint().width() + 8 + chips[1]->sizeHint().width(), 200);
        box.show();
        QCoreApplication::processEvents();
        // Two to a row here, left-aligned, each at its own width.
        QCOMPARE(chips[0]->pos(), QPoint(0, 0));
        QCOMPARE(chips[1]->pos(), QPoint(chips[0]->width() + 8, 0));
        QCOMPARE(chips[2]->pos(), QPoint(0, chipHeight + 8));
        for (Chip* chip : chips)
            QCOMPARE(chip->size(), chip->sizeHint());
    }
};

QTEST_MAIN(TestLayouts)
#include "TestLayouts.moc"
