// The stand-in group server: the fake server of the tests serving one group (StandInGroup) on
// the loopback address the test build's program talks to, so that the real program can sign in,
// open the meeting's register, mark it and save. Never part of the program.
//   vorimo_stand_in_server [--port N] [--password P]
//   (N: another port of 127.0.0.1, 0 takes a free one; P: the treasurer's password)

#include "support/session/FakeApiServer.h"
#include "support/standin/StandInGroup.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>
#include <QUrl>

#include <cstdio>

using vorimo::test::FakeApiServer;
using vorimo::test::StandInGroup;

namespace {

// The port of the build's server address, when that address lies on this machine's loopback.
int builtInPort() {
    const QUrl url(QStringLiteral(VORIMO_STAND_IN_URL));
    const bool loopback =
        url.host() == QLatin1String("127.0.0.1") || url.host() == QLatin1String("localhost");
    return url.scheme() == QLatin1String("http") && loopback ? url.port(80) : -1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList arguments = QCoreApplication::arguments();
    int port = builtInPort();
    const qsizetype named = arguments.indexOf(QStringLiteral("--port"));
    if (named > 0) {
        bool number = false;
        port = arguments.value(named + 1).toInt(&number);
        if (!number || port < 0 || port > 65535) {
            err << "stand-in server: --port takes a port number\n";
            return 2;
        }
    } else if (port < 0) {
        err << "stand-in server: this build's server address (" << VORIMO_STAND_IN_URL
            << ") is not plain http on 127.0.0.1; name a port with --port\n";
        return 2;
    }

    const qsizetype givenPassword = arguments.indexOf(QStringLiteral("--password"));
    QString password = QLatin1String(StandInGroup::kPassword);
    if (givenPassword > 0) {
        password = arguments.value(givenPassword + 1);
        if (password.isEmpty()) {
            err << "stand-in server: --password takes a password\n";
            return 2;
        }
    }

    FakeApiServer server{quint16(port)};
    if (server.port() == 0) {
        err << "stand-in server: cannot listen on 127.0.0.1:" << port
            << (port < 1024 ? " (a port below 1024 needs root)" : "") << "\n";
        return 1;
    }
    StandInGroup group{password};
    group.serve(server);
    // Each request on one line; the log is not kept.
    QObject::connect(&server, &FakeApiServer::requestReceived, &server, [&server, &out] {
        const vorimo::test::RecordedRequest& request = server.requests().constLast();
        out << request.method << ' ' << request.path << Qt::endl;
        server.clearLog();
    });
    out << "Stand-in server at " << server.baseUrl() << Qt::endl;
    out << "Sign in as " << StandInGroup::kLogin << " with the password " << group.password() << Qt::endl;
    return app.exec();
}
