/*
 * Checks that an extended floating button gives up both the mouse and the keyboard when it is
 * withdrawn. Each test builds its own page inside a ScreenHarness, lays the floating button over
 * it by hand and switches the offer on and off through setAction. The first test turns motion on
 * and steps through the shrinking and growing, counting clicks with signal spies. The second
 * follows the focus and steps nothing.
 */
#include "support/ui/ScreenHarness.h"

#include "ui/blocks/ExtendedFab.h"
#include "ui/kit/Button.h"
#include "ui/kit/TextLabel.h"
#include "ui/theme/Icon.h"

#include <QApplication>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QWindow>
#include <QtTest>

using namespace vorimo;
using namespace vorimo::test;

// The extended floating button, over a page of its own.
class TestExtendedFab final : public QObject {
    Q_OBJECT

private slots:
    // Withdrawn and shrunk, the button leaves its place: a real click there reaches the widget
    // below it. Offered again, it shows before it grows, and takes the click.
    void aWithdrawnButtonLetsClicksThrough() {
        HarnessOptions options;
        options.motion = true;
        ScreenHarness h(std::move(options));
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        auto* below = new Button(Button::Kind::Outlined, QStringLiteral("Below"));
        // Growing both ways, this button fills the page's layout and so lies under the floating
        // one; otherwise the click after the withdrawal could land on bare page.
        below->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(below);
        auto* fab = new ExtendedFab(page);
        fab->setAction(QStringLiteral("New claim"), Icon::named("add"), true, false);
        h.setPage(page);
        h.show();
        const QSize size = fab->sizeHint();
        // The floating button is in no layout, so it is placed by hand, and only after the page is
        // shown and has its size.
        fab->setGeometry(page->width() - size.width() - 18, page->height() - size.height() - 18, size.width(),
                         size.height());
        fab->raise();
        QSignalSpy belowClicks(below, &TapSurface::clicked);
        QSignalSpy fabPresses(fab, &ExtendedFab::triggered);
        // Clicks go to the window, not to a widget, so Qt itself picks the receiver by what lies
        // at the spot.
        QWindow* window = h.frame().windowHandle();
        QVERIFY(window);
        // Taken once while the button is in place, so later clicks hit the same point even when it
        // is hidden.
        const QPoint spot = fab->mapTo(&h.frame(), fab->rect().center());
        const auto clickSpot = [&] {
            QTest::mouseClick(window, Qt::LeftButton, {}, spot);
            ScreenHarness::settle();
        };
        clickSpot();
        QCOMPARE(fabPresses.size(), 1);
        QCOMPARE(belowClicks.size(), 0);

        fab->setAction(QStringLiteral("New claim"), Icon::named("add"), false);
        h.step(1);
        h.step(100);
        // Still shrinking: seen, but out of reach.
        QVERIFY(fab->isVisible());
        h.step(150);
        QCOMPARE(fab->scale(), 0.0);
        QVERIFY(fab->isHidden());
        clickSpot();
        // The spies are never cleared: 1 and 1 mean that this click went to the button below
        // alone.
        QCOMPARE(belowClicks.size(), 1);
        QCOMPARE(fabPresses.size(), 1);

        fab->setAction(QStringLiteral("New claim"), Icon::named("add"), true);
        QVERIFY(fab->isVisible());
        h.step(1);
        h.step(250);
        QCOMPARE(fab->scale(), 1.0);
        clickSpot();
        QCOMPARE(fabPresses.size(), 2);
        QCOMPARE(belowClicks.size(), 1);
    }

    // Withdrawn while it holds the keyboard's focus, the button passes it to the page's heading:
    // focus is never left on nothing.
    void aWithdrawnButtonPassesItsFocusOn() {
        ScreenHarness h;
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        auto* heading = new TextLabel(QStringLiteral("Claims"), TextStyle::TitleLarge);
        heading->setHeading(true);
        layout->addWidget(heading);
        auto* below = new Button(Button::Kind::Outlined, QStringLiteral("Below"));
        layout->addWidget(below);
        layout->addStretch(1);
        auto* fab = new ExtendedFab(page);
        fab->setAction(QStringLiteral("New claim"), Icon::named("add"), true, false);
        h.setPage(page);
        h.show();
        fab->setGeometry(20, 300, fab->sizeHint().width(), fab->sizeHint().height());
        below->setFocus(Qt::TabFocusReason);
        QTest::keyClick(below, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), fab);

        // Focus is checked straight after this call, so the handover has to happen within it.
        fab->setAction(QStringLiteral("New claim"), Icon::named("add"), false, false);
        QCOMPARE(QApplication::focusWidget(), heading);
        QVERIFY(heading->isVisible());
    }
};

QTEST_MAIN(TestExtendedFab)
#include "TestExtendedFab.moc"
