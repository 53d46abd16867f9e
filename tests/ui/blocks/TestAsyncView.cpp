/*
 * Drives AsyncView through loading, data, refresh and error, and checks what it shows, how a
 * refresh can be started and that the scroll place survives new data. Most cases build a World,
 * which ties a view to fedProvider; each build of that provider counts itself and then waits on
 * the Feed until the test calls give or fail. The test then runs the event loop with settle so
 * that the outcome reaches the view before it is checked. The remaining cases push values straight
 * into a view, and the last one saves a screenshot per state, theme and size.
 */
#include "data/errors/ApiException.h"
#include "data/errors/DescribeError.h"
#include "ui/blocks/AsyncView.h"
#include "ui/blocks/Entrance.h"
#include "ui/kit/Button.h"
#include "ui/kit/TextLabel.h"
#include "ui/theme/MotionEffect.h"
#include "ui/views/ErrorState.h"
#include "ui/views/ListSkeleton.h"

#include "support/ui/AnimationStepper.h"
#include "support/ui/ScreenshotLooks.h"
#include "support/ui/ViewTestSupport.h"

#include <QCoroSignal>
#include <QCoroTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest>

#include <memory>

using namespace vorimo;

namespace {

// What the next build of fedProvider ends with, given by the test when it wants.
class Feed final : public QObject {
    Q_OBJECT

public:
    // Rows and error are both set before the signal, because the waiting build reads them once it
    // resumes. The signal is not stored: a build that starts waiting after it needs another give
    // or fail.
    void give(QStringList rows) {
        m_rows = std::move(rows);
        m_error.reset();
        emit settled();
    }
    // Leaves the earlier rows in place; fedRows looks at the error first, so they are not returned
    // until a give clears it.
    void fail(const QString& message) {
        m_error = message;
        emit settled();
    }
    QStringList rows() const { return m_rows; }
    std::optional<QString> error() const { return m_error; }
    int builds = 0;

signals:
    void settled();

private:
    QStringList m_rows;
    std::optional<QString> m_error;
};

// The provider below is a constant whose lambda captures nothing, so its builds find the current
// World's feed through this pointer. This allows one World at a time.
Feed* feed = nullptr;

QCoro::Task<QStringList> fedRows() {
    // Counted before the wait, so `builds` is the number of loads started, not finished. A test
    // can therefore tell that a second press started nothing while the first load still hangs.
    ++feed->builds;
    co_await qCoro(feed, &Feed::settled);
    const std::optional<QString> error = feed->error();
    if (error)
        throw ApiException(*error);
    co_return feed->rows();
}

const FutureProvider<QStringList> fedProvider([](Ref) { return fedRows(); });

// A scrolling list of text buttons, each entering at its place; `clicks` counts their taps.
QWidget* listOf(const QStringList& rows, int* clicks) {
    auto* scroll = new QScrollArea;
    // Lets the body follow the viewport's width while its height can still exceed it and scroll.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setSpacing(8);
    for (int i = 0; i < rows.size(); ++i) {
        auto* row = new Button(Button::Kind::Outlined, rows[i]);
        // The row's text doubles as its object name, which is how World::row finds it.
        row->setObjectName(rows[i]);
        // The pointer is kept by each button, so the counter must outlive the list.
        QObject::connect(row, &Button::clicked, row, [clicks] { ++*clicks; });
        column->addWidget(entrance(row, i));
    }
    // Takes the spare height, so a short list keeps its rows together at the top.
    column->addStretch(1);
    scroll->setWidget(body);
    return scroll;
}

// Numbers from zero: prefix "r" and count 30 give "r0" to "r29".
QStringList manyRows(const QString& prefix, int count) {
    QStringList rows;
    for (int i = 0; i < count; ++i)
        rows << prefix + QString::number(i);
    return rows;
}

// One view on its own container and feed. Members are destroyed in reverse order, so the feed
// outlives the container and the container outlives the view.
struct World {
    World() {
        // Must come before the view is made: the first build runs while the World is being set up
        // and dereferences this pointer.
        feed = &m_feed;
        view = std::make_unique<AsyncView<QStringList>>(
            container, fedProvider, [this](const QStringList& rows) { return listOf(rows, &clicks); });
        view->resize(400, 320);
        view->show();
    }
    ~World() {
        // The view and its rows go first, while the feed pointer is still set and the click
        // counter they write to still exists.
        view.reset();
        feed = nullptr;
    }
    // Several rounds, because handling one event can post another, as when a resumed build leads
    // to a new value and then to a rebuilt view. It waits for no timer.
    void settle() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    QAbstractScrollArea* area() const { return view->pullArea(); }
    // Searches the content shown now, so it gives null for a name that is not in it. Look a row up
    // again after new data, since its old button may be gone.
    Button* row(const QString& name) const { return view->content()->findChild<Button*>(name); }

    Feed m_feed;
    ProviderContainer container;
    std::unique_ptr<AsyncView<QStringList>> view;
    int clicks = 0;
};

using Showing = AsyncViewBase::Showing;

} // namespace

// Each case sets up its own view, so no state passes from one to the next.
class TestAsyncView final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { test::prepareViews(); }
    // Set before every case, because Qt drops the pattern when a test function ends.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("Uncaught"))); }

    // The cases in order: first load, data, a refresh that keeps the data, a failed refresh, a
    // retry while the earlier error stays shown, and the data again.
    void stateTable() {
        World w;
        QCOMPARE(w.view->showing(), Showing::Placeholder);
        QVERIFY(qobject_cast<ListSkeleton*>(w.view->content()));
        QCOMPARE(w.m_feed.builds, 1);

        w.m_feed.give({QStringLiteral("a"), QStringLiteral("b")});
        w.settle();
        QCOMPARE(w.view->showing(), Showing::Data);
        QVERIFY(w.row(QStringLiteral("a")));
        // Kept to compare by identity after the refresh: a rebuilt list with equal rows would not
        // pass.
        QWidget* shown = w.view->content();

        // Refreshed from elsewhere: the same view stays, without the pull's spinner.
        w.container.refresh(fedProvider);
        w.settle();
        QCOMPARE(w.m_feed.builds, 2);
        QCOMPARE(w.view->showing(), Showing::Data);
        QCOMPARE(w.view->content(), shown);
        QVERIFY(!w.view->isSpinnerShown());

        // The refresh fails: the error replaces the data.
        w.m_feed.fail(QStringLiteral("Can't reach the Vorimo server."));
        w.settle();
        QCOMPARE(w.view->showing(), Showing::Error);
        ErrorState* error = w.view->errorState();
        QVERIFY(error);
        QCOMPARE(error->messageLabel()->text(), QStringLiteral("Can't reach the Vorimo server."));
        QVERIFY(error->retryButton());

        // "Try again": loading with the earlier error keeps the error view, its button busy; a
        // second press starts nothing.
        QTest::mouseClick(error->retryButton(), Qt::LeftButton);
        w.settle();
        QCOMPARE(w.m_feed.builds, 3);
        QVERIFY(w.view->isRefreshing());
        QCOMPARE(w.view->showing(), Showing::Error);
        QCOMPARE(w.view->errorState(), error);
        QVERIFY(error->retryButton()->isBusy());
        // Tries the three ways in while a load runs: the button, F5 and a direct call, which
        // reports false. The count stays at 3: first load, outside refresh and one retry.
        QTest::mouseClick(error->retryButton(), Qt::LeftButton);
        QTest::keyClick(w.view.get(), Qt::Key_F5);
        QVERIFY(!w.view->startRefresh());
        w.settle();
        QCOMPARE(w.m_feed.builds, 3);

        w.m_feed.give({QStringLiteral("c")});
        w.settle();
        QCOMPARE(w.view->showing(), Showing::Data);
        QVERIFY(w.row(QStringLiteral("c")));
        QVERIFY(!w.view->isRefreshing());
    }

    // A first load that fails shows "We couldn't load this" and "Try again", which reloads.
    void failedFirstLoad() {
        World w;
        w.m_feed.fail(QStringLiteral("Not found."));
        w.settle();
        ErrorState* error = w.view->errorState();
        QVERIFY(error);
        QCOMPARE(error->titleLabel()->text(), QStringLiteral("We couldn't load this"));
        QCOMPARE(error->messageLabel()->text(),
                 describeError(std::make_exception_ptr(ApiException("Not found."))));
        QCOMPARE(error->retryButton()->text(), QStringLiteral("Try again"));
        // Pressed by keyboard here, where stateTable uses the mouse.
        QTest::keyClick(error->retryButton(), Qt::Key_Space);
        w.settle();
        QCOMPARE(w.m_feed.builds, 2);
        w.m_feed.give({QStringLiteral("x")});
        w.settle();
        QCOMPARE(w.view->showing(), Showing::Data);
    }

    // A pull whose refresh fails: the spinner ends, the error view shows, nothing is reported
    // as uncaught (any such warning fails the test).
    void failedPullEndsTheSpinner() {
        World w;
        w.m_feed.give({QStringLiteral("a")});
        w.settle();
        w.view->setFocus();
        // The key goes to a row inside the list, so the view has to receive it from its child. The
        // checks that follow run before any settle, so the refresh must have begun within the key
        // press.
        QTest::keyClick(w.row(QStringLiteral("a")), Qt::Key_F5);
        QVERIFY(w.view->isRefreshing());
        QVERIFY(w.view->isSpinnerShown());
        QCOMPARE(w.view->showing(), Showing::Data);
        // A second pull while it runs starts nothing.
        QTest::keyClick(w.row(QStringLiteral("a")), Qt::Key_F5);
        w.settle();
        QCOMPARE(w.m_feed.builds, 2);

        // Created after the pull began, so it counts just the end of this refresh.
        QSignalSpy finished(w.view.get(), &AsyncViewBase::refreshFinished);
        w.m_feed.fail(QStringLiteral("The server took too long to respond. Please try again."));
        w.settle();
        QCOMPARE(finished.size(), 1);
        QVERIFY(!w.view->isRefreshing());
        QVERIFY(!w.view->isSpinnerShown());
        QCOMPARE(w.view->showing(), Showing::Error);
        QVERIFY(w.view->errorState()->retryButton()->isEnabled());
        QVERIFY(!w.view->errorState()->retryButton()->isBusy());
    }

    // A real drag down from the top of the list refreshes and is no click on the row under it.
    void dragDownFromTheTopRefreshes() {
        World w;
        w.m_feed.give({QStringLiteral("a"), QStringLiteral("b")});
        w.settle();
        Button* row = w.row(QStringLiteral("a"));
        const QPoint start(row->width() / 2, row->height() / 2);
        QTest::mousePress(row, Qt::LeftButton, {}, start);
        QTest::mouseMove(row, start + QPoint(0, 40));
        // Ends 10 pixels past the pull distance, so the drag is long enough to count as a pull.
        QTest::mouseMove(row, start + QPoint(0, AsyncViewBase::kPullDistance + 10));
        QTest::mouseRelease(row, Qt::LeftButton, {}, start + QPoint(0, AsyncViewBase::kPullDistance + 10));
        QVERIFY(w.view->isRefreshing());
        QVERIFY(w.view->isSpinnerShown());
        QCOMPARE(w.clicks, 0);
        // The row took the press, so it must also be let go of when the drag becomes a pull.
        QVERIFY(!row->isPressed());
        w.settle();
        QCOMPARE(w.m_feed.builds, 2);
        w.m_feed.give({QStringLiteral("a"), QStringLiteral("b")});
        w.settle();
        QVERIFY(!w.view->isSpinnerShown());

        // A short drag is a click, and starts nothing.
        row = w.row(QStringLiteral("a"));
        QTest::mousePress(row, Qt::LeftButton, {}, start);
        // Six pixels stay a tap: the click count goes from 0 to 1 and the builds stay at 2.
        QTest::mouseMove(row, start + QPoint(0, 6));
        QTest::mouseRelease(row, Qt::LeftButton, {}, start + QPoint(0, 6));
        w.settle();
        QCOMPARE(w.clicks, 1);
        QCOMPARE(w.m_feed.builds, 2);
    }

    // Turning the wheel upwards at the top refreshes once enough has gone past it; a drag
    // that starts below the top does not.
    void overscrollAtTheTop() {
        World w;
        // Enough rows to overflow the 320 pixel high view, so there is somewhere to scroll to
        // later.
        w.m_feed.give(manyRows(QStringLiteral("r"), 30));
        w.settle();
        QWidget* viewport = w.area()->viewport();
        const QPointF at(100, 100);
        // Sends a wheel turn with an angle and no pixel delta; a positive `dy` turns upwards, and
        // 120 is one notch of a common wheel. One notch at the top is too little, while the second
        // brings the total to 240 and refreshes.
        const auto turn = [&](int dy) {
            QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, dy), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(viewport, &wheel);
        };
        turn(120);
        QVERIFY(!w.view->isRefreshing());
        turn(120);
        QVERIFY(w.view->isRefreshing());
        w.m_feed.give(manyRows(QStringLiteral("r"), 30));
        w.settle();
        QVERIFY(!w.view->isRefreshing());

        // Moves the list off its top, where neither a 190 pixel drag nor a turn of 240 may
        // refresh. The builds stay at 2: the first load and the wheel's refresh.
        w.area()->verticalScrollBar()->setValue(120);
        Button* row = w.row(QStringLiteral("r8"));
        QTest::mousePress(row, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseMove(row, QPoint(10, 200));
        QTest::mouseRelease(row, Qt::LeftButton, {}, QPoint(10, 200));
        turn(240);
        w.settle();
        QVERIFY(!w.view->isRefreshing());
        QCOMPARE(w.m_feed.builds, 2);
    }

    // New data after a refresh keeps the scroll place and does not play the rows' entrances
    // again; the first data played them.
    void refreshKeepsThePlaceAndTheEntrances() {
        // Made before the World, so it is in place when the first rows start their entrances.
        test::AnimationStepper clock;
        World w;
        w.m_feed.give(manyRows(QStringLiteral("r"), 40));
        w.settle();
        clock.step(700);
        Button* first = w.row(QStringLiteral("r3"));
        // An entrance leaves its effect on the row; full opacity shows that it has run to its end.
        QVERIFY(first->graphicsEffect());
        QCOMPARE(MotionEffect::on(first)->opacity(), 1.0);
        w.area()->verticalScrollBar()->setValue(300);

        w.container.refresh(fedProvider);
        // Given without a settle in between, so the refreshed build must already be waiting on the
        // feed.
        w.m_feed.give(manyRows(QStringLiteral("s"), 40));
        w.settle();
        clock.step(16);
        // The new prefix proves that this row comes from the second data. Having no effect on it
        // means that no entrance was started.
        Button* again = w.row(QStringLiteral("s3"));
        QVERIFY(again);
        QVERIFY(!again->graphicsEffect());
        QCOMPARE(w.area()->verticalScrollBar()->value(), 300);
    }

    // A view fed its values directly, without a provider: loading, then data.
    void fedByValue() {
        int refreshes = 0;
        int clicks = 0;
        AsyncView<QStringList> view([&](const QStringList& rows) { return listOf(rows, &clicks); },
                                    [&]() -> QCoro::Task<void> {
                                        ++refreshes;
                                        co_return;
                                    });
        view.resize(300, 300);
        view.show();
        // An empty value has neither data nor error and counts as loading. No event loop runs
        // before the check, so setValue must switch the view at once.
        view.setValue(AsyncValue<QStringList>());
        QCOMPARE(view.showing(), Showing::Placeholder);
        view.setValue(AsyncValue<QStringList>::data({QStringLiteral("a")}));
        QCOMPARE(view.showing(), Showing::Data);
        QVERIFY(view.startRefresh());
        QCOMPARE(refreshes, 1);
        // The refresh task returns immediately, but the view needs the event loop to notice that
        // it has ended.
        QCoreApplication::processEvents();
        QVERIFY(!view.isRefreshing());
        // A failure that still carries the earlier rows shows the error all the same. As it is no
        // ApiException, its text "x" is replaced by the general message.
        view.setValue(AsyncValue<QStringList>::failure(std::make_exception_ptr(std::runtime_error("x")),
                                                       QStringList{QStringLiteral("a")}));
        QCOMPARE(view.showing(), Showing::Error);
        QCOMPARE(view.errorState()->messageLabel()->text(),
                 QStringLiteral("Something went wrong. Please try again."));
    }

    // One row for each pairing of state and look, named after the state, tone and size.
    void screenshots_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QSize>("size");
        for (const char* state : {"loading", "data", "refreshing", "error"}) {
            for (const test::ScreenshotLook& look : test::screenshotLooks()) {
                QTest::addRow("%s %s %dx%d", state, qPrintable(look.tone()), look.size.width(),
                              look.size.height())
                    << QString::fromLatin1(state) << look.dark << look.size;
            }
        }
    }
    void screenshots() {
        QFETCH(QString, state);
        QFETCH(bool, dark);
        QFETCH(QSize, size);
        AppTheme::apply(*qApp, dark ? AppTheme::dark() : AppTheme::light());
        int clicks = 0;
        QWidget page;
        page.setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(&page);
        layout->setContentsMargins(0, 0, 0, 0);
        // The layout hands the view to the page, which is declared after `clicks` and so is
        // destroyed before it. The hour-long refresh keeps the spinner up while the picture is
        // taken.
        auto* view = new AsyncView<QStringList>(
            [&](const QStringList& rows) { return listOf(rows, &clicks); },
            []() -> QCoro::Task<void> { co_await QCoro::sleepFor(std::chrono::hours(1)); });
        layout->addWidget(view);
        // "refreshing" takes the last branch with "data", since it needs rows on show before its
        // refresh starts below.
        if (state == QLatin1String("loading"))
            view->setValue(AsyncValue<QStringList>());
        else if (state == QLatin1String("error"))
            view->setValue(AsyncValue<QStringList>::failure(std::make_exception_ptr(
                ApiException("Can't reach the Vorimo server. Check your internet connection."))));
        else
            view->setValue(AsyncValue<QStringList>::data(manyRows(QStringLiteral("Contribution "), 14)));
        page.resize(size);
        page.show();
        if (state == QLatin1String("refreshing"))
            QVERIFY(view->startRefresh());
        const QString name = test::ScreenshotLook{dark, size}.sized(QStringLiteral("async-view-") + state);
        // An empty result means that no picture was saved, which fails the row.
        QVERIFY(!test::saveScreenshot(page, name, size).isEmpty());
    }
};

QTEST_MAIN(TestAsyncView)
#include "TestAsyncView.moc"
