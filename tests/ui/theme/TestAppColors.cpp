/*
 * Checks the colour helpers against fixed values: the palette colour chosen for a label, the brand
 * gradient and the opacity, blend and luminance functions. A label is hashed as h = h * 31 + code
 * unit, kept to 31 bits, and h % 9 is the index into labelPalette; an empty label gets the brand
 * colour instead. The tests share no state and can run in any order.
 */
#include "ui/theme/AppColors.h"
#include "ui/theme/ColorMath.h"

#include <QtTest>

using namespace vorimo;

class TestAppColors final : public QObject {
    Q_OBJECT

private slots:
    void forLabelPicksFromPalette_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<uint>("expected");
        QTest::newRow("empty is brand") << QString() << uint(0xFFD9740A);
        QTest::newRow("one blank is not empty") << QStringLiteral(" ") << uint(0xFFF1A208);
        QTest::newRow("abc") << QStringLiteral("abc") << uint(0xFFF08A0C);
        QTest::newRow("A") << QStringLiteral("A") << uint(0xFF03B5AA);
        QTest::newRow("a: case matters") << QStringLiteral("a") << uint(0xFFEF6F6C);
        // The leading blank takes part in the hash: 32 * 31 + 65 = 1057, and 1057 % 9 = 4, whereas
        // "A" alone gives 65 % 9 = 2.
        QTest::newRow("no trimming") << QStringLiteral(" A")
                                     << uint(AppColors::labelPalette[(32 * 31 + 65) % 9]);
        // Code units, not code points: a surrogate pair counts twice.
        QTest::newRow("surrogate pair")
            << QString::fromUtf16(u"\U0001F600")
            << uint(AppColors::labelPalette[((0xD83Du * 31u + 0xDE00u) & 0x7FFFFFFFu) % 9]);
    }
    void forLabelPicksFromPalette() {
        QFETCH(QString, label);
        QFETCH(uint, expected);
        QCOMPARE(AppColors::forLabel(label), QRgb(expected));
    }

    void forLabelNeverOverflowsOnLongLabels() {
        // The reference keeps h in 64 bits and masks after each step; any overflow would differ.
        const QString label = QString(5000, QChar(0xFFFF)) + QStringLiteral("Wanjiku Kamau");
        // Before the mask, h * 31 can reach about 2^36, which would overflow 32 bits but fits
        // easily in 64.
        quint64 h = 0;
        for (const QChar c : label) {
            h = (h * 31 + c.unicode()) & 0x7FFFFFFF;
            QVERIFY(h < (quint64(1) << 31));
        }
        QCOMPARE(AppColors::forLabel(label), AppColors::labelPalette[h % 9]);
        QCOMPARE(AppColors::forLabel(label), AppColors::forLabel(QString(label)));
    }

    void brandGradientRunsCornerToCorner() {
        const QLinearGradient g = AppColors::brandGradient(QRectF(10, 20, 100, 50));
        // The gradient must follow the rectangle's offset as well as its size: the end is (10 +
        // 100, 20 + 50).
        QCOMPARE(g.start(), QPointF(10, 20));
        QCOMPARE(g.finalStop(), QPointF(110, 70));
        const QGradientStops stops = g.stops();
        QCOMPARE(stops.size(), 3);
        QCOMPARE(stops[0], QGradientStop(0.0, QColor::fromRgba(0xFFF08A0C)));
        QCOMPARE(stops[1], QGradientStop(0.55, QColor::fromRgba(0xFFD9740A)));
        QCOMPARE(stops[2], QGradientStop(1.0, QColor::fromRgba(0xFF8C4A05)));
    }

    void colourMath() {
        QCOMPARE(withOpacity(QColor::fromRgba(0xFFD9740A), 0.0).alpha(), 0);
        // The given opacity replaces the colour's own alpha rather than multiplying it: 0x10
        // becomes 0xFF.
        QCOMPARE(withOpacity(QColor::fromRgba(0x10D9740A), 1.0).rgba(), QRgb(0xFFD9740A));
        // Halfway is 127.5, which must round up to 128.
        QCOMPARE(blend(QColor(0, 0, 0), QColor(255, 255, 255), 0.5), QColor(128, 128, 128));
        QCOMPARE(blend(QColor(10, 20, 30), QColor(200, 100, 0), 0.0), QColor(10, 20, 30));
        // Of the label palette only sand is light enough for dark initials.
        for (const QRgb c : AppColors::labelPalette)
            QCOMPARE(relativeLuminance(QColor::fromRgba(c)) > 0.55, c == AppColors::sand);
        QVERIFY(qAbs(relativeLuminance(QColor::fromRgba(AppColors::sand)) - 0.559) < 0.001);
    }
};

QTEST_GUILESS_MAIN(TestAppColors)
#include "TestAppColors.moc"
