#include "data/errors/ApiException.h"
#include "session/server/ApiChamaRepository.h"
#include "support/AwaitTask.h"
#include "support/WaitLimit.h"
#include "support/session/FakeApiServer.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace vorimo;

namespace {

// The stand-in server started on a free port, read up to its sign-in line.
struct StandIn {
    QProcess process;
    QString baseUrl;
    QString login;
    QString password;

    // Port 0 asks the system for a free port, so the real number is known only from the printed
    // address. The channels stay separate because line() must meet nothing but standard output,
    // while the port test reads standard error alone.
    explicit StandIn(const QStringList& arguments = {QStringLiteral("--port"), QStringLiteral("0")}) {
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.start(QStringLiteral(VORIMO_STAND_IN_SERVER), arguments);
    }
    // A failed check returns from the test early, so the process is ended here rather than at the
    // end of a test. Waiting after the kill lets it finish before QProcess is destroyed.
    ~StandIn() {
        process.kill();
        process.waitForFinished(test::waitLimitMs());
    }
    // Waits for a whole line, and gives up when the process ends or the time limit passes. In
    // those cases it returns whatever text is left, often an empty string, which then matches
    // neither pattern in started().
    QString line() {
        QDeadlineTimer deadline(test::waitLimitMs());
        while (!process.canReadLine() && process.state() != QProcess::NotRunning && !deadline.hasExpired())
            process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        return QString::fromUtf8(process.readLine()).trimmed();
    }
    // The address and the sign-in it prints.
    bool started() {
        // Each line() call consumes one line, so the address has to be matched before the sign-in.
        const QRegularExpressionMatch at =
            QRegularExpression(QStringLiteral("^Stand-in server at (http://127\\.0\\.0\\.1:\\d+/api)$"))
                .match(line());
        const QRegularExpressionMatch signIn =
            QRegularExpression(QStringLiteral("^Sign in as (\\S+@\\S+) with the password (\\S+)$"))
                .match(line());
        baseUrl = at.captured(1);
        login = signIn.captured(1);
        password = signIn.captured(2);
        return at.hasMatch() && signIn.hasMatch();
    }
};

} // namespace

class TestStandInServer final : public QObject {
    Q_OBJECT

private slots:
    // The program starts, says where and how to sign in, and takes that sign-in: an officer who
    // keeps the meeting records of its group, whose held meeting has a register to mark and save.
    void itAnswersTheSignInItPrints() {
        StandIn standIn;
        QVERIFY(standIn.started());
        // One added letter makes the password wrong while the address and login stay right, so the
        // 401 can only come from the password check.
        const auto refused = test::await(ApiChamaRepository::login(
            createApiClient(standIn.baseUrl), standIn.login, standIn.password + QStringLiteral("x")));
        const auto* refusal = test::errorAs<ApiException>(refused);
        QVERIFY(refusal);
        QCOMPARE(refusal->statusCode(), 401);

        const auto signedIn = test::await(
            ApiChamaRepository::login(createApiClient(standIn.baseUrl), standIn.login, standIn.password));
        QVERIFY(signedIn.ok());
        QVERIFY(!signedIn.value->token.isEmpty());
        QVERIFY(signedIn.value->me.isOfficer);
        QVERIFY(signedIn.value->me.permissions.canKeepMeetingRecords());

        // Later calls carry the token from the sign-in, not the password.
        ApiClientOptions options;
        options.token = signedIn.value->token;
        ApiChamaRepository server(createApiClient(standIn.baseUrl, options));
        const auto me = test::await(server.me());
        QVERIFY(me.ok());
        QCOMPARE(me.value->userName, signedIn.value->me.userName);
        const auto meetings = test::await(server.meetings());
        QVERIFY(meetings.ok());
        QCOMPARE(meetings.value->size(), 1);
        const Meeting held = meetings.value->front();
        QVERIFY(held.isHeld);
        QVERIFY(!held.finesApplied);
        const auto detail = test::await(server.meeting(held.id));
        QVERIFY(detail.ok());
        QList<AttendanceRow> rows = detail.value->attendance;
        QVERIFY(rows.size() >= 3);
        QCOMPARE(qint64(rows.size()), held.registered);

        // The distance from the start is the index of the first row without a status: if rows 0
        // and 1 are marked and row 2 is not, it is 2. With no such row it equals rows.size(),
        // which the next check stops before it is used as an index.
        const int unmarked =
            int(std::find_if(rows.cbegin(), rows.cend(), [](const AttendanceRow& r) { return !r.status; }) -
                rows.cbegin());
        QVERIFY(unmarked < rows.size());
        rows[unmarked] = rows[unmarked].copyWith(QStringLiteral("Apology"));
        QVERIFY(test::await(server.saveAttendance(held.id, rows)).ok());
        // The meeting is fetched again, so the comparison sees what the server kept and not the
        // local list.
        const auto saved = test::await(server.meeting(held.id));
        QVERIFY(saved.ok());
        QCOMPARE(saved.value->attendance.at(unmarked).status,
                 std::optional<QString>(QStringLiteral("Apology")));
    }

    // A port it cannot have ends it at once, saying so.
    void aTakenPortEndsIt() {
        test::FakeApiServer taken;
        StandIn standIn({QStringLiteral("--port"), QString::number(taken.port())});
        QVERIFY(standIn.process.waitForFinished(test::waitLimitMs()));
        QCOMPARE(standIn.process.exitCode(), 1);
        QVERIFY(QString::fromUtf8(standIn.process.readAllStandardError())
                    .contains(QStringLiteral("cannot listen")));
    }
};

QTEST_MAIN(TestStandInServer)
#include "TestStandInServer.moc"
