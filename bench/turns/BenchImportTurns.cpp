// An exchange file's import applied while the window keeps writing: a generated group, a file of
// its own export with a few records the device lacks, imported again and again off the window's
// thread while a timer on the window's thread records a contribution every few milliseconds
// through the offline repository, as a sheet would. Counts the imports and the writes that
// failed, how long the window's thread was held inside a write, and the longest gap between the
// ticks of a 5 ms timer. Prints a report; asserts nothing.
#include "GroupGenerator.h"
#include "GroupShape.h"
#include "Samples.h"

#include "data/errors/DescribeError.h"
#include "data/exchange/BackgroundExchange.h"
#include "data/exchange/Exchange.h"
#include "data/offline/LocalChamaRepository.h"
#include "data/store/EntityDef.h"
#include "data/store/SqliteChamaStore.h"
#include "data/util/AppDataDir.h"
#include "data/util/Clock.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QCoroTask>
#include <QCoroTimer>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>

namespace vorimo::bench {
namespace {

constexpr int kTickMs = 5;

QTextStream& out() {
    static QTextStream stream(stdout);
    return stream;
}

struct Options {
    QList<GroupShape> shapes;
    int imports = 20;
    int writeEveryMs = 20;
    int newRecords = 5;
};

// The longest gap between the ticks of a timer on the window's thread while it runs.
class TickGaps final {
public:
    TickGaps() {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(kTickMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.elapsed();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
        m_clock.start();
        m_timer.start();
    }
    // From now on only.
    void restart() {
        m_clock.restart();
        m_last = 0;
        m_longest = 0;
    }
    qint64 longest() const { return std::max(m_longest, m_clock.elapsed() - m_last); }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

struct Tally {
    int importsFailed = 0;
    int writes = 0;
    int writesFailed = 0;
    Samples heldMs;     // the window's thread inside one write
    Samples finishedMs; // one write from its start to its end, waits included
    Samples importMs;
    Samples gapMs; // the longest tick gap while one import applied
    QStringList failures;
};

QCoro::Task<> pause(int ms) {
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(ms);
    co_await timer;
}

// One write as a sheet makes it; its time on the window's thread and to its end go to the tally.
QCoro::Task<> writeOnce(LocalChamaRepository& repository, Tally& tally, int n) {
    ContributionInput input;
    input.memberId = 1 + n % 50;
    input.month = 1 + n % 12;
    input.amount = 100.0 + n;
    input.paidOn = QDate(2026, 6, 1);
    QElapsedTimer clock;
    clock.start();
    bool failed = false;
    try {
        QCoro::Task<void> writing = repository.recordContribution(input);
        tally.heldMs.add(double(clock.elapsed())); // up to its first wait, or its end
        co_await std::move(writing);
    } catch (...) {
        failed = true;
        tally.failures.append(QStringLiteral("write: ") + describeError(std::current_exception()));
    }
    tally.finishedMs.add(double(clock.elapsed()));
    ++tally.writes;
    if (failed)
        ++tally.writesFailed;
}

QCoro::Task<> writeUntil(LocalChamaRepository& repository, Tally& tally, const bool& stop, int everyMs) {
    int n = 0;
    while (!stop) {
        QCoro::Task<> writing = writeOnce(repository, tally, n++);
        co_await std::move(writing);
        QCoro::Task<> waiting = pause(everyMs);
        co_await std::move(waiting);
    }
}

// The store's own export with `count` contributions it lacks, their codes unique to the run.
BackgroundExchange::Document fileFor(ChamaStore& store, int run, int count) {
    auto document = std::make_shared<Json>(Exchange::exportDocument(store));
    Json& list = (*document)["records"]["contributions"];
    for (int i = 0; i < count; ++i) {
        Row row{{QStringLiteral("code"), QStringLiteral("C-BENCH-%1-%2").arg(run).arg(i)},
                {QStringLiteral("memberNumber"), QStringLiteral("M0001")},
                {QStringLiteral("month"), 6},
                {QStringLiteral("amount"), 1000.0},
                {QStringLiteral("paidOn"), QStringLiteral("2026-06-01")},
                {QStringLiteral("status"), QStringLiteral("Paid")}};
        list.push_back(Exchange::record(entity(QStringLiteral("contributions")), row));
    }
    return document;
}

QCoro::Task<> benchShape(const GroupShape& shape, const Options& options) {
    const QString tenant = QStringLiteral("bench.") + shape.name;
    const OpenedStore opened = openSqliteStore(tenant);
    const auto clock = std::make_shared<SettableClock>(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
    generateGroup(*opened.store, shape, clock->today());
    LocalChamaRepository repository(opened.store, kBenchLogin, clock);
    out() << QStringLiteral("\n== %1: %2 records; %3 imports of %4 new record(s), a write every %5 ms")
                 .arg(shape.name)
                 .arg(shape.totalRecords())
                 .arg(options.imports)
                 .arg(options.newRecords)
                 .arg(options.writeEveryMs)
          << Qt::endl;

    // The same writes with no import beside them: what a write holds the window's thread for
    // by itself (its load of the group, its write).
    Tally alone;
    {
        bool stop = false;
        QCoro::Task<> writing = writeUntil(repository, alone, stop, options.writeEveryMs);
        QCoro::Task<> waiting = pause(2000);
        co_await std::move(waiting);
        stop = true;
        co_await std::move(writing);
    }

    Tally tally;
    TickGaps gaps;
    for (int run = 0; run < options.imports; ++run) {
        const BackgroundExchange::Document document = fileFor(*opened.store, run, options.newRecords);
        bool stop = false;
        QCoro::Task<> writing = writeUntil(repository, tally, stop, options.writeEveryMs);
        QElapsedTimer importClock;
        importClock.start();
        gaps.restart();
        try {
            QCoro::Task<ApplyResult> applying =
                BackgroundExchange::apply(opened.store, document, clock->now());
            const ApplyResult applied = co_await std::move(applying);
            if (applied.created != options.newRecords)
                tally.failures.append(QStringLiteral("import created %1").arg(applied.created));
        } catch (...) {
            ++tally.importsFailed;
            tally.failures.append(QStringLiteral("import: ") + describeError(std::current_exception()));
        }
        tally.importMs.add(double(importClock.elapsed()));
        tally.gapMs.add(double(gaps.longest()));
        stop = true;
        co_await std::move(writing);
        BackgroundExchange::release(document);
    }
    QStringList distinct = tally.failures;
    distinct.removeDuplicates();
    out() << QStringLiteral("  imports failed: %1 of %2 (median %3 ms each)\n"
                            "  window writes beside them: %4, failed %5; the window's thread held by one "
                            "write: median %6 ms, longest %7 ms; a write to its end: longest %8 ms\n"
                            "  the same writes alone: %9, the thread held median %10 ms, longest %11 ms\n"
                            "  longest gap between 5 ms ticks while an import applied: median %12 ms, "
                            "longest %13 ms")
                 .arg(tally.importsFailed)
                 .arg(options.imports)
                 .arg(tally.importMs.median(), 0, 'f', 0)
                 .arg(tally.writes)
                 .arg(tally.writesFailed)
                 .arg(tally.heldMs.median(), 0, 'f', 0)
                 .arg(tally.heldMs.worst(), 0, 'f', 0)
                 .arg(tally.finishedMs.worst(), 0, 'f', 0)
                 .arg(alone.writes)
                 .arg(alone.heldMs.median(), 0, 'f', 0)
                 .arg(alone.heldMs.worst(), 0, 'f', 0)
                 .arg(tally.gapMs.median(), 0, 'f', 0)
                 .arg(tally.gapMs.worst(), 0, 'f', 0)
          << Qt::endl;
    for (const QString& failure : std::as_const(distinct))
        out() << QStringLiteral("  failure seen: ") << failure << Qt::endl;
}

QCoro::Task<int> benchAll(Options options) {
    try {
        for (const GroupShape& shape : std::as_const(options.shapes)) {
            QCoro::Task<> running = benchShape(shape, options);
            co_await std::move(running);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench failed: %s\n", e.what());
        co_return 1;
    }
    co_return 0;
}

} // namespace
} // namespace vorimo::bench

int main(int argc, char** argv) {
    using namespace vorimo::bench;
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Imports an exchange file again and again while the window's thread writes."));
    parser.addHelpOption();
    const QCommandLineOption importsOption(QStringLiteral("imports"), QStringLiteral("Imports per size."),
                                           QStringLiteral("n"), QStringLiteral("20"));
    const QCommandLineOption everyOption(QStringLiteral("every"),
                                         QStringLiteral("Milliseconds between the window's writes."),
                                         QStringLiteral("ms"), QStringLiteral("20"));
    const QCommandLineOption sizesOption(
        QStringLiteral("sizes"), QStringLiteral("Comma-separated sizes: typical, quarter, large, fourfold."),
        QStringLiteral("names"), QStringLiteral("large"));
    parser.addOption(importsOption);
    parser.addOption(everyOption);
    parser.addOption(sizesOption);
    parser.process(app);

    Options options;
    options.imports = std::max(1, parser.value(importsOption).toInt());
    options.writeEveryMs = std::max(1, parser.value(everyOption).toInt());
    const QStringList wanted = parser.value(sizesOption).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const GroupShape& shape : standardShapes())
        if (wanted.contains(shape.name))
            options.shapes.append(shape);
    if (options.shapes.isEmpty()) {
        std::fprintf(stderr, "no such size\n");
        return 2;
    }
    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "cannot make a folder for the group files\n");
        return 2;
    }
    vorimo::AppDataDir::setOverride(folder.path());

    int code = 0;
    auto finish = [&]() -> QCoro::Task<> {
        QCoro::Task<int> running = benchAll(options);
        const int result = co_await std::move(running);
        code = result;
        QCoreApplication::quit();
    };
    QTimer::singleShot(0, [&] { finish(); });
    app.exec();
    return code;
}
