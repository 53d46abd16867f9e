/*
 * Checks the platform services the UI reads from a ProviderContainer: haptics, application state
 * and system theme. Some cases read a provider with nothing overridden, to see what a plain run
 * gets; others hand the container a double and watch what reaches it. The table-driven cases pair
 * a slot ending in _data, which fills the rows, with the slot of the same name, which Qt runs once
 * per row. Containers and doubles are built inside the slots, so no state passes from one case to
 * the next.
 */
#include "session/state/ProviderContainer.h"
#include "ui/platform/AppLifecycle.h"
#include "ui/platform/AppLifecycleProvider.h"
#include "ui/platform/CountingHaptics.h"
#include "ui/platform/DesktopSystemTheme.h"
#include "ui/platform/HapticsProvider.h"
#include "ui/platform/ScriptedSystemTheme.h"
#include "ui/platform/SystemThemeProvider.h"
#include "ui/theme/AppTheme.h"

#include <QPalette>
#include <QSignalSpy>
#include <QtTest>

using namespace vorimo;

// addColumn and QFETCH look a column's type up in the meta-type system, so the list has to be
// known there.
Q_DECLARE_METATYPE(QList<Qt::ApplicationState>)

class TestPlatformLayers final : public QObject {
    Q_OBJECT

private slots:
    void desktopHapticsPlayNothing() {
        ProviderContainer container;
        const std::shared_ptr<Haptics> haptics = container.read(hapticsProvider);
        QVERIFY(haptics);
        haptics->selectionClick(); // no actuator: must simply return
        // A second read must return the same shared pointer, not a newly built layer.
        QCOMPARE(container.read(hapticsProvider), haptics);
    }

    void countingHapticsKeepOrder() {
        auto counting = std::make_shared<CountingHaptics>();
        // The container gets the very object the test holds, so calls made through the interface
        // show up in its log.
        ProviderContainer container({hapticsProvider.overrideWithValue(counting)});
        Haptics& haptics = *container.read(hapticsProvider);
        haptics.selectionClick();
        haptics.lightImpact();
        haptics.selectionClick();
        QCOMPARE(counting->count(HapticKind::SelectionClick), 2);
        QCOMPARE(counting->count(HapticKind::LightImpact), 1);
        QCOMPARE(counting->count(HapticKind::MediumImpact), 0);
        // The counts alone would also pass with the calls in another order; the list pins the
        // sequence.
        QCOMPARE(counting->played(), (QList<HapticKind>{HapticKind::SelectionClick, HapticKind::LightImpact,
                                                        HapticKind::SelectionClick}));
    }

    // A resume is a return to active after the application was active once and then left it. The
    // first activation is the start, so it counts 0 even when an inactive state came before it.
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
        // What counts is the step back into active, not the number of states passed on the way:
        // two states away and one return give 1.
        QTest::newRow("several states away count once")
            << S{Qt::ApplicationActive, Qt::ApplicationInactive, Qt::ApplicationHidden, Qt::ApplicationActive}
            << 1;
    }

    void resumes() {
        QFETCH(QList<Qt::ApplicationState>, states);
        QFETCH(int, resumes);
        AppLifecycle lifecycle;
        // The spy has to be listening before the first state is fed, since it records only what is
        // emitted after it connects.
        QSignalSpy spy(&lifecycle, &AppLifecycle::resumed);
        for (Qt::ApplicationState state : states)
            lifecycle.observe(state);
        QCOMPARE(spy.count(), resumes);
        QCOMPARE(lifecycle.resumeCount(), resumes);
    }

    void paletteDarkness_data() {
        QTest::addColumn<QColor>("window");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << QColor(0xF0, 0xF0, 0xF0) << QColor(Qt::black) << false;
        QTest::newRow("dark") << QColor(0x20, 0x20, 0x20) << QColor(0xEE, 0xEE, 0xEE) << true;
        // Ties the check to the app's own colours: a change to the dark theme that made it read as
        // light would fail here.
        QTest::newRow("our dark theme")
            << AppTheme::dark().pageBackground << QColor::fromRgba(AppTheme::dark().scheme.onSurface) << true;
    }
    void paletteDarkness() {
        QFETCH(QColor, window);
        QFETCH(QColor, text);
        QFETCH(bool, dark);
        QPalette palette;
        // Without a colour group, setColor sets the colour for the active, inactive and disabled
        // groups alike.
        palette.setColor(QPalette::Window, window);
        palette.setColor(QPalette::WindowText, text);
        QCOMPARE(DesktopSystemTheme::isDarkPalette(palette), dark);
    }

    void portalColorScheme_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("answer"); // -1 no preference, 0 light, 1 dark
        QTest::newRow("no preference") << QVariant(0u) << -1;
        QTest::newRow("prefer dark") << QVariant(1u) << 1;
        QTest::newRow("prefer light") << QVariant(2u) << 0;
        // A number outside the known answers means no preference; it must not pass for dark just
        // because it is not zero.
        QTest::newRow("unknown") << QVariant(7u) << -1;
        QTest::newRow("not a number") << QVariant(QStringLiteral("dark")) << -1;
        QTest::newRow("nothing") << QVariant() << -1;
    }
    void portalColorScheme() {
        QFETCH(QVariant, value);
        QFETCH(int, answer);
        const std::optional<bool> dark = DesktopSystemTheme::portalPrefersDark(value);
        // Folds the optional into the int column: empty gives -1, false gives 0, true gives 1.
        QCOMPARE(dark.has_value() ? int(*dark) : -1, answer);
    }

    // The real layer for the run, and a double that tells of each change once.
    void systemTheme() {
        ProviderContainer container;
        const std::shared_ptr<SystemTheme> real = container.read(systemThemeProvider);
        QVERIFY(std::dynamic_pointer_cast<DesktopSystemTheme>(real));
        QCOMPARE(container.read(systemThemeProvider), real);

        auto scripted = std::make_shared<ScriptedSystemTheme>(false);
        // The override holds the base type, while scripted keeps the derived pointer with the
        // setter; both refer to one object.
        ProviderContainer overridden(
            {systemThemeProvider.overrideWithValue(std::shared_ptr<SystemTheme>(scripted))});
        SystemTheme& theme = *overridden.read(systemThemeProvider);
        QSignalSpy changed(&theme, &SystemTheme::changed);
        // The double starts at false, so the first call is a change and the second, with the same
        // value, must stay silent: one signal in all.
        scripted->setPrefersDark(true);
        scripted->setPrefersDark(true);
        QCOMPARE(changed.count(), 1);
        QVERIFY(theme.prefersDark());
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

// The moc output is included below because the Q_OBJECT class is defined in a source file, not in
// a header.
QTEST_MAIN(TestPlatformLayers)
#include "TestPlatformLayers.moc"
