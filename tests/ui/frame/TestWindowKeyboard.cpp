// In a real X window (Xvfb, platform xcb; registered to run under scripts/with-xvfb.sh), the
// savings tab of the benchmarks' large group (3,000 savings a month name) is read by keyboard
// alone: Tab into the first month's list, Page Down and End to a row far down, Home and Shift+Tab
// back. Each row taking focus is shown in the view, and the one far down reaches the window as
// drawn (the X server's picture of it agrees with the widget's own).

#include "GroupGenerator.h"

#include "support/WaitLimit.h"
#include "support/ui/RoutedWorld.h"

#include "ui/blocks/AsyncView.h"
#include "ui/kit/Chip.h"
#include "ui/kit/TextLabel.h"
#include "ui/layout/LazyColumn.h"
#include "ui/money/MoneyScreen.h"
#include "ui/money/OfficerMoney.h"
#include "ui/money/SavingsTab.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QProcess>
#include <QtTest>

using namespace vorimo;
using namespace vorimo::test;

namespace {

const QString kWalkOfficer = QStringLiteral("walk.officer");

// The X server's picture of the window, as any X client reads it.
QImage walkServerPicture(const QWidget* window) {
    QProcess import;
    import.start(QStringLiteral("import"), {QStringLiteral("-silent"), QStringLiteral("-window"),
                                            QString::number(window->winId()), QStringLiteral("png:-")});
    if (!import.waitForFinished(waitLimitMs()) || import.exitCode() != 0)
        return {};
    return QImage::fromData(import.readAllStandardOutput(), "PNG").convertToFormat(QImage::Format_RGB32);
}

// Whether `widget` as the window shows it agrees with its own drawing, within rounding.
bool walkReachedTheWindow(QWidget* widget) {
    QWidget* window = widget->window();
    const QRect box(widget->mapTo(window, QPoint(0, 0)), widget->size());
    return waitUntil([&] {
        const QImage own = window->grab(box).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage server = walkServerPicture(window).copy(box);
        if (server.size() != own.size())
            return false;
        qsizetype differing = 0;
        for (int y = 0; y < own.height(); ++y) {
            for (int x = 0; x < own.width(); ++x) {
                const QRgb a = own.pixel(x, y);
                const QRgb b = server.pixel(x, y);
                if (std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))}) > 40)
                    ++differing;
            }
        }
        return differing <= own.width() * own.height() / 100;
    });
}

bool walkFocusInView(const QAbstractScrollArea* area) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !focus->isVisible())
        return false;
    const QRect box(focus->mapTo(area->viewport(), QPoint(0, 0)), focus->size());
    return area->viewport()->rect().contains(box);
}

void walkPress(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

} // namespace

class TestWindowKeyboard final : public QObject {
    Q_OBJECT

private slots:
    void theSavingsAreWalkedByKeyboardFarDownAndBack() {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        RoutedWorldOptions options;
        options.size = QSize(420, 860);
        options.setUp = [](GroupFixture& group) {
            const QDate today(2026, 6, 15);
            group.clock().set(QDateTime(today, QTime(10, 0)));
            bench::generateGroup(group.store(), bench::GroupShape{QStringLiteral("large"), 300, 10}, today);
            group.login(kWalkOfficer, {QStringLiteral("admin"), QStringLiteral("treasurer")}, std::nullopt,
                        kGroupPassword);
        };
        RoutedWorld w(std::move(options));
        QVERIFY(w.signIn(kWalkOfficer));
        w.go(QStringLiteral("/money?tab=savings"));
        auto* screen = w.branch<MoneyScreen>(2);
        auto* officer = screen ? qobject_cast<OfficerMoney*>(screen->face()) : nullptr;
        QVERIFY(officer);
        auto* tab = qobject_cast<SavingsTab*>(officer->page(0));
        QVERIFY(tab);
        VORIMO_TRY_VERIFY(tab->body()->showing() == AsyncViewBase::Showing::Data);
        QAbstractScrollArea* area = tab->body()->pullArea();
        QVERIFY(area);
        auto* chip = tab->findChild<Chip*>();
        QVERIFY(chip);
        LazyColumn* month = nullptr;
        VORIMO_TRY_VERIFY((month = tab->findChild<LazyColumn*>()) && month->builtCount() > 0);
        QVERIFY(month->count() >= 3000);

        // From the filter chip, Tab reaches the first month's list: its first row in view.
        chip->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 4 && month->rowOf(QApplication::focusWidget()) < 0; ++i)
            walkPress(Qt::Key_Tab);
        QCOMPARE(month->rowOf(QApplication::focusWidget()), 0);
        QVERIFY(walkFocusInView(area));
        int row = 0;
        for (int i = 0; i < 10; ++i) {
            walkPress(Qt::Key_PageDown);
            const int now = month->rowOf(QApplication::focusWidget());
            QVERIFY2(now > row, qPrintable(QStringLiteral("%1 after %2").arg(now).arg(row)));
            QVERIFY(walkFocusInView(area));
            row = now;
        }
        walkPress(Qt::Key_End);
        QCOMPARE(month->rowOf(QApplication::focusWidget()), month->count() - 1);
        QVERIFY(walkFocusInView(area));
        QVERIFY(walkReachedTheWindow(month->rowAt(month->count() - 1)));
        walkPress(Qt::Key_Up);
        QCOMPARE(month->rowOf(QApplication::focusWidget()), month->count() - 2);

        walkPress(Qt::Key_Home);
        QCOMPARE(month->rowOf(QApplication::focusWidget()), 0);
        QVERIFY(walkFocusInView(area));
        QVERIFY(walkReachedTheWindow(month->rowAt(0)));
        walkPress(Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), chip);
    }
};

QTEST_MAIN(TestWindowKeyboard)
#include "TestWindowKeyboard.moc"
