// The time from a tap (or the router's go) to the first paint that shows the new page's data, on
// generated groups, signed in locally as an officer in the whole routed window (run it under
// Xvfb with platform xcb and offscreen). Each screen is visited twice: first into a fresh shell
// (every page and provider built anew), then again after stepping away (the kept branch, or a
// pushed page rebuilt over warm providers). Beside each figure stands its floor, measured in the
// same run: the same go, push or tap to a page that holds one label. Then the longest frame while
// the savings tab scrolls from top to bottom, page by page, each step waiting for its paint.
// Motion is off: entrances end as they start, so a figure is the work, not an animation's length.
// Prints a report and the goals; asserts nothing.
#include "GroupGenerator.h"
#include "GroupShape.h"
#include "Samples.h"

#include "session/providers/DataProviders.h"
#include "support/ui/RoutedWorld.h"
#include "ui/blocks/AsyncView.h"
#include "ui/blocks/AsyncViewBase.h"
#include "ui/blocks/PillTab.h"
#include "ui/frame/OverlayPanel.h"
#include "ui/frame/ShowOverlay.h"
#include "ui/members/MemberDetailScreen.h"
#include "ui/recon/DeviceSummaryProvider.h"
#include "ui/recon/ReconScreen.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

namespace vorimo::bench {
namespace {

// Two minutes for one wait, counted anew for each action, not for the whole bench.
constexpr qint64 kScreenLimitMs = 120'000;
constexpr double kFirstVisitGoalMs = 100.0;
constexpr double kSecondVisitGoalMs = 16.0;
// Unlike the visit goals, this one is held against the frame's full time: no floor is taken off.
constexpr double kScrollFrameGoalMs = 32.0;
// A share of linear growth: with four times the records a figure may grow to 4 x 1.3 = 5.2 times
// its size before the goal is missed.
constexpr double kGrowthGoal = 1.3;
// Below a frame above its floor a fourfold figure is noise, whatever its ratio to the large one.
constexpr double kGrowthNoiseMs = 16.0;
// The scroll visits at most this many places from top to bottom, a page apart or more: enough
// for the large group's savings tab to go a page (a Page Down) a step, as a reader does.
constexpr int kMaxScrollSteps = 4000;
const QString kBenchOfficer = QStringLiteral("bench.officer");
// The paint tests know the floor's label by this text, so the labels and the tests must go on
// sharing it.
const QString kFloorText = QStringLiteral("Floor");
const QString kFloorPath = QStringLiteral("/bench-floor");

QTextStream& out() {
    static QTextStream stream(stdout);
    return stream;
}

// One clock for all timings, started by the first call, so that readings taken in different
// methods can be subtracted from one another.
QElapsedTimer& benchClock() {
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock;
}

double msSince(qint64 startNs, qint64 endNs) {
    return double(endNs - startNs) / 1e6;
}

// Watches every paint of the window. Armed, it notes which data views (an AsyncView showing data,
// by the content it showed) painted, and whether a paint met the screen's own test of data on
// screen; a paint of a placeholder or a skeleton shows no data and counts for neither.
class PaintWatch final : public QObject {
public:
    using PaintTest = std::function<bool(QWidget* painted)>;

    // Installed on the application, the filter meets the events of all widgets, also of pages
    // built later, with no need to hook them one by one. It runs on each event, so it has to stay
    // cheap.
    explicit PaintWatch(QWidget& window)
        : m_window(window) {
        qApp->installEventFilter(this);
    }
    ~PaintWatch() override { qApp->removeEventFilter(this); }

    // Forgets every paint seen so far. It must run before the timed action: armed later, it would
    // drop paints the action caused; not armed, old paints would count as new.
    void arm(PaintTest test) {
        m_painted.clear();
        m_test = std::move(test);
        m_testPassed = false;
        m_paintedSinceLook = false;
    }
    // Whether anything painted since the last look.
    bool takePainted() {
        const bool painted = m_paintedSinceLook;
        m_paintedSinceLook = false;
        return painted;
    }
    // The content that painted must still be the view's content. A view that has since swapped its
    // content counts as unpainted until the new one paints.
    bool viewPainted(AsyncViewBase* view) const {
        const auto it = m_painted.find(view);
        return it != m_painted.end() && it->second == view->content();
    }
    bool testPassed() const { return m_testPassed; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        // The cast rests on the isWidgetType test above.
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->window() != &m_window)
            return false;
        m_paintedSinceLook = true;
        QWidget* child = nullptr;
        // `child` trails one step behind `w`, so at a view it is the direct child the paint came
        // through. For a label inside the content inside a view, `child` is the content and the
        // view is noted. A paint of the view itself has no child yet and notes nothing.
        for (QWidget* w = widget; w; child = w, w = w->parentWidget()) {
            auto* view = qobject_cast<AsyncViewBase*>(w);
            if (view && child && view->showing() == AsyncViewBase::Showing::Data && view->content() == child)
                m_painted[view] = child;
        }
        // Once passed, the test stays passed until the next arm(), and is not run again for later
        // paints.
        if (m_test && !m_testPassed && m_test(widget))
            m_testPassed = true;
        // The event goes on to its widget; answering true would swallow the paint.
        return false;
    }

private:
    QWidget& m_window;
    // For each view, the content that last painted since the watch was armed.
    std::map<AsyncViewBase*, QWidget*> m_painted;
    PaintTest m_test;
    bool m_testPassed = false;
    bool m_paintedSinceLook = false;
};

// isAncestorOf does not count a widget as its own ancestor, hence the separate comparison. A null
// root holds nothing.
bool inside(const QWidget* widget, const QWidget* root) {
    return root && (widget == root || root->isAncestorOf(widget));
}

// What a visit waits for: the root the new page's data lives in, and (for pages that show data
// without an AsyncView) the paint that shows it.
struct Shown {
    // Asked again at every look, because the page may not exist yet when the wait begins. Null
    // means not there yet.
    std::function<QWidget*()> root;
    PaintWatch::PaintTest paint; // none: every visible data view of the root painted is enough
};

struct Figure {
    Samples first;
    Samples second;
};

// Names the floor a screen is compared with. It is also the key of the floors' map, so the order
// here is the order in which the floors are printed.
enum class FloorKind { Go, Push, Sheet };

struct ScreenFigure {
    QString name;
    FloorKind floor = FloorKind::Go;
    Figure figure;
};

// All that is kept of a size once its window and group are gone. Each floor kind used by a screen
// must have its entry in `floors`, since the printing looks it up with at(), which throws on a
// missing key.
struct SizeReport {
    GroupShape shape;
    std::map<FloorKind, Figure> floors;
    QList<ScreenFigure> screens;
    Samples scrollLongest;
    Samples scrollMedian;
    // The last run's count; 0 leaves the scrolling out of the report and of the large group's
    // goals.
    int scrollSteps = 0;
};

// There is no default case, so a compiler that checks enum switches can point out a kind added
// later. The last return serves only a value outside the enum.
QString floorName(FloorKind kind) {
    switch (kind) {
    case FloorKind::Go:
        return QStringLiteral("go");
    case FloorKind::Push:
        return QStringLiteral("push");
    case FloorKind::Sheet:
        return QStringLiteral("sheet");
    }
    return {};
}

class ScreenBench final {
public:
    // The floors' screens are set before the sign-in, and the watch is made once the window
    // exists. Ends with the officer signed in and the queued work run, ready for run().
    ScreenBench(const GroupShape& shape, int runs, QStringList only)
        : m_shape(shape)
        , m_runs(runs)
        , m_only(std::move(only)) {
        test::RoutedWorldOptions options;
        options.size = QSize(1280, 800);
        // Copied into the function, so that it does not depend on how long the caller's shape
        // lives.
        const GroupShape generated = shape;
        options.setUp = [generated](test::GroupFixture& group) {
            const QDate today(2026, 6, 15);
            // The group's clock and the generated data share one fixed date, so the screens meet
            // the same "today" on whatever day the bench runs.
            group.clock().set(QDateTime(today, QTime(10, 0)));
            generateGroup(group.store(), generated, today);
            group.login(kBenchOfficer, {QStringLiteral("admin"), QStringLiteral("treasurer")}, std::nullopt,
                        test::kGroupPassword);
        };
        m_world = std::make_unique<test::RoutedWorld>(std::move(options));
        // The floors: a branch and a pushed page that hold one label each.
        m_world->router->setScreen(RouteId::Profile,
                                   [](const RouteMatch&) { return new QLabel(kFloorText); });
        // A path of no screen's is the bench's own: the pushed floor.
        m_world->router->setScreen(RouteId::NotFound,
                                   [](const RouteMatch&) { return new QLabel(kFloorText); });
        m_watch = std::make_unique<PaintWatch>(m_world->h().frame());
        if (!m_world->signIn(kBenchOfficer))
            throw std::runtime_error("cannot sign in");
        settle();
    }

    // Each run takes the three floors first, then the wanted screens. Each measurement begins with
    // a fresh shell, so it does not build on the pages of the one before.
    SizeReport run() {
        SizeReport report;
        report.shape = m_shape;
        const qint64 memberId = firstId(QStringLiteral("members"));
        const qint64 loanId = firstId(QStringLiteral("loans"));
        const QString member = QStringLiteral("/member/") + QString::number(memberId);
        const QString loan = QStringLiteral("/loan/") + QString::number(loanId);

        // These names are the report's labels and also what the --screens parts are matched
        // against: "money" picks four of them.
        const QList<std::pair<QString, QString>> branches{
            {QStringLiteral("home"), QStringLiteral("/home")},
            {QStringLiteral("money: savings"), QStringLiteral("/money?tab=savings")},
            {QStringLiteral("money: loans"), QStringLiteral("/money?tab=loans")},
            {QStringLiteral("money: merry-go-round"), QStringLiteral("/money?tab=chama")},
            {QStringLiteral("money: applications"), QStringLiteral("/money?tab=applications")},
            {QStringLiteral("group: meetings"), QStringLiteral("/group?tab=meetings")},
            {QStringLiteral("group: welfare"), QStringLiteral("/group?tab=welfare")},
            {QStringLiteral("group: documents"), QStringLiteral("/group?tab=documents")},
            {QStringLiteral("members"), QStringLiteral("/members")},
        };
        const QList<std::pair<QString, QString>> pushed{
            {QStringLiteral("member record"), member},
            {QStringLiteral("loan detail"), loan},
            {QStringLiteral("recon"), QStringLiteral("/recon")},
        };
        // The order matters: a tab's place plus one is the number in its page's object name.
        // Savings is page 0 and is not in the list, as the record opens on it.
        const QStringList memberTabs{QStringLiteral("Loans"), QStringLiteral("Repayments"),
                                     QStringLiteral("Fines"), QStringLiteral("Turns")};

        for (int run = 0; run < m_runs; ++run) {
            // The floors are measured whatever --screens asks for, because the report subtracts or
            // prints them beside any screen.
            measureBranchFloor(report.floors[FloorKind::Go]);
            measurePushed(kFloorPath, report.floors[FloorKind::Push]);
            measureSheet(QString(), report.floors[FloorKind::Sheet]);
            for (const auto& [name, location] : branches)
                if (wanted(name))
                    measureBranch(location, figureOf(report, name, FloorKind::Go));
            for (const auto& [name, location] : pushed)
                if (wanted(name))
                    measurePushed(location, figureOf(report, name, FloorKind::Push));
            for (qsizetype i = 0; i < memberTabs.size(); ++i) {
                // Gives, say, "member record: loans". Asking for "member record" therefore times
                // the record and its four tabs.
                const QString name = QStringLiteral("member record: ") + memberTabs.at(i).toLower();
                if (wanted(name))
                    measureMemberTab(member, memberTabs.at(i), int(i) + 1,
                                     figureOf(report, name, FloorKind::Go));
            }
            if (wanted(QStringLiteral("record-savings sheet")))
                measureSheet(QStringLiteral("Record savings"),
                             figureOf(report, QStringLiteral("record-savings sheet"), FloorKind::Sheet));
            if (wanted(QStringLiteral("scrolling")))
                measureScroll(report);
            out() << QStringLiteral("  run %1 of %2 done").arg(run + 1).arg(m_runs) << Qt::endl;
        }
        return report;
    }

private:
    // A part matches anywhere in the name, with case counting: "savings" picks both "money:
    // savings" and "record-savings sheet".
    bool wanted(const QString& name) const {
        return m_only.isEmpty() || std::any_of(m_only.begin(), m_only.end(),
                                               [&name](const QString& part) { return name.contains(part); });
    }

    test::RoutedWorld& world() { return *m_world; }
    Router& router() { return *m_world->router; }
    test::ScreenHarness& harness() { return m_world->h(); }

    // Finds the screen's figure, or adds it on the first run, so later runs add samples to the
    // same entry. The reference points into the list and holds only until another screen is
    // appended; the callers use it within one measurement.
    static Figure& figureOf(SizeReport& report, const QString& name, FloorKind floor) {
        for (ScreenFigure& s : report.screens)
            if (s.name == name)
                return s.figure;
        ScreenFigure added;
        added.name = name;
        added.floor = floor;
        report.screens.append(added);
        return report.screens.last().figure;
    }

    // Asks the group for a real id instead of assuming one. An empty table throws here, before any
    // page is timed.
    qint64 firstId(const QString& table) {
        const QList<Row> rows = world().group->rows(table);
        if (rows.isEmpty())
            throw std::runtime_error(("no rows in " + table).toStdString());
        return rows.first().value(QStringLiteral("id")).toLongLong();
    }

    // Lets queued work run (results, deleteLater, auto-dispose) without waiting for anything.
    static void settle() { test::ScreenHarness::settle(12); }

    // Runs the event loop until `shown` holds after a paint; answers the time of that turn's end
    // (its paints and flush done) in nanoseconds of the bench clock.
    qint64 waitShown(const Shown& shown, const QString& what) {
        QElapsedTimer limit;
        limit.start();
        // Wakes the loop now and then, so a page that never shows ends the bench.
        QTimer wake;
        wake.start(200);
        while (limit.elapsed() < kScreenLimitMs) {
            // Sleeps until something happens. With nothing left to do, only the wake timer brings
            // the loop back to check its limit.
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            // Objects handed to deleteLater wait for a running event loop to get control back. The
            // turns are made by hand here, so their deletion has to be sent out, or dropped pages
            // would linger.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // Read before the look at the page, so the search through its views is not part of the
            // figure.
            const qint64 now = benchClock().nsecsElapsed();
            // Asking takePainted first clears its flag on every turn, and the costlier look is
            // made only after a turn that painted.
            if (m_watch->takePainted() && isShown(shown))
                return now;
        }
        throw std::runtime_error(
            ("never shown: " + what + " (at " + router().location() + ")").toStdString());
    }

    // A page is shown when its root is visible, its own paint test (if it has one) has passed, and
    // every visible data view in it has painted its present data. One condition does not stand in
    // for another.
    bool isShown(const Shown& shown) {
        QWidget* root = shown.root();
        if (!root || !root->isVisible())
            return false;
        if (shown.paint && !m_watch->testPassed())
            return false;
        // Searches the whole subtree. Hidden views are passed over, since they would not paint and
        // the wait would not end. With no visible view, the paint test alone decides.
        const QList<AsyncViewBase*> views = root->findChildren<AsyncViewBase*>();
        for (AsyncViewBase* view : views) {
            if (!view->isVisible())
                continue;
            // An error would not turn into data by waiting, so it ends the bench now instead of
            // after two minutes.
            if (view->showing() == AsyncViewBase::Showing::Error)
                throw std::runtime_error("a view shows an error");
            // Having data is not enough: a view can hold it for a turn or more before the paint
            // that puts it on the screen.
            if (view->showing() != AsyncViewBase::Showing::Data || !m_watch->viewPainted(view))
                return false;
        }
        return true;
    }

    // Arms the watch, runs `action` and waits for the page; answers milliseconds from the action.
    double timed(const std::function<void()>& action, const Shown& shown, const QString& what) {
        // Runs what earlier steps left queued, so that neither its cost nor its paints fall to
        // this action.
        settle();
        m_watch->arm(shown.paint);
        // Taken last before the action, so settling and arming are outside the figure.
        const qint64 start = benchClock().nsecsElapsed();
        action();

        const qint64 end = waitShown(shown, what);
        return msSince(start, end);
    }

    // Answers null until the shell exists and stands on this branch, so the page still on show
    // from the branch before can't end the wait.
    Shown branchShown(int branch) {
        Shown shown;
        shown.root = [this, branch]() -> QWidget* {
            NavigationShell* shell = router().navigationShell();
            return shell && shell->currentBranch() == branch ? shell->branchPage(branch) : nullptr;
        };
        return shown;
    }
    // The label is no data view, so without a paint test any paint of the window would do once the
    // branch is current.
    Shown floorBranchShown() {
        Shown shown = branchShown(branchOf(RouteId::Profile));
        shown.paint = [](QWidget* painted) {
            auto* label = qobject_cast<QLabel*>(painted);
            return label && label->text() == kFloorText;
        };
        return shown;
    }
    // The location is compared as text, so it must be written just as the router reports it. Pages
    // whose data does not show through their views alone get a paint test as well.
    Shown pageShown(const QString& location) {
        Shown shown;
        shown.root = [this, location]() -> QWidget* {
            return router().location() == location ? router().currentPage() : nullptr;
        };
        const RouteId route = matchRoute(location).route;
        // The paint must come from inside the record's screen while its body already shows data; a
        // paint during loading does not pass.
        if (route == RouteId::MemberDetail) {
            shown.paint = [](QWidget* painted) {
                for (QWidget* w = painted; w; w = w->parentWidget())
                    if (auto* screen = qobject_cast<MemberDetailScreen*>(w))
                        return screen->body()->showing() == AsyncViewBase::Showing::Data;
                return false;
            };
        } else if (route == RouteId::Recon) {
            ProviderContainer* container = &world().container();
            shown.paint = [container](QWidget* painted) {
                for (QWidget* w = painted; w; w = w->parentWidget())
                    if (qobject_cast<ReconScreen*>(w)) {
                        // An old value still being refreshed does not count; the paint must come
                        // once loading is over.
                        const AsyncValue<DeviceSummary> summary = container->read(deviceSummaryProvider);
                        return summary.hasValue() && !summary.isLoading();
                    }
                return false;
            };
        } else if (route == RouteId::NotFound) {
            shown.paint = [](QWidget* painted) {
                auto* label = qobject_cast<QLabel*>(painted);
                return label && label->text() == kFloorText;
            };
        }
        return shown;
    }

    // A fresh shell at the floor's branch: every page and provider of the visits before is gone.
    void freshShell(const QString& location) {
        // Going to a path outside the shell, and waiting until it has painted, is what drops the
        // old shell. The go that follows then builds a new one.
        timed([this] { router().go(kFloorPath); }, pageShown(kFloorPath), kFloorPath);
        const RouteMatch match = matchRoute(location);
        // The profile branch holds only the floor's label, so it needs the test for that label;
        // other branches are judged by their data views.
        timed([this, location] { router().go(location); },
              match.route == RouteId::Profile ? floorBranchShown() : branchShown(match.branch()), location);
        settle();
    }

    // Mirrors measureBranch with the ends swapped: it starts at home and times the way to the
    // label, where the other starts at the label and times the way to a screen.
    void measureBranchFloor(Figure& floor) {
        const int home = branchOf(RouteId::Home);
        freshShell(QStringLiteral("/home"));
        const auto go = [this] { router().go(QStringLiteral("/profile")); };
        floor.first.add(timed(go, floorBranchShown(), QStringLiteral("floor branch")));
        // The way back is waited for but not recorded, so its work is finished before the second
        // visit's clock starts.
        timed([this] { router().go(QStringLiteral("/home")); }, branchShown(home), QStringLiteral("/home"));
        floor.second.add(timed(go, floorBranchShown(), QStringLiteral("floor branch")));
    }

    // The first go builds the branch in the new shell. The step to the profile keeps that shell,
    // so the second go finds the branch still there.
    void measureBranch(const QString& location, Figure& figure) {
        const int branch = matchRoute(location).branch();
        freshShell(QStringLiteral("/profile"));
        const auto go = [this, location] { router().go(location); };
        figure.first.add(timed(go, branchShown(branch), location));
        timed([this] { router().go(QStringLiteral("/profile")); }, floorBranchShown(),
              QStringLiteral("/profile"));
        figure.second.add(timed(go, branchShown(branch), location));
    }

    // Fits only where the page was pushed over the profile branch: it waits for the floor's label
    // to paint again.
    void back() {
        timed([this] { router().pop(); }, floorBranchShown(), QStringLiteral("back"));
    }

    // The page is popped after both visits, so the second push builds it again and the caller gets
    // back the plain profile branch.
    void measurePushed(const QString& location, Figure& figure) {
        freshShell(QStringLiteral("/profile"));
        const auto push = [this, location] { router().push(location); };
        figure.first.add(timed(push, pageShown(location), location));
        back();
        figure.second.add(timed(push, pageShown(location), location));
        back();
    }

    // A tap on the visible pill of the current page's tab strip (a figure chip may share its name).
    void tapTab(const QString& label) {
        // Takes the first visible pill with this label and returns straight after the click, since
        // the click may change the widgets the list still holds.
        for (PillTab* pill : router().currentPage()->findChildren<PillTab*>())
            if (pill->isVisible() && pill->label() == label) {
                QTest::mouseClick(pill, Qt::LeftButton, Qt::NoModifier, pill->rect().center());
                return;
            }
        throw std::runtime_error(("no tab " + label).toStdString());
    }

    // A tab of the member record, shown by a tap on its pill; the record is open at its savings.
    void measureMemberTab(const QString& member, const QString& tab, int index, Figure& figure) {
        // Opening the record is waited for but not recorded; the figures cover only the taps
        // within it.
        freshShell(QStringLiteral("/profile"));
        const auto push = [this, member] { router().push(member); };
        timed(push, pageShown(member), member);
        // Index 1 gives "tabPage1", the object name by which a paint is traced to the tab's page.
        const QString pageName = QStringLiteral("tabPage%1").arg(index);
        // The tap leaves the location as it is, so the root stays the record's page. Only the
        // paint test is replaced: it now asks for a paint from inside the tab's own page.
        Shown shown = pageShown(member);
        shown.paint = [pageName](QWidget* painted) {
            for (QWidget* w = painted; w; w = w->parentWidget())
                if (w->objectName() == pageName)
                    return w->isVisible();
            return false;
        };
        const auto tap = [this, tab] { tapTab(tab); };
        figure.first.add(timed(tap, shown, tab));
        Shown savings = shown;
        savings.paint = [](QWidget* painted) {
            for (QWidget* w = painted; w; w = w->parentWidget())
                if (w->objectName() == QLatin1String("tabPage0"))
                    return w->isVisible();
            return false;
        };
        // Back to the first tab, so the second tap starts from the same place as the first.
        timed([this] { tapTab(QStringLiteral("Savings")); }, savings, QStringLiteral("Savings"));
        figure.second.add(timed(tap, shown, tab));
        back();
    }

    // The root is the top overlay's panel, null until one opens, so the page beneath can't satisfy
    // the wait.
    Shown sheetShown(bool floor) {
        Shown shown;
        shown.root = [this]() -> QWidget* {
            Overlay* top = harness().topOverlay();
            return top ? top->panel() : nullptr;
        };
        ProviderContainer* container = &world().container();
        test::ScreenHarness* h = &harness();
        // A paint of the page under the sheet does not count, only one inside the panel. For the
        // floor that is enough; the real sheet must also have its lookups loaded by then.
        shown.paint = [h, container, floor](QWidget* painted) {
            Overlay* top = h->topOverlay();
            if (!top || !inside(painted, top->panel()))
                return false;
            if (floor)
                return true;
            const AsyncValue<Lookups> lookups = container->read(lookupsProvider);
            return lookups.hasValue() && !lookups.isLoading();
        };
        return shown;
    }

    // The record-savings sheet from its button on the savings tab; empty `button`: the floor, a
    // sheet holding one label opened over the same tab.
    void measureSheet(const QString& button, Figure& figure) {
        // The savings tab is opened and painted first, for the floor as for the real sheet, so
        // both open over the same page.
        freshShell(QStringLiteral("/profile"));
        const QString savings = QStringLiteral("/money?tab=savings");
        const int branch = matchRoute(savings).branch();
        timed([this, savings] { router().go(savings); }, branchShown(branch), savings);
        // Holds the floor sheets' tasks until the method returns, by which time both sheets have
        // been dismissed.
        std::vector<QCoro::Task<std::optional<std::any>>> floorSheets;
        // The button is looked up before the clock starts, and the timed tap is the click alone:
        // the harness's tap also walks the window for the name and settles two turns, whose
        // repaints the floor's sheet never pays.
        QPointer<QWidget> opener;
        const auto open = [this, &opener, &floorSheets] {
            // A null opener means the floor is being measured, as no button was looked up.
            if (!opener) {
                floorSheets.push_back(showSheet(router().view(), new QLabel(kFloorText)));
                return;
            }
            QTest::mouseClick(opener, Qt::LeftButton, Qt::NoModifier, opener->rect().center());
        };
        for (int visit = 0; visit < 2; ++visit) {
            if (!button.isEmpty()) {
                // Looked up again for each visit instead of trusting that the button of the visit
                // before still exists.
                opener = harness().find(button);
                if (!opener)
                    throw std::runtime_error(("no button " + button).toStdString());
            }
            const double ms =
                timed(open, sheetShown(button.isEmpty()), button.isEmpty() ? kFloorText : button);
            (visit == 0 ? figure.first : figure.second).add(ms);
            // The watch is armed anew here, so this waits until the savings tab's views have
            // painted again after the sheet is gone. The second visit then starts from a page at
            // rest.
            timed([this] { harness().modals().dismissAll(); }, branchShown(branch),
                  QStringLiteral("sheet closed"));
        }
    }

    void measureScroll(SizeReport& report) {
        freshShell(QStringLiteral("/profile"));
        const QString savings = QStringLiteral("/money?tab=savings");
        const Shown shown = branchShown(matchRoute(savings).branch());
        timed([this, savings] { router().go(savings); }, shown, savings);
        QAbstractScrollArea* area = nullptr;
        // With several visible views that offer a scroll area, the last one found is used.
        for (AsyncViewBase* view : shown.root()->findChildren<AsyncViewBase*>())
            if (view->isVisible() && view->pullArea())
                area = view->pullArea();
        if (!area)
            throw std::runtime_error("the savings tab has no scroll area");
        QScrollBar* bar = area->verticalScrollBar();
        QWidget* viewport = area->viewport();
        const int range = bar->maximum();
        // With a range of 10,000 and a page of 700, 10,000 / 4000 + 1 = 3, so the step is a page.
        // With a range of 8,000,000 it is 2001, which takes 3999 steps; without the 1, the
        // rounded-down division could go past the limit.
        const int step = std::max(bar->pageStep(), range / kMaxScrollSteps + 1);
        Samples frames;
        double longest = 0;
        int steps = 0;
        Shown painted;
        // Root and paint test are both the viewport, so a repaint elsewhere in the window does not
        // end a step, and the data views inside it must have painted too.
        painted.root = [viewport] { return viewport; };
        painted.paint = [viewport](QWidget* w) { return inside(w, viewport); };
        // A list that builds its rows as they come into view learns their heights on the way, so
        // the end is read again at every step.
        while (bar->value() < bar->maximum()) {
            const int target = std::min(bar->value() + step, bar->maximum());
            // The loop goes on only while the bar is short of its end, so each step moves it and a
            // paint is due. A step that moved nothing would wait for a paint until the time limit.
            const double ms =
                timed([bar, target] { bar->setValue(target); }, painted, QStringLiteral("a scroll step"));
            frames.add(ms);
            longest = std::max(longest, ms);
            ++steps;
        }
        // Back to the top, outside the figures.
        bar->setValue(0);
        // One value a run, the run's slowest step; the report then takes the median of these over
        // the runs.
        report.scrollLongest.add(longest);
        report.scrollMedian.add(frames.median());
        report.scrollSteps = steps;
    }

    GroupShape m_shape;
    int m_runs;
    QStringList m_only; // names (parts of them) of the screens to time; empty: all
    std::unique_ptr<test::RoutedWorld> m_world;
    // Declared after the world, so it is destroyed first: it refers to the world's window.
    std::unique_ptr<PaintWatch> m_watch;
};

// A median of 12.3 and a worst of 15 give "   12.3 (  15.0)": 7 + 2 + 6 + 1 = 16 characters, the
// width of the columns in printSize.
QString cell(const Samples& s) {
    return QStringLiteral("%1 (%2)").arg(s.median(), 7, 'f', 1).arg(s.worst(), 6, 'f', 1);
}

// A negative width in arg() pads on the right, so names line up on the left and figures on the
// right. The floors come first, with their own floor columns blank.
void printSize(const SizeReport& r, int runs) {
    out() << QStringLiteral(
                 "\n== %1: %2 members, %3 contributions, %4 records; median (worst) of %5 run(s), ms")
                 .arg(r.shape.name)
                 .arg(r.shape.members)
                 .arg(r.shape.contributions())
                 .arg(r.shape.totalRecords())
                 .arg(runs)
          << Qt::endl;
    out() << QStringLiteral("  %1 %2 %3 %4 %5")
                 .arg(QStringLiteral("screen"), -30)
                 .arg(QStringLiteral("first visit"), 16)
                 .arg(QStringLiteral("floor"), 16)
                 .arg(QStringLiteral("second visit"), 16)
                 .arg(QStringLiteral("floor"), 16)
          << Qt::endl;
    for (const auto& [kind, floor] : r.floors)
        out() << QStringLiteral("  %1 %2 %3 %4 %5")
                     .arg(QStringLiteral("floor: ") + floorName(kind) + QStringLiteral(" to one label"), -30)
                     .arg(cell(floor.first), 16)
                     .arg(QString(), 16)
                     .arg(cell(floor.second), 16)
                     .arg(QString(), 16)
              << Qt::endl;
    // Each screen stands beside the median of its own kind of floor, from the same size's runs.
    for (const ScreenFigure& s : r.screens) {
        const Figure& floor = r.floors.at(s.floor);
        out() << QStringLiteral("  %1 %2 %3 %4 %5")
                     .arg(s.name, -30)
                     .arg(cell(s.figure.first), 16)
                     .arg(floor.first.median(), 16, 'f', 1)
                     .arg(cell(s.figure.second), 16)
                     .arg(floor.second.median(), 16, 'f', 1)
              << Qt::endl;
    }
    if (r.scrollSteps > 0)
        out() << QStringLiteral(
                     "  scrolling the savings tab top to bottom in %1 step(s): longest frame %2, median "
                     "frame %3")
                     .arg(r.scrollSteps)
                     .arg(cell(r.scrollLongest))
                     .arg(r.scrollMedian.median(), 0, 'f', 1)
              << Qt::endl;
}

// Null when that size was not run. The pointer is into the list and holds while the list is
// unchanged.
const SizeReport* reportOf(const QList<SizeReport>& reports, const QString& name) {
    for (const SizeReport& r : reports)
        if (r.shape.name == name)
            return &r;
    return nullptr;
}

const ScreenFigure* screenOf(const SizeReport& r, const QString& name) {
    for (const ScreenFigure& s : r.screens)
        if (s.name == name)
            return &s;
    return nullptr;
}

// The goals, checked and printed; a missed goal is reported, never fatal.
void printGoals(const QList<SizeReport>& reports) {
    out() << QStringLiteral("\n== Goals (medians above their floors)") << Qt::endl;
    int missed = 0;
    QString worstLine;
    double worstShare = 0; // a figure over its goal: the larger, the worse
    // `share` is the figure over its goal, so 1 is just on it and goals of different units can be
    // ranked together. The worst is kept for met goals too, so the last line need not name a miss.
    // A figure below its floor has a negative share and can't become the worst.
    const auto judge = [&](bool ok, double share, const QString& line) {
        missed += ok ? 0 : 1;
        const QString full = line + (ok ? QStringLiteral("  met") : QStringLiteral("  NOT MET"));
        out() << QStringLiteral("    ") << full << Qt::endl;
        if (share > worstShare) {
            worstShare = share;
            worstLine = line;
        }
    };
    const SizeReport* large = reportOf(reports, QStringLiteral("large"));
    if (large) {
        out() << QStringLiteral(
                     "  large: first visit within %1 ms of its floor, second within %2 ms, no scroll "
                     "frame over %3 ms")
                     .arg(kFirstVisitGoalMs)
                     .arg(kSecondVisitGoalMs)
                     .arg(kScrollFrameGoalMs)
              << Qt::endl;
        for (const ScreenFigure& s : large->screens) {
            const Figure& floor = large->floors.at(s.floor);
            // With a median of 140 ms and a floor of 30 the visit stands 110 ms above it: a share
            // of 1.1, not met. Noise can make this negative, which counts as met.
            const double first = s.figure.first.median() - floor.first.median();
            const double second = s.figure.second.median() - floor.second.median();
            judge(first <= kFirstVisitGoalMs, first / kFirstVisitGoalMs,
                  QStringLiteral("%1 first visit  +%2 ms").arg(s.name, -30).arg(first, 0, 'f', 1));
            judge(second <= kSecondVisitGoalMs, second / kSecondVisitGoalMs,
                  QStringLiteral("%1 second visit +%2 ms").arg(s.name, -30).arg(second, 0, 'f', 1));
        }
        // The longest frames are compared as they are, without a floor.
        const double longest = large->scrollLongest.median();
        if (large->scrollSteps > 0)
            judge(longest <= kScrollFrameGoalMs, longest / kScrollFrameGoalMs,
                  QStringLiteral("%1 longest scroll frame %2 ms")
                      .arg(QStringLiteral("money: savings"), -30)
                      .arg(longest, 0, 'f', 1));
    } else {
        out() << QStringLiteral("  (no large run: its goals are not judged)") << Qt::endl;
    }
    const SizeReport* fourfold = reportOf(reports, QStringLiteral("fourfold"));
    if (large && fourfold) {
        // The real ratio of the two record counts, which need not be exactly 4; growth is measured
        // against it.
        const double scale = double(fourfold->shape.totalRecords()) / double(large->shape.totalRecords());
        out() << QStringLiteral(
                     "  growth large -> fourfold (x%1 records) above the floor, at most %2 of linear; "
                     "not judged within %3 ms of the floor")
                     .arg(scale, 0, 'f', 2)
                     .arg(kGrowthGoal)
                     .arg(kGrowthNoiseMs)
              << Qt::endl;
        for (const ScreenFigure& s : fourfold->screens) {
            // Growth needs both sizes, so a screen without a figure for the large group is left
            // out.
            const ScreenFigure* before = screenOf(*large, s.name);
            if (!before)
                continue;
            const double a = before->figure.first.median() - large->floors.at(s.floor).first.median();
            const double b = s.figure.first.median() - fourfold->floors.at(s.floor).first.median();
            // Tested before the ratio: dividing two figures this small would turn a millisecond of
            // jitter into a missed goal.
            if (b <= kGrowthNoiseMs) {
                out() << QStringLiteral("    %1 first visit +%2 ms at fourfold: not judged")
                             .arg(s.name, -30)
                             .arg(b, 0, 'f', 1)
                      << Qt::endl;
                continue;
            }
            // From +20 ms to +90 ms at four times the records: 90 / 20 / 4 = 1.125 of linear,
            // within 1.3. With nothing above the floor at large there is no ratio; 99 then makes
            // the goal a miss, since the fourfold figure is already past the noise limit.
            const double growth = a > 0 ? (b / a) / scale : 99.0;
            judge(growth <= kGrowthGoal, growth / kGrowthGoal,
                  QStringLiteral("%1 first visit +%2 -> +%3 ms: %4 of linear")
                      .arg(s.name, -30)
                      .arg(a, 0, 'f', 1)
                      .arg(b, 0, 'f', 1)
                      .arg(growth, 0, 'f', 2));
        }
        const double a = large->scrollLongest.median();
        const double b = fourfold->scrollLongest.median();
        // The same test for scrolling, on whole frame times; a ratio is taken only when the large
        // group's frame is above zero.
        if (b > kGrowthNoiseMs && a > 0) {
            const double growth = (b / a) / scale;
            judge(growth <= kGrowthGoal, growth / kGrowthGoal,
                  QStringLiteral("%1 longest scroll frame %2 -> %3 ms: %4 of linear")
                      .arg(QStringLiteral("money: savings"), -30)
                      .arg(a, 0, 'f', 1)
                      .arg(b, 0, 'f', 1)
                      .arg(growth, 0, 'f', 2));
        }
    }
    out() << QStringLiteral("  %1 goal(s) not met").arg(missed) << Qt::endl;
    // simplified() takes out the padding that lines the names up in the list above.
    if (!worstLine.isEmpty())
        out() << QStringLiteral("  worst: %1 (%2 of its goal)")
                     .arg(worstLine.simplified())
                     .arg(worstShare, 0, 'f', 2)
              << Qt::endl;
}

} // namespace
} // namespace vorimo::bench

// Missed goals do not change the exit code: it is 1 only when a bench threw, else 0.
int main(int argc, char** argv) {
    using namespace vorimo::bench;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Times the screens from a tap to the painted page, beside a page of one label."));
    parser.addHelpOption();
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Visits per screen and size."),
                                        QStringLiteral("n"), QStringLiteral("3"));
    const QCommandLineOption sizesOption(
        QStringLiteral("sizes"),
        QStringLiteral(
            "Comma-separated sizes: typical, quarter, large, fourfold (typical, large and fourfold "
            "by default)."),
        QStringLiteral("names"), QStringLiteral("typical,large,fourfold"));
    // Without a default value, the option reads as empty when not given, and an empty list means
    // all screens.
    const QCommandLineOption screensOption(
        QStringLiteral("screens"),
        QStringLiteral(
            "Comma-separated parts of screen names to time, \"scrolling\" among them (all by default)."),
        QStringLiteral("names"));
    parser.addOption(runsOption);
    parser.addOption(sizesOption);
    parser.addOption(screensOption);
    parser.process(app);

    const int runs = std::max(1, parser.value(runsOption).toInt());
    const QStringList wanted = parser.value(sizesOption).split(QLatin1Char(','), Qt::SkipEmptyParts);
    const QStringList only = parser.value(screensOption).split(QLatin1Char(','), Qt::SkipEmptyParts);
    out()
        << QStringLiteral("Screens on platform %1, 1280x800, motion off").arg(QGuiApplication::platformName())
        << Qt::endl;
    benchClock();
    try {
        QList<SizeReport> reports;
        // Sizes run in the order of the standard shapes, whatever order the option gives. A name
        // that matches no shape is passed over in silence.
        for (const GroupShape& shape : standardShapes()) {
            if (!wanted.contains(shape.name))
                continue;
            QElapsedTimer made;
            made.start();
            // Built and destroyed within one turn of the loop, so the window and group of one size
            // are gone before the next is made. The time printed below covers this constructor:
            // the window, the generated group and the sign-in.
            ScreenBench bench(shape, runs, only);
            out() << QStringLiteral("== %1: group generated and signed in in %2 s")
                         .arg(shape.name)
                         .arg(double(made.elapsed()) / 1000.0, 0, 'f', 1)
                  << Qt::endl;
            reports.append(bench.run());
            printSize(reports.last(), runs);
        }
        // Comes after all sizes, because the growth goals compare two of them. If a bench throws,
        // the goals are skipped, but the tables of the sizes already done have been printed.
        printGoals(reports);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
