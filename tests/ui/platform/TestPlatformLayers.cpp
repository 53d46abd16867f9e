#include "session/state/ProviderContainer.h"
#include "ui/platform/AppLifecycle.h"
#include "ui/platform/AppLifecycleProvider.h"
#include "ui/platform/CountingHaptics.h"
#include "ui/platform/HapticsProvider.h"

#include <QSignalSpy>
#include <QtTest>

using namespace vorimo;

Q_DECLARE_METATYPE(QList<Qt::ApplicationState>)

class TestPlatformLayers final : public QObject {
    Q_OBJECT

private slots:
    void desktopHapticsPlayNothing() {
        ProviderContainer container;
        const std::shared_ptr<Haptics> haptics = container.read(hapticsProvider);
        QVERIFY(haptics);
        haptics->selectionClick(); // no actuator: must simply return
        QCOMPARE(container.read(hapticsProvider), haptics);
    }

    void countingHapticsKeepOrder() {
        auto counting = std::make_shared<CountingHaptics>();
        ProviderContainer container({hapticsProvider.overrideWithValue(counting)});
        Haptics& haptics = *container.read(hapticsProvider);
        haptics.selectionClick();
        haptics.lightImpact();
        haptics.selectionClick();
        QCOMPARE(counting->count(HapticKind::SelectionClick), 2);
        QCOMPARE(counting->count(HapticKind::LightImpact), 1);
        QCOMPARE(counting->count(HapticKind::MediumImpact), 0);
        QCOMPARE(counting->played(), (QList<HapticKind>{HapticKind::SelectionClick, HapticKind::LightImpact,
                                                        HapticKind::SelectionClick}));
    }

    void resumes_data() {
        QTest::addColumn<QList<Qt::ApplicationState>>("states");
        QTest::addColumn<int>("resumes");
        using S = QList<Qt::ApplicationState>;
        QTest::newRow("first activation") << S{Qt::ApplicationActive} << 0;
        QTest::newRow("inactive, then first activation")
            << S{Qt::ApplicationInactive, Qt::ApplicationActive} << 0;
        QTest::newRow("away and back")
            << S{Qt::ApplicationActive, Qt::ApplicationInactive, Qt::ApplicationActive} << 1;
        QTest::newRow("hidden and back")
            << S{Qt::ApplicationActive, Qt::ApplicationHidden, Qt::ApplicationActive} << 1;
        QTest::newRow("active twice") << S{Qt::ApplicationActive, Qt::ApplicationActive} << 0;
        QTest::newRow("two returns") << S{Qt::ApplicationActive, Qt::ApplicationInactive,
                                          Qt::ApplicationActive, Qt::ApplicationSuspended,
                                          Qt::ApplicationActive}
                                     << 2;
        QTest::newRow("several states away count once")
            << S{Qt::ApplicationActive, Qt::ApplicationInactive, Qt::ApplicationHidden, Qt::ApplicationActive}
            << 1;
    }

    void resumes() {
        QFETCH(QList<Qt::ApplicationState>, states);
        QFETCH(int, resumes);
        AppLifecycle lifecycle;
        QSignalSpy spy(&lifecycle, &AppLifecycle::resumed);
        for (Qt::ApplicationState state : states)
            lifecycle.observe(state);
        QCOMPARE(spy.count(), resumes);
        QCOMPARE(lifecycle.resumeCount(), resumes);
    }

    void providerFollowsTheApplication() {
        ProviderContainer container;
        const std::shared_ptr<AppLifecycle> lifecycle = container.read(appLifecycleProvider);
        QVERIFY(lifecycle);
        QSignalSpy spy(lifecycle.get(), &AppLifecycle::resumed);
        lifecycle->observe(Qt::ApplicationActive);
        lifecycle->observe(Qt::ApplicationInactive);
        lifecycle->observe(Qt::ApplicationActive);
        QCOMPARE(spy.count(), 1);
    }
};

QTEST_MAIN(TestPlatformLayers)
#include "TestPlatformLayers.moc"
