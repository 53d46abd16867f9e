/*
 * Drives real line and bar chart widgets: gives them points, moves the pointer or changes motion
 * and theme, then reads back what the chart reports or samples the pixels it paints. Pointer
 * targets are largely taken from shownPoints() and shownBars(), so a chart needs its size and
 * points before they are read. The theme and the motion switch are shared by the whole process,
 * and cleanup() resets both after each test function and each data row. The last test lays charts
 * out on a page and saves it as a picture.
 */
#include "data/util/Fmt.h"
#include "ui/charts/BarSeriesChart.h"
#include "ui/charts/TrendLineChart.h"
#include "ui/theme/AppColors.h"
#include "ui/theme/TypeScale.h"

#include "support/ui/ScreenshotLooks.h"
#include "support/ui/ViewTestSupport.h"

#include <QAccessible>
#include <QLabel>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace vorimo;

namespace {

const QStringList kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Labels start at January whatever the values stand for, and repeat with the same year after
// twelve. Tooltip tests rely on this: index 3 is "Apr 2024".
QList<ChartPoint> months(const QList<double>& values) {
    QList<ChartPoint> points;
    for (qsizetype i = 0; i < values.size(); ++i)
        points.append(ChartPoint{kMonths[i % 12] + QStringLiteral(" 2024"), values[i]});
    return points;
}

// The last value is also the highest, and several tests name figures from this list, such as
// 60,300 at index 3 and 104,200 at index 11.
QList<double> twelveMonthsOfCash() {
    return {42000, 51500, 48200, 60300, 71000, 68400, 75250, 82000, 79100, 91800, 98500, 104200};
}

// Takes a position in widget coordinates and scales it by the device pixel ratio, since a grab on
// a dense screen has more pixels than the widget has units. Grabbing paints the widget anew, so it
// also works on one that was not shown.
QColor pixel(QWidget& widget, const QPointF& at) {
    const QImage image = widget.grab().toImage();
    const qreal dpr = image.devicePixelRatio();
    return image.pixelColor((at * dpr).toPoint());
}

// An empty list passes, so the caller checks the count first.
bool allFinite(const QList<QPointF>& points) {
    for (const QPointF& p : points) {
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            return false;
    }
    return true;
}

} // namespace

class TestCharts final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { test::prepareViews(); }
    // Also runs when a check has failed and left its function early, so a dark theme or a running
    // tween can't leak into the next test.
    void cleanup() {
        Motion::setEnabled(false);
        AppTheme::apply(*qApp, AppTheme::light());
    }

    // The tooltip is for the point under the pointer: anywhere else in its column, or over the
    // label gutters, shows none.
    void lineTooltipOnlyNearAPoint() {
        TrendLineChart chart(months(twelveMonthsOfCash()), QColor::fromRgba(AppColors::teal), 200);
        chart.resize(480, 200);
        chart.show();
        const QList<QPointF> points = chart.shownPoints();
        const QPoint point = points[5].toPoint();
        // About 4 units off the point, which is within reach.
        QTest::mouseMove(&chart, point + QPoint(3, 3));
        QCOMPARE(chart.hoveredIndex(), 5);
        // Its column, well above or below the line.
        const int away = point.y() > 100 ? point.y() - 60 : point.y() + 60;
        // The 60 units go towards the roomier half of the 200 high chart, so the pointer stays
        // inside it and only the distance to the line decides.
        QTest::mouseMove(&chart, QPoint(point.x(), away));
        QCOMPARE(chart.hoveredIndex(), -1);
        // Text and box must both go once nothing is hovered, or a stale tooltip could still be
        // painted.
        QVERIFY(chart.tooltipText().isEmpty());
        QVERIFY(chart.tooltipRect().isEmpty());
        // The bottom labels' gutter under it.
        QTest::mouseMove(&chart, QPoint(point.x(), chart.height() - 4));
        QCOMPARE(chart.hoveredIndex(), -1);
        // The left labels' gutter.
        QTest::mouseMove(&chart, QPoint(10, qRound(points[0].y())));
        QCOMPARE(chart.hoveredIndex(), -1);
    }

    void lineTooltipFollowsThePointer() {
        TrendLineChart chart(months(twelveMonthsOfCash()), QColor::fromRgba(AppColors::teal), 200);
        chart.resize(480, 200);
        chart.show();
        QCOMPARE(chart.hoveredIndex(), -1);
        QVERIFY(chart.tooltipText().isEmpty());
        const QList<QPointF> points = chart.shownPoints();
        // Near the fourth point: its tooltip.
        QTest::mouseMove(&chart, QPoint(qRound(points[3].x() + 4), qRound(points[3].y() - 6)));
        QCOMPARE(chart.hoveredIndex(), 3);
        // The line writes the full figure, 60,300, where the bar chart below shortens its own with
        // the function it was given.
        QCOMPARE(chart.tooltipText(), QStringLiteral("Apr 2024\n60,300"));
        QVERIFY(QRectF(chart.rect()).contains(chart.tooltipRect()));
        // The last point, at the right edge: the box is kept inside.
        QTest::mouseMove(&chart, points.last().toPoint());
        QCOMPARE(chart.tooltipText(), QStringLiteral("Dec 2024\n104,200"));
        QVERIFY(QRectF(chart.rect()).contains(chart.tooltipRect()));
        // The sample lies 12 in and 3 down from the box's corner, on its background. The mask
        // drops the alpha byte, so only red, green and blue are compared.
        QCOMPARE(pixel(chart, chart.tooltipRect().topLeft() + QPointF(12, 3)).rgb() & 0xFFFFFF,
                 QColor::fromRgba(AppTheme::active().scheme.inverseSurface).rgb() & 0xFFFFFF);
    }

    void barTooltipIsForTheBarUnderThePointer() {
        // The function passed in words the tooltip's value: 104,200 becomes 104K.
        BarSeriesChart chart(months(twelveMonthsOfCash()), QColor::fromRgba(AppColors::gold), 220,
                             [](double v) { return Fmt::compact(v); });
        chart.resize(480, 220);
        chart.show();
        const QList<QRectF> bars = chart.shownBars();
        QCOMPARE(bars.size(), 12);
        // Twelve bars are above the limit of ten for the wide bar of 22.
        QCOMPARE(bars[0].width(), 14.0);
        QTest::mouseMove(&chart, bars.last().center().toPoint());
        QCOMPARE(chart.hoveredIndex(), 11);
        QCOMPARE(chart.tooltipText(), QStringLiteral("Dec 2024\n104K"));
        QVERIFY(QRectF(chart.rect()).contains(chart.tooltipRect()));
        // Between two bars: no tooltip.
        QTest::mouseMove(&chart, QPoint(qRound((bars[4].right() + bars[5].left()) / 2), 100));
        // The height of 100 is inside the plot, so it is the gap in x that gives no bar.
        QCOMPARE(chart.hoveredIndex(), -1);
        // Over the track above a short bar still counts as that bar.
        QTest::mouseMove(&chart, QPoint(qRound(bars[0].center().x()), qRound(chart.plotRect().top() + 2)));
        QCOMPARE(chart.hoveredIndex(), 0);
    }

    void negativeBarTooltipGivesItsValue() {
        const QList<double> cash{5000, 2000, -7300, -1000, 4000};
        BarSeriesChart chart(months(cash), QColor::fromRgba(AppColors::gold), 220,
                             [](double v) { return Fmt::money(v); });
        chart.resize(420, 220);
        chart.show();
        const QRectF plot = chart.plotRect();
        const QList<QRectF> bars = chart.shownBars();
        // Uses the range on show, not the target, because the bars are placed by what is currently
        // drawn.
        const qreal zero = ChartGeometry::yOf(0, plot, chart.shownRange());
        QCOMPARE(bars[2].top(), zero);
        QVERIFY(bars[2].bottom() > zero && bars[2].bottom() <= plot.bottom());
        QTest::mouseMove(&chart, QPoint(qRound(bars[2].center().x()), qRound(bars[2].center().y())));
        // The sign comes after the currency, as Fmt::money() writes it; the chart adds only the
        // label and the line break.
        QCOMPARE(chart.tooltipText(), QStringLiteral("Mar 2024\nKES -7,300"));
        // The bar is painted below the zero line.
        QTest::mouseMove(&chart, QPoint(1, 1));
        // The pointer was moved to the corner first, since the tooltip is painted into the same
        // grab and could cover a sample. The second sample lies 6 above the zero line, where a
        // negative bar must leave no colour.
        QCOMPARE(pixel(chart, bars[2].center()).rgb() !=
                     pixel(chart, QPointF(bars[2].center().x(), zero - 6)).rgb(),
                 true);
    }

    void lineWithNegativeCashKeepsEveryPointInside() {
        const QList<double> cash{12000, 5000, -7300, -1000, 4000, 16500};
        TrendLineChart chart(months(cash), QColor::fromRgba(AppColors::teal), 200);
        chart.resize(420, 200);
        // 16,500 times 1.2 is 19,800 and rounds up to 20,000; -7,300 gives -8,760 and then -9,000.
        QCOMPARE(chart.targetRange(), (AxisRange{-9000, 20000}));
        const QRectF plot = chart.plotRect();
        // The outer points lie on the plot's sides, which QRectF::contains() counts as inside.
        for (const QPointF& p : chart.shownPoints())
            QVERIFY(plot.contains(p));
    }

    void noPointsDrawNothingAndNoNaN() {
        TrendLineChart line({}, QColor::fromRgba(AppColors::teal), 200);
        BarSeriesChart bars({}, QColor::fromRgba(AppColors::gold), 220, {});
        line.resize(300, 200);
        bars.resize(300, 220);
        QCOMPARE(line.targetRange(), (AxisRange{0, 10}));
        QCOMPARE(bars.targetRange(), (AxisRange{0, 10}));
        QVERIFY(line.shownPoints().isEmpty());
        QVERIFY(bars.shownBars().isEmpty());
        // A grab forces a paint, so the drawing code runs with no points at all.
        QVERIFY(!line.grab().isNull());
        QVERIFY(!bars.grab().isNull());
        line.show();
        QTest::mouseMove(&line, QPoint(100, 100));
        QCOMPARE(line.hoveredIndex(), -1);
        // With no figures there is nothing to read out, not even a sentence with empty places.
        QVERIFY(line.accessibleDescription().isEmpty());
    }

    void onePointSitsMidPlotInGold() {
        TrendLineChart line(months({48000}), QColor::fromRgba(AppColors::teal), 200);
        line.resize(400, 200);
        const QList<QPointF> p = line.shownPoints();
        QCOMPARE(p.size(), 1);
        QVERIFY(allFinite(p));
        // A line of one point has no spacing to divide the width by, so it takes the middle.
        QCOMPARE(p[0].x(), line.plotRect().center().x());
        // A single point is also the last one and gets the last dot's colour. The sample is taken
        // at its centre, away from the smoothed edge.
        QCOMPARE(pixel(line, p[0]).rgb(), QColor::fromRgba(TrendLineChart::kLastDot).rgb());

        BarSeriesChart bars(months({48000}), QColor::fromRgba(AppColors::gold), 220, {});
        bars.resize(400, 220);
        const QList<QRectF> b = bars.shownBars();
        QCOMPARE(b.size(), 1);
        QCOMPARE(b[0].width(), 22.0);
        QCOMPARE(b[0].center().x(), bars.plotRect().center().x());
        // The last bar starts from the darker tone at its foot.
        const QColor foot = pixel(bars, QPointF(b[0].center().x(), b[0].bottom() - 1));
        // The sample lies one unit above the foot, where the gradient has already moved on a
        // little, hence the tolerances.
        QVERIFY(std::abs(foot.red() - 0xE8) <= 3 && std::abs(foot.green() - 0x89) <= 6);
    }

    // A screen reader hears a chart's figures in one line: the first, the last, the highest.
    void accessibleDescriptionSumsTheFiguresUpInOneLine() {
        BarSeriesChart bars(months({1500, 4000, 2500}), QColor::fromRgba(AppColors::gold), 220,
                            [](double v) { return Fmt::compact(v); });
        // The chart takes no keyboard focus; its name and description carry the content instead.
        QCOMPARE(bars.focusPolicy(), Qt::NoFocus);
        QVERIFY(!bars.accessibleName().isEmpty());
        QCOMPARE(bars.accessibleDescription(),
                 QStringLiteral("Jan 2024: 1,500 to Mar 2024: 2,500; highest Feb 2024: 4,000"));
        TrendLineChart line(months({1500}), QColor::fromRgba(AppColors::teal), 200);
        QCOMPARE(line.focusPolicy(), Qt::NoFocus);
        // One point has no range and no highest to tell, so the sentence stops after the first
        // figure.
        QCOMPARE(line.accessibleDescription(), QStringLiteral("Jan 2024: 1,500"));
        line.setPoints(months({1500, 123456}));
        // The description must follow setPoints(), and the highest is named even when it is the
        // last point as well.
        QCOMPARE(line.accessibleDescription(),
                 QStringLiteral("Jan 2024: 1,500 to Feb 2024: 123,456; highest Feb 2024: 123,456"));
        QVERIFY(!line.accessibleDescription().contains(QLatin1Char('\n')));
        // Asks through the interface a screen reader uses, not just the widget's property. Qt's
        // accessibility cache owns the returned interface, so it must not be deleted here.
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&line);
        QVERIFY(face);
        QCOMPARE(face->text(QAccessible::Description), line.accessibleDescription());
    }

    void tweenRunsFromWhatIsOnScreen() {
        Motion::setEnabled(true);
        // Points given to the constructor show at once; the first tween starts with setPoints().
        TrendLineChart line(months({100, 100}), QColor::fromRgba(AppColors::teal), 200);
        line.setPoints(months({300, 500, 700}));
        auto* tween = line.findChild<QVariantAnimation*>();
        QVERIFY(tween);
        QCOMPARE(tween->duration(), 600);
        // Setting the time by hand makes the test exact and free of waiting. No event loop runs
        // between these lines, so the tween does not move on by itself.
        tween->setCurrentTime(300);
        // Linear: halfway there; the new third point rises from the old axis foot.
        const QList<double> half = line.shownValues();
        QCOMPARE(half.size(), 3);
        // Halfway from 100 to 300 is 200, and from 100 to 500 is 300. The new point has no old
        // value and starts at the old axis foot, 100 times 0.8, so it is at 390.
        QCOMPARE(half[0], 200.0);
        QCOMPARE(half[1], 300.0);
        QCOMPARE(half[2], (80.0 + 700.0) / 2);
        // A change in the middle starts from there.
        line.setPoints(months({0, 0, 0}));
        // Right after the new call the values on screen are unchanged: the second tween starts
        // from the halfway values, not from the targets of the first, so nothing jumps.
        QCOMPARE(line.shownValues(), half);
        // Switching motion off ends a tween that is under way and puts its targets on show.
        Motion::setEnabled(false);
        QCOMPARE(line.shownValues(), QList<double>({0, 0, 0}));

        Motion::setEnabled(true);
        BarSeriesChart bars(months({100}), QColor::fromRgba(AppColors::gold), 220, {});
        bars.setPoints(months({200, 400}));
        auto* barTween = bars.findChild<QVariantAnimation*>();
        QVERIFY(barTween);
        QCOMPARE(barTween->easingCurve().type(), QEasingCurve::OutCubic);
        barTween->setCurrentTime(300);
        // Ease-out cubic at half time: 87.5 % of the way; the new bar grows from 0.
        QCOMPARE(bars.shownValues(), QList<double>({100 + 0.875 * 100, 0.875 * 400}));
    }

    void motionOffShowsNewPointsAtOnce() {
        // Motion isn't switched off here: the test takes the state left by initTestCase() or the
        // last cleanup().
        TrendLineChart line(months({100}), QColor::fromRgba(AppColors::teal), 200);
        line.setPoints(months({5000, 9000}));
        QCOMPARE(line.shownValues(), QList<double>({5000, 9000}));
        // The axis must jump along with the values, or the new points would be placed on the old
        // scale.
        QCOMPARE(line.shownRange(), line.targetRange());
        // The count covers the whole process, so a tween left over from another chart would show
        // up here too.
        QCOMPARE(Motion::runningCount(), 0);
    }

    void darkThemeRecolours() {
        TrendLineChart chart(months(twelveMonthsOfCash()), QColor::fromRgba(AppColors::teal), 200);
        chart.resize(480, 200);
        chart.show();
        QTest::mouseMove(&chart, chart.shownPoints()[5].toPoint());
        // Read once and used for both grabs, so the tooltip has to stay open and in place while
        // the theme changes.
        const QPointF inside = chart.tooltipRect().topLeft() + QPointF(12, 3);
        const QRgb light = pixel(chart, inside).rgb();
        AppTheme::apply(*qApp, AppTheme::dark());
        // The chart is neither rebuilt nor hovered again, so a colour kept from its construction
        // would show up as the light one.
        const QRgb dark = pixel(chart, inside).rgb();
        QCOMPARE(light & 0xFFFFFF,
                 QColor::fromRgba(AppTheme::light().scheme.inverseSurface).rgb() & 0xFFFFFF);
        QCOMPARE(dark & 0xFFFFFF, QColor::fromRgba(AppTheme::dark().scheme.inverseSurface).rgb() & 0xFFFFFF);
    }

    void screenshots_data() {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("count");
        // Each count is crossed with each look. The row's name later becomes the picture's file
        // name, so it has to differ between rows.
        for (const int count : {12, 1}) {
            for (const test::ScreenshotLook& look : test::screenshotLooks()) {
                const QString name =
                    look.named(count == 12 ? QStringLiteral("charts-twelve") : QStringLiteral("charts-one"));
                QTest::newRow(qPrintable(name)) << look.dark << look.size << count;
            }
        }
    }
    void screenshots() {
        QFETCH(bool, dark);
        QFETCH(QSize, size);
        QFETCH(int, count);
        // Applied before the page is built, so its widgets start out in the right theme.
        AppTheme::apply(*qApp, dark ? AppTheme::dark() : AppTheme::light());
        QWidget page;
        page.setAutoFillBackground(true);
        auto* column = new QVBoxLayout(&page);
        column->setContentsMargins(20, 20, 20, 20);
        column->setSpacing(14);
        // Takes the last values: for a count of 1, mid(11) leaves just 104,200. Its label is still
        // January, as months() numbers from the start.
        QList<double> cash = twelveMonthsOfCash().mid(12 - count);
        QList<double> paidIn{18000, 22500, 19800, 25000, 24100, 30500,
                             28800, 31200, 27400, 35100, 33900, 41250};
        paidIn = paidIn.mid(12 - count);
        // The label gets its parent when the layout takes it in, so the page frees it along with
        // the charts.
        const auto title = [&](const QString& text) {
            auto* label = new QLabel(text);
            label->setFont(TypeScale::font(TextStyle::TitleMedium, 700));
            column->addWidget(label);
        };
        title(QStringLiteral("Cash at month end"));
        auto* line = new TrendLineChart(months(cash), QColor::fromRgba(AppColors::teal), 200);
        column->addWidget(line);
        title(QStringLiteral("Paid in per month"));
        auto* bars = new BarSeriesChart(months(paidIn), QColor::fromRgba(AppColors::gold), 220,
                                        [](double v) { return Fmt::compact(v); });
        column->addWidget(bars);
        title(QStringLiteral("Running cash below zero"));
        const QList<double> low{5000, 2000, -7300, -1000, 4000, 9000};
        // The single value picked is -7,300, so the small page also shows a lone negative point
        // and bar.
        const QList<ChartPoint> below = months(count == 1 ? low.mid(2, 1) : low);
        column->addWidget(new TrendLineChart(below, QColor::fromRgba(AppColors::teal), 130));
        column->addWidget(new BarSeriesChart(below, QColor::fromRgba(AppColors::gold), 130,
                                             [](double v) { return Fmt::compact(v); }));
        // Takes up the spare height, so the charts stay together at the top on a tall page.
        column->addStretch();
        page.resize(size);
        page.show();
        // Lets the layout settle before a point's position is read; a position from before that
        // would miss the line. The pointer only moves with twelve points, as index 9 doesn't exist
        // with one.
        QCoreApplication::processEvents();
        // One tooltip on show: over the line's third-last point.
        if (count == 12)
            QTest::mouseMove(line, line->shownPoints()[9].toPoint());
        // Fails only when the picture can't be written; how it looks is not compared with
        // anything.
        QVERIFY(page.grab().save(test::screenshotPath(QString::fromLatin1(QTest::currentDataTag()))));
    }
};

// Creates the application object that qApp stands for in the theme calls above.
QTEST_MAIN(TestCharts)
#include "TestCharts.moc"
