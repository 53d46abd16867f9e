// The child process of the tests that end a process holding open stores: it runs one operation on
// a group's store and is killed by the test at a chosen point of it (PausingStore), or returns from
// main with its stores still open.
//
//   keep   <dataDir> <tenant>                         open through the register and keep the store;
//                                                     exit status 3 when it outlives the application
//   open   <dataDir> <tenant> <seedFile>              open through the register, seeding from the file
//   start  <dataDir> <tenant> <seedFile>              the same, once a line comes on standard input
//                                                     (so that several start together)
//   make   <dataDir> <tenant> <seedFile> <point>      make a new group's file, seeding it on the way
//   seed   <dataDir> <tenant> <seedFile> <point>      seed a new store
//   apply  <dataDir> <tenant> <file> <point> [base]   apply an exchange file, after the base file
//   rename <dataDir> <tenant> <table> <old> <new> <point> <base>
//   repay  <dataDir> <tenant> <loanCode> <point> <base>   repay the loan's whole balance
//
// It writes "ready" when the operation starts and "done" when it has finished; errors go to
// standard error with exit status 2.
#include "data/exchange/Exchange.h"
#include "data/groups/ChamaSeeder.h"
#include "data/groups/LocalChamas.h"
#include "data/groups/LocalPasswords.h"
#include "data/offline/LocalChamaRepository.h"
#include "data/store/SqliteChamaStore.h"
#include "data/util/AppDataDir.h"
#include "support/child/PausingStore.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QFile>

#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>

using namespace vorimo;

namespace {

void say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

std::shared_ptr<ChamaStore> openStore(const QString& tenant) {
    return openSqliteStore(tenant).store;
}

void applyBase(ChamaStore& store, const QStringList& args, qsizetype at) {
    if (args.size() > at)
        Exchange::apply(store, Exchange::fromText(fileBytes(args.at(at))));
}

QCoro::Task<> repay(std::shared_ptr<ChamaStore> store, QString loanCode) {
    LocalChamaRepository repo(store, QStringLiteral("treasurer"));
    const qint64 id =
        store->value(QStringLiteral("loans"), QStringLiteral("code"), loanCode, QStringLiteral("id"))
            .toLongLong();
    const LoanDetail detail = co_await repo.loan(id);
    RepaymentInput input;
    input.amount = detail.loan.balance;
    input.paidOn = QDate(2026, 1, 15);
    say("ready");
    const Loan after = co_await repo.repay(id, input);
    if (after.isOpen)
        throw std::runtime_error("the repayment left the loan open");
}

// The store the "keep" command opened, watched past the application's end.
std::weak_ptr<ChamaStore>& keptStore() {
    static std::weak_ptr<ChamaStore> kept;
    return kept;
}

QCoro::Task<> run(QStringList args) {
    const QString command = args.value(1);
    const QString tenant = args.value(3);
    AppDataDir::setOverride(args.value(2));

    if (command == QLatin1String("keep")) {
        std::shared_ptr<ChamaStore> store = co_await LocalChamas::open(tenant);
        keptStore() = store;
        say(store->rows(QStringLiteral("members")).isEmpty() ? "empty" : "done");
    } else if (command == QLatin1String("open")) {
        const QString seed = QString::fromUtf8(fileBytes(args.value(4)));
        LocalChamas::setSeedLoader([seed](QString) -> QCoro::Task<QString> { co_return seed; });
        say("ready");
        std::shared_ptr<ChamaStore> store = co_await LocalChamas::open(tenant);
        say("done");
    } else if (command == QLatin1String("start")) {
        const QString seed = QString::fromUtf8(fileBytes(args.value(4)));
        LocalChamas::setSeedLoader([seed](QString) -> QCoro::Task<QString> { co_return seed; });
        say("ready");
        char go[16];
        if (!std::fgets(go, sizeof go, stdin))
            throw std::runtime_error("no word to start");
        std::shared_ptr<ChamaStore> store = co_await LocalChamas::open(tenant);
        if (store->rows(QStringLiteral("users")).isEmpty())
            throw std::runtime_error("the group opened without its logins");
        say("done");
    } else if (command == QLatin1String("make")) {
        const QString seed = QString::fromUtf8(fileBytes(args.value(4)));
        const QString point = args.value(5);
        say("ready");
        openSqliteStore(tenant, [&seed, &point](ChamaStore& making) {
            test::PausingStore pausing(making, point);
            ChamaSeeder::seedChama(pausing, seed);
        });
        say("done");
    } else if (command == QLatin1String("seed")) {
        const QString seed = QString::fromUtf8(fileBytes(args.value(4)));
        std::shared_ptr<ChamaStore> store = openStore(tenant);
        test::PausingStore pausing(*store, args.value(5));
        say("ready");
        ChamaSeeder::seedChama(pausing, seed);
        say("done");
    } else if (command == QLatin1String("apply")) {
        std::shared_ptr<ChamaStore> store = openStore(tenant);
        applyBase(*store, args, 6);
        const Json document = Exchange::fromText(fileBytes(args.value(4)));
        test::PausingStore pausing(*store, args.value(5));
        say("ready");
        Exchange::apply(pausing, document);
        say("done");
    } else if (command == QLatin1String("rename")) {
        std::shared_ptr<ChamaStore> store = openStore(tenant);
        applyBase(*store, args, 8);
        test::PausingStore pausing(*store, args.value(7));
        say("ready");
        pausing.renameKey(args.value(4), args.value(5), args.value(6));
        say("done");
    } else if (command == QLatin1String("repay")) {
        std::shared_ptr<ChamaStore> store = openStore(tenant);
        applyBase(*store, args, 6);
        store->insert(QStringLiteral("users"),
                      LocalPasswords::user(QStringLiteral("treasurer"), QStringLiteral("Treasurer"),
                                           QStringLiteral("treasurer"), QStringLiteral("Secret123")));
        auto pausing = std::make_shared<test::PausingStore>(*store, args.value(5));
        QCoro::Task<> repaying = repay(pausing, args.value(4));
        co_await std::move(repaying);
        say("done");
    } else {
        throw std::runtime_error("unknown command " + command.toStdString());
    }
}

QCoro::Task<> guarded(QStringList args, int& status) {
    try {
        QCoro::Task<> running = run(std::move(args));
        co_await std::move(running);
        status = 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "store child: %s\n", e.what());
        status = 2;
    }
}

} // namespace

int main(int argc, char** argv) {
    int status = 1;
    {
        QCoreApplication app(argc, argv);
        QCoro::waitFor(guarded(app.arguments(), status));
    }
    if (!keptStore().expired()) {
        std::fprintf(stderr, "store child: a store outlived the application\n");
        return 3;
    }
    return status;
}
