#pragma once

#include <QString>

#include <QCoroTask>

#include <exception>
#include <optional>

class QObject;

namespace vorimo {

struct ErrorReportOptions {
    QString severity = QStringLiteral("error"); // "critical" for errors no task caught
    std::optional<QString> where;               // the library (or object) that raised it
};

// Sends the program's uncaught errors to the group server's "/v1/logs", so that operators see
// the failures of server sessions. Reports only while a server session is signed in (server URL
// and a non-empty token set), each distinct error once per run (its first 200 characters), at most
// 20 per run, and never lets its own failures reach the user. GUI thread only.
class ErrorReporter final {
public:
    ErrorReporter() = delete;

    using Options = ErrorReportOptions;

    static constexpr int kMaxReports = 20;

    // Installs the Qt message handler (critical and fatal messages are reported; the previous
    // handler still runs first, so Qt's own output is unchanged). Call once at start-up.
    static void install();

    // Written by the root view on every change of the authentication state. An empty token counts
    // as none (a local session).
    static void setServerUrl(std::optional<QString> url);
    static void setToken(std::optional<QString> token);
    static std::optional<QString> serverUrl();
    static std::optional<QString> token();

    // Posts one report; completes when the post is done. Never throws.
    static QCoro::Task<void> report(std::exception_ptr error,
                                    std::optional<QString> stackTrace = std::nullopt, Options options = {});
    // The same for an error already put into words ("<type>: <text>").
    static QCoro::Task<void> reportText(QString errorText, std::optional<QString> stackTrace = std::nullopt,
                                        Options options = {});

    // For the UI's QApplication::notify: call from its catch block. Reported without waiting,
    // severity "error", with the receiver's class as the place.
    static void reportNotifyException(std::exception_ptr error, const QObject* receiver);
    // An exception that no task caught (the detached-task helper): severity "critical".
    static void reportUncaught(std::exception_ptr error);

    // The keys recorded in this run, oldest first.
    static QStringList sentKeys();
    // Forgets the recorded keys, URL and token; for tests.
    static void resetForTests();
};

} // namespace vorimo
