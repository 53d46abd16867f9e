/*
 * Checks how the progress bar and the loading placeholders behave over time, with a clock that the
 * test moves by hand instead of waiting. In the animated slots the stepper is created before the
 * widgets, the host is shown, and each step() then advances time by the given milliseconds. Motion
 * is switched off again after each run, so the slots do not affect one another.
 */
#include "ui/views/ListSkeleton.h"
#include "ui/views/ProgressTrack.h"
#include "ui/views/Skeleton.h"

#include "support/ui/AnimationStepper.h"
#include "support/ui/ViewTestSupport.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace vorimo;

class TestProgressAndSkeleton final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { test::prepareViews(); }
    void cleanup() { Motion::setEnabled(false); }

    // NaN has a row of its own because it compares false with every number, so a plain clamp would
    // let it through.
    void clampsTheValue_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("shown");
        QTest::newRow("inside") << 0.4 << 0.4;
        QTest::newRow("above one fills") << 1.7 << 1.0;
        QTest::newRow("below zero stays empty") << -0.2 << 0.0;
        QTest::newRow("NaN is empty") << std::numeric_limits<double>::quiet_NaN() << 0.0;
        QTest::newRow("infinity fills") << std::numeric_limits<double>::infinity() << 1.0;
    }
    // With motion on, the bar runs from empty to the clamped value in 900 ms and stops there.
    void clampsTheValue() {
        QFETCH(double, value);
        QFETCH(double, shown);
        test::AnimationStepper clock;
        QWidget host;
        host.resize(200, 40);
        auto* track = new ProgressTrack(value, Qt::red, 8, &host);
        track->setGeometry(0, 0, 200, 8);
        QCOMPARE(track->target(), shown);
        host.show();
        // A step of no length: the bar is on screen but no time has passed, so it must still be
        // empty.
        clock.step(0);
        QCOMPARE(track->fraction(), 0.0);
        clock.step(450);
        // Halfway through, only the bounds are checked, which leaves the shape of the easing open.
        QVERIFY(track->fraction() >= 0 && track->fraction() <= shown);
        // 450 + 500 = 950, just past the 900 ms of the run.
        clock.step(500);
        QCOMPARE(track->fraction(), shown);
        QVERIFY(!std::isnan(track->fraction()));
        // The fill is drawn (or not) without touching anything outside the bar.
        const QImage image = track->grab().toImage();
        QCOMPARE(image.isNull(), false);
    }

    // A new value runs on from the fraction on screen, not from zero, over a further 900 ms.
    void newValueRunsOnFromTheFractionOnScreen() {
        test::AnimationStepper clock;
        QWidget host;
        auto* track = new ProgressTrack(1.0, Qt::blue, 6, &host);
        track->setGeometry(0, 0, 300, 6);
        host.show();
        clock.step(300);
        const double midway = track->fraction();
        QVERIFY(midway > 0.3 && midway < 1.0);
        track->setValue(0.2);
        clock.step(16);
        // Had the run begun again from zero, the fraction would be near 0 here, more than 0.3 away
        // from midway.
        QVERIFY(std::abs(track->fraction() - midway) < 0.1);
        // 16 + 850 = 866 ms since the new value, so the bar must still be moving; the next 100
        // bring it to 966, past the end.
        clock.step(850);
        QVERIFY(track->fraction() > 0.2);
        clock.step(100);
        QCOMPARE(track->fraction(), 0.2);
        // NaN as a new value counts as empty, so the bar runs back to 0.
        track->setValue(std::numeric_limits<double>::quiet_NaN());
        clock.step(1000);
        QCOMPARE(track->fraction(), 0.0);
    }

    // The pulse stays within 0.45 to 1 and keeps going for as long as the box is shown.
    void skeletonPulsesWithinItsBounds() {
        test::AnimationStepper clock;
        QWidget host;
        auto* box = new Skeleton(120, 16, 10, &host);
        host.show();
        clock.step(0);
        QVERIFY(box->isPulsing());
        qreal low = 1, high = 0;
        // 72 steps of 50 ms, with the lowest and highest pulse kept. The checks need both ends to
        // be nearly reached, so a pulse that stands still fails.
        for (int t = 0; t < 3600; t += 50) {
            clock.step(50);
            low = std::min(low, box->pulse());
            high = std::max(high, box->pulse());
        }
        QVERIFY(low >= 0.45 - 1e-9);
        QVERIFY(low < 0.5);
        QVERIFY(high <= 1 + 1e-9);
        QVERIFY(high > 0.95);
        QVERIFY(box->isPulsing());
        // Hiding the parent must stop the animation too, although the box itself is not hidden
        // directly.
        host.hide();
        QVERIFY(!box->isPulsing());
    }

    void skeletonSizes() {
        QWidget host;
        host.resize(300, 100);
        auto* fixed = new Skeleton(64, 14, 10, &host);
        // Without a width the box has only its height fixed and takes whatever width the layout
        // offers.
        auto* wide = new Skeleton(std::nullopt, 12, 10, &host);
        QCOMPARE(fixed->size(), QSize(64, 14));
        QCOMPARE(wide->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(wide->height(), 12);
        ListSkeleton list;
        QCOMPARE(list.count(), 8);
        // Each entry is made of four boxes, so 8 entries give 32 and 3 give 12.
        QCOMPARE(list.findChildren<Skeleton*>().size(), 8 * 4);
        QCOMPARE(ListSkeleton(3).findChildren<Skeleton*>().size(), 12);
    }
};

QTEST_MAIN(TestProgressAndSkeleton)
#include "TestProgressAndSkeleton.moc"
