/*
 * Drives the screen blocks through Qt Test: staggered entrances, the figure grid, pill tabs,
 * tappable chips and tiles, and the gradient header. Each test builds real widgets, sizes and
 * shows them, then reads back geometry, selection, colours, pixels or accessible events. Pill tabs
 * are checked together with a TabController: input on a tab must reach the controller, and an
 * index set on the controller must reach the tabs. The active theme is application-wide state, so
 * cleanup() puts the light one back after every test. Entrances run on a stepped clock, so their
 * times are checked without waiting.
 */
#include "ui/blocks/Entrance.h"
#include "ui/blocks/FigureGrid.h"
#include "ui/blocks/FigureGridLayout.h"
#include "ui/blocks/FigureTile.h"
#include "ui/blocks/GradientHeader.h"
#include "ui/blocks/HeroChip.h"
#include "ui/blocks/HeroFigure.h"
#include "ui/blocks/PillTab.h"
#include "ui/blocks/PillTabs.h"
#include "ui/blocks/QuickAction.h"
#include "ui/blocks/TabController.h"
#include "ui/kit/AnnouncementQueue.h"
#include "ui/kit/Button.h"
#include "ui/kit/ElidedLabel.h"
#include "ui/kit/FitLabel.h"
#include "ui/kit/ReaderNotice.h"
#include "ui/theme/AppColors.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/MotionEffect.h"
#include "ui/views/AppCard.h"
#include "ui/views/IconBadge.h"
#include "ui/views/OrnamentPainter.h"

#include "support/WaitLimit.h"
#include "support/ui/AccessibleEventLog.h"
#include "support/ui/AnimationStepper.h"
#include "support/ui/ScreenshotLooks.h"
#include "support/ui/ViewTestSupport.h"
#include "support/ui/WhollyInView.h"

#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace vorimo;

namespace {

// Makes tiles with no parent, named "Savings 0" upwards in list order. They belong to nobody yet,
// so the caller has to pass them on at once, as gridColumns does by building a FigureGrid from
// them.
QList<QWidget*> tiles(int count) {
    QList<QWidget*> out;
    for (int i = 0; i < count; ++i)
        out << new FigureTile(QStringLiteral("Savings %1").arg(i), QStringLiteral("KES 12,500"),
                              Icon::named("savings"));
    return out;
}

// A page with the header family, a figure grid and pill tabs, for the screenshots.
QWidget* buildPage(int width) {
    // The page has no parent, so whoever calls this owns it; screenshots() keeps it in a
    // unique_ptr. The widgets added to its layouts become its children and go with it.
    auto* page = new QWidget;
    page->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(12);

    auto* headerBody = new QWidget;
    auto* headerColumn = new QVBoxLayout(headerBody);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->setSpacing(14);
    headerColumn->addWidget(new HeroFigure(QStringLiteral("Cash at hand"), QStringLiteral("KES 1,284,500.50"),
                                           QStringLiteral("+ KES 42,000 this month")));
    auto* chips = new QHBoxLayout();
    chips->setSpacing(10);
    // The empty lambda is still an action: a chip built without one is not interactive and takes
    // no focus, as tappableBlocks checks, so the page shows the tappable form.
    chips->addWidget(new HeroChip(Icon::named("savings"), QStringLiteral("Savings"),
                                  QStringLiteral("KES 980,000"), [] {}));
    chips->addWidget(new HeroChip(Icon::named("account_balance"), QStringLiteral("Loans out"),
                                  QStringLiteral("KES 304,500"), [] {}));
    headerColumn->addLayout(chips);
    column->addWidget(new GradientHeader(headerBody));

    auto* actions = new QHBoxLayout();
    actions->setContentsMargins(16, 0, 16, 0);
    actions->addWidget(new QuickAction(Icon::named("savings"), QStringLiteral("Record savings"),
                                       QColor::fromRgba(AppColors::green), [] {}));
    actions->addWidget(new QuickAction(Icon::named("payments"), QStringLiteral("Repayment"),
                                       QColor::fromRgba(AppColors::blue), [] {}));
    actions->addWidget(new QuickAction(Icon::named("gavel"), QStringLiteral("Fine a member"),
                                       QColor::fromRgba(AppColors::red), [] {}));
    actions->addWidget(new QuickAction(Icon::named("event"), QStringLiteral("Schedule a meeting"),
                                       QColor::fromRgba(AppColors::indigo), [] {}));
    column->addLayout(actions);

    // Two bars share this page, so each is handed a controller of its own; a bar built without one
    // would drive a controller found on the page. Three labels give the bar that shares its width,
    // the five below the one that can scroll.
    column->addWidget(
        new PillTabs({QStringLiteral("Savings"), QStringLiteral("Loans"), QStringLiteral("Turns")},
                     new TabController(3, page, 1)));
    column->addWidget(
        new PillTabs({QStringLiteral("Savings"), QStringLiteral("Loans"), QStringLiteral("Applications"),
                      QStringLiteral("Merry-go-round"), QStringLiteral("Fines")},
                     new TabController(5, page, 0)));

    // The five tiles cover the variants: with and without a note, a colour or an action, and one
    // very long amount. Five also leaves a short last row at either column count, since 5 % 4 and
    // 5 % 2 are both 1.
    QList<QWidget*> figures;
    figures << new FigureTile(QStringLiteral("Members"), QStringLiteral("24"), Icon::named("groups"),
                              std::nullopt, QStringLiteral("3 joined this year"), [] {});
    figures << new FigureTile(QStringLiteral("Overdue loans"), QStringLiteral("KES 86,200"),
                              Icon::named("warning"), QColor::fromRgba(AppColors::red),
                              QStringLiteral("4 loans"));
    figures << new FigureTile(QStringLiteral("Welfare fund"), QStringLiteral("KES 1,250,000,000.75"),
                              Icon::named("favorite"), QColor::fromRgba(AppColors::green));
    figures << new FigureTile(QStringLiteral("Fines owed"), QStringLiteral("KES 3,400"), Icon::named("gavel"),
                              QColor::fromRgba(AppColors::orange), QStringLiteral("6 members"));
    figures << new FigureTile(QStringLiteral("Next payout"), QStringLiteral("12 Mar"), Icon::named("event"),
                              QColor::fromRgba(AppColors::indigo));
    auto* grid = new FigureGrid(figures);
    auto* gridBox = new QVBoxLayout();
    gridBox->setContentsMargins(16, 0, 16, 0);
    gridBox->addWidget(grid);
    column->addLayout(gridBox);
    column->addStretch(1);
    // The width has no part in building the page; screenshots() gives the size to saveScreenshot()
    // instead.
    Q_UNUSED(width);
    return page;
}

} // namespace

// Qt Test finds the tests by slot name: a slot ending in _data fills the table for the slot of the
// same name, which then runs once for each row. Renaming one of a pair means renaming the other,
// and every QFETCH name and type must match its column.
class TestScreenBlocks final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { test::prepareViews(); }
    // Runs after each test and each data row, also after a failed one. A failing QCOMPARE returns
    // from the test on the spot, so a theme restored only at the end of a test could stay dark for
    // the next.
    void cleanup() {
        Motion::setEnabled(false);
        AppTheme::apply(*qApp, AppTheme::light());
    }

    // Hidden for 40 ms a place up to place 8, then a 320 ms fade and slide; a negative place
    // starts at once.
    void entranceDelays_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("delay");
        QTest::newRow("-1") << -1 << 0;
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("3") << 3 << 120;
        QTest::newRow("8") << 8 << 320;
        // At 40 ms a place, place 20 would wait 800 ms; the cap at place 8 holds it to 8 * 40 =
        // 320.
        QTest::newRow("20") << 20 << 320;
    }
    void entranceDelays() {
        QFETCH(int, index);
        QFETCH(int, delay);
        test::AnimationStepper clock;
        QWidget host;
        auto* item = entrance(new QWidget(&host), index);
        item->setGeometry(0, 0, 100, 50);
        // entrance() only marks the item; the effect is there once the item has been shown. That
        // is why it is fetched after host.show().
        QVERIFY(!item->graphicsEffect());
        host.show();
        const MotionEffect* effect = MotionEffect::on(item);
        // Read before any time has passed: the item must be hidden from its very first frame, or
        // it would flash at full strength before fading in.
        QCOMPARE(effect->opacity(), 0.0);
        QCOMPARE(effect->offsetY(), 0.08);
        // Stops one 16 ms frame short of the delay, then takes that frame. Place 3 is still hidden
        // at 104 ms and starts at 120. Rows without a delay skip this, as delay - 16 would be
        // negative.
        if (delay > 0) {
            clock.step(delay - 16);
            QCOMPARE(effect->opacity(), 0.0);
            QCOMPARE(effect->offsetY(), 0.08);
            clock.step(16);
        }
        // Half of the 320 ms run. Only ranges are checked, so the test does not depend on the
        // exact easing curve beyond the opacity being past 0.3.
        clock.step(160);
        QVERIFY(effect->opacity() > 0.3 && effect->opacity() < 1);
        QVERIFY(effect->offsetY() > 0 && effect->offsetY() < 0.08);
        // Brings the run to 360 ms, 40 past its end, so the final values must be exact.
        clock.step(200);
        QCOMPARE(effect->opacity(), 1.0);
        QCOMPARE(effect->offsetY(), 0.0);

        // Shown again: it does not play again.
        host.hide();
        host.show();
        // One frame is enough to tell: a second run would begin again from opacity 0.
        clock.step(16);
        QCOMPARE(effect->opacity(), 1.0);
    }

    // The mark is set on the host, while the item sits two levels down, so it has to be found
    // through the ancestors. A settled item gets no effect at all, rather than one that has
    // already finished.
    void settledEntrancesDoNotPlay() {
        test::AnimationStepper clock;
        QWidget host;
        settleEntrances(&host);
        auto* inner = new QWidget(&host);
        auto* item = entrance(new QWidget(inner), 2);
        QVERIFY(entrancesSettled(item));
        host.show();
        clock.step(16);
        QVERIFY(!item->graphicsEffect());
    }

    // A part built late below a settled page (a tab's page first selected) enters afresh; a part
    // settled below it again does not, however deep.
    void aPartEntersAfreshBelowASettledPage_data() {
        QTest::addColumn<bool>("settledAgain");
        QTest::newRow("afresh") << false;
        QTest::newRow("settled again below") << true;
    }
    // The nearest mark above the item decides. From the item upwards the chain is inner (settled
    // in one row only), part (afresh), host (settled). So without the mark on inner the item
    // enters, although the host itself still counts as settled.
    void aPartEntersAfreshBelowASettledPage() {
        QFETCH(bool, settledAgain);
        test::AnimationStepper clock;
        QWidget host;
        settleEntrances(&host);
        auto* part = new QWidget(&host);
        enterAfresh(part);
        auto* inner = new QWidget(part);
        if (settledAgain)
            settleEntrances(inner);
        auto* item = entrance(new QWidget(inner), 2);
        QCOMPARE(entrancesSettled(item), settledAgain);
        QVERIFY(entrancesSettled(&host));
        host.show();
        clock.step(16);
        if (settledAgain) {
            QVERIFY(!item->graphicsEffect());
        } else {
            // Place 2 waits 80 ms, so after a single 16 ms step the item must still be short of
            // full opacity.
            QVERIFY(MotionEffect::on(item));
            QVERIFY(MotionEffect::on(item)->opacity() < 1.0);
        }
    }

    // Four columns from 720: (720 - 36) / 4 = 171; at 719 two of 353.5, rounded to whole pixels
    // that still fill the row; a short last row keeps the width, from the left.
    void gridColumns_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("columns");
        QTest::addColumn<qreal>("cell");
        QTest::newRow("720, one row") << 720 << 4 << 4 << 171.0;
        QTest::newRow("720, short last row") << 720 << 5 << 4 << 171.0;
        QTest::newRow("719") << 719 << 4 << 2 << 353.5;
        QTest::newRow("719, short last row") << 719 << 3 << 2 << 353.5;
        // (1000 - 36) / 4 = 241: above 720 the count stays at four and the cells grow instead.
        // Eight tiles make two full rows, with no short one.
        QTest::newRow("1000") << 1000 << 8 << 4 << 241.0;
    }
    // Checks the static column arithmetic first, then a real grid against it. The grid is resized
    // to the height it asks for at this width, so the row positions below are those of a grid with
    // neither spare nor missing height.
    void gridColumns() {
        QFETCH(int, width);
        QFETCH(int, count);
        QFETCH(int, columns);
        QFETCH(qreal, cell);
        QCOMPARE(FigureGridLayout::columnsFor(width), columns);
        QCOMPARE(FigureGridLayout::cellWidth(width), cell);
        FigureGrid grid(tiles(count));
        const int height = grid.heightForWidth(width);
        grid.resize(width, height);
        grid.show();
        const QList<QWidget*> shown = grid.tiles();
        QCOMPARE(shown.size(), count);
        const int rowHeight = shown[0]->height();
        QVERIFY(rowHeight > 0);
        // Division rounded up: 5 tiles in 4 columns give (5 + 3) / 4 = 2 rows. Gaps lie only
        // between rows, hence one fewer than the rows, and none is added below the last.
        const int rows = (count + columns - 1) / columns;
        QCOMPARE(height, rows * rowHeight + (rows - 1) * FigureGridLayout::kGap);
        // Tiles fill row by row in list order, so i % columns is the column and i / columns the
        // row. With 4 columns, tile 4 opens the second row at the left.
        for (int i = 0; i < count; ++i) {
            const QRect box = shown[i]->geometry();
            const int column = i % columns;
            QCOMPARE(box.y(), (i / columns) * (rowHeight + FigureGridLayout::kGap));
            // A cell of 353.5 can only be 353 or 354 pixels wide, so width and position may each
            // be off by half a pixel. The second column at 719 ideally starts at 365.5.
            QVERIFY(std::abs(box.width() - cell) <= 0.5);
            QVERIFY(std::abs(box.x() - column * (cell + FigureGridLayout::kGap)) <= 0.5);
            // The last cell of a full row ends on the right edge exactly.
            if (column == columns - 1)
                QCOMPARE(box.right() + 1, width);
            // QRect::right() is the last pixel inside the box, hence the extra - 1. The gap is
            // compared exactly, so rounding may change the widths of the cells but never the space
            // between them.
            if (column > 0)
                QCOMPARE(box.x() - shown[i - 1]->geometry().right() - 1, FigureGridLayout::kGap);
        }
        // A short last row starts at the left, its cells as wide as the first row's.
        const QRect last = shown.last()->geometry();
        // Compares the last tile with the first tile of the row above for x, and with the first
        // row's tile in the same column for width. The x check needs a last row of exactly one
        // tile, as in both short rows of the table: 5 % 4 = 1 and 3 % 2 = 1. A row with two tiles
        // over would need another index.
        if (count % columns != 0) {
            QCOMPARE(last.x(), shown[(count / columns) * columns - columns]->geometry().x());
            QCOMPARE(last.width(), shown[(count % columns) - 1]->geometry().width());
        }
    }

    // One bar taken through mouse, arrow keys, modified arrows, an outside change and a theme
    // switch in turn. Each step starts from the index the step before left, so the order matters.
    void pillTabsShareTheWidthUpToThree() {
        QWidget page;
        auto* controller = new TabController(3, &page);
        auto* layout = new QVBoxLayout(&page);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* tabs =
            new PillTabs({QStringLiteral("Savings"), QStringLiteral("Loans"), QStringLiteral("Turns")});
        layout->addWidget(tabs);
        layout->addStretch(1);
        page.resize(600, 200);
        page.show();
        QCoreApplication::processEvents();
        // Without a controller of its own it drives the page's.
        QCOMPARE(tabs->controller(), controller);
        QVERIFY(!tabs->isScrollable());
        QCOMPARE(tabs->height(), PillTabs::kHeight);
        QCOMPARE(tabs->sizeHint().height(), 52);
        const QList<PillTab*> all = tabs->tabs();
        QCOMPARE(all.size(), 3);
        int total = 0;
        for (PillTab* tab : all) {
            // The three share 600 - 38 = 562 pixels, which does not divide by 3, so widths of 187
            // and 188 stand side by side and a difference of one pixel is allowed.
            QVERIFY(std::abs(tab->width() - all[0]->width()) <= 1);
            QCOMPARE(tab->height(), 34);
            QCOMPARE(tab->accessibleName(), tab->label());
            total += tab->width();
        }
        // The track is 16 in from each side and the tabs 3 inside it.
        QCOMPARE(total, 600 - 2 * 19);
        // 19 is 16 outside the track plus 3 within it. Starting 7 down and 34 high, the tab leaves
        // 11 of the bar's 52 below it, so the tabs sit above the middle.
        QCOMPARE(all[0]->mapTo(tabs, QPoint(0, 0)), QPoint(19, 7));
        QVERIFY(all[0]->isSelected());
        QCOMPARE(tabs->indicatorRect(), QRect(all[0]->mapTo(tabs, QPoint(0, 0)), all[0]->size()));

        QTest::mouseClick(all[2], Qt::LeftButton);
        QCOMPARE(controller->currentIndex(), 2);
        QVERIFY(all[2]->isSelected() && !all[0]->isSelected());
        // Arrow keys select the tab beside; the ends stay.
        all[2]->setFocus();
        // On the last tab Right does nothing; in particular it does not wrap round to index 0.
        QTest::keyClick(all[2], Qt::Key_Right);
        QCOMPARE(controller->currentIndex(), 2);
        // Alt+Left is back, never the tab beside; Alt+Right alike.
        QTest::keyClick(all[2], Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(controller->currentIndex(), 2);
        QTest::keyClick(all[2], Qt::Key_Left);
        QCOMPARE(controller->currentIndex(), 1);
        // Focus moves along with the selection, so a held arrow key keeps walking from the new
        // tab. The next keys are therefore sent to all[1].
        QVERIFY(all[1]->hasFocus());
        QTest::keyClick(all[1], Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(controller->currentIndex(), 1);
        QTest::keyClick(all[1], Qt::Key_Left);
        QCOMPARE(controller->currentIndex(), 0);
        // Changed from elsewhere, the bar follows.
        controller->setCurrentIndex(1);
        QVERIFY(all[1]->isSelected());
        QTest::keyClick(all[2], Qt::Key_Space);
        QCOMPARE(controller->currentIndex(), 2);

        // The selected label reads on the indicator in both themes; the others are muted.
        QCOMPARE(all[2]->labelColor().rgba(), QRgb(0xFFFFFFFF));
        // The same bar is asked again after the switch, so label colours must follow the active
        // theme and not the one the bar was built under.
        AppTheme::apply(*qApp, AppTheme::dark());
        QCOMPARE(all[2]->labelColor().rgba(), AppTheme::active().scheme.onPrimary);
        QCOMPARE(all[0]->labelColor().rgba(), AppTheme::active().scheme.onSurfaceVariant);
    }

    // Return or Enter on a tab not yet selected selects it, as Space does, and a screen reader is
    // told (it speaks a focused tab's new selection only after Space); Space, and Return on the
    // tab already selected, tell nothing of their own.
    void enterSelectsAPillTabAndIsHeard_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("told");
        QTest::newRow("Return") << int(Qt::Key_Return) << true;
        QTest::newRow("Enter") << int(Qt::Key_Enter) << true;
        QTest::newRow("Space") << int(Qt::Key_Space) << false;
    }
    void enterSelectsAPillTabAndIsHeard() {
        QFETCH(int, key);
        QFETCH(bool, told);
        QWidget page;
        auto* controller = new TabController(3, &page);
        auto* layout = new QVBoxLayout(&page);
        auto* tabs =
            new PillTabs({QStringLiteral("Savings"), QStringLiteral("Loans"), QStringLiteral("Turns")});
        layout->addWidget(tabs);
        page.resize(600, 200);
        page.show();
        // Qt reports a focus widget only while one of the application's windows is active. Without
        // this wait the focus check further down could fail for reasons that have nothing to do
        // with the tabs.
        page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page, test::waitLimitMs()));
        PillTab* loans = tabs->tabs().at(1);
        loans->setFocus(Qt::TabFocusReason);
        test::AccessibleEventLog log;
        QTest::keyClick(loans, Qt::Key(key));
        QCOMPARE(controller->currentIndex(), 1);
        QVERIFY(loans->isSelected());
        QCOMPARE(QApplication::focusWidget(), loans);
        // The notice is asked for with the key (and spoken once the events are quiet).
        const QString notice = PillTab::selectedNotice(QStringLiteral("Loans"));
        QCOMPARE(notice, QStringLiteral("Loans selected"));
        // A notice counts only while the announcement queue still holds it, which separates a
        // notice that was asked for from one already spoken. The lookup starts at the window, so
        // it finds the notice wherever in the window it is parented.
        const auto waiting = [&page](const QString& text) {
            for (ReaderNotice* n : page.window()->findChildren<ReaderNotice*>()) {
                if (n->accessibleName() == text && AnnouncementQueue::instance().isWaiting(n))
                    return true;
            }
            return false;
        };
        // Checked straight after the key press. Speaking comes later, so the show event with the
        // Notification role is waited for in the log, and only where one is due.
        QCOMPARE(waiting(notice), told);
        if (told)
            VORIMO_TRY_VERIFY2(log.has(QAccessible::ObjectShow, QAccessible::Notification, notice),
                               qPrintable(log.everything().join(u',')));
        // Again on the tab now selected: nothing changes, nothing is told.
        VORIMO_TRY_VERIFY(!waiting(notice));
        // The first notice has left the queue by now, so any notice found after this second press
        // must come from this press.
        QTest::keyClick(loans, Qt::Key(key));
        QCOMPARE(controller->currentIndex(), 1);
        QVERIFY(!waiting(notice));
    }

    void pillTabsScrollFromFour() {
        // Declared before the bar and so destroyed after it: the bar keeps a pointer to this
        // controller and must not outlive it.
        TabController controller(4);
        auto tabs = std::make_unique<PillTabs>(QStringList{QStringLiteral("Savings"), QStringLiteral("Loans"),
                                                           QStringLiteral("Applications"),
                                                           QStringLiteral("Merry-go-round")},
                                               &controller);
        tabs->resize(280, 52);
        tabs->show();
        QCoreApplication::processEvents();
        // Two different questions: isScrollable() goes with having four tabs or more, while
        // isScrolling() says that the tabs do not fit at the present width. The next test has bars
        // of four and five tabs that fit.
        QVERIFY(tabs->isScrollable());
        QVERIFY(tabs->isScrolling());
        QCOMPARE(tabs->controller(), &controller);
        const QList<PillTab*> all = tabs->tabs();
        QCOMPARE(all.size(), 4);
        // Their own widths with the least room around the labels, from the left edge, wider
        // together than the bar.
        QCOMPARE(all[0]->mapTo(tabs.get(), QPoint(0, 0)), QPoint(19, 7));
        int total = 0;
        for (PillTab* tab : all) {
            // Unlike the bar of three, each tab here takes the width of its own label. At the
            // least padding of 6, a label 60 wide makes a tab of 72.
            QCOMPARE(tab->width(), tab->sizeHint().width());
            QCOMPARE(tab->width(), tab->labelWidth() + 2 * 6);
            total += tab->width();
        }
        // 280 - 38 = 242 is the room left between the insets of 19 on either side. The tabs must
        // exceed it, or there would be nothing to scroll.
        QVERIFY(total > 280 - 38);
        QVERIFY(all[2]->width() > all[1]->width());
        auto* scroll = tabs->findChild<QScrollArea*>();
        QVERIFY(scroll);
        QVERIFY(scroll->horizontalScrollBar()->maximum() > 0);
        // Selecting the last tab brings it into view.
        all[2]->setFocus();
        // The arrow starts from the tab that gets the key, not from the selected one: the
        // selection is still on the first tab, yet the result is index 3.
        QTest::keyClick(all[2], Qt::Key_Right);
        QCoreApplication::processEvents();
        QCOMPARE(controller.currentIndex(), 3);
        QVERIFY(scroll->horizontalScrollBar()->value() > 0);
        QVERIFY(test::whollyInView(*scroll, *all[3]));
    }

    // From four tabs on, natural widths where they fit; short of width the room around the labels
    // narrows so every label shows whole, and the bar scrolls only when even that is not enough.
    void pillTabsNarrowTheirRoomBeforeScrolling_data() {
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("natural");
        // The same four labels run at 900 and at 420, so only the width accounts for the change
        // from natural to narrowed padding. The second list has five shorter labels and is tried
        // narrower still.
        const QStringList money{QStringLiteral("Savings"), QStringLiteral("Loans"),
                                QStringLiteral("Merry-go-round"), QStringLiteral("Applications")};
        const QStringList record{QStringLiteral("Savings"), QStringLiteral("Loans"),
                                 QStringLiteral("Repayments"), QStringLiteral("Fines"),
                                 QStringLiteral("Turns")};
        QTest::newRow("money, wide") << money << 900 << true;
        QTest::newRow("money, 420") << money << 420 << false;
        QTest::newRow("member record, 420") << record << 420 << false;
        QTest::newRow("member record, 360") << record << 360 << false;
    }
    void pillTabsNarrowTheirRoomBeforeScrolling() {
        QFETCH(QStringList, labels);
        QFETCH(int, width);
        QFETCH(bool, natural);
        TabController controller(static_cast<int>(labels.size()));
        auto tabs = std::make_unique<PillTabs>(labels, &controller);
        tabs->resize(width, 52);
        tabs->show();
        QCoreApplication::processEvents();
        QVERIFY(!tabs->isScrolling());
        const QScrollArea* area = tabs->findChild<QScrollArea*>();
        for (PillTab* tab : tabs->tabs()) {
            // Holds in both directions: padding is kPadding in the wide row and must differ from
            // it in the narrow ones. The floor of 6 below is the padding pillTabsScrollFromFour
            // finds once a bar does scroll.
            QCOMPARE(tab->padding() == PillTab::kPadding, natural);
            QVERIFY(tab->padding() >= 6);
            QVERIFY2(test::whollyInView(*area, *tab), qPrintable(tab->label()));
            // The label must fit with up to 8 pixels clear on each side. A tab at padding 6 needs
            // its label plus 12; one at a larger padding is held to no more than label plus 16.
            QVERIFY(tab->width() - 2 * std::min(tab->padding(), 8) >= tab->labelWidth());
        }
        // Selecting the last tab scrolls nothing out of view.
        controller.setCurrentIndex(static_cast<int>(labels.size()) - 1);
        QCoreApplication::processEvents();
        // The last tab is now selected, and the first must still show whole: where all tabs fit,
        // following the selection may not move the bar.
        QVERIFY(test::whollyInView(*area, *tabs->tabs().first()));
    }

    // Figures shrink to fit and never grow; the hero's note keeps its line when empty.
    void figuresShrinkNeverGrow() {
        HeroFigure hero(QStringLiteral("Cash at hand"), QStringLiteral("KES 1,284,500,000.50"), QString());
        hero.resize(900, 100);
        hero.show();
        QCoreApplication::processEvents();
        QCOMPARE(hero.valueLabel()->scale(), 1.0);
        // The note is an empty string, yet its label keeps a line's height. Its position is
        // remembered here to show that a shrinking value does not pull the note upwards.
        QVERIFY(hero.noteLabel()->height() > 10);
        const int noteTop = hero.noteLabel()->y();
        hero.resize(160, 100);
        QCoreApplication::processEvents();
        QVERIFY(hero.valueLabel()->scale() < 1.0);
        // A lower bound as well, so that a figure scaled down to almost nothing does not pass as
        // having shrunk to fit.
        QVERIFY(hero.valueLabel()->scale() > 0.2);
        QCOMPARE(hero.noteLabel()->y(), noteTop);

        FigureTile tile(QStringLiteral("A long caption that will not fit"),
                        QStringLiteral("KES 99,999,999.99"), Icon::named("savings"));
        tile.resize(150, 120);
        tile.show();
        QCoreApplication::processEvents();
        // One tile treats its two texts differently: the amount is scaled down whole, while a
        // caption far too long is cut and ends in an ellipsis (U+2026).
        QVERIFY(tile.valueLabel()->scale() < 1.0);
        QVERIFY(tile.labelLabel()->shownText().endsWith(QChar(0x2026)));
        // A tile without a note has no note label at all, unlike the hero, which keeps an empty
        // one. Callers have to check the pointer.
        QVERIFY(!tile.noteLabel());
    }

    // A figure tile's caption a little too long for its tile ("Merry-go-round paid" in a tile at
    // 420 wide) shrinks a little and shows whole; a much longer one is still cut.
    void aCaptionALittleTooLongShowsWhole() {
        FigureTile tile(QStringLiteral("Merry-go-round paid"), QStringLiteral("KES 1,500"),
                        Icon::named("autorenew"));
        tile.resize(200, 120);
        tile.show();
        QCoreApplication::processEvents();
        ElidedLabel* caption = tile.labelLabel();
        const int natural = caption->sizeHint().width();
        // The tile narrowed until the caption has 95 % of the width it asks for.
        const int target = natural * 95 / 100;
        // Takes off the tile what the caption has to lose. With a caption 160 wide and a natural
        // width of 140, the target is 133 and the tile gets 27 narrower. This relies on the
        // caption following the tile pixel for pixel, which the comparison with target confirms.
        tile.resize(tile.width() - (caption->width() - target), 120);
        QCoreApplication::processEvents();
        QCOMPARE(caption->width(), target);
        QCOMPARE(caption->shownText(), QStringLiteral("Merry-go-round paid"));
        QVERIFY(caption->scale() < 1.0);
        // Five per cent too narrow is well inside what scaling may make up, so the text is not
        // cut. 0.85 is the furthest this test lets the caption shrink.
        QVERIFY(caption->scale() >= 0.85);
    }

    // Each tappable block takes focus, is named by its text and acts on a click, Enter or Space.
    void tappableBlocks() {
        int taps = 0;
        const auto tap = [&] { ++taps; };
        HeroChip chip(Icon::named("savings"), QStringLiteral("Savings"), QStringLiteral("KES 9,000"), tap);
        QuickAction action(Icon::named("savings"), QStringLiteral("Record savings"), Qt::green, tap);
        FigureTile tile(QStringLiteral("Members"), QStringLiteral("24"), Icon::named("groups"), std::nullopt,
                        QStringLiteral("3 new"), tap);
        // The accessible name joins the block's texts with spaces in reading order. For a tile it
        // is the inner card that takes focus and taps, so the card stands in the list and not the
        // tile.
        const QList<QPair<QWidget*, QString>> blocks{{&chip, QStringLiteral("Savings KES 9,000")},
                                                     {&action, QStringLiteral("Record savings")},
                                                     {tile.card(), QStringLiteral("Members 24 3 new")}};
        for (const auto& [block, name] : blocks) {
            QCOMPARE(block->focusPolicy(), Qt::StrongFocus);
            QCOMPARE(block->accessibleName(), name);
            // Resizes the window and not the block, because the tile's card is a child laid out
            // inside the tile. The chip and the action are windows of their own.
            block->window()->resize(300, 200);
            block->window()->show();
            QTest::mouseClick(block, Qt::LeftButton, {}, QPoint(block->width() / 2, block->height() / 2));
            QTest::keyClick(block, Qt::Key_Return);
            QTest::keyClick(block, Qt::Key_Space);
        }
        // Three blocks times click, Return and Space. The exact count also catches an action that
        // runs twice for one press or key.
        QCOMPARE(taps, 9);
        // Without an action none of them takes focus or shows a press.
        FigureTile still(QStringLiteral("Members"), QStringLiteral("24"), Icon::named("groups"));
        QCOMPARE(still.card()->focusPolicy(), Qt::NoFocus);
        HeroChip plainChip(Icon::named("savings"), QStringLiteral("Savings"), QStringLiteral("KES 9,000"));
        QuickAction plainAction(Icon::named("savings"), QStringLiteral("Record savings"), Qt::green);
        // The casts give the braced list a single element type; pointers to two different classes
        // would not deduce one.
        for (TapSurface* surface :
             {static_cast<TapSurface*>(&plainChip), static_cast<TapSurface*>(&plainAction)}) {
            QVERIFY(!surface->isInteractive());
            QCOMPARE(surface->focusPolicy(), Qt::NoFocus);
        }
    }

    // A tile without a colour of its own wears the theme's primary on its badge through a theme
    // switch and back; a tile with one keeps it.
    void theBadgeFollowsTheTheme() {
        AppTheme::apply(*qApp, AppTheme::light());
        FigureTile plain(QStringLiteral("Members"), QStringLiteral("24"), Icon::named("groups"));
        const QColor fixed(0x06, 0xA7, 0x7D);
        FigureTile tinted(QStringLiteral("Fines"), QStringLiteral("3"), Icon::named("gavel"), fixed);
        const QColor lightPrimary = QColor::fromRgba(AppTheme::light().scheme.primary);
        const QColor darkPrimary = QColor::fromRgba(AppTheme::dark().scheme.primary);
        // Guards the test itself: if both themes had the same primary, the checks below would pass
        // without the badge following anything.
        QVERIFY(lightPrimary != darkPrimary);
        QCOMPARE(plain.badge()->color(), lightPrimary);
        AppTheme::apply(*qApp, AppTheme::dark());
        QCOMPARE(plain.badge()->color(), darkPrimary);
        QCOMPARE(tinted.badge()->color(), fixed);
        // The switch back shows that the badge follows every change and not just the first, and
        // that the fixed colour has survived both.
        AppTheme::apply(*qApp, AppTheme::light());
        QCOMPARE(plain.badge()->color(), lightPrimary);
        QCOMPARE(tinted.badge()->color(), fixed);
    }

    // The indicator's soft shadow lies under the selected pill, in the theme's primary, and goes
    // with the selection; the pill itself is filled plain over it.
    void pillIndicatorShadowFollowsTheSelectionAndTheTheme() {
        QWidget page;
        page.setAutoFillBackground(true);
        auto* controller = new TabController(3, &page);
        auto* layout = new QVBoxLayout(&page);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* tabs =
            new PillTabs({QStringLiteral("Savings"), QStringLiteral("Loans"), QStringLiteral("Turns")});
        layout->addWidget(tabs);
        layout->addStretch(1);
        page.resize(600, 120);
        page.show();
        QCoreApplication::processEvents();
        // The colours are read with no tab holding the focus, whose ring and layer would tint them.
        if (QWidget* focus = QApplication::focusWidget())
            focus->clearFocus();
        const QList<PillTab*> all = tabs->tabs();
        // Samples just outside the pill: QRect::bottom() is the last row inside, so + 2 is the
        // second row below it. The spot is the same for every tab, so the background matches and
        // only a shadow can make a difference.
        const auto shadowBelow = [&](PillTab* tab, const QImage& shot) {
            const QRect box(tab->mapTo(&page, QPoint(0, 0)), tab->size());
            return shot.pixelColor(box.center().x(), box.bottom() + 2);
        };
        // Sum of the differences over red, green and blue, from 0 to 765. The shadow is soft, so a
        // total above 6 already counts as one.
        const auto differ = [](const QColor& a, const QColor& b) {
            return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                   std::abs(a.blue() - b.blue());
        };
        for (const bool dark : {false, true}) {
            AppTheme::apply(*qApp, dark ? AppTheme::dark() : AppTheme::light());
            for (const int selected : {0, 2}) {
                controller->setCurrentIndex(selected);
                QCoreApplication::processEvents();
                // The points sampled below are widget coordinates used directly as image pixels,
                // which holds at a device pixel ratio of 1.
                const QImage shot = page.grab().toImage();
                // indicatorRect() is in the bar's coordinates while the picture is the page's, so
                // it has to be moved before the two can be compared.
                const QRect pill = tabs->indicatorRect().translated(tabs->mapTo(&page, QPoint(0, 0)));
                QCOMPARE(pill, QRect(all[selected]->mapTo(&page, QPoint(0, 0)), all[selected]->size()));
                // Four pixels in from the left at half height lies inside the pill and clear of
                // the centred label. The comparison is exact, so a tint or gradient over the fill
                // would fail it.
                QCOMPARE(shot.pixelColor(pill.left() + 4, pill.center().y()).rgba(),
                         AppTheme::active().scheme.primary);
                // Swaps the outer tabs: 2 - 0 = 2 and 2 - 2 = 0. The middle tab is never selected
                // here, so it serves as the unshadowed sample, and the other outer tab must match
                // it exactly. A shadow left behind by the previous selection would show there.
                const int other = 2 - selected;
                QVERIFY2(differ(shadowBelow(all[selected], shot), shadowBelow(all[other], shot)) > 6,
                         "no shadow under the selected pill");
                QCOMPARE(shadowBelow(all[1], shot), shadowBelow(all[other], shot));
            }
        }
    }

    // The header paints its gradient with the ornaments over it, clipped to its outline, for
    // whatever size and gradient it has: a picture shared between headers never shows another's.
    void headerPaintsItsGradientAndOrnaments() {
        // Draws by hand what the header should look like. It reads the size and outline from the
        // header, so the header must have its final geometry first. The gradient goes down before
        // the ornaments, and the clip keeps those inside the rounded corners. The white fill
        // matches the page's window colour, so pixels outside the outline agree too.
        const auto reference = [](const GradientHeader& header, const GradientHeader::Gradient& gradient) {
            QImage image(header.size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.fillPath(header.outline(), gradient(QRectF(header.rect())));
            painter.setClipPath(header.outline());
            OrnamentPainter::paint(painter, QSizeF(header.size()));
            return image;
        };
        // Allows 2 steps in each channel for rounding differences between the two ways of
        // painting.
        const auto close = [](const QColor& a, const QColor& b) {
            return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
                   std::abs(a.blue() - b.blue()) <= 2;
        };
        const GradientHeader::Gradient brand = &AppColors::brandGradient;
        const GradientHeader::Gradient sea = [](const QRectF& box) {
            QLinearGradient gradient(box.topLeft(), box.bottomLeft());
            gradient.setColorAt(0, QColor(0x05, 0x2F, 0x5F));
            gradient.setColorAt(1, QColor(0x03, 0xB5, 0xAA));
            return gradient;
        };
        // The order brings out a picture reused by mistake: both gradients come one after the
        // other at the same size, then again at another size. One remembered by size alone fails
        // on the second gradient, one remembered by gradient alone on the second size.
        for (const QSize size : {QSize(400, 160), QSize(300, 160)}) {
            for (const GradientHeader::Gradient& gradient : {brand, sea}) {
                QWidget page;
                page.setAutoFillBackground(true);
                QPalette palette = page.palette();
                palette.setColor(QPalette::Window, Qt::white);
                page.setPalette(palette);
                auto* header = new GradientHeader(new QWidget, gradient, &page);
                header->setGeometry(QRect(QPoint(0, 0), size));
                page.resize(size);
                page.show();
                QCoreApplication::processEvents();
                const QImage shot =
                    page.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
                const QImage expected = reference(*header, gradient);
                const OrnamentPainter::Circle circle = OrnamentPainter::circles(QSizeF(size)).first();
                const OrnamentPainter::Arc arc = OrnamentPainter::arc(QSizeF(size));
                // One point for each thing that could go wrong: the gradient near the top left and
                // in the middle, a spot by the first circle's centre, the topmost point of the
                // arc, and two along the bottom edge, the first of them in the rounded corner.
                for (const QPoint point :
                     {QPoint(5, 5), QPoint(size.width() / 2, size.height() / 2),
                      QPoint(qRound(circle.centre.x()) - 10, qRound(circle.centre.y()) + 10),
                      QPoint(qRound(arc.centre.x()), qRound(arc.centre.y() - arc.radius)),
                      QPoint(2, size.height() - 2), QPoint(size.width() - 40, size.height() - 3)}) {
                    QVERIFY2(close(shot.pixelColor(point), expected.pixelColor(point)),
                             qPrintable(
                                 QStringLiteral("%1x%2 at %3,%4: %5 for %6")
                                     .arg(size.width())
                                     .arg(size.height())
                                     .arg(point.x())
                                     .arg(point.y())
                                     .arg(shot.pixelColor(point).name(), expected.pixelColor(point).name())));
                }
            }
        }
    }

    // The ornaments are painted behind the content: a tap reaches the controls on the header.
    void headerPassesTapsToItsContent() {
        int taps = 0;
        auto* button = new Button(Button::Kind::Filled, QStringLiteral("Pay"));
        QObject::connect(button, &Button::clicked, button, [&] { ++taps; });
        GradientHeader header(button);
        // The height adds 12 above the content and 24 below. The position checked further down
        // confirms the 12, and the width shows 20 on either side.
        QCOMPARE(header.sizeHint().height(), button->sizeHint().height() + 12 + 24);
        header.resize(400, header.sizeHint().height());
        header.show();
        QCoreApplication::processEvents();
        QCOMPARE(button->geometry().topLeft(), QPoint(20, 12));
        QCOMPARE(button->width(), 400 - 40);
        // QTest::mouseClick delivers straight to the widget it is given, so the click below would
        // succeed even with something lying on top. childAt() does the hit test a real tap goes
        // through, and this line is what shows that nothing covers the button.
        QCOMPARE(header.childAt(button->geometry().center()), button);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(taps, 1);
        // The bottom corners are cut round; the top ones are square.
        QVERIFY(!header.outline().contains(QPointF(1, header.height() - 1)));
        QVERIFY(header.outline().contains(QPointF(1, 1)));
    }

    void screenshots_data() { test::addScreenshotLookTable(); }
    void screenshots() {
        QFETCH(bool, dark);
        QFETCH(QSize, size);
        // The theme is set before the page is built, so no part starts out with the colours of the
        // other one.
        AppTheme::apply(*qApp, dark ? AppTheme::dark() : AppTheme::light());
        std::unique_ptr<QWidget> page(buildPage(size.width()));
        const QString name = test::ScreenshotLook{dark, size}.sized(QStringLiteral("screen-blocks"));
        // Only checks that a picture was saved, an empty result counting as failure. Nothing here
        // compares its pixels.
        QVERIFY(!test::saveScreenshot(*page, name, size).isEmpty());
    }

    // Every figure tile names its figure with its caption, whether it acts or not: a screen
    // reader hears "Members 24 3 new", not a bare "24".
    void aFigureTileNamesItsFigure() {
        FigureTile still(QStringLiteral("Members"), QStringLiteral("24"), Icon::named("groups"), std::nullopt,
                         QStringLiteral("3 new"));
        // Qt keeps accessible interfaces in its own cache, so the pointer must not be deleted.
        QAccessibleInterface* card = QAccessible::queryAccessibleInterface(still.card());
        QCOMPARE(card->text(QAccessible::Name), QStringLiteral("Members 24 3 new"));
        // The role depends on the action: a plain tile is announced as a group, one that can be
        // tapped as a button. The second tile has an empty note, which must leave no stray space
        // at the end of its name.
        QCOMPARE(card->role(), QAccessible::Grouping);
        FigureTile acting(QStringLiteral("Savings"), QStringLiteral("KES 9,000"), Icon::named("savings"),
                          std::nullopt, {}, [] {});
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(acting.card());
        QCOMPARE(button->text(QAccessible::Name), QStringLiteral("Savings KES 9,000"));
        QCOMPARE(button->role(), QAccessible::Button);
    }
};

// Supplies main() with a QApplication and runs the class. The .moc include has to follow because a
// Q_OBJECT class defined in a .cpp gets its meta-object code that way; without it the program does
// not link.
QTEST_MAIN(TestScreenBlocks)
#include "TestScreenBlocks.moc"
