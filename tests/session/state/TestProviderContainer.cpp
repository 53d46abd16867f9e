/*
 * Pins down the rules of a reactive provider container: when builders run, who hears a change,
 * what a reloading future keeps and when unused providers go. Most rules are table rows, where a
 * scenario drives a fresh container, the builders and listeners write to a shared log, and the log
 * must match line by line. Loads suspend on latches numbered in the order they start, so a
 * scenario picks which load ends, when and how. The log and the latches are globals that are
 * emptied before each test. Tests that inspect return values or object identity stand on their own
 * after the table.
 */
#include "session/state/ProviderContainer.h"

#include "support/AwaitTask.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimer>

#include <coroutine>
#include <functional>

using namespace vorimo;

namespace {

// Every scenario writes what happened here; the table compares it with what must happen.
QStringList g_log;
void note(const QString& line) {
    g_log << line;
}

// A hand-released result for future builders, so a scenario decides when each load ends.
struct Latch {
    // At most one of value and error is set by the scenarios. The handle stays null until a
    // coroutine suspends on the latch.
    std::optional<int> value;
    std::optional<QString> error;
    std::coroutine_handle<> waiting;
};
// Awaits a latch through a pointer: the awaiter may be copied into the coroutine frame.
struct LatchAwaiter {
    std::shared_ptr<Latch> latch;
    // A latch settled before it is awaited does not suspend the coroutine at all.
    bool await_ready() const noexcept { return latch->value || latch->error; }
    void await_suspend(std::coroutine_handle<> handle) noexcept { latch->waiting = handle; }
    // Runs in the resumed coroutine, so an error is thrown inside the future builder, as a failed
    // request would be. Without an error the value must be set, since it is dereferenced
    // unchecked.
    int await_resume() const {
        if (latch->error)
            throw std::runtime_error(latch->error->toStdString());
        return *latch->value;
    }
};
// The index is the start order of the loads: the first fetch of a test waits on 0, and a reload or
// a second provider takes the next number.
std::vector<std::shared_ptr<Latch>> g_latches;

QCoro::Task<int> waitForLatch() {
    auto latch = std::make_shared<Latch>();
    g_latches.push_back(latch);
    LatchAwaiter awaiter{latch}; // named: GCC 12 destroys a braced temporary in co_await twice
    co_return co_await awaiter;
}
void finish(std::size_t index, int value) {
    // The shared pointer is copied because the resumed code may start another load, and appending
    // to g_latches can move its elements.
    auto latch = g_latches.at(index);
    // The result goes in before the resume, since await_resume reads it at once.
    latch->value = value;
    // Taking the handle out leaves null behind, so a second call cannot resume the same suspension
    // again. If nothing waits yet, the result just stays in the latch.
    if (auto handle = std::exchange(latch->waiting, {}))
        handle.resume();
}
void fail(std::size_t index, const QString& message) {
    auto latch = g_latches.at(index);
    latch->error = message;
    if (auto handle = std::exchange(latch->waiting, {}))
        handle.resume();
}

// Runs the events that are pending now. Scheduled work and auto-dispose wait for this, so
// scenarios use it to mark the point where deferred effects may appear.
void nextTurn() {
    QCoreApplication::processEvents();
}

// Loading, value and error are reported independently because they can overlap: a reload after
// success reads "loading value=1", and one after a failure "loading error=offline".
QString describe(const AsyncValue<int>& value) {
    QString out = value.isLoading() ? QStringLiteral("loading") : QStringLiteral("done");
    if (const int* data = value.valueOrNull())
        out += QStringLiteral(" value=%1").arg(*data);
    if (value.hasError()) {
        try {
            // An exception_ptr cannot be inspected directly, so the message is obtained by
            // rethrowing and catching it.
            std::rethrow_exception(value.error());
        } catch (const std::exception& e) {
            out += QStringLiteral(" error=%1").arg(QString::fromUtf8(e.what()));
        }
    }
    return out;
}

// ---- providers of the scenarios

class Counter : public Notifier<int> {
public:
    int build() override {
        // Logged for builds alone, so a state change through set() leaves no "build counter" line.
        note(QStringLiteral("build counter"));
        return 0;
    }
    void set(int value) { setState(value); }
};
const NotifierProvider<Counter> counterProvider;

class Flag : public Notifier<bool> {
public:
    bool build() override { return true; }
    void set(bool value) { setState(value); }
};
const NotifierProvider<Flag> flagProvider;
// Has the same class as counterProvider but its own state, and logs the same "build counter" line.
// A log with that line twice may therefore show two providers built once each.
const NotifierProvider<Counter> otherCounterProvider;

const Provider<int> parityProvider([](Ref& ref) {
    // Logged before the watch, so a first build reads from the top down: the dependent's line
    // comes before the line of what it depends on.
    note(QStringLiteral("build parity"));
    return ref.watch(counterProvider) % 2;
});

const Provider<QString> parityTextProvider([](Ref& ref) {
    note(QStringLiteral("build parity text"));
    return ref.watch(parityProvider) ? QStringLiteral("odd") : QStringLiteral("even");
});

const Provider<bool> isBigProvider([](Ref& ref) {
    note(QStringLiteral("build is-big"));
    // The dependency is on the result of the comparison, not on the number: going from 11 to 12
    // leaves it true and causes no rebuild.
    return ref.select(counterProvider, [](int value) { return value > 10; });
});

const Provider<int> pickProvider([](Ref& ref) {
    note(QStringLiteral("build pick"));
    // One of the two counters is watched per build, depending on the flag, so the set of
    // dependencies changes between builds.
    return ref.watch(flagProvider) ? ref.watch(counterProvider) : ref.watch(otherCounterProvider);
});

// A diamond: the bottom must be built once per change, never from a half-updated top.
const Provider<int> leftProvider([](Ref& ref) { return ref.watch(counterProvider) + 1; });
const Provider<int> rightProvider([](Ref& ref) { return ref.watch(counterProvider) * 10; });
const Provider<QString> bottomProvider([](Ref& ref) {
    const auto text = QStringLiteral("%1/%2").arg(ref.watch(leftProvider)).arg(ref.watch(rightProvider));
    // Logged after both watches so that the line shows the values used. With the counter going
    // from 0 to 1, a half-updated diamond would log 2/0 or 1/10 before 2/10.
    note(QStringLiteral("build bottom ") + text);
    return text;
});

// The Ref is taken by value, unlike in the plain providers, because the coroutine goes on after
// the call that started it has returned.
const FutureProvider<int> loadProvider([](Ref ref) -> QCoro::Task<int> {
    // Read before the suspension, so the result belongs to the counter as it was when the load
    // began. The result shows which load it came from: base 3 and fetched 5 give 305.
    const int base = ref.watch(counterProvider);
    note(QStringLiteral("fetch base=%1").arg(base));
    const int fetched = co_await waitForLatch();
    co_return base * 100 + fetched;
});

// A session-like chain: a source rebuilt by a reload signal or by an input, each build a new object
// (as a repository is), and a future over it.
const NotifierProvider<Counter> reloadSignalProvider;
const Provider<std::shared_ptr<const int>> sourceProvider([](Ref& ref) {
    ref.reloadOn(reloadSignalProvider);
    // A fresh pointer differs from the previous one even when the number is the same, so comparing
    // values cannot tell a reload from a new input here.
    return std::make_shared<const int>(ref.watch(counterProvider));
});
const FutureProvider<int> overSourceProvider([](Ref ref) -> QCoro::Task<int> {
    // The coroutine keeps its own shared pointer across the wait, so the source it started with
    // stays alive if sourceProvider is rebuilt meanwhile.
    const std::shared_ptr<const int> source = ref.watch(sourceProvider);
    const int fetched = co_await waitForLatch();
    co_return *source * 100 + fetched;
});

const FutureProvider<int> autoLoadProvider(
    [](Ref ref) -> QCoro::Task<int> {
        note(QStringLiteral("fetch auto"));
        // Registered before the wait, so that it also runs when the provider is disposed with its
        // load still open.
        ref.onDispose([] { note(QStringLiteral("dispose auto")); });
        co_return co_await waitForLatch();
    },
    Lifetime::AutoDispose);

const Provider<int> autoPlainProvider(
    [](Ref& ref) {
        note(QStringLiteral("build auto plain"));
        ref.onDispose([] { note(QStringLiteral("dispose auto plain")); });
        return 7;
    },
    Lifetime::AutoDispose);

// Is not auto-disposed itself, so its watch holds on to autoPlainProvider with no listener around.
const Provider<int> keepsAutoPlainProvider([](Ref& ref) { return ref.watch(autoPlainProvider) + 1; });

const Family<int, Provider<QString>> labelFamily([](Ref&, const int& id) {
    note(QStringLiteral("build label %1").arg(id));
    return QStringLiteral("label %1").arg(id);
});

const Family<int, FutureProvider<int>> squareFamily(
    [](Ref, int id) -> QCoro::Task<int> {
        note(QStringLiteral("fetch square %1").arg(id));
        // There is no wait here, so the fetch has its result as soon as it is built and takes no
        // latch.
        co_return id* id;
    },
    Lifetime::AutoDispose);

const Provider<int> failingProvider([](Ref& ref) -> int {
    note(QStringLiteral("build failing"));
    if (ref.watch(counterProvider) == 0)
        throw std::runtime_error("zero");
    return 1;
});

const Provider<QString> afterFailingProvider([](Ref& ref) {
    try {
        // Watching a provider whose build failed throws its error here, in the dependent's
        // builder, which may handle it and still produce a value.
        return QStringLiteral("ok %1").arg(ref.watch(failingProvider));
    } catch (const std::runtime_error& e) {
        return QStringLiteral("saw %1").arg(QString::fromUtf8(e.what()));
    }
});

const Provider<int> setsStateWhileBuildingProvider([](Ref& ref) {
    try {
        // The notifier is built first and the change is then refused with a logic_error, which is
        // why the log shows "build counter" before "refused".
        ref.notifier(counterProvider).set(5);
        note(QStringLiteral("state set"));
    } catch (const std::logic_error&) {
        note(QStringLiteral("refused"));
    }
    // The lambda copies the Ref because it runs after this builder has returned.
    ref.schedule([ref] { ref.notifier(counterProvider).set(5); });
    return 0;
});

const Provider<int> listensProvider([](Ref& ref) {
    ref.listen(counterProvider, [](const int& before, const int& after) {
        note(QStringLiteral("ref heard %1->%2").arg(before).arg(after));
    });
    return 0;
});

// Two providers that watch each other.
const Provider<int>& cycleBProvider();
const Provider<int> cycleAProvider([](Ref& ref) { return ref.watch(cycleBProvider()) + 1; });
const Provider<int>& cycleBProvider() {
    static const Provider<int> provider([](Ref& ref) { return ref.watch(cycleAProvider) + 1; });
    return provider;
}

void noteChanges(const AsyncValue<int>& before, const AsyncValue<int>& after) {
    note(QStringLiteral("heard ") + describe(before) + QStringLiteral(" -> ") + describe(after));
}

using Scenario = std::function<void()>;

} // namespace

// The macro specialises a Qt template and so must stand at global scope, outside the anonymous
// namespace.
Q_DECLARE_METATYPE(Scenario)

class TestProviderContainer : public QObject {
    Q_OBJECT

private slots:
    void init() {
        g_log.clear();
        g_latches.clear();
    }

    // Ends loads a test left open, so their coroutine frames go.
    void cleanup() {
        // Goes by index and reads the size afresh on each pass, since a resumed coroutine may
        // append latches. The finished ones have no handle left and are skipped.
        for (std::size_t i = 0; i < g_latches.size(); ++i)
            if (g_latches[i]->waiting)
                finish(i, 0);
    }

    void rules_data() {
        QTest::addColumn<Scenario>("scenario");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("listen does not fire on registration, then gives previous and next") << Scenario([] {
            ProviderContainer c;
            // The subscription needs a name: it ends with its object, and a discarded result would
            // stop listening at once. The first listen also builds the provider, hence "build
            // counter" before any change.
            auto sub = c.listen(counterProvider, [](const int& before, const int& after) {
                note(QStringLiteral("heard %1->%2").arg(before).arg(after));
            });
            c.notifier(counterProvider).set(3);
            c.notifier(counterProvider).set(4);
        }) << QStringList{"build counter", "heard 0->3", "heard 3->4"};

        QTest::newRow("an equal value tells nobody") << Scenario([] {
            ProviderContainer c;
            auto sub = c.listen(parityTextProvider, [](const QString&, const QString& after) {
                note(QStringLiteral("heard ") + after);
            });
            // Counter is 0 here. Setting 2 reruns parity, which gives 0 again and so stops the
            // change before the text. Setting 3 gives 1, which rebuilds the text to "odd".
            c.notifier(counterProvider).set(0); // same state: nothing runs
            c.notifier(counterProvider).set(2); // parity rebuilds to the same 0
            c.notifier(counterProvider).set(3);
        }) << QStringList{"build parity text", "build parity",      "build counter", "build parity",
                          "build parity",      "build parity text", "heard odd"};

        QTest::newRow("a selection ignores changes that leave it equal") << Scenario([] {
            ProviderContainer c;
            auto sub = c.listen(isBigProvider, [](const bool&, const bool& after) {
                note(QStringLiteral("big=%1").arg(int(after)));
            });
            // The selection stays false at 5, turns true at 11 and stays true at 12, so one
            // rebuild follows the first build.
            c.notifier(counterProvider).set(5);
            c.notifier(counterProvider).set(11);
            c.notifier(counterProvider).set(12);
        }) << QStringList{"build is-big", "build counter", "build is-big", "big=1"};

        QTest::newRow("listen with a selector hears only the selection") << Scenario([] {
            ProviderContainer c;
            auto sub = c.listen(
                counterProvider, [](const int& v) { return v / 10; },
                [](const int& before, const int& after) {
                    note(QStringLiteral("tens %1->%2").arg(before).arg(after));
                });
            // Divided by ten these give 0, 0, 1, 1 and 2, and the listener hears the two steps.
            for (int v : {3, 9, 10, 19, 20})
                c.notifier(counterProvider).set(v);
        }) << QStringList{"build counter", "tens 0->1", "tens 1->2"};

        QTest::newRow("dependencies are recorded afresh on each build") << Scenario([] {
            ProviderContainer c;
            auto sub = c.listen(pickProvider, [](const int&, const int& after) {
                note(QStringLiteral("pick=%1").arg(after));
            });
            // The rebuild reads 0 from the other counter, equal to the previous pick, so the
            // listener hears nothing until 8 arrives.
            c.notifier(flagProvider).set(false); // now watches the other counter
            c.notifier(counterProvider).set(4);  // no longer watched
            c.notifier(otherCounterProvider).set(8);
        }) << QStringList{"build pick",    "build counter", "build pick",
                          "build counter", "build pick",    "pick=8"};

        QTest::newRow("a diamond rebuilds its bottom once per change") << Scenario([] {
            ProviderContainer c;
            auto sub = c.listen(bottomProvider, [](const QString&, const QString&) {});
            c.notifier(counterProvider).set(1);
        }) << QStringList{"build counter", "build bottom 1/0", "build bottom 2/10"};

        QTest::newRow("a failed build reaches readers and watchers, then recovers") << Scenario([] {
            ProviderContainer c;
            try {
                c.read(failingProvider);
            } catch (const std::runtime_error& e) {
                note(QStringLiteral("read threw ") + QString::fromUtf8(e.what()));
            }
            // The failure is kept like a value: this read reports it with no second "build
            // failing" line. After the counter becomes 1, the provider is built again and
            // succeeds.
            note(c.read(afterFailingProvider));
            c.notifier(counterProvider).set(1);
            note(c.read(afterFailingProvider));
        }) << QStringList{"build failing", "build counter", "read threw zero",
                          "saw zero",      "build failing", "ok 1"};

        QTest::newRow("state cannot change while a provider builds; scheduled work runs after")
            << Scenario([] {
                   ProviderContainer c;
                   c.read(setsStateWhileBuildingProvider);
                   note(QStringLiteral("counter=%1").arg(c.read(counterProvider)));
                   nextTurn();
                   note(QStringLiteral("counter=%1").arg(c.read(counterProvider)));
               })
            << QStringList{"build counter", "refused", "counter=0", "counter=5"};

        QTest::newRow("a Ref listener lives as long as its provider") << Scenario([] {
            ProviderContainer c;
            c.read(listensProvider);
            c.notifier(counterProvider).set(1);
            // Had the listener of the first build survived, the change from 1 to 2 would be logged
            // twice.
            c.invalidate(listensProvider); // the rebuild listens anew, once
            c.read(listensProvider);
            c.notifier(counterProvider).set(2);
        }) << QStringList{"build counter", "ref heard 0->1", "ref heard 1->2"};

        QTest::newRow("auto-dispose waits one turn and a new listener cancels it") << Scenario([] {
            ProviderContainer c;
            auto first = c.listen(autoPlainProvider, [](const int&, const int&) {});
            first.close();
            // Listening again before the turn ends calls off the disposal that closing the first
            // subscription had started, so the provider is not rebuilt.
            auto second = c.listen(autoPlainProvider, [](const int&, const int&) {});
            nextTurn();
            note(QStringLiteral("exists=%1").arg(c.exists(autoPlainProvider)));
            second.close();
            // Closing the last listener does not dispose on the spot: the provider still exists
            // until the next turn.
            note(QStringLiteral("exists=%1").arg(c.exists(autoPlainProvider)));
            nextTurn();
            note(QStringLiteral("exists=%1").arg(c.exists(autoPlainProvider)));
            // The provider is gone by now, so this builds it anew. The last dispose line comes
            // from the end of the scenario, where the subscription and the container are
            // destroyed.
            auto third = c.listen(autoPlainProvider, [](const int&, const int&) {});
        }) << QStringList{"build auto plain", "exists=1",         "exists=1",          "dispose auto plain",
                          "exists=0",         "build auto plain", "dispose auto plain"};

        QTest::newRow("a dependent keeps an auto-dispose provider alive") << Scenario([] {
            ProviderContainer c;
            note(QStringLiteral("value=%1").arg(c.read(keepsAutoPlainProvider)));
            nextTurn();
            note(QStringLiteral("exists=%1").arg(c.exists(autoPlainProvider)));
        }) << QStringList{"build auto plain", "value=8", "exists=1", "dispose auto plain"};

        QTest::newRow("a family is invalidated for every argument")
            << Scenario([] {
                   ProviderContainer c;
                   c.read(labelFamily(1));
                   c.read(labelFamily(2));
                   c.read(labelFamily(1)); // same argument, same provider: no build
                   c.invalidate(labelFamily);
                   c.read(labelFamily(1));
                   c.read(labelFamily(2));
                   // Invalidates one argument, so the read of 1 below adds no line and the log
                   // ends with a single "build label 2".
                   c.invalidate(labelFamily(2));
                   c.read(labelFamily(1));
                   c.read(labelFamily(2));
               })
            << QStringList{"build label 1", "build label 2", "build label 1", "build label 2",
                           "build label 2"};

        QTest::newRow("a provider that depends on itself fails instead of looping") << Scenario([] {
            ProviderContainer c;
            try {
                // Building A watches B, which watches A while A is still being built. The
                // logic_error passes through both builders to this read.
                c.read(cycleAProvider);
            } catch (const std::logic_error&) {
                note(QStringLiteral("cycle refused"));
            }
        }) << QStringList{"cycle refused"};

        QTest::newRow("a future keeps its last value while it reloads")
            << Scenario([] {
                   ProviderContainer c;
                   auto sub = c.listen(loadProvider, noteChanges);
                   // Reading finds the load already running and does not start another, so "fetch
                   // base=0" is logged once before this line.
                   note(describe(c.read(loadProvider)));
                   finish(0, 1);
                   // The fetch line precedes the "heard" line because the builder runs up to its
                   // wait before listeners are told.
                   c.invalidate(loadProvider);
                   finish(1, 2);
               })
            << QStringList{"build counter",
                           "fetch base=0",
                           "loading",
                           "heard loading -> done value=1",
                           "fetch base=0",
                           "heard done value=1 -> loading value=1",
                           "heard loading value=1 -> done value=2"};

        QTest::newRow("a future drops what it held when an input it watches changes")
            << Scenario([] {
                   ProviderContainer c;
                   auto sub = c.listen(loadProvider, noteChanges);
                   finish(0, 1);
                   // The old 1 was computed for counter 0 and would be wrong for 3, so the future
                   // shows plain loading. The new result is 3 * 100 + 5.
                   c.notifier(counterProvider).set(3);
                   finish(1, 5);
               })
            << QStringList{"build counter",
                           "fetch base=0",
                           "heard loading -> done value=1",
                           "fetch base=3",
                           "heard done value=1 -> loading",
                           "heard loading -> done value=305"};

        QTest::newRow("a failure is dropped too when an input changes")
            << Scenario([] {
                   ProviderContainer c;
                   auto sub = c.listen(loadProvider, noteChanges);
                   fail(0, QStringLiteral("offline"));
                   c.notifier(counterProvider).set(2);
                   fail(1, QStringLiteral("offline again"));
               })
            << QStringList{"build counter",
                           "fetch base=0",
                           "heard loading -> done error=offline",
                           "fetch base=2",
                           "heard done error=offline -> loading",
                           "heard loading -> done error=offline again"};

        QTest::newRow("a reload signal upstream keeps the value; a new input upstream drops it")
            << Scenario([] {
                   ProviderContainer c;
                   auto sub = c.listen(overSourceProvider, noteChanges);
                   finish(0, 1);
                   // The source is a new object after this as well, yet the 1 stays visible,
                   // because the cause was the reload signal and not an input. Setting the counter
                   // to 4 drops the value and ends at 403.
                   c.notifier(reloadSignalProvider).set(1);
                   finish(1, 2);
                   c.notifier(counterProvider).set(4);
                   finish(2, 3);
               })
            << QStringList{"build counter",
                           "build counter",
                           "heard loading -> done value=1",
                           "heard done value=1 -> loading value=1",
                           "heard loading value=1 -> done value=2",
                           "heard done value=2 -> loading",
                           "heard loading -> done value=403"};

        QTest::newRow("a result that arrives after an invalidation is dropped") << Scenario([] {
            ProviderContainer c;
            auto sub = c.listen(loadProvider, noteChanges);
            // The state was loading and stays loading, so the listener is not called. Latch 0 now
            // belongs to an abandoned load, and its result must not overwrite that of latch 1.
            c.invalidate(loadProvider);
            finish(0, 1);
            finish(1, 2);
        }) << QStringList{"build counter", "fetch base=0", "fetch base=0", "heard loading -> done value=2"};

        QTest::newRow("a result that arrives after its dependency changed is dropped") << Scenario([] {
            ProviderContainer c;
            auto sub = c.listen(loadProvider, noteChanges);
            // The abandoned load would have given 1, computed from counter 0. The accepted one
            // gives 3 * 100 + 5.
            c.notifier(counterProvider).set(3);
            finish(0, 1);
            finish(1, 5);
        }) << QStringList{"build counter", "fetch base=0", "fetch base=3", "heard loading -> done value=305"};

        QTest::newRow("a failure stays until invalidated: no retry by itself")
            << Scenario([] {
                   ProviderContainer c;
                   auto sub = c.listen(loadProvider, noteChanges);
                   fail(0, QStringLiteral("offline"));
                   // An automatic retry would add a "fetch" line during these turns. After the
                   // explicit invalidation the error stays visible until the new result replaces
                   // it.
                   nextTurn();
                   nextTurn();
                   c.invalidate(loadProvider);
                   finish(1, 4);
               })
            << QStringList{"build counter",
                           "fetch base=0",
                           "heard loading -> done error=offline",
                           "fetch base=0",
                           "heard done error=offline -> loading error=offline",
                           "heard loading error=offline -> done value=4"};

        QTest::newRow("a disposed future drops its result and fetches anew on the next listen")
            << Scenario([] {
                   ProviderContainer c;
                   { auto sub = c.listen(autoLoadProvider, noteChanges); }
                   // Disposes the provider while its coroutine still waits on latch 0. Finishing
                   // that latch resumes a load with no provider to report to, and the second
                   // listen fetches on latch 1.
                   nextTurn();
                   finish(0, 1);
                   auto sub = c.listen(autoLoadProvider, noteChanges);
                   finish(1, 2);
               })
            << QStringList{"fetch auto", "dispose auto", "fetch auto", "heard loading -> done value=2",
                           "dispose auto"};

        QTest::newRow("a future family invalidates every argument it holds") << Scenario([] {
            ProviderContainer c;
            auto two = c.listen(squareFamily(2), noteChanges);
            auto three = c.listen(squareFamily(3), noteChanges);
            // Both providers are held by their subscriptions and fetch again at once. The squares
            // come out equal to the old ones, so noteChanges logs nothing.
            c.invalidate(squareFamily);
        }) << QStringList{"fetch square 2", "fetch square 3", "fetch square 2", "fetch square 3"};
    }

    void rules() {
        QFETCH(Scenario, scenario);
        QFETCH(QStringList, expected);
        scenario();
        // The scenario's container is gone by now. Running what it left queued lets a late
        // callback show up in the log and fail the comparison.
        nextTurn();
        if (g_log != expected)
            qInfo() << "log:" << g_log; // QCOMPARE names only the first difference
        QCOMPARE(g_log, expected);
    }

    void overridesReplaceBuildersForTheWholeContainer() {
        // Derives from Counter so that notifier(counterProvider) still returns an object with
        // set().
        class StartsHigh final : public Counter {
        public:
            int build() override { return 42; }
        };
        // Shows three kinds of override: a factory for a notifier, a fixed value for a future, and
        // a fixed value for one argument of a family.
        ProviderContainer c({counterProvider.overrideWith([] { return std::make_unique<StartsHigh>(); }),
                             loadProvider.overrideWithValue(5), labelFamily(9).overrideWithValue("nine")});
        QCOMPARE(c.read(parityProvider), 0); // 42 % 2, from the replaced notifier
        c.notifier(counterProvider).set(43);
        QCOMPARE(c.read(parityProvider), 1);
        const auto load = c.read(loadProvider);
        // An overridden future is settled from the start: its builder does not run, so there is no
        // latch to finish.
        QVERIFY(!load.isLoading());
        QCOMPARE(load.requireValue(), 5);
        QCOMPARE(c.read(labelFamily(9)), QStringLiteral("nine"));
        QCOMPARE(c.read(labelFamily(8)), QStringLiteral("label 8"));

        ProviderContainer plain; // another container is untouched
        QCOMPARE(plain.read(counterProvider), 0);
    }

    void refreshStartsAReloadThatKeepsTheLastValue() {
        ProviderContainer c;
        auto sub = c.listen(loadProvider, noteChanges);
        finish(0, 7);
        const auto reloading = c.refresh(loadProvider);
        QVERIFY(reloading.isRefreshing());
        QCOMPARE(*reloading.valueOrNull(), 7);
        // The second latch proves that the refresh really started a fetch. It is left open here
        // for cleanup() to release.
        QCOMPARE(g_latches.size(), std::size_t(2));
    }

    void futureAwaitsTheNextResult() {
        ProviderContainer c;
        // Queued before the wait, because the wait does not return until the load ends. The timer
        // fires once the event loop runs, and by then future() has started the load and latch 0
        // exists.
        QTimer::singleShot(0, [] { finish(0, 9); });
        auto first = test::await(c.future(loadProvider));
        QVERIFY(first.ok());
        QCOMPARE(*first.value, 9);

        // Settled: answered at once without a new fetch.
        auto again = test::await(c.future(loadProvider));
        QCOMPARE(*again.value, 9);
        QCOMPARE(g_latches.size(), std::size_t(1));

        c.invalidate(loadProvider);
        QTimer::singleShot(0, [] { fail(1, QStringLiteral("server down")); });
        // Waits for the reload instead of returning the 9 from before. The failure arrives inside
        // the awaited result and is not thrown here.
        auto failed = test::await(c.future(loadProvider));
        const auto* error = test::errorAs<std::runtime_error>(failed);
        QVERIFY(error);
        QCOMPARE(QString::fromUtf8(error->what()), QStringLiteral("server down"));
    }

    void futureKeepsAnAutoDisposeProviderAliveWhileWaiting() {
        ProviderContainer c;
        // Two nested timers put the result beyond the turn in which an unused provider would be
        // disposed. If waiting did not count as use, the load would be dropped.
        QTimer::singleShot(0, [] { QTimer::singleShot(0, [] { finish(0, 3); }); });
        auto result = test::await(c.future(autoLoadProvider));
        QCOMPARE(*result.value, 3);
        // With the waiter gone nothing uses the provider, and the next turn disposes it.
        nextTurn();
        QVERIFY(!c.exists(autoLoadProvider));
    }

    void aNotifierKeepsItsObjectAcrossRebuilds() {
        class Echo final : public Notifier<int> {
        public:
            int build() override { return ref().watch(counterProvider) * 2; }
            void bump() { setState(state() + 1); }
        };
        // Declared before the container, so it is destroyed after it and outlives the state kept
        // for it.
        const NotifierProvider<Echo> echoProvider;
        ProviderContainer c;
        auto* before = &c.notifier(echoProvider);
        // The state goes from 0 * 2 to 1. The rebuild below replaces it with 5 * 2, so a state set
        // by hand lasts until a dependency changes.
        c.notifier(echoProvider).bump();
        QCOMPARE(c.read(echoProvider), 1);
        c.notifier(counterProvider).set(5); // build() runs again on the same object
        QCOMPARE(c.read(echoProvider), 10);
        QCOMPARE(&c.notifier(echoProvider), before);
    }

    void familyMembersAreTheSameProviderPerArgument() {
        ProviderContainer c;
        auto one = labelFamily(1);
        c.read(one);
        c.read(labelFamily(1));
        QCOMPARE(g_log, QStringList{"build label 1"});
        QVERIFY(c.exists(labelFamily(1)));
        // Naming a family member or asking whether it exists does not build it.
        QVERIFY(!c.exists(labelFamily(2)));
    }
};

// Supplies a QCoreApplication without a GUI, which the timers and nextTurn() need for their event
// loop.
QTEST_GUILESS_MAIN(TestProviderContainer)
#include "TestProviderContainer.moc"
