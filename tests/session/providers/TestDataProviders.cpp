/*
 * Checks which requests the data providers send to a fake server and what a listener sees when the
 * session or data behind them changes. The tests build a SessionFixture, sign in on its server and
 * then read or listen to providers in the fixture's container. One table-driven test looks up a
 * provider by name in triggers() and compares the logged request. The others keep a listener and
 * count requests per path after a version bump, a sign-out, a new sign-in or refreshChama. Loads
 * finish asynchronously, so their effects are awaited with waitUntil before the state is compared.
 */
#include "support/WaitLimit.h"
#include "support/session/NetworkQuiet.h"
#include "support/session/ServerSignIn.h"
#include "support/session/SessionFixture.h"

#include "session/providers/DataProviders.h"
#include "session/providers/DataVersion.h"

#include <QTest>

#include <functional>

using namespace vorimo;
using namespace vorimo::test;

namespace {

using Trigger = std::function<QCoro::Task<>(ProviderContainer&)>;

// Reads a provider to its first result; a failed read is fine here, only the request matters.
template <class T> Trigger reading(FutureProvider<T> provider) {
    // The provider is captured by value, but a coroutine lambda keeps its captures in the closure
    // and not in the coroutine frame. The Trigger must therefore live until its task has finished.
    return [provider](ProviderContainer& container) -> QCoro::Task<> {
        try {
            co_await container.future(provider);
        } catch (...) {
        }
    };
}

// Trigger hides the different result types, so all providers fit in one table. The keys must match
// the "provider" column below: value() returns an empty function for an unknown name, and calling
// that throws. The arguments come back in the expected requests, as with memberProfileProvider(7)
// and "GET /v1/members/7".
QHash<QString, Trigger> triggers() {
    return {
        {"lookups", reading(lookupsProvider)},
        {"dashboard", reading(dashboardProvider)},
        {"members, no search", reading(membersProvider(QString()))},
        {"members, search", reading(membersProvider(QStringLiteral("ann k")))},
        {"member profile", reading(memberProfileProvider(7))},
        {"contributions", reading(contributionsProvider)},
        {"loans", reading(loansProvider(QStringLiteral("open")))},
        {"loan detail", reading(loanDetailProvider(5))},
        {"chama", reading(chamaProvider)},
        {"applications", reading(applicationsProvider)},
        {"welfare", reading(welfareProvider)},
        {"meetings", reading(meetingsProvider)},
        {"meeting detail", reading(meetingDetailProvider(3))},
        {"documents", reading(documentsProvider)},
        {"my summary", reading(mySummaryProvider)},
    };
}

// "GET <path>[?<query>]" of every group-data request the server saw.
QStringList dataRequests(const FakeApiServer& server) {
    QStringList out;
    for (const RecordedRequest& request : server.requests()) {
        // Sign-in and profile traffic goes to these paths and would disturb the count of data
        // requests.
        if (request.path.startsWith(QLatin1String("/v1/auth/")))
            continue;
        QString line = QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path;
        // The raw query keeps its percent-encoding, so the comparison also covers how a value is
        // encoded: "ann k" has to appear as search=ann%20k.
        if (!request.rawQuery.isEmpty())
            line += QLatin1Char('?') + QString::fromLatin1(request.rawQuery);
        out << line;
    }
    return out;
}

int requestsTo(const FakeApiServer& server, const QString& path) {
    // The cast gives the int that the literals in the QCOMPARE calls have.
    return static_cast<int>(server.requestsTo(path).size());
}

} // namespace

class TestDataProviders : public QObject {
    Q_OBJECT

private slots:
    // Each provider runs its one operation of the current repository; officers get the group-wide
    // reads, members their own.
    void eachProviderCallsItsOperation_data() {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<bool>("officer");
        QTest::addColumn<QString>("request");
        QTest::newRow("lookups") << "lookups" << false << "GET /v1/settings/lookups";
        QTest::newRow("dashboard") << "dashboard" << true << "GET /v1/dashboard";
        QTest::newRow("members, no search") << "members, no search" << true << "GET /v1/members";
        QTest::newRow("members, search") << "members, search" << true << "GET /v1/members?search=ann%20k";
        QTest::newRow("member profile") << "member profile" << true << "GET /v1/members/7";
        QTest::newRow("contributions") << "contributions" << true << "GET /v1/contributions?limit=300";
        QTest::newRow("loans") << "loans" << true << "GET /v1/loans?status=open";
        // This row and the next read the same provider with the same id; only the officer flag
        // moves the request from /v1/loans/5 to /v1/me/loans/5. Meetings and documents switch in
        // the same way.
        QTest::newRow("loan detail, officer") << "loan detail" << true << "GET /v1/loans/5";
        QTest::newRow("loan detail, member") << "loan detail" << false << "GET /v1/me/loans/5";
        QTest::newRow("chama") << "chama" << false << "GET /v1/chama";
        QTest::newRow("applications") << "applications" << true << "GET /v1/loan-applications";
        QTest::newRow("welfare") << "welfare" << false << "GET /v1/welfare";
        QTest::newRow("meetings, officer") << "meetings" << true << "GET /v1/meetings";
        QTest::newRow("meetings, member") << "meetings" << false << "GET /v1/me/meetings";
        QTest::newRow("meeting detail") << "meeting detail" << false << "GET /v1/meetings/3";
        QTest::newRow("documents, officer") << "documents" << true << "GET /v1/documents";
        QTest::newRow("documents, member") << "documents" << false << "GET /v1/me/documents";
        QTest::newRow("my summary") << "my summary" << false << "GET /v1/me/summary";
    }
    void eachProviderCallsItsOperation() {
        QFETCH(QString, provider);
        QFETCH(bool, officer);
        QFETCH(QString, request);
        SessionFixture f;
        QVERIFY(
            signInOnServer(f, meJson(QStringLiteral("ann@acme.group"), officer), QStringLiteral("tok-d")));
        // Clears what the sign-in itself caused, so the single request expected below can come
        // only from the read.
        f.server.clearLog();
        // The Trigger returned by value() is a temporary that lives until the end of this
        // statement. Awaiting the task in the same statement keeps the captured provider alive;
        // storing the task and awaiting it later would not.
        await(triggers().value(provider)(*f.container));
        const QStringList seen = dataRequests(f.server);
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen.at(0), request);
        QCOMPARE(f.server.requests().last().header("Authorization"), QByteArray("Bearer tok-d"));
    }

    // A bump of the data version and a change of sign-in both reload what the views show.
    void shownDataReloadsWithTheRepository() {
        SessionFixture f;
        QVERIFY(signInOnServer(f, meJson(QStringLiteral("ann@acme.group"), true), QStringLiteral("tok-d")));
        f.server.on("GET", "/v1/dashboard", FakeReply::success(Json::object()));
        f.server.on("POST", "/v1/auth/logout", FakeReply::success());
        // The handle is kept to the end of the test although nothing reads it, because the reloads
        // concern a provider that is being listened to.
        auto shown = f.container->listen(dashboardProvider, [](const auto&, const auto&) {});
        QVERIFY(waitUntil([&] { return f.container->read(dashboardProvider).hasValue(); }));
        // The count goes from 1 for the first load to 2 after the bump and 3 after signing out,
        // and then stays at 3 for the local sign-in.
        QCOMPARE(requestsTo(f.server, "/v1/dashboard"), 1);

        f.container->notifier(dataVersionProvider).bump();
        QVERIFY(waitUntil([&] { return requestsTo(f.server, "/v1/dashboard") == 2; }));

        QVERIFY(await(f.auth().signOut()).ok());
        QVERIFY(waitUntil([&] { return requestsTo(f.server, "/v1/dashboard") == 3; }));
        // Signed out, the repository is the server's without a token.
        QVERIFY(!f.server.requestsTo("/v1/dashboard").last().hasHeader("Authorization"));

        // A local sign-in answers from the device's store.
        QVERIFY(await(f.auth().signInDemo(false)).ok());
        // A value alone proves little, since a reload can keep the old one on show. Waiting for
        // the loading state to end as well makes sure this is the new result.
        QVERIFY(waitUntil([&] {
            const auto value = f.container->read(dashboardProvider);
            return value.hasValue() && !value.isLoading();
        }));
        QCOMPARE(requestsTo(f.server, "/v1/dashboard"), 3);
        // The server replied with an empty object throughout, so filled figures have to come from
        // the local store.
        QVERIFY(!f.container->read(dashboardProvider).valueOrNull()->figures.values.empty());
    }

    // What one session's group held is never shown in the next one: not while the new pick lists
    // load, nor once their load failed.
    void anotherSessionNeverShowsThePreviousGroupsValue_data() {
        QTest::addColumn<bool>("newLoadFails");
        QTest::newRow("while the new one loads") << false;
        QTest::newRow("after the new one failed") << true;
    }
    void anotherSessionNeverShowsThePreviousGroupsValue() {
        QFETCH(bool, newLoadFails);
        SessionFixture f;
        QVERIFY(signInOnServer(f, meJson(QStringLiteral("ann@acme.group"), true), QStringLiteral("tok-d")));
        Json lookups = Json::object();
        lookups["rules"] = Json::object({{"monthlyContribution", 2500}});
        lookups["members"] = Json::array({Json::object({{"id", 1}, {"name", "Ann Acme"}})});
        f.server.on("GET", "/v1/settings/lookups", FakeReply::success(lookups));
        auto shown = f.container->listen(lookupsProvider, [](const auto&, const auto&) {});
        QVERIFY(waitUntil([&] { return f.container->read(lookupsProvider).hasValue(); }));

        // The route changes before the sign-out, so no reload from here on can succeed, neither a
        // signed-out one nor that of the second session.
        if (newLoadFails)
            f.server.on("GET", "/v1/settings/lookups", FakeReply::failure(QStringLiteral("Down."), 503));
        else
            f.server.neverAnswer("GET", "/v1/settings/lookups");
        QVERIFY(await(f.auth().signOut()).ok());
        QVERIFY(signInOnServer(f, meJson(QStringLiteral("bo@other.group"), true), QStringLiteral("tok-b")));
        // Signing out can send a request of its own, without a token. Waiting for tok-b on the
        // latest one ties the state read below to the second session. The first load is already in
        // the log, so last() has an entry to return.
        QVERIFY(waitUntil([&] {
            return f.server.requestsTo("/v1/settings/lookups").last().header("Authorization") ==
                   QByteArray("Bearer tok-b");
        }));
        // Only the failing load comes to an end; with the held answer this wait would run into its
        // limit.
        if (newLoadFails)
            QVERIFY(waitUntil([&] { return !f.container->read(lookupsProvider).isLoading(); }));
        const AsyncValue<Lookups> now = f.container->read(lookupsProvider);
        // The 503 row must show an error and the held row none, but neither may still carry the
        // first group's value.
        QCOMPARE(now.hasError(), newLoadFails);
        QVERIFY(!now.hasValue());
    }

    // A bump of the data version reloads the same session: what is shown stays while it fetches.
    // A reload of the same session (a sync's bump, or a refreshed description of the same user:
    // rights gained or lost) keeps what is shown while it fetches, so work on screen survives it.
    void aBumpKeepsWhatIsShownWhileItFetches_data() {
        QTest::addColumn<bool>("refreshedProfile");
        QTest::newRow("a bump") << false;
        QTest::newRow("a refreshed profile") << true;
    }
    void aBumpKeepsWhatIsShownWhileItFetches() {
        QFETCH(bool, refreshedProfile);
        SessionFixture f;
        QVERIFY(signInOnServer(f, meJson(QStringLiteral("ann@acme.group"), true), QStringLiteral("tok-d")));
        f.server.on("GET", "/v1/settings/lookups", FakeReply::success(Json::object()));
        auto shown = f.container->listen(lookupsProvider, [](const auto&, const auto&) {});
        QVERIFY(waitUntil([&] { return f.container->read(lookupsProvider).hasValue(); }));

        // Holding the second answer freezes the provider in its loading state, so the checks below
        // can't race with the reload finishing.
        f.server.neverAnswer("GET", "/v1/settings/lookups");
        if (refreshedProfile) {
            // The same address comes back with the officer flag turned from true to false: the
            // user's rights change, but the session stays the same.
            f.server.on("GET", "/v1/auth/me", FakeReply::success(meJson("ann@acme.group", false)));
            QVERIFY(await(f.auth().refreshProfile()).ok());
        } else {
            f.container->notifier(dataVersionProvider).bump();
        }
        QVERIFY(waitUntil([&] { return requestsTo(f.server, "/v1/settings/lookups") == 2; }));
        const AsyncValue<Lookups> now = f.container->read(lookupsProvider);
        QVERIFY(now.isLoading());
        // Loading and holding a value at once is the point here; after a change of user the value
        // has to be gone.
        QVERIFY(now.hasValue());
    }

    // refreshChama fetches again the members shown for a search and the profile shown for an id.
    void refreshChamaFetchesShownFamiliesAgain() {
        SessionFixture f;
        QVERIFY(signInOnServer(f, meJson(QStringLiteral("ann@acme.group"), true), QStringLiteral("tok-d")));
        f.server.on("GET", "/v1/members", FakeReply::success(Json::array()));
        f.server.on("GET", "/v1/members/*", FakeReply::success(Json::object()));
        auto list =
            f.container->listen(membersProvider(QStringLiteral("ann")), [](const auto&, const auto&) {});
        auto profile = f.container->listen(memberProfileProvider(7), [](const auto&, const auto&) {});
        // Both first loads must be in the log before the refresh, so that the step from 1 to 2 on
        // each path can be put down to refreshChama.
        QVERIFY(waitUntil([&] {
            return requestsTo(f.server, "/v1/members") == 1 && requestsTo(f.server, "/v1/members/7") == 1;
        }));

        refreshChama(*f.container);
        QVERIFY(waitUntil([&] {
            return requestsTo(f.server, "/v1/members") == 2 && requestsTo(f.server, "/v1/members/7") == 2;
        }));
        // The repeated request must still carry the search it was made for, not fetch the whole
        // list.
        QCOMPARE(f.server.requestsTo("/v1/members").last().queryValue("search"),
                 std::optional<QString>(QStringLiteral("ann")));
    }

    // A failed fetch stays until something fetches again; it is not retried by itself.
    void failureStaysUntilRefreshed() {
        SessionFixture f;
        QVERIFY(signInOnServer(f, meJson(QStringLiteral("ann@acme.group"), true), QStringLiteral("tok-d")));
        f.server.on("GET", "/v1/settings/lookups", FakeReply::failure(QStringLiteral("Not today."), 500));
        auto shown = f.container->listen(lookupsProvider, [](const auto&, const auto&) {});
        QVERIFY(waitUntil([&] { return f.container->read(lookupsProvider).hasError(); }));
        // Counted once nothing is out: a retry started by the failure would be in the log.
        QVERIFY(networkQuiet());
        QCOMPARE(requestsTo(f.server, "/v1/settings/lookups"), 1);

        // The working reply is in place before the refresh, so the second request is the one that
        // succeeds and clears the error.
        f.server.on("GET", "/v1/settings/lookups", FakeReply::success(Json::object()));
        refreshChama(*f.container);
        QVERIFY(waitUntil([&] { return f.container->read(lookupsProvider).hasValue(); }));
        QCOMPARE(requestsTo(f.server, "/v1/settings/lookups"), 2);
    }
};

QTEST_GUILESS_MAIN(TestDataProviders)
#include "TestDataProviders.moc"
