/*
 * Checks the splash page by its texts and colours, the geometry of its centred column, the timed
 * entrance of its items and its rendered pixels. Each test builds its own SplashScreen, and those
 * that read layout or opacity after the entrance first give it a fixed size and show it. Motion is
 * off by default, so items then stand in their final state at once; the entrance tests create an
 * AnimationStepper before show() and move time forward by hand. Opacity, scale and offset are read
 * from an item's MotionEffect.
 */
#include "ui/splash/SplashScreen.h"

#include "ui/kit/Spinner.h"
#include "ui/kit/TextLabel.h"
#include "ui/theme/MotionEffect.h"
#include "ui/views/AppLogo.h"
#include "ui/views/ProductTag.h"

#include "support/ui/AnimationStepper.h"
#include "support/ui/ViewTestSupport.h"

#include <QtTest>

using namespace vorimo;

namespace {

qreal opacityOf(QWidget* item) {
    return MotionEffect::on(item)->opacity();
}

// The animated holder of the logo is the logo's parent.
QWidget* logoItem(const SplashScreen& splash) {
    return splash.logo()->parentWidget();
}

} // namespace

class TestSplashScreen final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { test::prepareViews(); }
    // QtTest calls this before each test function and each data row, so motion is off again
    // whatever the previous test did.
    void init() { Motion::setEnabled(false); }

    void contentAndColours() {
        SplashScreen splash;
        QCOMPARE(splash.logo()->logoSize(), 92.0);
        QVERIFY(!splash.logo()->isOnDark());
        QCOMPARE(splash.name()->text(), QStringLiteral("Vorimo"));
        QCOMPARE(splash.name()->font().pixelSize(), 30);
        QCOMPARE(splash.name()->font().weight(), 800);
        QVERIFY(splash.tag()->isOnDark());
        QCOMPARE(splash.motto()->text(), QStringLiteral("Save together, grow together"));
        QVERIFY(splash.motto()->font().italic());
        QCOMPARE(splash.motto()->font().weight(), 600);
        const QColor motto = splash.motto()->palette().color(QPalette::WindowText);
        // rgb() forces the alpha to opaque, so the hue is compared here and the opacity apart, as
        // a rounded percentage: integer colour channels cannot hold 0.95 exactly.
        QCOMPARE(motto.rgb(), QColor::fromRgba(0xFFFFF8EF).rgb());
        QCOMPARE(qRound(motto.alphaF() * 100), 95);
        QCOMPARE(splash.spinner()->sizeHint(), QSize(26, 26));
        QCOMPARE(qRound(splash.spinner()->color().alphaF() * 100), 90);
    }

    void columnIsCentredWithItsSpacing() {
        SplashScreen splash;
        splash.resize(400, 800);
        splash.show();
        // The logo's geometry is relative to its holder; adding the holder's position puts it in
        // the same coordinates as the other items.
        const QRect logo = splash.logo()->geometry().translated(logoItem(splash)->pos());
        QCOMPARE(logo.left() + logo.width() / 2, 200);
        // QRect::bottom() is the last row inside the rectangle, hence the extra 1: with a bottom
        // of 99 and the next top at 122, rows 100 to 121 are free, which is 122 - 99 - 1 = 22.
        QCOMPARE(splash.name()->geometry().top() - logo.bottom() - 1, 22);
        QCOMPARE(splash.tag()->geometry().top() - splash.name()->geometry().bottom() - 1, 8);
        QCOMPARE(splash.motto()->geometry().top() - splash.tag()->geometry().bottom() - 1, 10);
        QCOMPARE(splash.spinner()->geometry().top() - splash.motto()->geometry().bottom() - 1, 36);
        const int top = logo.top();
        const int bottom = splash.spinner()->geometry().bottom();
        // Row 799 is the last of 800, so this compares the space above the column with that below.
        // An odd remainder cannot be split evenly, hence the tolerance of 1.
        QVERIFY(qAbs(top - (799 - bottom)) <= 1);
    }

    void everyItemWaitsInvisibleForItsCue() {
        SplashScreen splash;
        const QList<QWidget*> items{logoItem(splash), splash.name(), splash.tag(), splash.motto(),
                                    splash.spinner()};
        for (QWidget* item : items)
            QCOMPARE(opacityOf(item), 0.0);

        test::AnimationStepper clock;
        splash.resize(400, 700);
        splash.show();
        clock.step(120);
        // By now the logo has begun; the name (200 ms) and the spinner (500 ms) have not.
        QVERIFY(opacityOf(logoItem(splash)) > 0);
        QCOMPARE(opacityOf(splash.name()), 0.0);
        QCOMPARE(MotionEffect::on(splash.name())->offsetY(), 0.3);
        QCOMPARE(opacityOf(splash.spinner()), 0.0);
        // The steps add up: 120 + 360 = 480 ms is past the name's cue at 200 but just short of the
        // spinner's at 500. The last step reaches 820, beyond the 800 at which the spinner must be
        // in place.
        clock.step(360);
        QVERIFY(opacityOf(splash.name()) > 0);
        QCOMPARE(opacityOf(splash.spinner()), 0.0);
        // The spinner, last in, is in place by 800 ms; the logo's scale has settled by 600.
        clock.step(340);
        QCOMPARE(opacityOf(splash.spinner()), 1.0);
        QCOMPARE(MotionEffect::on(logoItem(splash))->scale(), 1.0);
        QCOMPARE(MotionEffect::on(splash.name())->offsetY(), 0.0);
    }

    // Frames in the middle of the entrance are drawn through the effect's picture path.
    void entranceFramesAreDrawn() {
        test::AnimationStepper clock;
        SplashScreen splash;
        splash.resize(400, 700);
        splash.show();
        // 320 ms lies between the name's cue at 200 and the end of the logo's scaling at 600, so
        // both are caught halfway.
        clock.step(320);
        QVERIFY(!MotionEffect::on(logoItem(splash))->isIdentity());
        QVERIFY(opacityOf(splash.name()) < 1);
        QVERIFY(!test::saveScreenshot(splash, QStringLiteral("splash-entrance"), QSize(400, 700)).isEmpty());
        // The pixels are read from a grab of its own: copies of this test running at once write
        // the same picture file, so one may read another's half-written file.
        const QImage frame = splash.grab().toImage();
        // The point is given in the logo's own coordinates, 46 being half of its size of 92. Once
        // mapped it serves directly as a pixel index, which holds while the grab has one device
        // pixel per logical pixel.
        const QPoint logo = splash.logo()->mapTo(&splash, QPoint(46, 22));
        const QColor apex = frame.pixelColor(logo);
        QVERIFY2(apex.red() > 235 && apex.green() > 225 && apex.blue() > 215, qPrintable(apex.name()));
    }

    void withoutMotionEverythingShowsAtOnce() {
        SplashScreen splash;
        splash.resize(400, 700);
        splash.show();
        // The casts give the braced list a single element type, without which it could not be
        // deduced.
        for (QWidget* item :
             {logoItem(splash), static_cast<QWidget*>(splash.name()), static_cast<QWidget*>(splash.tag()),
              static_cast<QWidget*>(splash.motto()), static_cast<QWidget*>(splash.spinner())})
            QCOMPARE(opacityOf(item), 1.0);
        QCOMPARE(MotionEffect::on(logoItem(splash))->scale(), 1.0);
    }

    void gradientFillsThePage() {
        SplashScreen splash;
        splash.resize(400, 700);
        splash.show();
        const QImage image = splash.grab().toImage();
        const QColor topLeft = image.pixelColor(1, 1);
        // One pixel in from the corner, mirroring (1, 1). The expected ends are the first and last
        // stops of the brand gradient, and 12 levels of slack allow for the colour having moved on
        // slightly by then.
        const QColor bottomRight = image.pixelColor(image.width() - 2, image.height() - 2);
        QVERIFY2(qAbs(topLeft.red() - 0xF0) <= 12 && qAbs(topLeft.green() - 0x8A) <= 12,
                 qPrintable(topLeft.name()));
        QVERIFY2(qAbs(bottomRight.red() - 0x8C) <= 12 && qAbs(bottomRight.green() - 0x4A) <= 12,
                 qPrintable(bottomRight.name()));
    }

    void screenshots_data() {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QSize>("size");
        QTest::newRow("light narrow") << false << QSize(360, 740);
        QTest::newRow("light wide") << false << QSize(1100, 720);
        QTest::newRow("dark narrow") << true << QSize(360, 740);
        QTest::newRow("dark wide") << true << QSize(1100, 720);
    }
    void screenshots() {
        QFETCH(bool, dark);
        QFETCH(QSize, size);
        // The theme is application-wide, so it is set before the page is built and put back to
        // light at the end.
        AppTheme::apply(*qApp, dark ? AppTheme::dark() : AppTheme::light());
        SplashScreen splash;
        const QString name = QStringLiteral("splash-%1-%2")
                                 .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"),
                                      size.width() < 600 ? QStringLiteral("narrow") : QStringLiteral("wide"));
        QVERIFY(!test::saveScreenshot(splash, name, size).isEmpty());
        AppTheme::apply(*qApp, AppTheme::light());
    }
};

QTEST_MAIN(TestSplashScreen)
#include "TestSplashScreen.moc"
