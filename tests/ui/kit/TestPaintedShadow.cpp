#include "support/WaitLimit.h"
#include "support/ui/ViewTestSupport.h"

#include "ui/kit/PaintedShadow.h"
#include "ui/theme/AppTheme.h"

#include <QtTest>

using namespace vorimo;

class TestPaintedShadow final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { test::prepareViews(); }
    void cleanup() { AppTheme::apply(*qApp, AppTheme::light()); }

    // The shadow stays a sibling just under its widget, around it, shown while it is.
    void followsItsWidget() {
        QWidget page;
        page.resize(400, 300);
        auto* below = new QWidget(&page);
        auto* target = new QWidget(&page);
        target->setGeometry(100, 100, 120, 56);
        auto* shadow = new PaintedShadow(target, 3, 16);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page, vorimo::test::waitLimitMs()));
        const int r = shadow->reach();
        QCOMPARE(shadow->geometry(), target->geometry().adjusted(-r, -r, r, r));
        QVERIFY(shadow->isVisible());

        target->setGeometry(20, 40, 160, 56);
        QCOMPARE(shadow->geometry(), target->geometry().adjusted(-r, -r, r, r));

        // Raised above everything, the widget takes its shadow along.
        below->raise();
        target->raise();
        const QObjectList order = page.children();
        QCOMPARE(order.indexOf(shadow) + 1, order.indexOf(target));

        target->hide();
        QVERIFY(!shadow->isVisible());
        target->show();
        QVERIFY(shadow->isVisible());
    }

    // The picture is shadow around the shape, deeper below it (the light falls from above), and
    // empty where the widget itself lies.
    void shadowFallsAroundTheShapeOnly() {
        QWidget page;
        auto* target = new QWidget(&page);
        target->setGeometry(40, 40, 120, 56);
        PaintedShadow shadow(target, 3, 16);
        const QImage picture = shadow.picture(1.0);
        const int r = shadow.reach();
        QCOMPARE(picture.size(), QSize(120 + 2 * r, 56 + 2 * r));
        const auto alphaAt = [&picture](int x, int y) { return qAlpha(picture.pixel(x, y)); };
        const int middleX = r + 60;
        QCOMPARE(alphaAt(middleX, r + 28), 0);
        QVERIFY(alphaAt(middleX, r + 56 + 3) > 0);
        QVERIFY(alphaAt(middleX, r + 56 + 3) > alphaAt(middleX, r - 3));
        QCOMPARE(alphaAt(0, 0), 0);
    }
};

QTEST_MAIN(TestPaintedShadow)
#include "TestPaintedShadow.moc"
