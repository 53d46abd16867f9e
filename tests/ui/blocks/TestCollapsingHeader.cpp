#include "support/main/TestMain.h"

#include "support/WaitLimit.h"
#include "support/ui/ScreenHarness.h"
#include "support/ui/ViewTestSupport.h"
#include "ui/blocks/CollapsingHeader.h"
#include "ui/blocks/GradientHeader.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

#include <utility>

using namespace vorimo;

namespace {

// A page 400 by 600: a bar 56 high titled `title` over a scroll area, whose content's column the
// test fills before `finish` puts a long rest below and the content in the area.
struct BarOverScroll {
    QWidget page;
    QVBoxLayout* layout = nullptr;
    CollapsingHeader* bar = nullptr;
    QScrollArea* scroll = nullptr;
    QWidget* content = nullptr;
    QVBoxLayout* column = nullptr;

    // `flush`: the column without margins or spacing.
    BarOverScroll(const QString& title, bool flush) {
        page.resize(400, 600);
        layout = new QVBoxLayout(&page);
        layout->setContentsMargins(0, 0, 0, 0);
        bar = new CollapsingHeader(title, 56, &page);
        scroll = new QScrollArea(&page);
        scroll->setWidgetResizable(true);
        content = new QWidget;
        column = new QVBoxLayout(content);
        if (flush) {
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(0);
        }
    }
    // A header 300 high and a strip 40 high below it.
    std::pair<QWidget*, QWidget*> addHeaderAndStrip() {
        auto* header = new QWidget;
        header->setFixedHeight(300);
        column->addWidget(header);
        auto* strip = new QWidget;
        strip->setFixedHeight(40);
        column->addWidget(strip);
        return {header, strip};
    }
    void finish() {
        auto* rest = new QWidget;
        rest->setFixedHeight(2000);
        column->addWidget(rest);
        scroll->setWidget(content);
        layout->addWidget(scroll);
    }
};

} // namespace

class TestCollapsingHeader final : public QObject {
    Q_OBJECT

private slots:
    // The bar's navy and its title come in together over the last stretch of the travel, as
    // long as the bar is high; nothing before it.
    void opacitiesFollowTheFraction_data() {
        QTest::addColumn<qreal>("fraction");
        QTest::addColumn<int>("travel");
        QTest::addColumn<int>("barHeight");
        QTest::addColumn<qreal>("opacity");
        // The member record's header: 300 high under a bar of 56, so 244 of travel.
        QTest::newRow("expanded") << 0.0 << 244 << 56 << 0.0;
        QTest::newRow("collapsed") << 1.0 << 244 << 56 << 1.0;
        QTest::newRow("halfway, before the fade") << 0.5 << 244 << 56 << 0.0;
        QTest::newRow("where the fade starts") << 1.0 - 56.0 / 244 << 244 << 56 << 0.0;
        QTest::newRow("halfway through the fade") << 1.0 - 28.0 / 244 << 244 << 56 << 0.5;
        QTest::newRow("below the range") << -0.5 << 244 << 56 << 0.0;
        QTest::newRow("above the range") << 1.5 << 244 << 56 << 1.0;
        // A header shorter than twice the bar fades over its whole travel.
        QTest::newRow("short travel, a quarter") << 0.25 << 40 << 56 << 0.25;
        QTest::newRow("no travel, collapsed") << 1.0 << 0 << 56 << 1.0;
        // A bar of no height has no stretch to fade over: all or nothing.
        QTest::newRow("no bar, nearly collapsed") << 0.99 << 244 << 0 << 0.0;
        QTest::newRow("no bar, collapsed") << 1.0 << 244 << 0 << 1.0;
    }
    void opacitiesFollowTheFraction() {
        QFETCH(qreal, fraction);
        QFETCH(int, travel);
        QFETCH(int, barHeight);
        QFETCH(qreal, opacity);
        const CollapsingHeader::Opacities got = CollapsingHeader::opacitiesAt(fraction, travel, barHeight);
        // Compared with an allowance: 0 does not compare fuzzily.
        QVERIFY2(qAbs(got.bar - opacity) < 1e-9, qPrintable(QString::number(got.bar)));
        QVERIFY2(qAbs(got.title - opacity) < 1e-9, qPrintable(QString::number(got.title)));
    }

    void theFractionFollowsTheExtent_data() {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("extent");
        QTest::addColumn<int>("barHeight");
        QTest::addColumn<qreal>("fraction");
        QTest::newRow("at the top") << 300 << 300 << 56 << 0.0;
        QTest::newRow("gone under the bar") << 300 << 56 << 56 << 1.0;
        QTest::newRow("scrolled by 100") << 300 << 200 << 56 << 100.0 / 244;
        QTest::newRow("pulled below its height") << 300 << 340 << 56 << 0.0;
        QTest::newRow("past the bar") << 300 << 0 << 56 << 1.0;
        QTest::newRow("no taller than the bar") << 56 << 56 << 56 << 0.0;
    }
    void theFractionFollowsTheExtent() {
        QFETCH(int, height);
        QFETCH(int, extent);
        QFETCH(int, barHeight);
        QFETCH(qreal, fraction);
        const qreal got = CollapsingHeader::collapseFraction(height, extent, barHeight);
        QVERIFY2(qAbs(got - fraction) < 1e-9, qPrintable(QString::number(got)));
    }

    // On a page: the bar lies over the view, the navy comes in as the header goes under it, and
    // the strip's copy is made once, the first time the strip goes by, and shown only while it
    // is pinned.
    void theBarFollowsThePage() {
        BarOverScroll on(QStringLiteral("Title"), true);
        const auto [header, strip] = on.addHeaderAndStrip();
        on.finish();
        QWidget& page = on.page;
        CollapsingHeader* bar = on.bar;
        QScrollArea* scroll = on.scroll;
        int copies = 0;
        bar->follow(scroll, header);
        bar->pinBelow(strip, [&copies] {
            ++copies;
            auto* copy = new QWidget;
            copy->setObjectName(QStringLiteral("copy"));
            return copy;
        });
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page, vorimo::test::waitLimitMs()));
        vorimo::test::ScreenHarness::settle();

        QCOMPARE(bar->geometry(), QRect(scroll->viewport()->mapTo(&page, QPoint(0, 0)),
                                        QSize(scroll->viewport()->width(), 56)));
        QCOMPARE(bar->extent(), 300);
        QCOMPARE(bar->opacities().bar, 0.0);
        QVERIFY(!bar->isPinned());
        QCOMPARE(copies, 0);

        QScrollBar* vertical = scroll->verticalScrollBar();
        vertical->setValue(100);
        vorimo::test::ScreenHarness::settle();
        QCOMPARE(bar->extent(), 200);
        QCOMPARE(bar->opacities().bar, 0.0);
        QCOMPARE(copies, 0);

        vertical->setValue(400);
        vorimo::test::ScreenHarness::settle();
        QCOMPARE(bar->extent(), 56);
        QCOMPARE(bar->opacities().bar, 1.0);
        QCOMPARE(bar->opacities().title, 1.0);
        QVERIFY(bar->isPinned());
        QCOMPARE(copies, 1);
        QCOMPARE(bar->pinnedCopy()->parentWidget(), scroll->viewport());
        QCOMPARE(bar->pinnedCopy()->geometry(), QRect(0, 56, scroll->viewport()->width(), 40));

        vertical->setValue(0);
        vorimo::test::ScreenHarness::settle();
        QVERIFY(!bar->isPinned());
        vertical->setValue(500);
        vorimo::test::ScreenHarness::settle();
        QVERIFY(bar->isPinned());
        QCOMPARE(copies, 1);
    }

    // The bar raises itself over the view, so it outlives the scroll area when their page goes
    // (or when the area is dropped first): the events of the area's children on their way out
    // never make it call into the area (the sanitizers report the call of a half-destroyed one).
    void theBarOutlivesItsScrollArea() {
        BarOverScroll on(QStringLiteral("Title"), false);
        const auto [header, strip] = on.addHeaderAndStrip();
        on.finish();
        QWidget& page = on.page;
        CollapsingHeader* bar = on.bar;
        QScrollArea* scroll = on.scroll;
        bar->follow(scroll, header);
        bar->pinBelow(strip, [] { return new QWidget; });
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page, vorimo::test::waitLimitMs()));
        scroll->verticalScrollBar()->setValue(500);
        vorimo::test::ScreenHarness::settle();
        QVERIFY(bar->isPinned());
        QCOMPARE(page.children().last(), bar); // raised over the view

        delete scroll;
        QCOMPARE(bar->extent(), 0);
        page.resize(420, 620);
        vorimo::test::ScreenHarness::settle();
        QCOMPARE(bar->extent(), 0);
    }

    // What scrolls up under the bar (the member's avatar) goes under it: the bar's back arrow is
    // never drawn over it. The bar looks the same whether the avatar is there or not, while the
    // part of the avatar still below the bar shows.
    void whatScrollsUnderTheBarIsHidden() {
        vorimo::test::prepareViews();
        BarOverScroll on(QStringLiteral("Jane Wanjiku Doe"), true);
        QWidget& page = on.page;
        CollapsingHeader* bar = on.bar;
        QScrollArea* scroll = on.scroll;
        auto* inHeader = new QWidget;
        inHeader->setFixedHeight(276);
        auto* avatar = new QWidget(inHeader);
        avatar->setAutoFillBackground(true);
        QPalette red = avatar->palette();
        red.setColor(QPalette::Window, Qt::red);
        avatar->setPalette(red);
        avatar->setGeometry(0, 48, 56, 56);
        auto* header = new GradientHeader(inHeader);
        on.column->addWidget(header);
        on.finish();
        bar->follow(scroll, header);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page, vorimo::test::waitLimitMs()));
        vorimo::test::ScreenHarness::settle();

        // The avatar starts 60 down the header: scrolled by 40 it straddles the bar's edge.
        scroll->verticalScrollBar()->setValue(40);
        vorimo::test::ScreenHarness::settle();
        const QRect barBox = bar->geometry();
        const QRect avatarBox(avatar->mapTo(&page, QPoint(0, 0)), avatar->size());
        QVERIFY(avatarBox.intersects(barBox));
        QVERIFY(avatarBox.bottom() > barBox.bottom());
        const QImage with = page.grab().toImage();
        avatar->move(-500, avatar->y());
        vorimo::test::ScreenHarness::settle();
        const QImage without = page.grab().toImage();
        QCOMPARE(with.copy(barBox), without.copy(barBox));
        const QRect below = avatarBox.intersected(QRect(0, barBox.bottom() + 1, page.width(), page.height()));
        QVERIFY(with.copy(below) != without.copy(below));
    }
};

QTEST_MAIN(TestCollapsingHeader)
#include "TestCollapsingHeader.moc"
