// An exchange file's import on the recon screen, with the window's event loop watched: the large
// and the fourfold groups' exported files brought into the same group emptied of its records.
// For each run: the time from the press of Import to the question, and from the answer to the
// toast; meanwhile a timer due every 10 ms asks the window to repaint and counts the ticks that
// came more than 100 ms after the one before (late ticks) and the longest gap. Prints a report;
// asserts nothing.
#include "GroupGenerator.h"
#include "GroupShape.h"
#include "Samples.h"

#include "data/exchange/Exchange.h"
#include "data/store/EntityDef.h"
#include "data/store/SqliteChamaStore.h"
#include "support/GroupFixture.h"
#include "support/ui/ScreenHarness.h"
#include "support/ui/ScriptedFilePicker.h"
#include "ui/platform/FilePickerProvider.h"
#include "ui/recon/ReconScreen.h"
#include "ui/routing/Router.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>

namespace vorimo::bench {
namespace {

constexpr int kTickMs = 10;
// The test against this is strict: a gap of exactly 100 ms is still on time, 101 ms is late.
constexpr qint64 kLateMs = 100;
// Ten minutes, for each wait on its own: a run waits twice, once for the question and once for the
// import's end.
constexpr int kWaitMs = 600'000;
const QString kOfficer = QStringLiteral("bench.officer");
const QString kPassword = QStringLiteral("Secret123");

QTextStream& out() {
    static QTextStream stream(stdout);
    return stream;
}

// Ticks every 10 ms while it runs, asking the window to repaint, and keeps the gaps between ticks.
class TickWatch final {
public:
    // The timer's handler holds this object and the window by reference, so the window must
    // outlive the watch. The connection ends with the timer, which is a member.
    explicit TickWatch(QWidget& window)
        : m_window(window) {
        // A coarse timer may shift its ticks to share wake-ups; the precise one leaves gaps that
        // come from the event loop.
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(kTickMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.elapsed();
            // Ticks at 10, 20 and 270 ms give gaps of 10, 10 and 250: one late tick, longest gap
            // 250. A blocked loop gets one timeout afterwards, not a burst, so one stall counts
            // once however long it was.
            const qint64 gap = now - m_last;
            m_last = now;
            m_longest = std::max(m_longest, gap);
            if (gap > kLateMs) {
                ++m_late;
                qDebug("late tick: gap %lld ms ending at +%lld", (long long)gap, (long long)now);
            }
            // This only posts a repaint; the paint itself runs later in the loop, and its cost
            // shows up in the next gap.
            m_window.update();
        });
    }
    // Clears the last figures and sets the zero that the first gap is measured from, so a stall
    // before the first tick is counted as well.
    void start() {
        m_late = 0;
        m_longest = 0;
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    void stop() {
        // The gap up to now counts too: a stall at the very end is a stall.
        const qint64 gap = m_clock.elapsed() - m_last;
        m_longest = std::max(m_longest, gap);
        if (gap > kLateMs)
            ++m_late;
        m_timer.stop();
    }
    int late() const { return m_late; }
    qint64 longest() const { return m_longest; }

private:
    QWidget& m_window;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    int m_late = 0;
};

// One sample a run for the time and the longest gap, while the late ticks are a plain sum over the
// runs.
struct Phase {
    Samples ms;
    Samples longestGap;
    int late = 0;
};

// The table names come from the entity definitions, not from input, so they can be joined into the
// statement. No table outside that list is named here.
void emptyRecords(SqliteChamaStore& store) {
    for (const EntityDef& e : entities())
        store.database().exec(("DELETE FROM " + e.table).toStdString());
}

// Runs the event loop while it waits, which lets the ticks, the repaints and the import's results
// through. Answers false when the time is up.
bool waitFor(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, kWaitMs);
}

// The group is exported once, before its records are first deleted, and the same file is then
// imported in each run. Any step that fails throws, and main ends the bench.
void benchShape(const GroupShape& shape, int runs, const QString& folder) {
    const QString tenant = QStringLiteral("bench.") + shape.name;
    test::GroupFixture group(tenant);
    generateGroup(group.store(), shape, QDate(2026, 6, 15));
    group.login(kOfficer, {QStringLiteral("admin"), QStringLiteral("treasurer")}, std::nullopt, kPassword);
    const QByteArray text = Exchange::toText(Exchange::exportDocument(group.store()));
    const QString path = folder + QStringLiteral("/") + tenant + QStringLiteral(".json");
    {
        // The block closes the file, and so flushes it, before its size is asked for or its
        // contents are read. A short write and a failed one (-1) both differ from the text's size.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            throw std::runtime_error("cannot write the exported file");
    }
    out() << QStringLiteral("\n== %1: %2 records, exported file %3 MB")
                 .arg(shape.name)
                 .arg(shape.totalRecords())
                 .arg(double(text.size()) / 1e6, 0, 'f', 1)
          << Qt::endl;

    // Shared with the container through the override, and kept here so that each run can set the
    // file to hand out next.
    const auto picker = std::make_shared<test::ScriptedFilePicker>();
    test::HarnessOptions options;
    // The harness gets a plain pointer. The group is declared before it and so is destroyed after
    // it.
    options.group = &group;
    options.size = QSize(1280, 800);
    options.overrides = {filePickerProvider.overrideWithValue(std::shared_ptr<FilePicker>(picker))};
    test::ScreenHarness harness(std::move(options));
    if (!harness.signInLocal(tenant, kOfficer, kPassword))
        throw std::runtime_error("cannot sign in");
    Router router(harness.container());
    auto* screen = new ReconScreen(harness.container(), router); // the frame's from here on
    harness.setPage(screen);
    harness.show();
    test::ScreenHarness::settle();

    TickWatch ticks(harness.frame());
    Phase question;
    Phase applied;
    for (int run = 0; run < runs; ++run) {
        // The run before left its records in place. Without this the import would not create them
        // all anew, and the check of the toast would throw.
        emptyRecords(group.sqlite());
        // Name and size are given at once, but the contents are read only when the function is
        // called, not here ahead of the clock.
        picker->next = PickedFile(QFileInfo(path).fileName(), QFileInfo(path).size(), [path] {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                throw std::runtime_error("cannot read the exported file");
            return file.readAll();
        });
        // Noted before the import, so that a toast left from an earlier run can't pass for this
        // one's.
        const qsizetype toasts = harness.toastLog().size();

        // Started before the import, so work done inside startImport itself, with the loop
        // standing still, falls into the first gap.
        ticks.start();
        QElapsedTimer clock;
        clock.start();
        screen->startImport();
        // The wait also ends when the screen stops being busy without a question. The second look
        // at the overlay then fails the run at once instead of after ten minutes.
        if (!waitFor([&] { return harness.topOverlay() != nullptr || !screen->isBusy(); }) ||
            !harness.topOverlay())
            throw std::runtime_error("no question came");
        ticks.stop();
        const qint64 toQuestion = clock.elapsed();
        question.ms.add(double(toQuestion));
        question.longestGap.add(double(ticks.longest()));
        question.late += ticks.late();
        // Copied now, because the next start() sets both figures back to zero and the report line
        // needs them at the end.
        const int lateBefore = ticks.late();
        const qint64 longestBefore = ticks.longest();

        ticks.start();
        clock.restart();
        // The clock is already running, so the harness's own time to find and press the button is
        // part of the second figure.
        if (!harness.tap(QStringLiteral("Import")))
            throw std::runtime_error("no Import button");
        // No longer busy says only that the work ended. Whether it succeeded is read from the
        // toast below.
        if (!waitFor([&] { return !screen->isBusy(); }))
            throw std::runtime_error("the import did not end");
        ticks.stop();
        const qint64 toToast = clock.elapsed();
        applied.ms.add(double(toToast));
        applied.longestGap.add(double(ticks.longest()));
        applied.late += ticks.late();
        const QString toast =
            harness.toastLog().size() > toasts ? harness.toastLog().last().message : QString();
        // For 1200 records the toast must begin "Imported: created 1200,"; the comma keeps 12000
        // from matching. No new toast leaves an empty string, which fails here too.
        if (!toast.startsWith(QStringLiteral("Imported: created %1,").arg(shape.totalRecords())))
            throw std::runtime_error(("unexpected toast: " + toast).toStdString());
        out() << QStringLiteral("  run %1: to the question %2 ms (%3 late ticks, longest gap %4 ms); "
                                "answer to toast %5 ms (%6 late ticks, longest gap %7 ms)")
                     .arg(run + 1)
                     .arg(toQuestion)
                     .arg(lateBefore)
                     .arg(longestBefore)
                     .arg(toToast)
                     .arg(ticks.late())
                     .arg(ticks.longest())
              << Qt::endl;
    }
    out() << QStringLiteral(
                 "  median over %1 run(s): to the question %2 ms, longest gap %3 ms, %4 late "
                 "tick(s) in all; answer to toast %5 ms, longest gap %6 ms, %7 late tick(s) in all "
                 "(late: more than %8 ms after the tick before)")
                 .arg(runs)
                 .arg(question.ms.median(), 0, 'f', 0)
                 .arg(question.longestGap.median(), 0, 'f', 0)
                 .arg(question.late)
                 .arg(applied.ms.median(), 0, 'f', 0)
                 .arg(applied.longestGap.median(), 0, 'f', 0)
                 .arg(applied.late)
                 .arg(kLateMs)
          << Qt::endl;
}

} // namespace
} // namespace vorimo::bench

// Ends with 0 when all sizes ran, 1 when a bench threw, 2 when no temporary folder could be made.
int main(int argc, char** argv) {
    using namespace vorimo::bench;
    // Qt picks its platform plugin while QApplication is built, so this has to come first. A value
    // set from outside is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Times an exchange file's import on the recon screen and counts late window ticks."));
    parser.addHelpOption();
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Imports per size."),
                                        QStringLiteral("n"), QStringLiteral("3"));
    const QCommandLineOption sizesOption(
        QStringLiteral("sizes"),
        QStringLiteral(
            "Comma-separated sizes: typical, quarter, large, fourfold (large and fourfold by default)."),
        QStringLiteral("names"), QStringLiteral("large,fourfold"));
    parser.addOption(runsOption);
    parser.addOption(sizesOption);
    parser.process(app);

    // Text that is no number reads as 0, so "abc", "0" and "-2" all give one run.
    const int runs = std::max(1, parser.value(runsOption).toInt());
    const QStringList wanted = parser.value(sizesOption).split(QLatin1Char(','), Qt::SkipEmptyParts);
    // Removed with its files when main returns, so it has to outlive the loop that writes into it
    // and imports from it.
    QTemporaryDir files;
    if (!files.isValid()) {
        std::fprintf(stderr, "cannot make a folder for the exported files\n");
        return 2;
    }
    try {
        for (const GroupShape& shape : standardShapes())
            if (wanted.contains(shape.name))
                benchShape(shape, runs, files.path());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
