/*
 * Checks that the light and dark themes carry the intended colours, metrics and type scale, and
 * that applying one reaches the running application. Scheme colours are compared role by role:
 * kRoles names the members, overrides() holds the values set by hand, and a role without an entry
 * there must equal the one in seed_scheme. The component and font tests compare theme objects with
 * literal numbers and need no theme to be applied. Only the last test changes application-wide
 * state, and it finishes on the light theme.
 */
#include "ui/theme/AppTheme.h"
#include "ui/theme/SeedScheme.h"

#include <QApplication>
#include <QRegularExpression>
#include <QStyle>
#include <QtTest>

using namespace vorimo;

namespace {

using SchemeRole = QRgb ColorScheme::*;

// Ties a printable name to a pointer to member. The name labels the data row and is the key into
// overrides(), while the pointer lets the same role be read from the theme's scheme and from the
// seed scheme alike.
struct NamedSchemeRole {
    const char* name;
    SchemeRole role;
};

// Every role of the scheme, so a new one cannot slip past the comparison below.
const NamedSchemeRole kRoles[] = {
    {"primary", &ColorScheme::primary},
    {"onPrimary", &ColorScheme::onPrimary},
    {"primaryContainer", &ColorScheme::primaryContainer},
    {"onPrimaryContainer", &ColorScheme::onPrimaryContainer},
    {"primaryFixed", &ColorScheme::primaryFixed},
    {"primaryFixedDim", &ColorScheme::primaryFixedDim},
    {"onPrimaryFixed", &ColorScheme::onPrimaryFixed},
    {"onPrimaryFixedVariant", &ColorScheme::onPrimaryFixedVariant},
    {"secondary", &ColorScheme::secondary},
    {"onSecondary", &ColorScheme::onSecondary},
    {"secondaryContainer", &ColorScheme::secondaryContainer},
    {"onSecondaryContainer", &ColorScheme::onSecondaryContainer},
    {"secondaryFixed", &ColorScheme::secondaryFixed},
    {"secondaryFixedDim", &ColorScheme::secondaryFixedDim},
    {"onSecondaryFixed", &ColorScheme::onSecondaryFixed},
    {"onSecondaryFixedVariant", &ColorScheme::onSecondaryFixedVariant},
    {"tertiary", &ColorScheme::tertiary},
    {"onTertiary", &ColorScheme::onTertiary},
    {"tertiaryContainer", &ColorScheme::tertiaryContainer},
    {"onTertiaryContainer", &ColorScheme::onTertiaryContainer},
    {"tertiaryFixed", &ColorScheme::tertiaryFixed},
    {"tertiaryFixedDim", &ColorScheme::tertiaryFixedDim},
    {"onTertiaryFixed", &ColorScheme::onTertiaryFixed},
    {"onTertiaryFixedVariant", &ColorScheme::onTertiaryFixedVariant},
    {"error", &ColorScheme::error},
    {"onError", &ColorScheme::onError},
    {"errorContainer", &ColorScheme::errorContainer},
    {"onErrorContainer", &ColorScheme::onErrorContainer},
    {"surface", &ColorScheme::surface},
    {"onSurface", &ColorScheme::onSurface},
    {"surfaceDim", &ColorScheme::surfaceDim},
    {"surfaceBright", &ColorScheme::surfaceBright},
    {"surfaceContainerLowest", &ColorScheme::surfaceContainerLowest},
    {"surfaceContainerLow", &ColorScheme::surfaceContainerLow},
    {"surfaceContainer", &ColorScheme::surfaceContainer},
    {"surfaceContainerHigh", &ColorScheme::surfaceContainerHigh},
    {"surfaceContainerHighest", &ColorScheme::surfaceContainerHighest},
    {"onSurfaceVariant", &ColorScheme::onSurfaceVariant},
    {"outline", &ColorScheme::outline},
    {"outlineVariant", &ColorScheme::outlineVariant},
    {"shadow", &ColorScheme::shadow},
    {"scrim", &ColorScheme::scrim},
    {"inverseSurface", &ColorScheme::inverseSurface},
    {"onInverseSurface", &ColorScheme::onInverseSurface},
    {"inversePrimary", &ColorScheme::inversePrimary},
    {"surfaceTint", &ColorScheme::surfaceTint},
};

// The expected colour of one role in each brightness, as 0xAARRGGBB. Both must be given even where
// they agree, as they do for tertiary.
struct SchemeOverride {
    SchemeRole role;
    QRgb light;
    QRgb dark;
};

// Built on the first call and shared by the rows after that. The keys must be spelt exactly as in
// kRoles: a role whose name is not found here is expected to have its seed colour, so a deliberate
// change to a theme colour needs its entry changed or added here too.
const QHash<QString, SchemeOverride>& overrides() {
    static const QHash<QString, SchemeOverride> table{
        {"primary", {&ColorScheme::primary, 0xFFD9740A, 0xFF4FD1C5}},
        {"onPrimary", {&ColorScheme::onPrimary, 0xFFFFFFFF, 0xFF052F5F}},
        {"secondary", {&ColorScheme::secondary, 0xFFF08A0C, 0xFF9DB4E8}},
        {"tertiary", {&ColorScheme::tertiary, 0xFFF1A208, 0xFFF1A208}},
        {"error", {&ColorScheme::error, 0xFFD64545, 0xFFFF8A80}},
        {"surface", {&ColorScheme::surface, 0xFFFFFFFF, 0xFF1C140C}},
        {"surfaceContainerLowest", {&ColorScheme::surfaceContainerLowest, 0xFFFAFCFD, 0xFF120C06}},
        {"surfaceContainerLow", {&ColorScheme::surfaceContainerLow, 0xFFFBF7F2, 0xFF1C140C}},
        {"surfaceContainer", {&ColorScheme::surfaceContainer, 0xFFEDF3F6, 0xFF261B10}},
        {"surfaceContainerHigh", {&ColorScheme::surfaceContainerHigh, 0xFFE5EDF2, 0xFF1A3346}},
        {"outlineVariant", {&ColorScheme::outlineVariant, 0xFFDDE6EC, 0xFF223B4D}},
    };
    return table;
}

} // namespace

class TestAppTheme final : public QObject {
    Q_OBJECT

private slots:
    // Crosses both brightnesses with each role, giving rows such as "dark primary", so a failure
    // names the exact role and theme. The row carries the role's name, which the test turns back
    // into a member.
    void schemeRoles_data() {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("role");
        for (const bool dark : {false, true}) {
            for (const NamedSchemeRole& r : kRoles)
                QTest::addRow("%s %s", dark ? "dark" : "light", r.name)
                    << dark << QString::fromLatin1(r.name);
        }
    }
    // Each role is the explicit value where one is given, else exactly the seed derivation.
    void schemeRoles() {
        QFETCH(bool, dark);
        QFETCH(QString, role);
        const Theme theme = dark ? AppTheme::dark() : AppTheme::light();
        const ColorScheme& seed = dark ? seed_scheme::dark : seed_scheme::light;
        // The null start is always replaced, because the row names come from the same kRoles table
        // that is searched here. A row with another name would leave it null, and reading through
        // it below would be undefined.
        SchemeRole member = nullptr;
        for (const NamedSchemeRole& r : kRoles) {
            if (role == QLatin1String(r.name))
                member = r.role;
        }
        const auto it = overrides().constFind(role);
        // For "primary" in dark the table gives 0xFF4FD1C5. "primaryContainer" has no entry, so in
        // dark the seed's own 0xFF6D3A09 is expected.
        const QRgb expected = it != overrides().cend() ? (dark ? it->dark : it->light) : seed.*member;
        // Compared as base 16 text so that a failure prints readable colours instead of large
        // decimal numbers.
        QCOMPARE(QString::number(theme.scheme.*member, 16), QString::number(expected, 16));
    }

    // Spot checks that the committed table is the tonal-spot derivation of the brand seed.
    void seedTableIsTonalSpot() {
        // These are seed values before any override: the light primary here is 0xFF895020, while
        // the finished light theme uses 0xFFD9740A.
        QCOMPARE(seed_scheme::light.primary, QRgb(0xFF895020));
        QCOMPARE(seed_scheme::light.onPrimaryContainer, QRgb(0xFF6D3A09));
        QCOMPARE(seed_scheme::dark.primaryContainer, QRgb(0xFF6D3A09));
        QCOMPARE(seed_scheme::light.onPrimary, QRgb(0xFFFFFFFF));
        // Guards against the same table standing in for both brightnesses.
        QVERIFY(!(seed_scheme::light == seed_scheme::dark));
    }

    void themesAreBuiltAfresh() {
        // Two separate calls must agree on the scheme, so light() is the same as building with
        // Brightness::Light.
        QCOMPARE(AppTheme::light().scheme, AppTheme::build(Brightness::Light).scheme);
        QVERIFY(!AppTheme::light().isDark());
        QVERIFY(AppTheme::dark().isDark());
    }

    void componentsDifferOnlyWhereTheyHaveTwoValues() {
        const Theme l = AppTheme::light();
        const Theme d = AppTheme::dark();
        QCOMPARE(l.pageBackground.rgba(), QRgb(0xFFF3F7F9));
        QCOMPARE(d.pageBackground.rgba(), QRgb(0xFF120C06));
        QCOMPARE(l.card.color.rgba(), QRgb(0xFFFFFFFF));
        QCOMPARE(d.card.color.rgba(), QRgb(0xFF261B10));
        // Opacities are compared as whole percentages, since a colour's integer channels hold a
        // fraction such as 0.8 only to the nearest step.
        QCOMPARE(qRound(l.card.edge.alphaF() * 100), 80);
        QCOMPARE(qRound(d.card.edge.alphaF() * 100), 60);
        QCOMPARE(l.textField.fill.rgba(), QRgb(0xFFEFF4F7));
        QCOMPARE(d.textField.fill.rgba(), QRgb(0xFF261B10));
        QCOMPARE(l.snackBar.background.rgba(), QRgb(0xFF1F160D));
        QCOMPARE(d.snackBar.background.rgba(), QRgb(0xFF1C3547));
        QCOMPARE(qRound(l.chip.selectedFill.alphaF() * 100), 12);
        QCOMPARE(qRound(d.chip.selectedFill.alphaF() * 100), 28);
        QCOMPARE(qRound(l.navigationBar.indicator.alphaF() * 100), 12);
        QCOMPARE(qRound(d.navigationBar.indicator.alphaF() * 100), 25);
        // What follows must hold in both themes. Metrics are literal, while colours are compared
        // with the theme's own scheme, so each theme may have a different colour as long as the
        // component follows its role.
        for (const Theme* t : {&l, &d}) {
            QCOMPARE(t->card.radius, 20.0);
            QCOMPARE(t->textField.radius, 16.0);
            QCOMPARE(t->textField.focusedEdgeWidth, 1.6);
            QCOMPARE(t->textField.focusedEdge.rgba(), t->scheme.primary);
            // The hint is the onSurfaceVariant colour made translucent: rgb() leaves the alpha out
            // here, and the next line checks it as 70 percent.
            QCOMPARE(t->textField.hint.rgb(), QColor::fromRgba(t->scheme.onSurfaceVariant).rgb());
            QCOMPARE(qRound(t->textField.hint.alphaF() * 100), 70);
            QCOMPARE(t->filledButton.minHeight, 56.0);
            QVERIFY(t->filledButton.fullWidth);
            QCOMPARE(t->outlinedButton.minHeight, 54.0);
            QCOMPARE(t->outlinedButton.edge.rgba(), t->scheme.outlineVariant);
            QCOMPARE(t->tabBar.selectedLabel.rgba(), t->scheme.onPrimary);
            QCOMPARE(t->navigationBar.height, 72.0);
            QCOMPARE(t->dialog.radius, 24.0);
            QCOMPARE(t->bottomSheet.topRadius, 28.0);
            QCOMPARE(t->snackBar.radius, 14.0);
            QCOMPARE(t->divider.color.rgba(), t->scheme.outlineVariant);
            QCOMPARE(t->motion.themeChange, 350);
            QCOMPARE(t->pageTransition, PageTransition::FadeForwards);
        }
        // A dark app bar needs light status icons to stay readable, and a light one the opposite.
        QVERIFY(d.appBar.lightStatusIcons);
        QVERIFY(!l.appBar.lightStatusIcons);
    }

    // The style travels as an int and is cast back in the test. The two "unchanged" rows pin
    // styles that the app's own adjustments must leave alone.
    void typeScaleChanges_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<qreal>("size");
        QTest::addColumn<int>("weight");
        QTest::addColumn<qreal>("spacing");
        QTest::newRow("display small") << int(TextStyle::DisplaySmall) << 36.0 << 700 << -0.5;
        QTest::newRow("headline medium") << int(TextStyle::HeadlineMedium) << 28.0 << 700 << -0.4;
        QTest::newRow("headline small") << int(TextStyle::HeadlineSmall) << 24.0 << 700 << -0.3;
        QTest::newRow("title large") << int(TextStyle::TitleLarge) << 22.0 << 700 << 0.0;
        QTest::newRow("title medium") << int(TextStyle::TitleMedium) << 16.0 << 600 << 0.15;
        QTest::newRow("title small") << int(TextStyle::TitleSmall) << 14.0 << 600 << 0.1;
        QTest::newRow("label large") << int(TextStyle::LabelLarge) << 14.0 << 600 << 0.2;
        QTest::newRow("body medium unchanged") << int(TextStyle::BodyMedium) << 14.0 << 400 << 0.25;
        QTest::newRow("label small unchanged") << int(TextStyle::LabelSmall) << 11.0 << 500 << 0.5;
    }
    // The sizes in the rows are whole, so the cast to int loses nothing. Spacing needs a tolerance
    // of one step: -0.4 is -25.6 steps of 1/64, and storing it as -26 gives -0.40625, which is
    // within 1/64 of the value asked for.
    void typeScaleChanges() {
        QFETCH(int, style);
        QFETCH(qreal, size);
        QFETCH(int, weight);
        QFETCH(qreal, spacing);
        const QFont f = TypeScale::font(static_cast<TextStyle>(style));
        QCOMPARE(f.family(), QStringLiteral("Maven Pro"));
        QCOMPARE(f.pixelSize(), int(size));
        QCOMPARE(f.weight(), weight);
        // QFont keeps letter spacing in 1/64 pixel steps.
        QVERIFY2(qAbs(f.letterSpacing() - spacing) <= 1.0 / 64,
                 qPrintable(QString::number(f.letterSpacing())));
    }

    // QFont takes pixel sizes only as integers, so 11.5 has to be set in points, and pixelSize()
    // then reports -1. Converting back through the screen's resolution recovers it: at 96 dpi,
    // 8.625 pt * 96 / 72 = 11.5, which times 10 rounds to 115.
    void fractionalSizesKeepTheirFraction() {
        const QFont f = TypeScale::font(11.5, 700, 0.2);
        QCOMPARE(f.pixelSize(), -1);
        const qreal dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
        QCOMPARE(qRound(f.pointSizeF() * dpi / 72.0 * 10), 115);
    }

    // The system setting counts only in System mode; the Light and Dark rows set it to the
    // opposite value to show that it is ignored.
    void resolveMode_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("systemDark");
        QTest::addColumn<bool>("dark");
        QTest::newRow("system light") << int(ThemeMode::System) << false << false;
        QTest::newRow("system dark") << int(ThemeMode::System) << true << true;
        QTest::newRow("light ignores system") << int(ThemeMode::Light) << true << false;
        QTest::newRow("dark ignores system") << int(ThemeMode::Dark) << false << true;
    }
    void resolveMode() {
        QFETCH(int, mode);
        QFETCH(bool, systemDark);
        QFETCH(bool, dark);
        QCOMPARE(AppTheme::resolve(static_cast<ThemeMode>(mode), systemDark) == Brightness::Dark, dark);
    }

    void applySetsStylePaletteAndSheet() {
        // Styles and style sheets belong to QApplication, so the cast fails, and the test with it,
        // under a plain core or GUI application.
        auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
        QVERIFY(app);
        const Theme dark = AppTheme::dark();
        AppTheme::apply(*app, dark);
        // Setting an application style sheet makes Qt wrap the style in QStyleSheetStyle, so
        // either class name is accepted.
        const QString style = QString::fromLatin1(app->style()->metaObject()->className());
        QVERIFY2(style == QLatin1String("QFusionStyle") || style == QLatin1String("QStyleSheetStyle"),
                 qPrintable(style));
        QCOMPARE(QApplication::palette().color(QPalette::Window), dark.pageBackground);
        // This is the dark theme's primary from overrides(), so the selection colour follows the
        // scheme.
        QCOMPARE(QApplication::palette().color(QPalette::Highlight).rgba(), QRgb(0xFF4FD1C5));
        QCOMPARE(AppTheme::active().brightness, Brightness::Dark);
        QCOMPARE(QApplication::font().family(), QStringLiteral("Maven Pro"));
        // Checked first because an empty sheet would pass the search for font properties below
        // without proving anything.
        QVERIFY(!app->styleSheet().isEmpty());
        // Type belongs to the type scale: the sheet never names a font.
        QVERIFY(!app->styleSheet().contains(QRegularExpression(QStringLiteral("\\bfont(-[a-z]+)?\\s*:"))));
        // A second apply must replace the first one's palette, and it leaves the light theme
        // active.
        AppTheme::apply(*app, AppTheme::light());
        QCOMPARE(QApplication::palette().color(QPalette::Window).rgba(), QRgb(0xFFF3F7F9));
    }
};

// Creates the QApplication that the last test casts to and the screen that the fractional size
// test asks for its resolution.
QTEST_MAIN(TestAppTheme)
#include "TestAppTheme.moc"
