/*
 * Checks the brand artwork: the logo, the wordmark, the product tag and the ornaments behind a
 * header. The geometry slots ask the painter classes for their shapes at a given size and compare
 * the numbers without painting anything. The widget slots then look at what reaches the screen:
 * pixels, child positions, shadow settings and where clicks go. There is no cleanup() here, so the
 * slots that switch the application's theme set the light one again at their end.
 */
#include "ui/kit/TextLabel.h"
#include "ui/views/AppLogo.h"
#include "ui/views/AppWordmark.h"
#include "ui/views/HeaderOrnaments.h"
#include "ui/views/LogoPainter.h"
#include "ui/views/OrnamentPainter.h"
#include "ui/views/ProductTag.h"

#include "support/ui/ViewTestSupport.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace vorimo;

namespace {

// Reads one painted pixel at a fractional point in widget coordinates. Scaling comes before
// rounding, so the fraction still counts on a dense screen: 75.2 becomes pixel 75 at a ratio of 1
// and 150 at a ratio of 2.
QColor logoPixel(QWidget& widget, const QPointF& at) {
    const QImage image = widget.grab().toImage();
    const qreal dpr = image.devicePixelRatio();
    return image.pixelColor((at * dpr).toPoint());
}

} // namespace

class TestLogoViews final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { test::prepareViews(); }

    void logoStrokesScaleWithTheSize_data() {
        QTest::addColumn<qreal>("size");
        QTest::newRow("44") << 44.0;
        QTest::newRow("88") << 88.0;
        QTest::newRow("92") << 92.0;
    }
    void logoStrokesScaleWithTheSize() {
        QFETCH(qreal, size);
        // All lengths are given on a grid of 44 units and multiplied by g. At size 88, g is 2, so
        // the apex of the peak moves from (22, 8) to (44, 16) and its stroke from 4.4 to 8.8.
        const qreal g = size / 44;
        // The order of the list is part of what is checked: the peak first, then the two bars, the
        // two lines of the plus, and the minus.
        const QList<LogoPainter::Stroke> strokes = LogoPainter::strokes(size);
        QCOMPARE(strokes.size(), 6);
        const LogoPainter::Stroke& peak = strokes[0];
        QCOMPARE(peak.points,
                 QPolygonF({QPointF(10.5 * g, 36 * g), QPointF(22 * g, 8 * g), QPointF(33.5 * g, 36 * g)}));
        QCOMPARE(peak.width, 4.4 * g);
        QCOMPARE(peak.color, QColor(Qt::white));
        QCOMPARE(strokes[1].points, QPolygonF({QPointF(18.6 * g, 27.6 * g), QPointF(25.4 * g, 27.6 * g)}));
        QCOMPARE(strokes[2].points, QPolygonF({QPointF(18.6 * g, 32.4 * g), QPointF(25.4 * g, 32.4 * g)}));
        QCOMPARE(strokes[1].width, 2.8 * g);
        QCOMPARE(strokes[1].color.rgba(), QRgb(0xFF052F5F));
        // The plus crosses at (10.5, 11.5); the minus sits at the top right.
        QCOMPARE(strokes[3].points, QPolygonF({QPointF(10.5 * g, 8.5 * g), QPointF(10.5 * g, 14.5 * g)}));
        QCOMPARE(strokes[4].points, QPolygonF({QPointF(7.5 * g, 11.5 * g), QPointF(13.5 * g, 11.5 * g)}));
        QCOMPARE(strokes[5].points, QPolygonF({QPointF(30.5 * g, 11.5 * g), QPointF(36.5 * g, 11.5 * g)}));
        for (int i = 3; i < 6; ++i) {
            QCOMPARE(strokes[i].width, 2.4 * g);
            // QColor stores alpha in 16 bits, so 0.92 does not come back exactly; whole percents
            // are compared instead.
            QCOMPARE(qRound(strokes[i].color.alphaF() * 100), 92);
        }
        // A quarter of the size: 11 at 44 and 22 at 88.
        QCOMPARE(LogoPainter::cornerRadius(size), 11 * g);
    }

    void logoEdgeOnlyOnDark() {
        AppLogo light(44, false);
        AppLogo dark(44, true);
        QCOMPARE(light.edgeWidth(), 0.0);
        // A fiftieth of the size, 44 / 50 = 0.88, compared with a tolerance because of
        // floating-point rounding.
        QVERIFY(qAbs(dark.edgeWidth() - 0.88) < 1e-9);
        QCOMPARE(light.size(), QSize(44, 44));
        // The cast gives null both when there is no effect and when it is of another kind, so the
        // check after it guards the reads that follow.
        auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(light.graphicsEffect());
        QVERIFY(shadow);
        // The shadow falls straight down, by 0.08 * 44 = 3.52, with no shift sideways.
        QCOMPARE(shadow->offset(), QPointF(0, 0.08 * 44));
        QCOMPARE(shadow->blurRadius(), 0.35 * 44);
        QCOMPARE(shadow->color().rgb(), QColor::fromRgba(0xFFF08A0C).rgb());
        QCOMPARE(qRound(shadow->color().alphaF() * 100), 30);
    }

    void logoIsPainted() {
        QWidget host;
        // The logo is offset by 20 both ways, hence the 20 in each probe. At size 88 the apex is
        // at (44, 16) with a stroke 8.8 wide, so a probe at (44, 20) falls within the white. The
        // upper bar runs at 27.6 * 2 = 55.2.
        auto* logo = new AppLogo(88, false, &host);
        logo->move(20, 20);
        host.resize(128, 140);
        host.show();
        // The apex of the white peak, and the gradient's honey corner inside the rounded tile.
        QCOMPARE(logoPixel(host, QPointF(20 + 44, 20 + 20)).rgb(), QColor(Qt::white).rgb());
        // This point lies clear of the strokes: at this height the left leg of the peak is centred
        // on x = 38.25, and the plus ends at x = 27 before its rounding.
        const QColor corner = logoPixel(host, QPointF(20 + 30, 20 + 30));
        QVERIFY2(corner.red() > 230 && corner.green() > 140, qPrintable(corner.name()));
        // A bar under the apex is navy.
        QCOMPARE(logoPixel(host, QPointF(20 + 44, 20 + 55.2)).rgb(), QColor::fromRgba(0xFF052F5F).rgb());
    }

    // The third row keeps the light theme, so its white text can only come from the onDark flag.
    void productTagColours_data() {
        QTest::addColumn<bool>("onDark");
        QTest::addColumn<bool>("darkTheme");
        QTest::addColumn<QRgb>("text");
        QTest::newRow("light theme") << false << false << QRgb(0xFF8C4A05);
        QTest::newRow("dark theme") << false << true << QRgb(0xFFFFC27A);
        QTest::newRow("on the gradient") << true << false << QRgb(0xE6FFFFFF);
    }
    void productTagColours() {
        QFETCH(bool, onDark);
        QFETCH(bool, darkTheme);
        QFETCH(QRgb, text);
        AppTheme::apply(*qApp, darkTheme ? AppTheme::dark() : AppTheme::light());
        const ProductTag tag(onDark);
        QCOMPARE(tag.textColor().rgba(), text);
        const QColor fill = tag.fillColor();
        // On the gradient the fill is a thin white; otherwise it is the same orange at 10 percent
        // in both themes, so only the text colour tells those two apart.
        if (onDark) {
            QCOMPARE(fill.rgb(), QColor(Qt::white).rgb());
            QCOMPARE(qRound(fill.alphaF() * 100), 16);
        } else {
            QCOMPARE(fill.rgb(), QColor::fromRgba(0xFFF08A0C).rgb());
            QCOMPARE(qRound(fill.alphaF() * 100), 10);
        }
        QCOMPARE(ProductTag::text(), QStringLiteral("GROUP SAVINGS"));
        QCOMPARE(ProductTag::font().weight(), 700);
        AppTheme::apply(*qApp, AppTheme::light());
    }

    void wordmarkProportions() {
        AppWordmark mark(52, true);
        // Shown first so that the layout has placed the children before their geometry is read.
        mark.show();
        // 0.28 of the logo size: 52 * 0.28 = 14.56. The name's pixel size of 26 is half of it.
        QCOMPARE(mark.gap(), 14.56);
        QCOMPARE(mark.name()->text(), QStringLiteral("Vorimo"));
        QCOMPARE(mark.name()->font().pixelSize(), 26);
        QCOMPARE(mark.name()->font().weight(), 800);
        QCOMPARE(mark.name()->palette().color(QPalette::WindowText), QColor(Qt::white));
        // Name, then 4 units, then the tag, left-aligned with the name.
        const int nameLeft = mark.name()->geometry().left();
        // QRect::right() is the last pixel inside, not the one after it, so 1 more is taken off to
        // count the free pixels. The gap of 14.56 ends up as 15 whole pixels.
        QCOMPARE(nameLeft - mark.logo()->geometry().right() - 1, 15);
        QCOMPARE(mark.tag()->geometry().left(), nameLeft);
        QCOMPARE(mark.tag()->geometry().top() - mark.name()->geometry().bottom() - 1, 4);

        // Off the gradient the name takes its colour from the active theme instead of fixed white.
        AppWordmark plain(34, false);
        QCOMPARE(plain.name()->palette().color(QPalette::WindowText).rgba(),
                 AppTheme::active().scheme.onSurface);
    }

    void ornamentGeometry() {
        // The expected numbers can be read as shares of this area: 368 is 0.92 of the width, 10 is
        // 0.05 of the height, and the radius 152 is 0.38 of the width.
        const QSizeF area(400, 200);
        const QList<OrnamentPainter::Circle> circles = OrnamentPainter::circles(area);
        QCOMPARE(circles.size(), 2);
        QCOMPARE(circles[0].centre, QPointF(368, 10));
        QCOMPARE(circles[0].radius, 152.0);
        QCOMPARE(circles[1].centre, QPointF(20, 190));
        QCOMPARE(circles[1].radius, 112.0);
        const OrnamentPainter::Arc arc = OrnamentPainter::arc(area);
        QCOMPARE(arc.centre, QPointF(312, 120));
        QCOMPARE(arc.radius, 88.0);
        QCOMPARE(arc.startDegrees, -90.0);
        // Three fifths of a full turn: 0.6 * 360 = 216.
        QCOMPARE(arc.sweepDegrees, 216.0);
        QCOMPARE(arc.width, 1.2);
    }

    // A tap on a gradient header reaches the control under the ornaments.
    void ornamentsLetTapsThrough() {
        QWidget header;
        header.resize(300, 160);
        auto* button = new QPushButton(QStringLiteral("Record"), &header);
        button->setGeometry(100, 60, 100, 40);
        auto* ornaments = new HeaderOrnaments(&header);
        // Puts the ornaments above the button, so they really do cover it in what follows.
        ornaments->raise();
        header.show();
        QCOMPARE(ornaments->geometry(), header.rect());
        // No layout is involved, so the ornaments themselves have to follow the size of their
        // parent.
        header.resize(320, 200);
        QCOMPARE(ornaments->geometry(), QRect(0, 0, 320, 200));
        // childAt() passes over widgets that are transparent for mouse events, so this shows that
        // a tap would find the button. The click below is sent to the button directly and would
        // arrive whatever lay on top.
        QCOMPARE(header.childAt(150, 80), button);
        QSignalSpy clicked(button, &QPushButton::clicked);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
    }

    void screenshots() {
        for (const bool dark : {false, true}) {
            AppTheme::apply(*qApp, dark ? AppTheme::dark() : AppTheme::light());
            // A new page for each look, made after the theme switch, so its widgets are built
            // under the theme they are pictured in.
            QWidget page;
            page.setAutoFillBackground(true);
            auto* row = new QHBoxLayout(&page);
            row->setContentsMargins(32, 32, 32, 32);
            row->setSpacing(40);
            row->addWidget(new AppLogo(44));
            row->addWidget(new AppLogo(88));
            row->addWidget(new AppWordmark(34, false));
            row->addWidget(new ProductTag(false));
            row->addStretch();
            QVERIFY(!test::saveScreenshot(page,
                                          dark ? QStringLiteral("logo-dark") : QStringLiteral("logo-light"),
                                          QSize(720, 170))
                         .isEmpty());
        }
        AppTheme::apply(*qApp, AppTheme::light());
    }
};

QTEST_MAIN(TestLogoViews)
#include "TestLogoViews.moc"
