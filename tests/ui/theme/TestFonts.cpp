/*
 * Checks that the bundled text and icon fonts load and really supply the weights and glyphs asked
 * of them. Loading happens once in initTestCase, and the tests after it rely on the registered
 * fonts. The glyph tests go from an icon name to its code point, then to the font, and finally to
 * the pixels drawn, so a gap at any stage shows up.
 */
#include "ui/theme/Fonts.h"
#include "ui/theme/Icon.h"
#include "ui/theme/IconCodepoints.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QtTest>

using namespace vorimo;

class TestFonts final : public QObject {
    Q_OBJECT

private slots:
    // If this fails, QtTest skips the test functions, which would otherwise run against substitute
    // fonts.
    void initTestCase() { QVERIFY(Fonts::load()); }

    void loadIsIdempotent() {
        // A second load must succeed without registering further families, so the count is taken
        // before and after it.
        const int families = QFontDatabase::families().size();
        QVERIFY(Fonts::load());
        QCOMPARE(QFontDatabase::families().size(), families);
    }

    void mavenProWeights_data() {
        QTest::addColumn<int>("weight");
        for (const int w : {400, 500, 600, 700, 800})
            QTest::addRow("%d", w) << w;
    }
    // Each weight resolves to its own static file, not a synthesised bold.
    void mavenProWeights() {
        QFETCH(int, weight);
        QVERIFY(QFontDatabase::families().contains(QStringLiteral("Maven Pro")));
        QFont f(Fonts::family());
        f.setPixelSize(20);
        f.setWeight(static_cast<QFont::Weight>(weight));
        // Qt silently substitutes another family when the one requested is missing, so the test
        // asks for the font actually matched, not the one requested.
        const QFontInfo info(f);
        QCOMPARE(info.family(), QStringLiteral("Maven Pro"));
        const QRawFont raw = QRawFont::fromFont(f);
        QVERIFY(raw.isValid());
        QCOMPARE(raw.weight(), weight);
    }

    void licencesShip() {
        QVERIFY(QFile::exists(QStringLiteral(":/assets/fonts/OFL.txt")));
        QVERIFY(QFile::exists(QStringLiteral(":/assets/icons/LICENSE.txt")));
    }

    void iconGlyphs_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("style");
        for (const char* name :
             {"check_circle", "visibility", "visibility_off", "arrow_back", "cloud_off", "refresh",
              "schedule", "autorenew", "error", "radio_button_checked", "chevron_right", "lock"}) {
            QTest::addRow("round %s", name) << QString::fromLatin1(name) << int(IconStyle::Round);
        }
        QTest::newRow("outlined error_outline")
            << QStringLiteral("error_outline") << int(IconStyle::Outlined);
        QTest::newRow("outlined person") << QStringLiteral("person") << int(IconStyle::Outlined);
    }
    // The font really holds the glyph, and drawing it in a colour puts ink of that colour down.
    void iconGlyphs() {
        QFETCH(QString, name);
        QFETCH(int, style);
        const Icon icon = Icon::named(name.toStdString(), static_cast<IconStyle>(style));
        QVERIFY(!icon.isNull());
        const QRawFont raw = QRawFont::fromFont(icon.font(24));
        QVERIFY(raw.isValid());
        // A name with a code point is not enough: the font file must also contain that character,
        // or a placeholder would be drawn.
        QVERIFY(raw.supportsCharacter(uint(icon.codepoint)));

        const QImage image = icon.pixmap(24, QColor(0xD9, 0x74, 0x0A)).toImage();
        int inked = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Fainter edge pixels are skipped, because undoing the premultiplied alpha
                // enlarges the rounding error in their colour.
                if (c.alpha() > 200) {
                    ++inked;
                    // Within premultiplied rounding of the colour asked for.
                    QVERIFY(qAbs(c.red() - 0xD9) <= 2 && qAbs(c.green() - 0x74) <= 2 &&
                            qAbs(c.blue() - 0x0A) <= 2);
                }
            }
        }
        // A blank image would never reach the colour check above, so some ink is required.
        QVERIFY2(inked > 10, qPrintable(QStringLiteral("%1 opaque pixels").arg(inked)));
    }

    void glyphSitsInItsBox() {
        const QImage image = Icon::named("circle").pixmap(48, Qt::black).toImage();
        // The bounds start inside out so that the first inked pixel replaces all four. With no
        // ink, bottom stays -1 and top 48, and the check after the loop fails.
        int top = 48, bottom = -1, left = 48, right = -1;
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 48; ++x) {
                if (image.pixelColor(x, y).alpha() > 128) {
                    top = qMin(top, y);
                    bottom = qMax(bottom, y);
                    left = qMin(left, x);
                    right = qMax(right, x);
                }
            }
        }
        QVERIFY(bottom > top);
        // Centred within a pixel or two both ways.
        QVERIFY2(qAbs(top - (47 - bottom)) <= 2, qPrintable(QStringLiteral("%1 %2").arg(top).arg(bottom)));
        // 47 is the last index of 48, so both margins are compared: left 4 and right 43 give 4 and
        // 47 - 43 = 4.
        QVERIFY2(qAbs(left - (47 - right)) <= 2, qPrintable(QStringLiteral("%1 %2").arg(left).arg(right)));
    }

    void unknownNamesAreNull() {
        // Expects the warning as well as silencing it: the test fails if no matching message is
        // logged.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unknown icon")));
        QVERIFY(Icon::named("no_such_icon").isNull());
        QCOMPARE(iconCodepoint("visibility"), char32_t(0xE8F4));
        QCOMPARE(iconCodepoint(""), char32_t(0));
    }
};

QTEST_MAIN(TestFonts)
#include "TestFonts.moc"
