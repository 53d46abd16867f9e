// The offline repository and the exchange at scale: each operation's median time beside its
// floor (the same reads or writes straight through sqlite3), for a typical group and for the
// large group at a quarter, once and four times its size. Prints a report; asserts nothing.
#include "GroupGenerator.h"
#include "GroupShape.h"
#include "PeakMemory.h"
#include "Samples.h"
#include "SqliteFloor.h"

#include "data/exchange/Exchange.h"
#include "data/offline/LocalChamaRepository.h"
#include "data/store/EntityDef.h"
#include "data/store/SqliteChamaStore.h"
#include "data/store/StoreSchema.h"
#include "data/util/AppDataDir.h"
#include "data/util/Clock.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QCoroTask>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <utility>

namespace vorimo::bench {
namespace {

// A function-local static, so the stream is made on first use and shared by the whole report.
// Lines end with Qt::endl, which flushes, so a row shows as soon as its operation has been
// measured.
QTextStream& out() {
    static QTextStream stream(stdout);
    return stream;
}

// The runs are the timed ones only; each operation also has one untimed pass before them. The
// order of the shapes matters, as printGoals compares each size with the one before it.
struct Options {
    int runs = 7;
    QList<GroupShape> shapes;
};

// Median wall and processor times of one operation, in milliseconds.
struct Timing {
    double wallMs = 0.0;
    double cpuMs = 0.0;
};

// One wall and one processor sample per run. The two medians are taken apart from each other, so
// they may come from different runs.
struct Timings {
    Samples wall;
    Samples cpu;
    void add(const Stopwatch& watch) {
        // Read the processor clock first: it is the coarser one.
        cpu.add(watch.cpuMs());
        wall.add(watch.stopMs());
    }
    Timing median() const { return Timing{wall.median(), cpu.median()}; }
};

// The goals are judged on processor time, which a busy machine disturbs far less than wall time.
struct Measured {
    QString operation;
    Timing time;
    Timing floor;
    // Exchange.recon raises this to 3.0; the other operations keep the default.
    double maxRatio = 2.0;         // the goal beside the floor
    std::optional<double> maxMs{}; // a goal in time of its own, where there is one
    double ms() const { return time.cpuMs; }
    // A floor of zero gives 0 instead of a division by zero, and 0 then counts as within the goal.
    // Otherwise 30 ms beside a floor of 20 ms gives 1.5, inside a goal of 2.0.
    double ratio() const { return floor.cpuMs > 0 ? time.cpuMs / floor.cpuMs : 0.0; }
    double wallRatio() const { return floor.wallMs > 0 ? time.wallMs / floor.wallMs : 0.0; }
};

// What benchSize hands to printGoals for one size. The results stand in the order they were
// measured, and find() looks them up by operation name, so a name must be unique within a size and
// spelled the same at every size.
struct SizeReport {
    GroupShape shape;
    qint64 records = 0;
    double fileMb = 0.0;
    double peakAfterRepositoryMb = 0.0;
    double peakAfterExportMb = 0.0;
    double peakAfterReconMb = 0.0;
    double peakMb = 0.0;
    QList<Measured> results;
};

using Operation = std::function<QCoro::Task<>()>;

// One untimed run to warm caches, then the median of `runs` runs.
QCoro::Task<Timing> median(int runs, Operation operation) {
    // The operation is a by-value parameter, so the coroutine frame owns it across the awaits and
    // the caller may pass a temporary lambda.
    co_await operation();
    Timings timings;
    for (int i = 0; i < runs; ++i) {
        // A new watch each time round, and it is read only after the await returns, so a run's
        // sample covers the operation up to its completion.
        const Stopwatch watch;
        co_await operation();
        timings.add(watch);
    }
    co_return timings.median();
}

// The operation and its floor in turns, each run of one beside a run of the other, so that both
// meet the same load of a shared machine: the operation's median, then the floor's.
QCoro::Task<std::pair<Timing, Timing>> paired(int runs, Operation operation, std::function<void()> floor) {
    co_await operation();
    floor();
    Timings timings;
    Timings floors;
    for (int i = 0; i < runs; ++i) {
        {
            // The inner block lets both watches carry the same name. The operation's sample is
            // stored before the floor's watch is made, so neither time includes the other's work.
            const Stopwatch watch;
            co_await operation();
            timings.add(watch);
        }
        const Stopwatch watch;
        floor();
        floors.add(watch);
    }
    co_return std::pair(timings.median(), floors.median());
}

// The counterpart of median() for plain functions that need no await: one untimed call, then the
// median of the timed ones.
Timing medianOf(int runs, const std::function<void()>& work) {
    work();
    Timings timings;
    for (int i = 0; i < runs; ++i) {
        const Stopwatch watch;
        work();
        timings.add(watch);
    }
    return timings.median();
}

// The negative width pads the name on the right, so the columns line up for names of up to 22
// characters; the numbers are padded on the left.
void printRow(const Measured& m) {
    out() << QStringLiteral("  %1 cpu %2 ms  floor %3 ms  ratio %4   | wall %5 ms  floor %6 ms  ratio %7")
                 .arg(m.operation, -22)
                 .arg(m.time.cpuMs, 9, 'f', 2)
                 .arg(m.floor.cpuMs, 8, 'f', 2)
                 .arg(m.ratio(), 5, 'f', 2)
                 .arg(m.time.wallMs, 9, 'f', 2)
                 .arg(m.floor.wallMs, 8, 'f', 2)
                 .arg(m.wallRatio(), 5, 'f', 2)
          << Qt::endl;
}

// The export with some records changed, dropped and added, so that the comparison meets every case.
Json alteredCopy(const Json& document) {
    // A full copy: the changes below must not reach the export, which benchSize still applies to
    // empty stores afterwards.
    Json other = document;
    Json& records = other["records"];
    Json& contributions = records["contributions"];
    for (std::size_t i = 0; i < contributions.size(); i += 10)
        contributions[i]["amount"] = contributions[i]["amount"].get<double>() + 50.0;
    // Loans 0, 25, 50 and so on are left out, so of 60 loans 57 remain and three exist in the
    // store alone. The list is built apart and moved in after the loop, as the loop still reads
    // the old array.
    Json loans = Json::array();
    const Json& stored = records["loans"];
    for (std::size_t i = 0; i < stored.size(); ++i)
        if (i % 25 != 0)
            loans.push_back(stored[i]);
    records["loans"] = std::move(loans);
    Json& repayments = records["repayments"];
    // The count is taken before the loop because the loop appends to the same array. With 2,500
    // repayments it adds fifty; a live size() would go on to index 2,500, which is itself an added
    // record.
    const std::size_t count = repayments.size();
    for (std::size_t i = 0; i < count; i += 50) {
        // Copied before push_back, which may move the array's elements and would leave a reference
        // into it dangling. The suffixed code makes it a repayment the store does not have.
        Json extra = repayments[i];
        extra["code"] = extra["code"].get<std::string>() + "-X";
        repayments.push_back(std::move(extra));
    }
    // Every twentieth fine becomes paid in full. One that was already paid in full stays equal on
    // both sides, so only the unpaid ones among them differ.
    Json& fines = records["fines"];
    for (std::size_t i = 0; i < fines.size(); i += 20)
        fines[i]["amountPaid"] = fines[i]["amount"];
    return other;
}

// The comparison written out plainly, record kind by record kind, from the typed records of both
// sides: what Exchange::recon must answer, however it gets there.
QList<ReconSection> plainRecon(ChamaStore& store, const Json& document) {
    const ExchangeRecords there = Exchange::records(document);
    QList<ReconSection> sections;
    for (const EntityDef& e : entities()) {
        // Per side: the keys in first-seen order, each with its last record.
        const auto enter = [&e](const QList<Json>& records, QStringList& order, QHash<QString, Json>& byKey) {
            // Records for which keyOf gives no key take no part in the comparison or its counts.
            for (const Json& r : records)
                if (const std::optional<QString> key = Exchange::keyOf(e, r)) {
                    if (!byKey.contains(*key))
                        order.append(*key);
                    // QHash::insert replaces the value of a key it already holds. Three records
                    // with the keys A, B, A thus give the order A, B, and A keeps the third
                    // record.
                    byKey.insert(*key, r);
                }
        };
        // Store rows are turned into exchange records first, so both sides have the same form when
        // keys, ranks and differences are taken.
        QList<Json> stored;
        for (const Row& row : store.rows(e.table))
            stored.append(Exchange::record(e, row));
        QStringList hereOrder;
        QStringList thereOrder;
        QHash<QString, Json> here;
        QHash<QString, Json> theirs;
        enter(stored, hereOrder, here);
        enter(there.value(e.table), thereOrder, theirs);

        ReconSection section(e.label);
        // These count distinct keys, not rows: two records under one key count once.
        section.hereCount = int(hereOrder.size());
        section.thereCount = int(thereOrder.size());
        // Each key held here goes either to onlyHere or to inBoth. One in both is listed at most
        // once more, as further here, further there or different; an equal pair only raises the
        // count.
        for (const QString& key : hereOrder) {
            const Json& mine = here[key];
            if (!theirs.contains(key)) {
                section.onlyHere.append(Exchange::describe(e.table, mine));
                continue;
            }
            ++section.inBoth;
            // Subscripting a non-const QHash inserts a missing key, so the contains() check above
            // has to come first. The keys for the other lookup come from hereOrder and are present
            // by construction.
            const Json& other = theirs[key];
            // The rank decides before the contents do: difference() is asked only when neither
            // side is further along.
            const double rankHere = Exchange::rank(e.table, mine);
            const double rankThere = Exchange::rank(e.table, other);
            if (rankHere > rankThere)
                section.furtherHere.append(Exchange::describe(e.table, mine));
            else if (rankThere > rankHere)
                section.furtherThere.append(Exchange::describe(e.table, other));
            else if (const std::optional<QString> d = Exchange::difference(e.table, mine, other))
                section.different.append(Exchange::describe(e.table, mine) + QStringLiteral(" \u2014 ") + *d);
        }
        // A second pass in the document's own order finds what the first could not see, the keys
        // that are missing here.
        for (const QString& key : thereOrder)
            if (!here.contains(key))
                section.onlyThere.append(Exchange::describe(e.table, theirs[key]));
        sections.append(section);
    }
    return sections;
}

// Throws unless the report holds what the plain comparison finds, section by section.
void checkRecon(const ReconReport& report, const QList<ReconSection>& expected) {
    const auto same = [](const ReconSection& a, const ReconSection& b) {
        // The lists are compared element by element, so the report must give its lines in the same
        // order, not just the same set of them.
        return a.title == b.title && a.hereCount == b.hereCount && a.thereCount == b.thereCount &&
               a.inBoth == b.inBoth && a.onlyHere == b.onlyHere && a.onlyThere == b.onlyThere &&
               a.furtherHere == b.furtherHere && a.furtherThere == b.furtherThere &&
               a.different == b.different;
    };
    // The sizes are checked first so that at(i) below is in range for both lists. The exception
    // travels up to runAll, which ends the program with exit code 1.
    if (report.sections.size() != expected.size())
        throw std::runtime_error("the reconciliation report does not hold every record kind");
    for (qsizetype i = 0; i < expected.size(); ++i)
        if (!same(report.sections.at(i), expected.at(i)))
            throw std::runtime_error("the reconciliation report differs from the plain comparison in " +
                                     expected.at(i).title.toStdString());
}

// Measures one size from generation to the final check. The shape is held by reference while the
// coroutine is suspended, so the caller must keep it alive until the task ends; runAll does so by
// awaiting it at once. The steps build on each other: the first read collects the member ids, the
// export feeds the comparison and the apply, and the writes wait until the other timings are done.
QCoro::Task<SizeReport> benchSize(const GroupShape& shape, int runs, std::shared_ptr<SettableClock> clock) {
    SizeReport report;
    report.shape = shape;
    report.records = shape.totalRecords();
    const QString tenant = QStringLiteral("bench.") + shape.name;

    QString path;
    {
        // The generating store is local to this block, so its handle is gone before the file's
        // size is taken and before the first timed opening.
        const Stopwatch watch;
        const OpenedStore opened = openSqliteStore(tenant);
        generateGroup(*opened.store, shape, clock->today());
        path = opened.store->path();
        out() << QStringLiteral("\n== %1: %2 members, %3 years, %4 records (%5 contributions, %6 loans, %7 "
                                "repayments); generated in %8 s")
                     .arg(shape.name)
                     .arg(shape.members)
                     .arg(shape.years)
                     .arg(shape.totalRecords())
                     .arg(shape.contributions())
                     .arg(shape.loans())
                     .arg(shape.repayments())
                     .arg(watch.stopMs() / 1000.0, 0, 'f', 1)
              << Qt::endl;
    }
    report.fileMb = double(QFileInfo(path).size()) / (1024.0 * 1024.0);

    // One sqlite3 connection for the rest of this size. It serves the read floors and, at the end,
    // the floor of the write.
    SqliteFile floorFile(path);
    const auto readFloor = [&] { readEveryRow(floorFile); };

    // Opening the group and its first members list: a new store and repository each time.
    QList<qint64> memberIds;
    {
        Measured m;
        m.operation = QStringLiteral("open + members");
        std::tie(m.time, m.floor) = co_await paired(
            runs,
            [&]() -> QCoro::Task<> {
                const OpenedStore opened = openSqliteStore(tenant);
                LocalChamaRepository repository(opened.store, kBenchLogin, clock);
                const QList<Member> members = co_await repository.members(std::nullopt, std::nullopt);
                // The untimed first pass fills the list, so copying the ids does not weigh on the
                // timed runs, which find it filled.
                if (memberIds.isEmpty())
                    for (const Member& member : members)
                        memberIds.append(member.id);
            },
            [&] {
                // The floor opens the file itself and does not use floorFile, so that both sides
                // pay for an opening.
                SqliteFile file(path);
                readEveryRow(file);
            });
        report.results.append(m);
        printRow(m);
    }
    // Guards what follows: picking the middle member and wrapping round the ids both need a list
    // that is not empty.
    if (memberIds.size() != shape.members)
        throw std::runtime_error("the members list does not hold every member");

    // One store and one repository from here on, unlike the opening test above, so a later read
    // can build on an earlier load.
    const OpenedStore opened = openSqliteStore(tenant);
    ChamaStore& store = *opened.store;
    LocalChamaRepository repository(opened.store, kBenchLogin, clock);
    const qint64 profileId = memberIds.at(memberIds.size() / 2);

    // Where a reading operation's time goes: the store's reads, then the whole load (me() is
    // little more than a load), beside the same reads into maps straight through sqlite3.
    {
        const Timing asMaps = medianOf(runs, [&] { readEveryRowAsMaps(floorFile); });
        const Timing storeRows = medianOf(runs, [&] {
            for (const QString& table : StoreSchema::tables())
                if (table != QLatin1String("meta"))
                    store.rows(table);
        });
        // me() is a task that must be awaited, hence median() here and medianOf() for the two
        // synchronous reads above.
        const Timing load = co_await median(runs, [&]() -> QCoro::Task<> { co_await repository.me(); });
        out() << QStringLiteral("  (cpu: every row into maps through sqlite3 %1 ms; "
                                "ChamaStore::rows of every table %2 ms; the load of one operation %3 ms)")
                     .arg(asMaps.cpuMs, 0, 'f', 2)
                     .arg(storeRows.cpuMs, 0, 'f', 2)
                     .arg(load.cpuMs, 0, 'f', 2)
              << Qt::endl;
    }

    // A screen's reads on an unchanged store take the rows of the last load: a time goal of their
    // own, one frame at the large group.
    const std::optional<double> repeatedGoal = shape.name == QLatin1String("typical") ? std::optional(2.0)
                                               : shape.name == QLatin1String("large") ? std::optional(16.0)
                                                                                      : std::nullopt;
    // Takes the repeated reads through the same steps. The coroutine uses the name and the
    // captures by reference; that holds because each call is awaited within its own statement,
    // while the temporaries still live.
    const auto reading = [&](const QString& name, Operation operation) -> QCoro::Task<> {
        Measured m;
        m.operation = name;
        std::tie(m.time, m.floor) = co_await paired(runs, std::move(operation), readFloor);
        // Empty at the sizes other than typical and large, where only the ratio is judged.
        m.maxMs = repeatedGoal;
        report.results.append(m);
        printRow(m);
    };
    co_await reading(QStringLiteral("dashboard"),
                     [&]() -> QCoro::Task<> { co_await repository.dashboard(); });
    co_await reading(QStringLiteral("memberProfile"),
                     [&]() -> QCoro::Task<> { co_await repository.member(profileId); });
    co_await reading(QStringLiteral("loans"),
                     [&]() -> QCoro::Task<> { co_await repository.loans(std::nullopt); });
    // The same read once another program has written the file: the group is read afresh.
    {
        // A second store on the same file plays the other program.
        const OpenedStore other = openSqliteStore(tenant);
        int touch = 0;
        Measured m;
        m.operation = QStringLiteral("dashboard, changed");
        Timings timings;
        Timings floors;
        // This loop does not go through paired(), because the write has to fall between runs and
        // outside the watch. With seven runs it goes round eight times, and the pass with i = 0 is
        // not recorded.
        for (int i = 0; i <= runs; ++i) { // the first run warms up
            // The counter makes the value new each time, so each write really changes the stored
            // data before the dashboard is read.
            other.store->setMeta(QStringLiteral("bench_touch"), QString::number(++touch));
            {
                const Stopwatch watch;
                co_await repository.dashboard();
                if (i > 0)
                    timings.add(watch);
            }
            const Stopwatch watch;
            readFloor();
            if (i > 0)
                floors.add(watch);
        }
        m.time = timings.median();
        m.floor = floors.median();
        report.results.append(m);
        printRow(m);
    }
    // Read before the export exists, so the figure covers the repository's work without the
    // document.
    report.peakAfterRepositoryMb = peakMemoryMb();

    // The exchange: export the group, compare it with an altered copy, apply it to an empty store.
    Json document;
    {
        Measured m;
        m.operation = QStringLiteral("Exchange.export");
        std::tie(m.time, m.floor) = co_await paired(
            runs,
            [&]() -> QCoro::Task<> {
                document = Json(); // the previous run's document is not kept alive beside the new one
                // The document from the last run stays in the outer variable and is the input of
                // the comparison and the apply.
                document = Exchange::exportDocument(store, *clock);
                // The body awaits nothing, and this statement is what makes the lambda a coroutine
                // that returns a task.
                co_return;
            },
            readFloor);
        report.results.append(m);
        printRow(m);
        report.peakAfterExportMb = peakMemoryMb();
    }
    {
        // Made outside the timed part, so the cost of altering the copy is not counted as
        // comparison.
        const Json other = alteredCopy(document);
        Measured m;
        m.operation = QStringLiteral("Exchange.recon");
        m.maxRatio = 3.0;
        std::tie(m.time, m.floor) = co_await paired(
            runs,
            [&]() -> QCoro::Task<> {
                // The report is dropped here, as only the time matters; its content is checked at
                // the end of benchSize.
                Exchange::recon(store, other, *clock);
                co_return;
            },
            readFloor);
        report.results.append(m);
        printRow(m);
        report.peakAfterReconMb = peakMemoryMb();
    }
    {
        Measured m;
        m.operation = QStringLiteral("Exchange.apply");
        int run = 0;
        Timings applied;
        Timings floor;
        const qint64 expected = shape.totalRecords();
        for (int i = 0; i <= runs; ++i) { // the first run warms up
            // Each pass gets a tenant of its own, such as bench.apply.typical.1 to
            // bench.apply.typical.8 for seven timed runs, so each apply starts from an empty
            // store.
            const QString applyTenant = QStringLiteral("bench.apply.%1.%2").arg(shape.name).arg(++run);
            QString applyPath;
            {
                const OpenedStore empty = openSqliteStore(applyTenant);
                applyPath = empty.store->path();
                // The watch starts after the store is open, so creating the file is left out of
                // the time, just as createSchema is left out of the floor's.
                const Stopwatch watch;
                const ApplyResult result = Exchange::apply(*empty.store, document, *clock);
                if (i > 0)
                    applied.add(watch);
                // A fast apply that skipped records would be worthless as a measurement, so a
                // short count or a reported problem ends the whole bench.
                if (result.created != expected || !result.problems.isEmpty())
                    throw std::runtime_error("applying the export did not insert every record");
            }
            // Removed only after the block above has let go of the store, so the files of the
            // passes do not pile up.
            QFile::remove(applyPath);
            const QString floorPath = applyPath + QStringLiteral(".floor");
            {
                SqliteFile file(floorPath);
                createSchema(file);
                const Stopwatch watch;
                const qint64 inserted = insertRecords(file, document, Exchange::now(*clock));
                if (i > 0)
                    floor.add(watch);
                if (inserted != expected)
                    throw std::runtime_error("the floor did not insert every record");
            }
            QFile::remove(floorPath);
        }
        m.time = applied.median();
        m.floor = floor.median();
        report.results.append(m);
        printRow(m);
    }
    // The write below does not need the export, so its memory is given back first.
    document = Json();

    // A write last, as it grows the group by a row a run.
    {
        Measured m;
        m.operation = QStringLiteral("recordContribution");
        int next = 0;
        const int month = clock->today().month();
        const QString paidOn = clock->today().toString(QStringLiteral("yyyy-MM-dd"));
        int floorNext = 0;
        std::tie(m.time, m.floor) = co_await paired(
            runs,
            [&]() -> QCoro::Task<> {
                ContributionInput input;
                // Goes through the members in turn and starts again after the last: with five
                // members the sixth call records for the first one.
                input.memberId = memberIds.at(next++ % memberIds.size());
                input.month = month;
                input.amount = 1000.0;
                input.paidOn = clock->today();
                co_await repository.recordContribution(input);
            },
            [&] {
                // The floor is a full read followed by one insert. It writes through its own
                // connection to the same file, so the repository's next run meets a file that
                // another connection has changed.
                readEveryRow(floorFile);
                // The counter includes the untimed pass, so each inserted row has a code of its
                // own.
                insertContribution(floorFile, QStringLiteral("BENCH-%1").arg(++floorNext),
                                   QStringLiteral("M0001"), month, 1000.0, paidOn, Exchange::now(*clock));
            });
        report.results.append(m);
        printRow(m);
    }
    report.peakMb = peakMemoryMb();
    // The benchmark itself holds the export (and, for the comparison, an altered copy of it).
    out() << QStringLiteral("  file %1 MB; peak memory so far: %2 MB after the repository, %3 MB after the "
                            "export, %4 MB after the comparison, %5 MB at the end")
                 .arg(report.fileMb, 0, 'f', 1)
                 .arg(report.peakAfterRepositoryMb, 0, 'f', 1)
                 .arg(report.peakAfterExportMb, 0, 'f', 1)
                 .arg(report.peakAfterReconMb, 0, 'f', 1)
                 .arg(report.peakMb, 0, 'f', 1)
          << Qt::endl;
    // The comparison's report, the same as the plain comparison's line for line: checked once the
    // peaks are read, as the plain comparison holds both sides' records at once.
    {
        // Exported afresh, because the writes have added rows since the first export and both
        // sides must start from the store as it is now.
        const Json other = alteredCopy(Exchange::exportDocument(store, *clock));
        checkRecon(Exchange::recon(store, other, *clock), plainRecon(store, other));
        out() << QStringLiteral("  the reconciliation report equals the plain comparison's") << Qt::endl;
    }
    co_return report;
}

// Returns a pointer into the report's own list, valid while that report lives unchanged, or null
// when the operation was not measured at that size.
const Measured* find(const SizeReport& report, const QString& operation) {
    for (const Measured& m : report.results)
        if (m.operation == operation)
            return &m;
    return nullptr;
}

// The goals, checked and printed; a missed goal is reported, never fatal.
void printGoals(const QList<SizeReport>& reports) {
    out() << QStringLiteral("\n== Goals (on processor time)") << Qt::endl;
    int missed = 0;
    // Counts as well as words the result, so it must be called exactly once for each goal printed.
    const auto verdict = [&](bool ok) {
        missed += ok ? 0 : 1;
        return ok ? QStringLiteral("met") : QStringLiteral("NOT MET");
    };
    const Measured* worst = nullptr;
    const SizeReport* worstAt = nullptr;
    for (const SizeReport& r : reports) {
        out() << QStringLiteral("  %1").arg(r.shape.name) << Qt::endl;
        for (const Measured& m : r.results) {
            out() << QStringLiteral("    %1 %2 ms beside a floor of %3 ms: ratio %4 (goal at most %5)  %6")
                         .arg(m.operation, -22)
                         .arg(m.ms(), 8, 'f', 2)
                         .arg(m.floor.cpuMs, 8, 'f', 2)
                         .arg(m.ratio(), 5, 'f', 2)
                         .arg(m.maxRatio, 0, 'f', 0)
                         .arg(verdict(m.ratio() <= m.maxRatio))
                  << Qt::endl;
            if (m.maxMs)
                out() << QStringLiteral("    %1 %2 ms (goal at most %3 ms on an unchanged store)  %4")
                             .arg(m.operation, -22)
                             .arg(m.ms(), 8, 'f', 2)
                             .arg(*m.maxMs, 0, 'f', 0)
                             .arg(verdict(m.ms() <= *m.maxMs))
                      << Qt::endl;
            // Ranks by the share of the goal used up, not by the bare ratio: 1.8 against a goal of
            // 2 (0.9) is worse than 2.4 against a goal of 3 (0.8).
            if (!worst || m.ratio() / m.maxRatio > worst->ratio() / worst->maxRatio) {
                worst = &m;
                worstAt = &r;
            }
        }
    }
    // Growth between sizes of the same shape: the time's factor over the records' factor.
    out() << QStringLiteral("  growth (goal: linear or better, at most 1.3 of linear for the noise of a "
                            "shared machine)")
          << Qt::endl;
    // Compares neighbours in the list, so with a size left out on the command line the remaining
    // ones on either side of it are compared.
    for (qsizetype i = 1; i < reports.size(); ++i) {
        const SizeReport& a = reports.at(i - 1);
        const SizeReport& b = reports.at(i);
        // Groups with histories of different lengths differ in more than size, so such a pair
        // gives no growth figure.
        if (a.shape.years != b.shape.years)
            continue;
        const double scale = double(b.records) / double(a.records);
        for (const Measured& m : b.results) {
            const Measured* before = find(a, m.operation);
            // Without an earlier time above zero there is nothing to divide by.
            if (!before || before->ms() <= 0)
                continue;
            // With four times the records, going from 10 ms to 44 ms is a factor of 4.4, and 4.4 /
            // 4 = 1.1 of linear, which meets the goal of 1.3.
            const double growth = (m.ms() / before->ms()) / scale;
            out() << QStringLiteral("    %1 -> %2 %3 x%4 for x%5 records: %6 of linear  %7")
                         .arg(a.shape.name, b.shape.name)
                         .arg(m.operation, -22)
                         .arg(m.ms() / before->ms(), 0, 'f', 2)
                         .arg(scale, 0, 'f', 2)
                         .arg(growth, 0, 'f', 2)
                         .arg(verdict(growth <= 1.3))
                  << Qt::endl;
        }
    }
    // The peak was stored when that size ended, so sizes run after it do not add to the figure.
    for (const SizeReport& r : reports)
        if (r.shape.name == QLatin1String("large"))
            out() << QStringLiteral("  large peak memory %1 MB (goal at most 150 MB)  %2")
                         .arg(r.peakMb, 0, 'f', 1)
                         .arg(verdict(r.peakMb <= 150.0))
                  << Qt::endl;
    out() << QStringLiteral("  %1 goal(s) not met").arg(missed) << Qt::endl;
    if (worst)
        out() << QStringLiteral("  worst ratio: %1 %2 at %3 times its floor (goal at most %4)")
                     .arg(worstAt->shape.name, worst->operation)
                     .arg(worst->ratio(), 0, 'f', 2)
                     .arg(worst->maxRatio, 0, 'f', 0)
              << Qt::endl;
}

// Runs the sizes one after another and turns any standard exception into a message and exit code
// 1. Missed goals leave the code at 0. Both parameters are references, which main keeps alive by
// waiting for the task.
QCoro::Task<> runAll(const Options& options, int& exitCode) {
    try {
        // The history ends on a fixed day, so every run sees the same figures.
        const auto clock = std::make_shared<SettableClock>(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
        QList<SizeReport> reports;
        for (const GroupShape& shape : options.shapes)
            reports.append(co_await benchSize(shape, options.runs, clock));
        printGoals(reports);
        exitCode = 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench failed: %s\n", e.what());
        exitCode = 1;
    }
}

} // namespace
} // namespace vorimo::bench

// Exits with 0 after a complete run, 1 when the bench failed, and 2 when no size matched or the
// folder could not be made. For --help or an unknown option, process() ends the program itself.
int main(int argc, char** argv) {
    using namespace vorimo::bench;
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Times the offline repository and the exchange on generated groups."));
    parser.addHelpOption();
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Timed runs per operation."),
                                        QStringLiteral("n"), QStringLiteral("7"));
    const QCommandLineOption sizesOption(QStringLiteral("sizes"),
                                         QStringLiteral("Comma-separated sizes: typical, quarter, large, "
                                                        "fourfold (all by default, smallest first)."),
                                         QStringLiteral("names"));
    const QCommandLineOption dirOption(
        QStringLiteral("dir"), QStringLiteral("Folder for the group files (a temporary one by default)."),
        QStringLiteral("path"));
    parser.addOption(runsOption);
    parser.addOption(sizesOption);
    parser.addOption(dirOption);
    parser.process(app);

    Options options;
    // toInt() gives 0 for text that is no number, so "abc", "0" and "-3" all become one run.
    options.runs = std::max(1, parser.value(runsOption).toInt());
    // Skipping empty parts turns an absent option into an empty list, which means all sizes. The
    // sizes keep the order of standardShapes(), whatever order is typed, and unknown names are
    // ignored as long as one matches.
    const QStringList wanted = parser.value(sizesOption).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const GroupShape& shape : standardShapes())
        if (wanted.isEmpty() || wanted.contains(shape.name))
            options.shapes.append(shape);
    if (options.shapes.isEmpty()) {
        std::fprintf(stderr, "no such size\n");
        return 2;
    }

    // Qt replaces the six X characters with random ones, so even a folder given by the user gets a
    // fresh subfolder. The object removes that folder with its contents when main returns.
    QTemporaryDir temporary(parser.isSet(dirOption)
                                ? parser.value(dirOption) + QStringLiteral("/vorimo-bench-XXXXXX")
                                : QString());
    if (!temporary.isValid()) {
        std::fprintf(stderr, "cannot make a folder for the group files\n");
        return 2;
    }
    // Has to come before the first store is opened, so that the group files land in the temporary
    // folder.
    vorimo::AppDataDir::setOverride(temporary.path());

    // Starts as a failure; only a run that reaches its end sets it to 0.
    int exitCode = 1;
    QCoro::waitFor(runAll(options, exitCode));
    return exitCode;
}
