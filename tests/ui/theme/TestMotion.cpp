/*
 * Exercises the animation helpers and their global on/off switch through the values MotionEffect
 * holds for a widget. Most timed cases use an AnimationStepper to move time by hand, so they can
 * look at exact moments; one lets an animation finish in real time. The switch outlives a single
 * test, which is why init turns it on again before each one.
 */
#include "ui/theme/Motion.h"
#include "ui/theme/MotionEffect.h"

#include "support/WaitLimit.h"
#include "support/ui/AnimationStepper.h"
#include "ui/theme/AppTheme.h"

#include <QLabel>
#include <QSignalSpy>
#include <QVariantAnimation>
#include <QWidget>
#include <QtTest>

using namespace vorimo;

class TestMotion final : public QObject {
    Q_OBJECT

private slots:
    void init() { Motion::setEnabled(true); }
    void cleanupTestCase() { Motion::setEnabled(true); }

    void entranceDelay_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("delay");
        QTest::newRow("first") << 0 << 0;
        // The delay grows by 40 ms per index and stops growing at index 8: 3 * 40 = 120, 8 * 40 =
        // 320, and index 20 still gives 320. Negative indexes count as 0.
        QTest::newRow("third") << 3 << 120;
        QTest::newRow("ninth") << 8 << 320;
        QTest::newRow("past the cap") << 20 << 320;
        QTest::newRow("negative") << -4 << 0;
    }
    void entranceDelay() {
        QFETCH(int, index);
        QFETCH(int, delay);
        QCOMPARE(Motion::entranceDelay(index), delay);
    }

    // A delayed item is already in its start state while it waits.
    void delayedItemWaitsInItsStartState() {
        vorimo::test::AnimationStepper clock;
        QWidget w;
        Motion::entrance(&w, 5);
        const MotionEffect* effect = MotionEffect::on(&w);
        QCOMPARE(effect->opacity(), 0.0);
        QCOMPARE(effect->offsetY(), 0.08);
        // One frame short of its 200 ms cue it still waits; a few frames on it has begun.
        clock.step(Motion::entranceDelay(5) - 16);
        QCOMPARE(effect->opacity(), 0.0);
        QCOMPARE(effect->offsetY(), 0.08);
        clock.step(64);
        QVERIFY(effect->opacity() > 0);
        QVERIFY(effect->offsetY() < 0.08);
    }

    void animationsRunToTheirEnd() {
        QWidget w;
        QAbstractAnimation* a = Motion::scale(&w, 0.7, 1.0, 40);
        // The spy is connected before the event loop gets to run, so the finished signal can't
        // slip by unseen.
        QSignalSpy finished(a, &QAbstractAnimation::finished);
        QVERIFY(finished.wait(vorimo::test::waitLimitMs()));
        QCOMPARE(MotionEffect::on(&w)->scale(), 1.0);
    }

    // The one switch ends every animation at once: finite ones at their last frame, endless
    // ones stopped, and nothing is left running.
    void switchOffEndsEveryAnimationAtOnce() {
        vorimo::test::AnimationStepper clock;
        QWidget fading, sliding, scaling, shaking, entering;
        Motion::fade(&fading, 0.0, 1.0, 5000, 200);
        Motion::slideUp(&sliding, 0.3, 5000);
        Motion::scale(&scaling, 0.7, 1.0, 5000, 0, Motion::easeOutBack());
        Motion::shake(&shaking, 12, 5000);
        Motion::entrance(&entering, 8);
        auto* endless = new QVariantAnimation(&fading);
        endless->setStartValue(0.0);
        endless->setEndValue(1.0);
        endless->setDuration(1000);
        endless->setLoopCount(-1);
        // A QPointer, because the animation may be deleted once it ends. The last check accepts
        // either outcome: gone, or still there and stopped.
        QPointer<QAbstractAnimation> spinner = Motion::run(endless);
        // 32 ms is less than the fade's 200 ms delay and the entrance's 320 ms, so the count of 7
        // includes animations that are still waiting for their cue.
        clock.step(32);
        // Fade, slide, scale, shake, the entrance's fade and slide, the endless one.
        QCOMPARE(Motion::runningCount(), 7);

        Motion::setEnabled(false);
        QCOMPARE(Motion::runningCount(), 0);
        QCOMPARE(MotionEffect::on(&fading)->opacity(), 1.0);
        QCOMPARE(MotionEffect::on(&sliding)->offsetY(), 0.0);
        QCOMPARE(MotionEffect::on(&scaling)->scale(), 1.0);
        QCOMPARE(MotionEffect::on(&shaking)->offsetX(), 0.0);
        QCOMPARE(MotionEffect::on(&entering)->opacity(), 1.0);
        QCOMPARE(MotionEffect::on(&entering)->offsetY(), 0.0);
        QVERIFY(spinner.isNull() || spinner->state() == QAbstractAnimation::Stopped);
    }

    void switchedOffNewAnimationsEndAsTheyStart() {
        Motion::setEnabled(false);
        QWidget w;
        Motion::fade(&w, 0.0, 0.4, 5000, 300);
        Motion::slideUp(&w, 0.3, 5000);
        // 0.4 is the fade's own end value. Neither the 300 ms delay nor full opacity takes its
        // place.
        QCOMPARE(MotionEffect::on(&w)->opacity(), 0.4);
        QCOMPARE(MotionEffect::on(&w)->offsetY(), 0.0);
        QCOMPARE(Motion::runningCount(), 0);
    }

    void themeChangeWithoutMotionAppliesAtOnce() {
        Motion::setEnabled(false);
        QWidget window;
        window.resize(200, 100);
        window.show();
        bool changed = false;
        // The callback captures a local by reference and has to run before themeChange returns, as
        // the next line reads the flag without turning the event loop.
        Motion::themeChange(&window, [&] { changed = true; });
        QVERIFY(changed);
        QVERIFY(window.findChildren<QLabel*>().isEmpty());
    }

    void themeChangeCrossFadesThenLeavesNoCover() {
        vorimo::test::AnimationStepper clock;
        QWidget window;
        window.resize(200, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, vorimo::test::waitLimitMs()));
        bool changed = false;
        Motion::themeChange(&window, [&] { changed = true; });
        // The change itself happens at once here too; what takes time is the fading of the label
        // that covers the window.
        QVERIFY(changed);
        QCOMPARE(window.findChildren<QLabel*>().size(), 1);
        const int fade = AppTheme::active().motion.themeChange;
        clock.step(fade / 2);
        QCOMPARE(window.findChildren<QLabel*>().size(), 1);
        // Halving an odd duration drops a millisecond, and the extra 32 ms makes up for it: 301
        // would give 150 + 150 + 32 = 332.
        clock.step(fade / 2 + 32);
        // Deferred deletes are not handled without a running event loop, so they are sent by hand
        // before looking for the label.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(window.findChildren<QLabel*>().isEmpty());
    }
};

QTEST_MAIN(TestMotion)
#include "TestMotion.moc"
